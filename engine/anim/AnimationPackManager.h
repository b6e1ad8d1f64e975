#pragma once
// The registry of animation packs: a pack file is read once and then opened by
// players under its name without extension ("clear_anime.ssbp" -> "clear_anime").
// The pack format is described in AnimationPack.h.
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationPack.h"

namespace engine {

class AnimationPackManager {
public:
    static AnimationPackManager* getInstance();
    static void destroyInstance();

    // Reads a pack file found through the search folders. A pack already registered under
    // that name stays as it is. A missing, oversized or malformed file gets one log line and
    // is not registered. Returns whether the pack is registered afterwards.
    bool registerPack(const std::string& fileName);
    // The same from pack text already in memory (`source` names it in log lines).
    bool registerPackData(const std::string& packName, const std::string& text, const std::string& source);
    void unregisterPack(const std::string& packName);
    void unregisterAll() { packs_.clear(); }
    bool isRegistered(const std::string& packName) const { return packs_.count(packName) != 0; }
    // nullptr when not registered. Players keep the pack alive while they use it.
    std::shared_ptr<const AnimationPack> getPack(const std::string& packName) const;

    // "dir/clear_anime.ssbp" -> "clear_anime".
    static std::string packNameFor(const std::string& fileName);

private:
    std::map<std::string, std::shared_ptr<const AnimationPack>> packs_;
};

}  // namespace engine
