/*
 * Reads the stage plan from comma-separated text and refuses it unless it is consistent as a
 * whole. parse() checks each row by itself first, then checks the rows together against the
 * hand-made stage counts. A plan is returned only after both passes, so find() can rely on ranges
 * that do not overlap. The first problem ends parsing with a message in error.
 */
#include "stagedata/StagePlan.h"

#include <cstdlib>
#include <sstream>

#include "StageCounts.h"

namespace stagedata {

namespace {

// Splits at plain commas, with no quoting. A trailing comma adds no empty field: "1,2," gives two.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) out.push_back(field);
    return out;
}

// Width comes first, so 5 by 6 is accepted and 6 by 5 is not.
bool isBaseSize(int w, int h) {
    static const int sizes[6][2] = {{5, 5}, {5, 6}, {5, 7}, {6, 7}, {6, 8}, {7, 9}};
    for (const auto& s : sizes)
        if (s[0] == w && s[1] == h) return true;
    return false;
}

}  // namespace

int StagePlan::handMadeCount(int mode) { return StageCounts::handMadeIn(mode); }

// On success error is left untouched, so callers must test the returned optional instead.
std::optional<StagePlan> StagePlan::parse(const std::string& text, std::string& error) {
    StagePlan plan;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool header = true;
    while (std::getline(in, line)) {
        ++lineNo;
        // Lets files with Windows line ends pass; otherwise the last field would fail the number
        // check.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The first line that is neither blank nor a comment is skipped as the header, whatever it
        // holds.
        if (header) {
            header = false;
            continue;
        }
        const auto f = splitFields(line);
        if (f.size() != 11) {
            error = "line " + std::to_string(lineNo) + ": expected 11 fields";
            return std::nullopt;
        }
        int v[11];
        for (int i = 0; i < 11; ++i) {
            char* end = nullptr;
            v[i] = static_cast<int>(std::strtol(f[static_cast<size_t>(i)].c_str(), &end, 10));
            // The first test catches a field without digits, the second catches trailing
            // characters such as "5x".
            if (end == f[static_cast<size_t>(i)].c_str() || *end != '\0') {
                error = "line " + std::to_string(lineNo) + ": field " + std::to_string(i + 1) + " is not a number";
                return std::nullopt;
            }
        }
        // Filled by position, so the column order of the file must match the member order of Row.
        Row r{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]};
        const std::string at = "line " + std::to_string(lineNo) + ": ";
        if (handMadeCount(r.mode) == 0) { error = at + "mode must be 1..6"; return std::nullopt; }
        if (!isBaseSize(r.mapWidth, r.mapHeight)) { error = at + "map size is not a base-map size"; return std::nullopt; }
        if (r.firstStage < 1 || r.lastStage < r.firstStage) { error = at + "bad stage range"; return std::nullopt; }
        if (r.minCells < 4 || r.maxCells < r.minCells || r.maxCells > r.mapWidth * r.mapHeight) {
            error = at + "bad cell range";
            return std::nullopt;
        }
        if (r.minColors < 1 || r.maxColors < r.minColors || r.maxColors > 5) {
            error = at + "colours must lie in 1..5";
            return std::nullopt;
        }
        // Tests the tightest case, most colours on the smallest board: 5 colours of 3 cells need
        // minCells of at least 15.
        if (r.minPathLength < 2 || r.maxColors * r.minPathLength > r.minCells) {
            error = at + "paths cannot be that long on that few cells";
            return std::nullopt;
        }
        if (r.candidates < 1) { error = at + "candidates must be at least 1"; return std::nullopt; }
        plan.rows_.push_back(r);
    }
    // Every hand-made stage of every mode must be planned exactly once.
    for (int mode = 1; mode <= 6; ++mode) {
        for (int s = 1; s <= handMadeCount(mode); ++s) {
            int hits = 0;
            // Adds 1 for each row that covers the stage, so gaps and overlaps both show up as a
            // count other than 1.
            for (const Row& r : plan.rows_) hits += r.mode == mode && s >= r.firstStage && s <= r.lastStage;
            if (hits != 1) {
                error = "stage " + std::to_string(s) + " of mode " + std::to_string(mode) +
                        (hits ? " is planned twice" : " is not planned");
                return std::nullopt;
            }
        }
    }
    // The loop above stops at the hand-made count and cannot notice a row that runs past it.
    for (const Row& r : plan.rows_) {
        if (r.lastStage > handMadeCount(r.mode)) {
            error = "mode " + std::to_string(r.mode) + " plans stages beyond its hand-made count";
            return std::nullopt;
        }
    }
    return plan;
}

// Returns null for an unplanned stage. The pointer leads into this plan's rows, so it must not
// outlive the plan.
const StagePlan::Row* StagePlan::find(int mode, int stage) const {
    for (const Row& r : rows_)
        if (r.mode == mode && stage >= r.firstStage && stage <= r.lastStage) return &r;
    return nullptr;
}

}  // namespace stagedata
