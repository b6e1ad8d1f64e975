// Shared helpers of the shipped-asset tests: the manifest, and small readers for the headers
// of PNG and MP3 files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace shipped {

inline std::filesystem::path root() { return TESSRA_RESOURCES; }

inline const std::vector<std::string>& searchFolders() {
    static const std::vector<std::string> f = {
        "animation", "baseStage", "Block", "fonts", "game", "level_select", "popup", "RakutenMovie", "result",
        "sounds", "stage/oldStage", "stage/stage_1", "stage/stage_2", "stage/stage_3", "stage/stage_4",
        "stage/stage_5", "stage/stage_6", "stage/stage_7", "stage_select", "tileAnime", "TOP", "titleAnimation"};
    return f;
}

// "<folder>/<file>" lines of the manifest the asset generators write.
inline std::vector<std::string> manifestLines() {
    std::ifstream in(root() / "manifest_pictures_sounds.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Bare file name -> every folder it ships in.
inline std::map<std::string, std::vector<std::string>> manifestByName() {
    std::map<std::string, std::vector<std::string>> m;
    for (const auto& line : manifestLines()) {
        auto slash = line.rfind('/');
        m[line.substr(slash + 1)].push_back(line.substr(0, slash));
    }
    return m;
}

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Path of a shipped file by bare name, or empty when the manifest does not list it.
inline std::filesystem::path locate(const std::string& name) {
    static const auto byName = manifestByName();
    auto it = byName.find(name);
    if (it == byName.end() || it->second.empty()) return {};
    return root() / it->second.front() / name;
}

struct PngInfo {
    bool valid = false;
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
};

inline PngInfo pngInfo(const std::filesystem::path& p) {
    PngInfo info;
    std::string b = readAll(p);
    static const char sig[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 33 || b.compare(0, 8, std::string(sig, 8)) != 0 || b.compare(12, 4, "IHDR") != 0) return info;
    auto be32 = [&](size_t o) {
        return (uint32_t(uint8_t(b[o])) << 24) | (uint32_t(uint8_t(b[o + 1])) << 16) |
               (uint32_t(uint8_t(b[o + 2])) << 8) | uint32_t(uint8_t(b[o + 3]));
    };
    info.width = be32(16);
    info.height = be32(20);
    info.bitDepth = uint8_t(b[24]);
    info.colorType = uint8_t(b[25]);
    info.valid = info.width > 0 && info.height > 0;
    return info;
}

struct Mp3Info {
    bool valid = false;
    int bitrateKbps = 0;
    int sampleRate = 0;
    double seconds = 0;
};

// Reads the first MPEG-1 Layer III frame header (after an optional ID3v2 tag) and estimates
// the length from the constant bit rate.
inline Mp3Info mp3Info(const std::filesystem::path& p) {
    Mp3Info info;
    std::string b = readAll(p);
    size_t o = 0;
    if (b.size() > 10 && b.compare(0, 3, "ID3") == 0) {
        o = 10 + ((uint8_t(b[6]) & 0x7f) << 21 | (uint8_t(b[7]) & 0x7f) << 14 | (uint8_t(b[8]) & 0x7f) << 7 |
                  (uint8_t(b[9]) & 0x7f));
    }
    if (o + 4 > b.size()) return info;
    uint8_t h1 = b[o + 1], h2 = b[o + 2];
    if (uint8_t(b[o]) != 0xff || (h1 & 0xe0) != 0xe0) return info;
    bool mpeg1 = ((h1 >> 3) & 3) == 3, layer3 = ((h1 >> 1) & 3) == 1;
    static const int rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int freqs[] = {44100, 48000, 32000, 0};
    if (!mpeg1 || !layer3) return info;
    info.bitrateKbps = rates[h2 >> 4];
    info.sampleRate = freqs[(h2 >> 2) & 3];
    if (info.bitrateKbps == 0 || info.sampleRate == 0) return info;
    info.seconds = double(b.size() - o) * 8 / (info.bitrateKbps * 1000.0);
    info.valid = true;
    return info;
}

}  // namespace shipped
