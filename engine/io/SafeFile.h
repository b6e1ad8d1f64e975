#pragma once
// Whole-file reads with a size cap and crash-safe whole-file writes, for data files
// that come from outside (maps, property lists, downloads) or that must never be torn.
#include <cstddef>
#include <string>

namespace engine {

class SafeFile {
public:
    // Reads the whole file into out. Fails (with a short reason in error) when the file
    // cannot be opened, is not a regular file, or is larger than maxBytes.
    static bool readAll(const std::string& path, size_t maxBytes, std::string& out, std::string& error);
    // Writes data to a temporary file next to path, syncs it and renames it over path,
    // so readers see either the old or the new content, never a torn file.
    static bool writeAtomically(const std::string& path, const std::string& data, std::string& error);
    // fsync of the folder holding path, making a rename into it durable.
    static void syncDirectoryOf(const std::string& path);
    // A name for a temporary file next to path: "<path>.<tag>-<random hex>".
    static std::string temporaryNameFor(const std::string& path, const char* tag);
};

}  // namespace engine
