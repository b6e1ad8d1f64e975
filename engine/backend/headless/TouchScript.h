#pragma once
// Scripted touches for headless runs: "T:X,Y" is a tap at game time T (began,
// and one frame later ended); "T:X1,Y1>X2,Y2>.../D" is a drag along the listed
// points over D seconds. Entries are separated by ';' or new lines.
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class TouchScript {
public:
    struct Entry {
        double time = 0.0;
        std::vector<Vec2> points;
        double duration = 0.0;  // 0 for a tap
    };
    // Parses a script; on a malformed entry returns false and sets `error`.
    bool parse(const std::string& text, std::string& error);
    const std::vector<Entry>& entries() const { return entries_; }

    enum class Phase { Began, Moved, Ended };
    struct Event {
        Phase phase;
        Vec2 point;
        int id;
    };
    // Events due in the frame that ends at game time `now` (frames of `dt`).
    std::vector<Event> eventsForFrame(double now, double dt);
    bool finished() const;

private:
    struct Active {
        size_t entry;
        int id;
        int framesSinceBegan;
    };
    static Vec2 pointAlong(const Entry& e, double fraction);
    std::vector<Entry> entries_;
    std::vector<Active> active_;
    size_t next_ = 0;
    int nextId_ = 1;
};

}  // namespace engine
