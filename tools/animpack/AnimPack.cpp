/*
 * Collects animations, parts and keys in memory, checks them and writes them out as JSON. A caller
 * opens an animation, adds parts to it and chains keys onto each part. validate should run before
 * toJson, which writes whatever it is given without checking. Animations live in a map sorted by
 * name, so the output does not depend on the order in which they were built.
 */
#include "AnimPack.h"

#include <cmath>
#include <set>

namespace {

// Rounds to three decimals to keep the output short and steady: 1.23456 becomes 1.235. A tiny
// negative such as -0.0004 rounds to -0, which compares equal to 0 and is replaced by plain 0.0.
double tidy(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

}  // namespace

// Uniform scale: passes the one value on for both axes. The overloads differ only in argument
// count, so one number more or less silently selects the other.
AnimPack::Part& AnimPack::Part::key(int f, double x, double y, double scale, double rot, double a) {
    return key(f, x, y, scale, scale, rot, a);
}

AnimPack::Part& AnimPack::Part::key(int f, double x, double y, double sx, double sy, double rot, double a) {
    // The empty last field means that this key keeps the current picture. Order is not checked
    // here but in validate.
    keys.push_back(Key{f, x, y, sx, sy, rot, a, ""});
    return *this;
}

AnimPack::Part& AnimPack::Part::keyImage(int f, double x, double y, double scale, double rot, double a,
                                         const std::string& img) {
    keys.push_back(Key{f, x, y, scale, scale, rot, a, img});
    return *this;
}

AnimPack::Part& AnimPack::Animation::part(const std::string& name, const std::string& image, int z) {
    // The part starts without keys and fails validate until one is added at frame 0.
    parts.push_back(Part{name, image, z, {}});
    return parts.back();
}

AnimPack::Animation& AnimPack::animation(const std::string& name, int fps, int frameCount) {
    // Creates the entry on first use. Asking for an existing name overwrites its rate and length
    // but keeps its parts. Map references stay valid as more animations are added.
    Animation& a = animations_[name];
    a.fps = fps;
    a.frameCount = frameCount;
    return a;
}

std::vector<std::string> AnimPack::images() const {
    // The set removes duplicates and gives a sorted list.
    std::set<std::string> all;
    for (const auto& [name, anim] : animations_)
        for (const auto& part : anim.parts) {
            all.insert(part.image);
            for (const auto& k : part.keys)
                if (!k.image.empty()) all.insert(k.image);
        }
    return {all.begin(), all.end()};
}

bool AnimPack::validate(std::string& fault) const {
    for (const auto& [name, anim] : animations_) {
        if (anim.frameCount < 1 || anim.fps < 1) {
            fault = name + ": needs at least one frame and a positive rate";
            return false;
        }
        for (const auto& part : anim.parts) {
            // The empty test comes first so that front() is never called on an empty list. A key
            // at frame 0 gives the part a defined state from the start.
            if (part.keys.empty() || part.keys.front().f != 0) {
                fault = name + "/" + part.name + ": the first key must be at frame 0";
                return false;
            }
            // Starting at -1 lets frame 0 through. Two keys on one frame are refused as well,
            // since interpolation divides by the distance between them. With 30 frames the last
            // allowed key is at 29.
            int last = -1;
            for (const auto& k : part.keys) {
                if (k.f <= last || k.f >= anim.frameCount) {
                    fault = name + "/" + part.name + ": key at frame " + std::to_string(k.f) +
                            " is out of order or past the end";
                    return false;
                }
                last = k.f;
            }
        }
    }
    return true;
}

std::string AnimPack::toJson() const {
    // The ordered variant writes fields in the order they are set here, not alphabetically.
    nlohmann::ordered_json root;
    root["format"] = "tessra-animpack";
    root["version"] = 1;
    // Created explicitly as an object, so a pack without animations gives {} and not null.
    nlohmann::ordered_json anims = nlohmann::ordered_json::object();
    for (const auto& [name, anim] : animations_) {
        nlohmann::ordered_json a;
        a["fps"] = anim.fps;
        a["frameCount"] = anim.frameCount;
        nlohmann::ordered_json parts = nlohmann::ordered_json::array();
        for (const auto& part : anim.parts) {
            nlohmann::ordered_json p;
            p["name"] = part.name;
            p["image"] = part.image;
            p["z"] = part.z;
            nlohmann::ordered_json keys = nlohmann::ordered_json::array();
            for (const auto& k : part.keys) {
                nlohmann::ordered_json kj;
                kj["f"] = k.f;
                kj["x"] = tidy(k.x);
                kj["y"] = tidy(k.y);
                kj["sx"] = tidy(k.sx);
                kj["sy"] = tidy(k.sy);
                kj["rot"] = tidy(k.rot);
                kj["a"] = tidy(k.a);
                // Left out when empty, so a reader can take the mere presence of the field as a
                // change of picture.
                if (!k.image.empty()) kj["image"] = k.image;
                keys.push_back(kj);
            }
            p["keys"] = keys;
            parts.push_back(p);
        }
        a["parts"] = parts;
        anims[name] = a;
    }
    root["animations"] = anims;
    return root.dump(1) + "\n";
}
