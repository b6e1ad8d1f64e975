#pragma once
// A frame animation: image files shown one after another, a delay per frame,
// a number of loops, and whether the sprite gets its original image back.
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Animation : public Ref {
public:
    static RefPtr<Animation> create();
    static RefPtr<Animation> create(const std::vector<std::string>& frames, float delayPerUnit, unsigned loops = 1);
    bool init() { return true; }
    bool init(const std::vector<std::string>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrameWithFile(const std::string& file) { frames_.push_back(file); }
    const std::vector<std::string>& getFrames() const { return frames_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<std::string> frames_;
    float delay_ = 0.f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

}  // namespace engine
