// The stage parameter table "Tessra_stage.csv": the format the game parses, sizes it
// knows, and rows the game's stage generator can actually finish.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "ShippedData.h"
#include "StageGenerator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

// These names must match the header exactly. The generator test also builds the last three from a
// prefix and the number of colours.
const char* kColumns[7] = {"widthCount", "heightCount", "spaceCount_mini", "spaceCount_max",
                           "useColorCount_1", "useColorCount_2", "useColorCount_3"};

// The game's split: every separator ends a piece, so "a,,b," gives a, "", b, "".
std::vector<std::string> split(const std::string& text, char sep) {
    // At least one piece is returned even for empty text, so the header line can be read without a
    // check.
    std::vector<std::string> out;
    size_t pos = 0;
    while (true) {
        const size_t i = text.find(sep, pos);
        if (i == std::string::npos) {
            out.push_back(text.substr(pos));
            return out;
        }
        out.push_back(text.substr(pos, i - pos));
        pos = i + 1;
    }
}

struct Table {
    std::vector<std::map<std::string, int>> rows;
    std::vector<std::string> issues;
};

// Only a missing file ends the reading early. Other problems are collected as messages and the row
// is kept, so one run can list them all and row numbers still follow the file.
Table readTable() {
    Table t;
    // Binary mode keeps carriage returns on platforms whose text mode would drop them, so the
    // check below can see them.
    std::ifstream in(ShippedData::path("game", "Tessra_stage.csv"), std::ios::binary);
    if (!in) {
        t.issues.push_back("Tessra_stage.csv is missing");
        return t;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find('\r') != std::string::npos) t.issues.push_back("carriage return in the file");
    const auto lines = split(text, '\n');
    const auto header = split(lines[0], ',');
    std::map<std::string, size_t> column;
    // Fields are found by header name, so the columns may stand in any order.
    for (size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
    for (const char* c : kColumns)
        if (!column.count(c)) t.issues.push_back(std::string("no column ") + c);
    for (size_t l = 1; l < lines.size(); ++l) {
        const auto fields = split(lines[l], ',');
        // A newline at the end of the file gives a last empty line with one field, which is
        // dropped here.
        if (fields.size() < 2) continue;  // the game skips such lines
        const std::string at = "line " + std::to_string(l + 1) + ": ";
        if (fields.size() > header.size()) t.issues.push_back(at + "more fields than the header");
        std::map<std::string, int> row;
        for (const char* c : kColumns) {
            if (!column.count(c) || column[c] >= fields.size()) {
                t.issues.push_back(at + "no value for " + c);
                continue;
            }
            const std::string& f = fields[column[c]];
            // Signs, spaces and decimal points are refused as well, so "-1" and " 5" are issues.
            // The value is stored all the same: "12x" becomes 12 and an empty field 0.
            if (f.empty() || f.find_first_not_of("0123456789") != std::string::npos)
                t.issues.push_back(at + c + " is not a plain number: '" + f + "'");
            row[c] = std::atoi(f.c_str());
        }
        t.rows.push_back(row);
    }
    return t;
}

}  // namespace

TEST(StageTable, HasTwentyEightRowsOfKnownSizesGrowingWithTheMode) {
    const Table t = readTable();
    for (const auto& i : t.issues) ADD_FAILURE() << "Tessra_stage.csv: " << i;
    // More rows are allowed, but only the first 28 are checked.
    ASSERT_GE(t.rows.size(), 28u) << "Tessra_stage.csv";
    int previousArea = 0;
    for (size_t r = 0; r < 28; ++r) {
        // A copy, because operator[] may insert: a missing column then reads as 0 instead of
        // failing the lookup.
        auto row = t.rows[r];
        const std::string at = "Tessra_stage.csv row " + std::to_string(r) + ": ";
        EXPECT_TRUE(ShippedData::isBaseSize(row["widthCount"], row["heightCount"]))
            << at << row["widthCount"] << " x " << row["heightCount"] << " has no base map";
        EXPECT_LE(row["spaceCount_mini"], row["spaceCount_max"]) << at;
        EXPECT_GT(row["useColorCount_1"] + row["useColorCount_2"] + row["useColorCount_3"], 0) << at << "empty colour bag";
        const int area = row["widthCount"] * row["heightCount"];
        // Equal areas pass: 5x7 (35) may follow 5x7 or 5x6 (30), but not 6x7 (42).
        EXPECT_GE(area, previousArea) << at << "smaller board than the row before";
        previousArea = area;
    }
}

TEST(StageTable, EveryRowLetsTheGamesGeneratorFinish) {
    const Table t = readTable();
    ASSERT_GE(t.rows.size(), 28u) << "Tessra_stage.csv";
    engine::Log::setQuiet(true);  // thousands of attempts
    // The seed is fixed, so a failure does not hang on a seed picked at run time.
    engine::Random random(20240601u);
    StageGenerator gen(random);
    for (size_t r = 0; r < 28; ++r) {
        auto row = t.rows[r];
        for (int colours = 1; colours <= 3; ++colours) {
            // A colour count whose column is 0 or missing is not tried for this row.
            if (row["useColorCount_" + std::to_string(colours)] <= 0) continue;
            // A retry keeps the colour count, so each count drawn must succeed often
            // enough on its own: at least one try in 25 here.
            const int tries = 500;
            int written = 0, stuck = 0;
            for (int i = 0; i < tries; ++i) {
                gen.setRectangle(row["widthCount"], row["heightCount"]);
                gen.useColorCount = colours;
                // The number of holes is drawn anew for each try, so the result covers the row's
                // whole range and not just one end.
                gen.useSpaceCount = random.uniform(row["spaceCount_mini"], row["spaceCount_max"]);
                // Clearing first ties the text searched below to this attempt; otherwise one stuck
                // draw would be counted again in later tries.
                engine::Log::clearCaptured();
                written += gen.runAttempt() == StageGenerator::Pass::Finished;
                // A stuck draw is recognised by this piece of log text, so it has to change
                // together with the generator's message.
                stuck += engine::Log::captured().find("more holes asked for") != std::string::npos;
            }
            EXPECT_EQ(stuck, 0) << "Tessra_stage.csv row " << r << ": the hole draw cannot finish";
            // With 500 tries, 20 successes pass (20 * 25 = 500) and 19 fail (475).
            EXPECT_GE(written * 25, tries) << "Tessra_stage.csv row " << r << " with " << colours << " colours: only "
                                           << written << " of " << tries << " tries make a stage";
        }
    }
}
