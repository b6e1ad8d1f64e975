/*
 * Turns a text script into touch entries sorted by time and plays them back as began, moved and
 * ended events. Parsing fills entries_; after that each frame call walks the list with next_,
 * while touches still down wait in active_. Those refer to entries by index, so the list must not
 * change while playback is under way, and successive frame calls need a game time that does not go
 * back.
 */
#include "engine/backend/headless/TouchScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {
// A finite number: "nan", "inf" and overflowing values are refused.
bool parseNumber(const std::string& s, double& out) {
    // strtod skips leading blanks and reads nothing from an empty string, leaving end on the
    // terminator, so without this test an empty number would pass as 0.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Splits at the first comma, so "1,2,3" fails because ",3" is left unread after the second number.
// Blanks next to the comma are refused too.
bool parsePoint(const std::string& s, Vec2& out) {
    auto comma = s.find(',');
    if (comma == std::string::npos) return false;
    double x, y;
    if (!parseNumber(s.substr(0, comma), x) || !parseNumber(s.substr(comma + 1), y)) return false;
    out = Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
}  // namespace

bool TouchScript::parse(const std::string& text, std::string& error) {
    std::string normalized = text;
    std::replace(normalized.begin(), normalized.end(), '\n', ';');
    std::stringstream ss(normalized);
    std::string item;
    while (std::getline(ss, item, ';')) {
        item = trim(item);
        // Line ends have already become semicolons, so a # remark also stops at the next
        // semicolon, and the text after that is read as an entry.
        if (item.empty() || item[0] == '#') continue;
        Entry e;
        auto colon = item.find(':');
        if (colon == std::string::npos || !parseNumber(trim(item.substr(0, colon)), e.time) || e.time < 0) {
            error = "bad touch entry (expected T:X,Y or T:X1,Y1>X2,Y2/D): " + item;
            return false;
        }
        std::string rest = trim(item.substr(colon + 1));
        auto slash = rest.find('/');
        if (slash != std::string::npos) {
            if (!parseNumber(trim(rest.substr(slash + 1)), e.duration) || e.duration < 0) {
                error = "bad drag duration in touch entry: " + item;
                return false;
            }
            rest = rest.substr(0, slash);
        }
        // Split by hand: a point left out ("1,2>" or "1,2>>3,4") is an error, not skipped.
        for (size_t from = 0;;) {
            const size_t arrow = rest.find('>', from);
            const std::string pt = rest.substr(from, arrow == std::string::npos ? std::string::npos : arrow - from);
            Vec2 p;
            if (!parsePoint(trim(pt), p)) {
                error = "bad point \"" + pt + "\" in touch entry: " + item;
                return false;
            }
            e.points.push_back(p);
            if (arrow == std::string::npos) break;
            from = arrow + 1;
        }
        if (e.points.empty() || (e.points.size() == 1 && slash != std::string::npos)) {
            error = "a drag needs at least two points: " + item;
            return false;
        }
        if (e.points.size() > 1 && slash == std::string::npos) {
            error = "a drag needs a duration (/D): " + item;
            return false;
        }
        entries_.push_back(std::move(e));
    }
    // eventsForFrame stops at the first entry not yet due, so it needs time order. The stable sort
    // keeps script order, and with it id order, for equal times.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    return true;
}

// Walks the path by length, not by point count. For (0,0), (30,0), (30,10) and f = 0.875 the total
// is 40 and want is 35; the first segment takes 30, and the remaining 5 of 10 gives (30,5).
Vec2 TouchScript::pointAlong(const Entry& e, double f) {
    if (e.points.size() == 1) return e.points[0];
    f = std::clamp(f, 0.0, 1.0);
    double total = 0.0;
    for (size_t i = 1; i < e.points.size(); ++i) total += e.points[i].distance(e.points[i - 1]);
    if (total <= 0.0) return e.points.back();
    double want = f * total;
    for (size_t i = 1; i < e.points.size(); ++i) {
        double seg = e.points[i].distance(e.points[i - 1]);
        if (want <= seg || i + 1 == e.points.size()) {
            double t = seg > 0 ? std::min(1.0, want / seg) : 1.0;
            return e.points[i - 1] + (e.points[i] - e.points[i - 1]) * static_cast<float>(t);
        }
        want -= seg;
    }
    return e.points.back();
}

std::vector<TouchScript::Event> TouchScript::eventsForFrame(double now, double /*dt*/) {
    std::vector<Event> out;
    // Running touches first: taps end one frame after they began, drags move until done.
    for (auto it = active_.begin(); it != active_.end();) {
        const Entry& e = entries_[it->entry];
        ++it->framesSinceBegan;
        if (e.points.size() == 1) {
            out.push_back({Phase::Ended, e.points[0], it->id});
            it = active_.erase(it);
            continue;
        }
        double f = e.duration > 0 ? (now - e.time) / e.duration : 1.0;
        // The small margin absorbs rounding in the times, so a drag ends on its due frame instead
        // of one frame late.
        if (f + 1e-9 >= 1.0) {
            out.push_back({Phase::Moved, e.points.back(), it->id});
            out.push_back({Phase::Ended, e.points.back(), it->id});
            it = active_.erase(it);
        } else {
            out.push_back({Phase::Moved, pointAlong(e, f), it->id});
            ++it;
        }
    }
    while (next_ < entries_.size() && entries_[next_].time <= now + 1e-9) {
        const Entry& e = entries_[next_];
        out.push_back({Phase::Began, e.points[0], nextId_});
        active_.push_back({next_, nextId_, 0});
        ++nextId_;
        ++next_;
    }
    return out;
}

// Stays false until the last Ended event has been handed out; an empty script is finished from the
// start.
bool TouchScript::finished() const { return next_ >= entries_.size() && active_.empty(); }

}  // namespace engine
