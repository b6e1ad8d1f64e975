// The pictures, sounds, fonts and animation packs the game opens by name must all ship, each
// in exactly one search folder (the game finds files by bare name).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ShippedAssets.h"

namespace {

// The pattern is often put together at run time, so it must hold exactly one int conversion, and
// the overload below exactly two. Results longer than 127 characters would be cut off.
std::string format(const char* pattern, int a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}

std::string format(const char* pattern, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// Every file name the game's screens, boards and trial games ask for.
std::vector<std::string> namesTheGameOpens() {
    // Names are looked up exactly as written, so spellings such as button_nomal_off.png or
    // botton1.png have to match the files. The list is kept by hand: a name that the game starts
    // to use is checked only once it is added here.
    std::vector<std::string> n = {
        // Fonts, music and effects, animation packs.
        "StoneSansITC-Bold.otf", "A-OTF-ShinGoPr5-DeBold.otf", "RoGSanSrfStd-Bd.otf", "bgm_top.mp3",
        "bgm_clear.mp3", "se_button.mp3", "se_star.mp3", "se_hit.mp3", "se_clear.mp3", "se_fill.mp3",
        "se_conect.mp3", "se_wimble.mp3", "se_fill2.mp3", "title_anime.ssbp", "clear_anime.ssbp",
        "effect_anime.ssbp",
        // Backgrounds and popups.
        "bg_lightgray.png", "popup_bg_black30.png", "popup_bg_black80.png", "popup_bg.png", "popup_base.png",
        "popup.png", "splash_640_1136.png", "SNSImage.png",
        // Board.
        "tile_base.png", "tile_aqua.png", "tile_pink.png", "tile_purple.png", "tile_yellow.png", "tile_green.png",
        "hand.png",
        // Buttons.
        "button_back_off.png", "button_back_on.png", "button_retry_off.png", "button_retry_on.png",
        "button_hint_off.png", "button_hint_on.png", "hint_badge.png", "button_movie_no_off.png", "button_movie_no_on.png",
        "button_movie_yes_off.png", "button_movie_yes_on.png", "button_no_off_en.png", "button_no_on_en.png",
        "button_watch_off_en.png", "button_watch_on_en.png", "button_yes_off_en.png", "button_yes_on_en.png",
        "button_review_no_off.png", "button_review_no_on.png", "button_review_yes_off.png",
        "button_review_yes_on.png", "button_close.png", "button_close_on.png", "button_share_off.png",
        "button_share_on.png", "button_next_off.png", "button_next_on.png", "button_left.png",
        "button_left_on.png", "button_right.png", "button_right_on.png", "button_easy_off.png",
        "button_easy_on.png", "button_nomal_off.png", "button_nomal_on.png", "button_hard_off.png",
        "button_hard_on.png", "button_super_off.png", "button_super_on.png", "button_special_off.png",
        "button_special_on.png", "button_god_off.png", "button_god_on.png", "button_ultimate_off.png",
        "button_ultimate_on.png", "button_star.png", "button_key.png", "button_sound_on.png",
        "button_sound_off.png", "button_start_off.png", "button_start_on.png", "button_info.png",
        "button_rakuten.png", "button_nowplay_off.png", "button_nowplay_on.png", "button_trial_off.png",
        "button_trial_on.png", "traialeButton_next_off.png", "traialeButton_next_on.png", "googlestoreImage.png",
        "botton1.png", "botton2.png", "dougabanner_0000s_0004_×.png", "dot.png", "label_trial.png",
        // Result, stage select.
        "star_left.png", "star_center.png", "star_right.png", "result_clear.png", "frame_square.png",
        "stageCoverImage_square.png", "popup_icon_key.png", "mini_star_gray.png", "mini_star_orange.png",
        "tag_clear.png",
        // Trial games.
        "GlimConnect_tile_base.png", "Kurvo_ball_diffuse.png", "Kurvo_ball_fire.png", "Kurvo_ball_normal.png", "Kurvo_ball_giant.png",
        "Kurvo_effect_diffuse.png", "Kurvo_line.png", "Kurvo_lunch_pad.png", "Kurvo_number_base.png",
        "Tibbo_ball_aqua.png", "Tibbo_ball_pink.png", "Tibbo_maru.png", "Tibbo_yajirushi.png", "Tibbohand.png",
        "number_base.png",
    };
    // Five colours with 16 frames each give 80 names, from tile_anime_aqua_anime_10000.png to
    // tile_anime_green_anime_10015.png. The joined pattern is a temporary that lives until the
    // push_back ends, long enough for format to use its c_str.
    for (const char* c : {"aqua", "pink", "purple", "yellow", "green"})
        for (int f = 0; f < 16; ++f) n.push_back(format((std::string("tile_anime_") + c + "_anime_1%04d.png").c_str(), f));
    // Each of these ten colours adds 18 names: 16 frames, one ball and one tile.
    for (const char* c : {"aqua", "pink", "purple", "yellow", "green", "red_purple", "rainbow", "orange_pink",
                          "muscat", "blue"}) {
        for (int f = 0; f < 16; ++f)
            n.push_back(format((std::string("Trial_tile_anime_") + c + "_anime_1%04d.png").c_str(), f));
        n.push_back(std::string("GlimConnect_ball_") + c + ".png");
        n.push_back(std::string("GlimConnect_tile_") + c + ".png");
    }
    // Frames start at 1 here, so a colour has 15 of them and no 10000 picture is asked for. Apart
    // from red, the plain tile names were already added by the loop above; the clean-up at the end
    // removes the repeats.
    for (const char* c : {"aqua", "pink", "purple", "yellow", "green", "red", "blue", "orange_pink", "rainbow"}) {
        n.push_back(std::string("GlimConnect_tile_") + c + ".png");
        for (int f = 1; f < 16; ++f)
            n.push_back(format((std::string("GlimConnect_tile_anime_") + c + "_anime_1%04d.png").c_str(), f));
    }
    // The two leading zeros are literal, so the names run from title_0000.png to title_0063.png.
    for (int f = 0; f < 64; ++f) n.push_back(format("title_00%02d.png", f));
    // Type 0 is used only with its frame 8, which is why the loop below starts at type 1.
    n.push_back("block_anime_00_anime_10008.png");
    // 30 types with 9 frames each give 270 names; type 3, frame 5 is
    // block_anime_03_anime_10005.png.
    for (int t = 1; t <= 30; ++t)
        for (int f = 0; f <= 8; ++f) n.push_back(format("block_anime_%02d_anime_100%02d.png", t, f));
    for (int k = 1; k <= 5; ++k) {
        n.push_back(format("PutInBlock_tile_gray_%d.png", k));
        n.push_back(format("PutInBlock_tile_lightgray_%d.png", k));
        n.push_back(format("traial_%d.png", k));
    }
    // The counter carries the leading 1 itself, giving 20 frames from 10001 to 10020.
    for (int f = 10001; f <= 10020; ++f) n.push_back(format("hall_blue_anime_%d.png", f));
    // unique removes only neighbouring repeats, so the list must be sorted first. Without this
    // step a missing GlimConnect_tile_aqua.png would be reported twice.
    std::sort(n.begin(), n.end());
    n.erase(std::unique(n.begin(), n.end()), n.end());
    return n;
}

}  // namespace

TEST(ShippedNames, EveryNameTheGameOpensShipsInExactlyOneSearchFolder) {
    const auto byName = shipped::manifestByName();
    // A manifest that cannot be opened gives an empty map. Stopping here reports that one cause
    // instead of listing every name as missing.
    ASSERT_FALSE(byName.empty()) << "no manifest at " << shipped::root() / "manifest_pictures_sounds.txt";
    // Failures are collected and checked after the loop, so a single run shows all the names that
    // need attention.
    std::string missing, doubled;
    for (const auto& name : namesTheGameOpens()) {
        auto it = byName.find(name);
        if (it == byName.end()) missing += "\n  " + name;
        else if (it->second.size() != 1) doubled += "\n  " + name;
    }
    EXPECT_TRUE(missing.empty()) << "not shipped:" << missing;
    EXPECT_TRUE(doubled.empty()) << "shipped in more than one folder:" << doubled;
}

// Works in the other direction from the test above: it starts from the manifest and checks each
// line against the folder list and the disk, whether or not the game asks for that name.
TEST(ShippedNames, ManifestNamesExistingFilesInSearchFolders) {
    // searchFolders returns a reference to one static vector, so both iterators belong to the same
    // container. Returning it by value would break this line.
    const std::set<std::string> folders(shipped::searchFolders().begin(), shipped::searchFolders().end());
    const auto lines = shipped::manifestLines();
    ASSERT_FALSE(lines.empty());
    std::string wrong;
    for (const auto& line : lines) {
        // Cutting at the last slash keeps nested folders whole: a line stage/stage_1/x.png gives
        // stage/stage_1. A line without a slash stays as it is and is reported as not being a
        // search folder.
        std::string folder = line.substr(0, line.rfind('/'));
        if (!folders.count(folder)) wrong += "\n  " + line + " (not a search folder)";
        else if (!std::filesystem::is_regular_file(shipped::root() / line)) wrong += "\n  " + line + " (missing)";
    }
    EXPECT_TRUE(wrong.empty()) << wrong;
}
