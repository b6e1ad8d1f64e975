/*
 * Writes one tab-separated row for each recorded frame and keeps the same figures in memory,
 * grouped by screen name, for a summary at the end. open must succeed before record has any
 * effect, and finish writes the summary and closes the file. screenOf supplies the grouping name
 * from the running scene.
 */
#include "FrameStats.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

FrameStats::~FrameStats() { finish(); }

bool FrameStats::open(const std::string& path) {
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) {
        ENGINE_LOG("tessra: cannot write frame statistics to %s", path.c_str());
        return false;
    }
    std::fputs("# frame\tscreen\tupdate_ms\tdraw_ms\tdrawn_px\n", out_);
    return true;
}

void FrameStats::record(const std::string& screen, double updateMs, double drawMs, long drawnArea) {
    if (!out_) return;
    std::fprintf(out_, "%ld\t%s\t%.4f\t%.4f\t%ld\n", ++frame_, screen.c_str(), updateMs, drawMs, drawnArea);
    // order_ remembers when each screen first appeared, because the map would list them
    // alphabetically.
    auto [it, added] = screens_.try_emplace(screen);
    if (added) order_.push_back(screen);
    it->second.update.push_back(updateMs);
    it->second.draw.push_back(drawMs);
    it->second.area.push_back(static_cast<double>(drawnArea));
}

// Takes a copy so that sorting leaves the caller's frame order alone. With 10 values the median
// averages the 5th and 6th, and p95 is ceil(9.5) = 10, the largest. An empty list gives zeros.
FrameStats::Summary FrameStats::summarise(std::vector<double> v) {
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    // Nearest rank: the smallest value at or above 95% of the frames.
    s.p95 = v[static_cast<size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1];
    s.max = v.back();
    return s;
}

// Clearing out_ makes a second call harmless, as when the destructor follows an explicit finish.
void FrameStats::finish() {
    if (!out_) return;
    std::fputs("# screen\tframes\tupdate_median\tupdate_p95\tupdate_max\tdraw_median\tdraw_p95\tdraw_max\n", out_);
    for (const std::string& name : order_) {
        const Screen& s = screens_[name];
        const Summary u = summarise(s.update), d = summarise(s.draw);
        std::fprintf(out_, "# %s\t%zu\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\n", name.c_str(), s.draw.size(), u.median, u.p95,
                     u.max, d.median, d.p95, d.max);
    }
    std::fclose(out_);
    out_ = nullptr;
}

namespace {
std::string typeName(const engine::Node* n) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free; if it fails, the raw type name is
    // used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(typeid(*n).name());
}
}  // namespace

std::string FrameStats::screenOf(const engine::Scene* running) {
    if (!running) return "none";
    if (dynamic_cast<const engine::TransitionScene*>(running)) return "transition";
    // The topmost child that is a game class (engine classes are building blocks).
    std::string name;
    int z = 0;
    for (const auto& c : running->getChildren()) {
        // Only a lower z is skipped, so of two candidates at equal z the later child wins. The
        // empty-name test lets the first candidate in even when its z is negative.
        if (!c->isVisible() || (!name.empty() && c->getLocalZOrder() < z)) continue;
        std::string t = typeName(c.get());
        if (t.rfind("engine::", 0) == 0) continue;
        name = t;
        z = c->getLocalZOrder();
    }
    if (!name.empty()) return name;
    return running->getName().empty() ? typeName(running) : running->getName();
}
