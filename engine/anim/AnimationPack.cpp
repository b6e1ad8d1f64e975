/*
 * Reads animation packs from JSON text and computes how a part looks at a given frame. parse
 * checks the header, then goes down through animations, parts and keys, and the first problem ends
 * it with a message saying where it lies. Keys are stored complete, with omitted values filled in
 * from the key before, so evaluate only has to find the two keys around a frame and blend them. It
 * relies on the strictly rising key frames that parsing enforces.
 */
#include "engine/anim/AnimationPack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using json = nlohmann::json;

// Both ends of these ranges are accepted by the readers below.
constexpr int kMaxFrames = 100000;
constexpr float kMaxFps = 1000.f;
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxScale = 1e4;

// Whole number stored as an integer or as a float with no fraction.
bool readInt(const json& v, int lo, int hi, int& out) {
    // Compared as unsigned first, because the largest 64-bit value would turn into -1 as a long
    // long and could pass a range that allows negatives.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi)) return false;
    if (v.is_number_integer()) {
        long long i = v.get<long long>();
        if (i < lo || i > hi) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (!v.is_number_float()) return false;
    double d = v.get<double>();
    // Accepts 3.0 but not 3.5. The range is tested before the cast, since converting a double that
    // does not fit an int is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return false;
    out = static_cast<int>(d);
    return true;
}

// Writes out only on success, so a caller's default survives a rejected value.
bool readNumber(const json& v, double lo, double hi, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = static_cast<float>(d);
    return true;
}

std::string range(double lo, double hi) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g..%g", lo, hi);
    return buf;
}

// Fills `error` and returns false; keeps the parsing code below flat.
bool fail(std::string& error, const std::string& where, const std::string& what) {
    error = where.empty() ? what : where + ": " + what;
    return false;
}

bool parseKey(const json& k, const AnimationPack::Key& previous, int frameCount, int lastFrame,
              AnimationPack::Key& out, const std::string& where, std::string& error) {
    if (!k.is_object()) return fail(error, where, "a key is not an object");
    // Starts from the previous key, so a key that gives only "x" keeps the earlier scale, rotation
    // and the rest. The picture is cleared instead: an empty name means no change here, and
    // evaluate looks back for the last one set.
    out = previous;
    out.image.clear();
    auto it = k.find("f");
    if (it == k.end()) return fail(error, where, "a key has no frame \"f\"");
    if (!readInt(*it, 0, frameCount - 1, out.frame))
        return fail(error, where, "key frame \"f\" must be a whole number in 0.." + std::to_string(frameCount - 1));
    // Equal frames are refused too, which keeps the frame distance that evaluate divides by above
    // zero.
    if (out.frame <= lastFrame)
        return fail(error, where, "key frames must increase (frame " + std::to_string(out.frame) + " after " +
                                      std::to_string(lastFrame) + ")");
    struct Field {
        const char* name;
        float* value;
        double lo, hi;
    };
    // Each row points into out, so readNumber stores straight into the key and an absent field
    // leaves the inherited value alone.
    const Field fields[] = {{"x", &out.x, -kMaxCoordinate, kMaxCoordinate},
                            {"y", &out.y, -kMaxCoordinate, kMaxCoordinate},
                            {"sx", &out.scaleX, -kMaxScale, kMaxScale},
                            {"sy", &out.scaleY, -kMaxScale, kMaxScale},
                            {"rot", &out.rotation, -kMaxCoordinate, kMaxCoordinate},
                            {"a", &out.alpha, 0.0, 255.0}};
    for (const Field& f : fields) {
        auto v = k.find(f.name);
        if (v == k.end()) continue;
        if (!readNumber(*v, f.lo, f.hi, *f.value))
            return fail(error, where,
                        "key at frame " + std::to_string(out.frame) + ": \"" + f.name + "\" must be a number in " +
                            range(f.lo, f.hi));
    }
    auto img = k.find("image");
    if (img != k.end()) {
        // An empty name is refused because it already stands for an unchanged picture.
        if (!img->is_string() || img->get<std::string>().empty())
            return fail(error, where, "key at frame " + std::to_string(out.frame) + ": \"image\" must be a file name");
        out.image = img->get<std::string>();
    }
    return true;
}

bool parsePart(const json& p, size_t index, int frameCount, AnimationPack::Part& out, const std::string& anim,
               std::string& error) {
    std::string where = anim + " part " + std::to_string(index);
    if (!p.is_object()) return fail(error, where, "not an object");
    // A part without a name is called after its place in the file, such as "part0"; once a name is
    // read, later messages use that instead of the number.
    out.name = "part" + std::to_string(index);
    if (auto n = p.find("name"); n != p.end()) {
        if (!n->is_string()) return fail(error, where, "\"name\" must be text");
        out.name = n->get<std::string>();
        where = anim + " part \"" + out.name + "\"";
    }
    auto img = p.find("image");
    if (img == p.end() || !img->is_string() || img->get<std::string>().empty())
        return fail(error, where, "missing picture \"image\"");
    out.image = img->get<std::string>();
    // Without "z" the part keeps its default; a "z" that is present but unusable is an error.
    if (auto z = p.find("z"); z != p.end() && !readInt(*z, -100000, 100000, out.z))
        return fail(error, where, "\"z\" must be a whole number");
    auto keys = p.find("keys");
    if (keys == p.end() || !keys->is_array() || keys->empty()) return fail(error, where, "missing \"keys\"");
    AnimationPack::Key previous;  // defaults for the first key
    // Starting at -1 lets the first key sit on frame 0.
    int lastFrame = -1;
    out.keys.reserve(keys->size());
    for (const json& k : *keys) {
        AnimationPack::Key key;
        if (!parseKey(k, previous, frameCount, lastFrame, key, where, error)) return false;
        lastFrame = key.frame;
        // Copied before the move below, which may leave key without its contents.
        previous = key;
        out.keys.push_back(std::move(key));
    }
    return true;
}

