// Pictures are real PNGs with the sizes the layouts are built around.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ShippedAssets.h"

namespace {

struct Size {
    const char* name;
    uint32_t w, h;
};

// Sizes the code's geometry depends on (cell pitch, stretched fills, touch areas, pivots).
const Size kSizes[] = {
    {"tile_base.png", 92, 92},          {"tile_aqua.png", 92, 92},
    {"tile_anime_green_anime_10007.png", 92, 92},
    {"Trial_tile_anime_aqua_anime_10015.png", 92, 92},
    {"GlimConnect_tile_base.png", 92, 92}, {"GlimConnect_ball_rainbow.png", 92, 92},
    {"GlimConnect_tile_red.png", 92, 92},
    {"bg_lightgray.png", 10, 10},       {"popup_bg_black30.png", 10, 10},
    {"popup_bg_black80.png", 10, 10},   {"popup.png", 487, 454},
    {"splash_640_1136.png", 640, 1136}, {"PutInBlock_tile_gray_1.png", 50, 50},
    {"PutInBlock_tile_lightgray_5.png", 50, 50},
    {"Kurvo_ball_normal.png", 29, 29},  {"Kurvo_ball_diffuse.png", 29, 29},
    {"Tibbo_ball_pink.png", 42, 42},    {"Tibbo_ball_aqua.png", 42, 42},
    {"hall_blue_anime_10001.png", 84, 84}, {"hall_blue_anime_10020.png", 84, 84},
    {"Tibbo_maru.png", 75, 75},
};

// Piece bounding boxes (cells) in type order; a piece picture is one cell larger each way
// (half a cell of border on every side) at 60 points per cell.
const int kPieceBox[31][2] = {{1, 1}, {1, 1}, {2, 2}, {1, 2}, {3, 1}, {2, 2}, {2, 3}, {2, 3}, {2, 3}, {3, 3}, {2, 3},
                              {3, 3}, {3, 3}, {3, 3}, {4, 1}, {3, 2}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {4, 2}, {3, 4},
                              {4, 3}, {4, 3}, {4, 3}, {4, 3}, {4, 3}, {4, 2}, {4, 2}, {4, 4}, {3, 4}};

}  // namespace

TEST(PictureFiles, EveryShippedPictureIsATruecolourPng) {
    std::string bad;
    int count = 0;
    for (const auto& line : shipped::manifestLines()) {
        if (line.size() < 4 || line.compare(line.size() - 4, 4, ".png") != 0) continue;
        ++count;
        auto info = shipped::pngInfo(shipped::root() / line);
        // Colour type 6 (RGBA), or 2 (RGB) where the picture has no transparency at all.
        if (!info.valid || info.bitDepth != 8 || (info.colorType != 6 && info.colorType != 2)) bad += "\n  " + line;
    }
    EXPECT_GT(count, 800);
    EXPECT_TRUE(bad.empty()) << "not an 8-bit truecolour PNG:" << bad;
}

TEST(PictureFiles, LayoutSizes) {
    for (const auto& s : kSizes) {
        auto info = shipped::pngInfo(shipped::locate(s.name));
        ASSERT_TRUE(info.valid) << s.name;
        EXPECT_EQ(info.width, s.w) << s.name;
        EXPECT_EQ(info.height, s.h) << s.name;
    }
}

TEST(PictureFiles, PieceFramesCarryHalfACellOfBorder) {
    for (int type = 0; type <= 30; ++type) {
        for (int frame = (type == 0 ? 8 : 0); frame <= 8; ++frame) {
            char name[64];
            std::snprintf(name, sizeof name, "block_anime_%02d_anime_100%02d.png", type, frame);
            auto info = shipped::pngInfo(shipped::locate(name));
            ASSERT_TRUE(info.valid) << name;
            EXPECT_EQ(info.width, uint32_t((kPieceBox[type][0] + 1) * 60)) << name;
            EXPECT_EQ(info.height, uint32_t((kPieceBox[type][1] + 1) * 60)) << name;
        }
    }
}

TEST(PictureFiles, FrameSetsKeepOneSize) {
    auto title0 = shipped::pngInfo(shipped::locate("title_0000.png"));
    ASSERT_TRUE(title0.valid);
    for (int f = 1; f < 64; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "title_00%02d.png", f);
        auto info = shipped::pngInfo(shipped::locate(name));
        EXPECT_EQ(info.width, title0.width) << name;
        EXPECT_EQ(info.height, title0.height) << name;
    }
}

TEST(PictureFiles, LauncherPivotFallsOnAPixel) {
    // The launcher turns about (0.5, 0.3478261) of its picture; that must be a whole pixel row.
    auto info = shipped::pngInfo(shipped::locate("Kurvo_lunch_pad.png"));
    ASSERT_TRUE(info.valid);
    double pivot = info.height * 0.3478261;
    EXPECT_NEAR(pivot, std::round(pivot), 0.01);
}

// An animation that runs once rests on its last frame, so that frame must be the cell itself:
// otherwise a filled cell would change look once its fill animation ends.
TEST(PictureFiles, FillAnimationsEndOnTheirCellPicture) {
    struct Pair {
        std::string last, cell;
    };
    std::vector<Pair> pairs;
    for (const char* c : {"aqua", "pink", "purple", "yellow", "green"})
        pairs.push_back({std::string("tile_anime_") + c + "_anime_10015.png", std::string("tile_") + c + ".png"});
    for (const char* c : {"aqua", "pink", "purple", "yellow", "green", "red_purple", "rainbow", "orange_pink",
                          "muscat", "blue"})
        pairs.push_back({std::string("Trial_tile_anime_") + c + "_anime_10015.png",
                         std::string("GlimConnect_tile_") + c + ".png"});
    for (const char* c : {"aqua", "pink", "purple", "yellow", "green", "red", "blue", "orange_pink", "rainbow"})
        pairs.push_back({std::string("GlimConnect_tile_anime_") + c + "_anime_10015.png",
                         std::string("GlimConnect_tile_") + c + ".png"});
    for (const auto& p : pairs) {
        auto a = shipped::locate(p.last), b = shipped::locate(p.cell);
        ASSERT_FALSE(a.empty()) << p.last;
        ASSERT_FALSE(b.empty()) << p.cell;
        EXPECT_EQ(shipped::readAll(a), shipped::readAll(b)) << p.last << " differs from " << p.cell;
    }
}

TEST(PictureFiles, PieceFlipEndsOnItsRestingPicture) {
    // The flip plays frames 00..08 and the piece then shows frame 08 again; frame 00 starts from rest.
    for (int type = 1; type <= 30; ++type) {
        char first[64], last[64];
        std::snprintf(first, sizeof first, "block_anime_%02d_anime_10000.png", type);
        std::snprintf(last, sizeof last, "block_anime_%02d_anime_10008.png", type);
        EXPECT_EQ(shipped::readAll(shipped::locate(first)), shipped::readAll(shipped::locate(last))) << type;
    }
}
