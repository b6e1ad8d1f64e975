/*
 * Loads pack files into a table keyed by bare pack name and hands them out as shared, read-only
 * packs. A file passes through name derivation, path lookup and a size check before its text is
 * parsed; only a pack that parsed enters the table. Dropping an entry ends the table's share only,
 * so holders of the pack keep it.
 */
#include "engine/anim/AnimationPackManager.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
AnimationPackManager* g_manager = nullptr;
}

AnimationPackManager* AnimationPackManager::getInstance() {
    if (!g_manager) g_manager = new AnimationPackManager();
    return g_manager;
}

void AnimationPackManager::destroyInstance() {
    delete g_manager;
    g_manager = nullptr;
}

// Cuts at the last slash, then at the last dot, so "dir/a.b.ssbp" gives "a.b". A dot in first
// place is kept, and a path ending in a slash gives an empty name.
std::string AnimationPackManager::packNameFor(const std::string& fileName) {
    std::string name = fileName;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

bool AnimationPackManager::registerPack(const std::string& fileName) {
    const std::string name = packNameFor(fileName);
    if (name.empty()) {
        ENGINE_LOG("Animation pack: no pack name in \"%s\"", fileName.c_str());
        return false;
    }
    // Checked before any file access, so a repeated call costs one table lookup.
    if (isRegistered(name)) return true;
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(fileName);
    if (path.empty()) {
        ENGINE_LOG("Animation pack %s: file not found", fileName.c_str());
        return false;
    }
    // Checked before reading so a huge file is never loaded.
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec || bytes > AnimationPack::kMaxBytes) {
        ENGINE_LOG("Animation pack %s: %s", fileName.c_str(),
                   ec ? "cannot read the file" : "file too large, not registered");
        return false;
    }
    return registerPackData(name, fu->getStringFromFile(path), fileName);
}

// Assigns over an entry already held under this name, unlike registerPack. Text that fails to
// parse leaves the table as it was.
bool AnimationPackManager::registerPackData(const std::string& packName, const std::string& text,
                                            const std::string& source) {
    std::string error;
    auto pack = AnimationPack::parse(text, error);
    if (!pack) {
        ENGINE_LOG("Animation pack %s: %s; not registered", source.c_str(), error.c_str());
        return false;
    }
    packs_[packName] = std::move(pack);
    return true;
}

void AnimationPackManager::unregisterPack(const std::string& packName) { packs_.erase(packName); }

std::shared_ptr<const AnimationPack> AnimationPackManager::getPack(const std::string& packName) const {
    auto it = packs_.find(packName);
    return it == packs_.end() ? nullptr : it->second;
}

}  // namespace engine