bool parseAnimation(const std::string& name, const json& a, AnimationPack::Animation& out, std::string& error) {
    const std::string where = "animation \"" + name + "\"";
    if (!a.is_object()) return fail(error, where, "not an object");
    auto fps = a.find("fps");
    // The range lets 0 through, so the last test rejects it, along with values so small that they
    // become 0 as a float.
    if (fps == a.end() || !readNumber(*fps, 0.0, kMaxFps, out.fps) || out.fps <= 0.f)
        return fail(error, where, "\"fps\" must be a number above 0");
    auto frames = a.find("frameCount");
    // Read before the parts, because every key frame is checked against 0..frameCount - 1.
    if (frames == a.end() || !readInt(*frames, 1, kMaxFrames, out.frameCount))
        return fail(error, where, "\"frameCount\" must be a whole number in 1.." + std::to_string(kMaxFrames));
    auto parts = a.find("parts");
    if (parts == a.end() || !parts->is_array()) return fail(error, where, "missing \"parts\"");
    out.parts.resize(parts->size());
    for (size_t i = 0; i < parts->size(); ++i)
        if (!parsePart((*parts)[i], i, out.frameCount, out.parts[i], where, error)) return false;
    // Orders parts by rising z; equal values keep their file order, so z 1, 0, 1 gives second,
    // first, third. Sorting after parsing keeps the part numbers in messages true to the file.
    std::stable_sort(out.parts.begin(), out.parts.end(),
                     [](const AnimationPack::Part& l, const AnimationPack::Part& r) { return l.z < r.z; });
    return true;
}

}  // namespace

// Returns null with error filled on failure; on success error is left as it was.
std::shared_ptr<const AnimationPack> AnimationPack::parse(const std::string& text, std::string& error) {
    // Checked before parsing, so oversized text costs no JSON work.
    if (text.size() > kMaxBytes) {
        fail(error, "", "larger than " + std::to_string(kMaxBytes) + " bytes");
        return nullptr;
    }
    // The false turns exceptions off, so bad text comes back as a discarded value.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        fail(error, "", "not valid JSON");
        return nullptr;
    }
    // value() would throw on a "format" that is not text; look at the type first.
    const auto format = root.is_object() ? root.find("format") : root.end();
    if (!root.is_object() || format == root.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != "tessra-animpack") {
        fail(error, "", "not an animation pack (\"format\" is not \"tessra-animpack\")");
        return nullptr;
    }
    int version = 0;
    auto v = root.find("version");
    // Any whole number in the range is read, but only 1 is accepted; 1.0 counts as 1.
    if (v == root.end() || !readInt(*v, 0, 1000000, version) || version != 1) {
        fail(error, "", "unsupported \"version\" (this player reads version 1)");
        return nullptr;
    }
    auto anims = root.find("animations");
    if (anims == root.end() || !anims->is_object() || anims->empty()) {
        fail(error, "", "no \"animations\"");
        return nullptr;
    }
    auto pack = std::make_shared<AnimationPack>();
    for (const auto& [name, a] : anims->items()) {
        Animation anim;
        // One bad animation rejects the whole pack, so callers never get a partly filled one.
        if (!parseAnimation(name, a, anim, error)) return nullptr;
        pack->animations_.emplace(name, std::move(anim));
    }
    return pack;
}

// The pointer refers into the pack, so the pack must outlive its use; an unknown name gives null.
const AnimationPack::Animation* AnimationPack::find(const std::string& animationName) const {
    auto it = animations_.find(animationName);
    return it == animations_.end() ? nullptr : &it->second;
}

// The returned state points at picture names inside part, so it must not outlive the part. Frames
// may be fractional.
AnimationPack::PartState AnimationPack::evaluate(const Part& part, double frame) {
    PartState s;
    const std::vector<Key>& keys = part.keys;
    s.image = &part.image;
    if (keys.empty()) return s;
    // Last key at or before the frame (the first key covers the frames before it).
    size_t k = 0;
    while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
    // The latest picture named up to key k wins, and the part's own picture serves until a key
    // names one.
    for (size_t j = 0; j <= k; ++j)
        if (!keys[j].image.empty()) s.image = &keys[j].image;
    const Key& a = keys[k];
    float t = 0.f;
    const Key* b = &a;
    // Before the first key and from the last one on, b stays equal to a, so the values hold still.
    if (k + 1 < keys.size() && frame > a.frame) {
        b = &keys[k + 1];
        // Keys at 10 and 20 with frame 15 give 0.5, so x going from 0 to 40 is 20 there.
        t = static_cast<float>((frame - a.frame) / static_cast<double>(b->frame - a.frame));
    }
    auto lerp = [t](float from, float to) { return from + (to - from) * t; };
    s.x = lerp(a.x, b->x);
    s.y = lerp(a.y, b->y);
    s.scaleX = lerp(a.scaleX, b->scaleX);
    s.scaleY = lerp(a.scaleY, b->scaleY);
    s.rotation = lerp(a.rotation, b->rotation);
    s.alpha = lerp(a.alpha, b->alpha);
    return s;
}

}  // namespace engine
