/*
 * Turns elapsed time into a running frame position and poses one sprite per part from it. The
 * position keeps growing across loops; apply() folds it into a single loop and asks the pack for
 * each part's state there. play() must have found an animation before the other playback calls
 * have an effect. The part views and the current animation point into the pack, which the player's
 * shared pointer keeps alive.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationPackManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// Float frame steps add up a hair short or long; an end this close counts as reached.
constexpr double kFrameEpsilon = 1e-4;
}  // namespace

AnimationPlayer::AnimationPlayer() {
    anchor_ = Vec2::ZERO;
    cascadeOpacity_ = true;
    cascadeColor_ = true;
}

RefPtr<AnimationPlayer> AnimationPlayer::create(const std::string& packName) {
    return makeRef<AnimationPlayer>(packName);
}

bool AnimationPlayer::init(const std::string& packName) {
    // Reduced the same way as at registration, so "dir/clear_anime.ssbp" and "clear_anime" open
    // the same pack.
    packName_ = AnimationPackManager::packNameFor(packName);
    pack_ = AnimationPackManager::getInstance()->getPack(packName_);
    if (!pack_) {
        ENGINE_LOG("AnimationPlayer: pack \"%s\" is not registered", packName.c_str());
        return false;
    }
    return true;
}

void AnimationPlayer::onEnter() {
    Node::onEnter();
    // Also after a cleanup took the schedule away.
    scheduleUpdate();
}

bool AnimationPlayer::play(const std::string& animationName, int loops, int startFrame) {
    const AnimationPack::Animation* anim = pack_ ? pack_->find(animationName) : nullptr;
    if (!anim) {
        ENGINE_LOG("AnimationPlayer: pack \"%s\" has no animation \"%s\"", packName_.c_str(), animationName.c_str());
        return false;
    }
    // Replaying the current animation keeps its sprites and only resets the playback state.
    if (anim != anim_) {
        anim_ = anim;
        animationName_ = animationName;
        buildParts();
    }
    loops_ = std::max(0, loops);
    // Needs a frameCount of at least 1, as clamp requires ordered bounds. Showing the pose below
    // at once means the first frame does not wait for an update.
    position_ = std::clamp(startFrame, 0, anim_->frameCount - 1);
    playing_ = true;
    paused_ = false;
    apply();
    return true;
}

int AnimationPlayer::getFrameNo() const {
    // The small push makes a position of 4.99999 read as frame 5 rather than 4.
    if (!anim_) return 0;
    const int n = anim_->frameCount;
    double local = std::fmod(position_ + kFrameEpsilon, static_cast<double>(n));
    // A finished play rests on its last frame.
    if (!playing_ && loops_ > 0 && position_ >= static_cast<double>(n) * loops_ - kFrameEpsilon) return n - 1;
    return std::clamp(static_cast<int>(std::floor(local)), 0, n - 1);
}

void AnimationPlayer::setFrameNo(int frame) {
    if (!anim_) return;
    // Keeps the loops already played.
    const int n = anim_->frameCount;
    // With 45 frames and position 50, the loop starts at 45, so frame 10 gives 55. After two
    // finished loops the position is 90, which would start a third; the cap below brings it back
    // to 45.
    double loopStart = std::floor(position_ / n) * n;
    if (loops_ > 0) loopStart = std::min(loopStart, static_cast<double>(n) * (loops_ - 1));
    position_ = loopStart + std::clamp(frame, 0, n - 1);
    apply();
}

Sprite* AnimationPlayer::getPartSprite(const std::string& partName) const {
    for (const PartView& p : parts_)
        if (p.part->name == partName) return p.sprite.get();
    return nullptr;
}

// Removes only the sprites it made itself, so other children of the player stay. Reads anim_,
// which must already be set.
void AnimationPlayer::buildParts() {
    for (PartView& p : parts_) removeChild(p.sprite.get());
    parts_.clear();
    parts_.reserve(anim_->parts.size());
    for (const AnimationPack::Part& part : anim_->parts) {
        // A missing picture leaves an empty sprite (the sprite logs it once).
        RefPtr<Sprite> sprite = Sprite::create(part.image);
        if (!sprite) sprite = Sprite::create();
        sprite->setName(part.name);
        addChild(sprite.get(), part.z);
        parts_.push_back(PartView{&part, sprite, &part.image});
    }
}

void AnimationPlayer::apply() {
    if (!anim_) return;
    const double n = anim_->frameCount;
    double frame;
    // The end needs its own case because fmod would fold it to frame 0: 90 of 2 x 45 frames must
    // show frame 44.
    if (loops_ > 0 && position_ >= n * loops_ - kFrameEpsilon)
        frame = n - 1;
    else
        frame = std::fmod(position_, n);
    for (PartView& p : parts_) {
        const AnimationPack::PartState s = AnimationPack::evaluate(*p.part, frame);
        if (s.image && s.image != p.image && *s.image != *p.image) p.sprite->setTexture(*s.image);
        p.image = s.image;  // also after a failed switch, so a missing picture logs once
        p.sprite->setPosition(Vec2(s.x, s.y));
        p.sprite->setScale(s.scaleX, s.scaleY);
        p.sprite->setRotation(s.rotation);
        // Clamped before the cast so the value fits in a byte, and rounded, so 127.5 becomes 128.
        p.sprite->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(s.alpha, 0.f, 255.f))));
    }
}

void AnimationPlayer::update(float dt) {
    if (!anim_ || !playing_ || paused_) return;
    // At 30 fps and speed 2, half a second adds 30 frames.
    position_ += static_cast<double>(dt) * anim_->fps * speed_;
    const double total = static_cast<double>(anim_->frameCount) * loops_;
    if (loops_ > 0 && position_ >= total - kFrameEpsilon) {
        // Position and flag are settled before the callback runs, so a play() made inside it is
        // not overwritten afterwards.
        position_ = total;
        playing_ = false;
        apply();
        if (endCallback_) {
            // Holds a reference in case the callback drops the last other one. The function is
            // copied too, since the callback may install a new one while it runs.
            RefPtr<AnimationPlayer> keep(this);
            EndCallback cb = endCallback_;
            const std::string name = animationName_;  // the callback may start another one
            cb(this, name);
        }
        return;
    }
    apply();
}

}  // namespace engine
