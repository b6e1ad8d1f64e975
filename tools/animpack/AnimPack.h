#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <string>
#include <vector>

// Builds one animation pack in our own format ("tessra-animpack", version 1): named
// animations of parts whose keys are interpolated linearly by the engine's player.
// Coordinates are design pixels relative to the player, y up; rotation in degrees clockwise;
// a = opacity 0..255. A key's image switches the part's picture from that frame on.
class AnimPack {
public:
    struct Key {
        int f = 0;
        double x = 0, y = 0, sx = 1, sy = 1, rot = 0, a = 255;
        std::string image;  // empty: keep the current picture
    };
    struct Part {
        std::string name;
        std::string image;
        int z = 0;
        std::vector<Key> keys;
        // Appends a key; keys must come in frame order.
        Part& key(int f, double x, double y, double scale, double rot, double a);
        Part& key(int f, double x, double y, double sx, double sy, double rot, double a);
        Part& keyImage(int f, double x, double y, double scale, double rot, double a, const std::string& image);
    };
    struct Animation {
        int fps = 30;
        int frameCount = 1;
        std::deque<Part> parts;  // a deque keeps references to earlier parts valid
        Part& part(const std::string& name, const std::string& image, int z);
    };

    Animation& animation(const std::string& name, int fps, int frameCount);
    // Every picture the pack refers to, for checking that each one ships.
    std::vector<std::string> images() const;
    // Checks keys lie within the animation and come in order; describes the first fault.
    bool validate(std::string& fault) const;
    std::string toJson() const;

private:
    std::map<std::string, Animation> animations_;
};
