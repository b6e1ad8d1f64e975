// Every resource file name the code mentions must resolve through the search
// folders of the generated resources. Names are taken from string literals in
// Classes/ and host/; printf patterns must match at least one shipped file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {
const std::vector<std::string> kSearchFolders = {
    "animation", "baseStage", "Block", "fonts", "game", "level_select", "popup", "RakutenMovie", "result", "sounds",
    "stage/oldStage", "stage/stage_1", "stage/stage_2", "stage/stage_3", "stage/stage_4", "stage/stage_5",
    "stage/stage_6", "stage/stage_7", "stage_select", "tileAnime", "TOP", "titleAnimation"};

// Drops // and /* */ comments (outside string literals) so names in prose do not count.
std::string withoutComments(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        char c = src[i];
        if (c == '"' || c == '\'') {
            char q = c;
            out += c;
            for (++i; i < src.size() && src[i] != q; ++i) {
                out += src[i];
                if (src[i] == '\\' && i + 1 < src.size()) out += src[++i];
            }
            if (i < src.size()) out += src[i];
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            out += '\n';
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? src.size() : end + 1;
        } else {
            out += c;
        }
    }
    return out;
}

std::set<std::string> literalsInCode() {
    std::set<std::string> out;
    const std::regex lit("\"([A-Za-z0-9_%./-]+\\.(png|mp3|tmx|plist|csv|ttf|otf|ssbp))\"");
    for (const char* dir : {"Classes", "host"}) {
        fs::path root = fs::path(TESSRA_SOURCE_DIR) / dir;
        if (!fs::exists(root)) continue;
        for (auto& e : fs::recursive_directory_iterator(root)) {
            auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            std::string text = withoutComments(ss.str());
            for (std::sregex_iterator it(text.begin(), text.end(), lit), end; it != end; ++it) out.insert((*it)[1]);
        }
    }
    return out;
}

// Expands the first integer conversion of a printf pattern with n.
std::string expand(const std::string& pattern, int n, bool& ok) {
    static const std::regex conv("%(0?[0-9]*)d");
    std::smatch m;
    ok = std::regex_search(pattern, m, conv);
    if (!ok) return pattern;
    char buf[32];
    std::snprintf(buf, sizeof buf, ("%" + m[1].str() + "d").c_str(), n);
    return m.prefix().str() + buf + m.suffix().str();
}
}  // namespace

TEST(ResourceNames, EveryNameInTheCodeResolves) {
    auto* fu = engine::FileUtils::getInstance();
    fu->setResourceRoot(TESSRA_RESOURCES);
    fu->setSearchPaths(kSearchFolders);
    std::vector<std::string> missing;
    size_t checked = 0;
    for (const std::string& name : literalsInCode()) {
        if (name.find("%s") != std::string::npos) continue;  // built from words the code picks; checked by flows
        if (name[0] == '_' || name[0] == '.') continue;        // a suffix joined to a base name
        ++checked;
        if (name.find('%') == std::string::npos) {
            if (!fu->isFileExist(name)) missing.push_back(name);
            continue;
        }
        bool any = false;
        for (int n = 0; n < 200 && !any; ++n) {
            bool ok = false;
            std::string once = expand(name, n, ok);
            // A second conversion (frame numbers) gets its first few values.
            for (int k = 0; k < 20 && !any; ++k) {
                bool ok2 = false;
                std::string twice = expand(once, k, ok2);
                any = fu->isFileExist(ok2 ? twice : once);
                if (!ok2) break;
            }
        }
        if (!any) missing.push_back(name + " (pattern)");
    }
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << checked << " resource names do not resolve:" << list;
}
