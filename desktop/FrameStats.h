#pragma once
// Per-frame cost of a run: each frame's update and draw time and the area it drew,
// written as it goes, and at the end the median, 95th percentile and maximum of each
// per screen (the screen being the topmost game layer of the running scene).
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

class FrameStats {
public:
    ~FrameStats();
    // False (after a log line) when the file cannot be written.
    bool open(const std::string& path);
    bool isOpen() const { return out_ != nullptr; }
    void record(const std::string& screen, double updateMs, double drawMs, long drawnArea);
    // Writes the per-screen summary and closes the file.
    void finish();
    // The name a frame of this scene is counted under.
    static std::string screenOf(const engine::Scene* running);

    struct Summary {
        double median = 0, p95 = 0, max = 0;
    };
    static Summary summarise(std::vector<double> values);

private:
    struct Screen {
        std::vector<double> update, draw, area;
    };
    std::FILE* out_ = nullptr;
    long frame_ = 0;
    std::vector<std::string> order_;
    std::map<std::string, Screen> screens_;
};
