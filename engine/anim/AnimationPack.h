#pragma once
// One animation pack: named animations of picture parts moved by key frames.
//
// Pack file format (JSON, whatever the file's extension, e.g. "clear_anime.ssbp"):
//
//   { "format": "tessra-animpack", "version": 1,
//     "animations": {
//       "popup_anime/anime_1": {                  // any name; players pick one by it
//         "fps": 30, "frameCount": 45,            // fps > 0; frames 0 .. frameCount-1
//         "parts": [
//           { "name": "star1",                    // optional (default "part<i>"); the sprite's name
//             "image": "result_star.png",         // bare file name, found through the search folders
//             "z": 0,                             // optional drawing order (default 0; ties keep file order)
//             "keys": [                           // at least one, frames strictly increasing
//               { "f": 0, "x": 0, "y": 0, "sx": 1.0, "sy": 1.0, "rot": 0, "a": 255,
//                 "image": "optional_other.png" } ] } ] } } }
//
// Key fields: x, y in design pixels relative to the player's position (y up); sx, sy scale;
// rot degrees clockwise; a opacity 0..255. Values are linearly interpolated between keys; a
// field a key leaves out keeps the previous key's value (the first key defaults to x = y = 0,
// sx = sy = 1, rot = 0, a = 255). Before the first key the part holds the first key, after the
// last key it holds the last. A key's "image" switches the part's picture from that frame on
// (no blending). Unknown members are ignored, so packs can carry notes.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationPack {
public:
    struct Key {
        int frame = 0;
        float x = 0.f, y = 0.f, scaleX = 1.f, scaleY = 1.f, rotation = 0.f, alpha = 255.f;
        std::string image;  // empty: the picture stays
    };
    struct Part {
        std::string name;
        std::string image;
        int z = 0;
        std::vector<Key> keys;
    };
    // A part's state at one (possibly fractional) frame.
    struct PartState {
        float x = 0.f, y = 0.f, scaleX = 1.f, scaleY = 1.f, rotation = 0.f, alpha = 255.f;
        const std::string* image = nullptr;
    };
    struct Animation {
        float fps = 30.f;
        int frameCount = 1;
        std::vector<Part> parts;  // in drawing order (z, then file order)
        float duration() const { return frameCount / fps; }
    };

    // Largest pack text accepted; real packs are tens of kilobytes.
    static constexpr size_t kMaxBytes = 2u * 1024u * 1024u;

    // Parses pack text. On failure returns nullptr and puts what is wrong into `error`
    // (naming the animation / part where it applies).
    static std::shared_ptr<const AnimationPack> parse(const std::string& text, std::string& error);

    const Animation* find(const std::string& animationName) const;
    const std::map<std::string, Animation>& animations() const { return animations_; }

    // Interpolated state of a part at `frame` (clamped to the part's keys).
    static PartState evaluate(const Part& part, double frame);

private:
    std::map<std::string, Animation> animations_;
};

}  // namespace engine
