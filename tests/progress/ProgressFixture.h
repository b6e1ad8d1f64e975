/*
 * Gives each test a key-value store in a new temporary directory and resets the GameManager
 * singleton, which outlives a single test when several share a process. Tests write through ud()
 * for typed values and use rawEntry and setRawEntry to see or plant the stored bytes beneath it.
 * TearDown drops the store instance before its folder is deleted.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameManager.h"
#include "UDManager.h"
#include "engine/io/UserDefault.h"

// A fresh store in its own temporary folder for every test, and GameManager put back to
// its start values (the binary may also be run as one process).
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the XXXXXX in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tessra-progress-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::UserDefault::setDirectory(dir);
        resetGameManager();
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void resetGameManager() {
        GameManager* gm = GameManager::getInstance();
        gm->gameBannerType = gm->resultBannerType = gm->gameRectangleType = gm->resultRectangleType = 0;
        gm->isRakutenReward = true;
        gm->rakutenMovieRewarded = false;
        gm->isReleaseCheck = true;
        gm->remainingHintCount = 0;
        gm->stageNumber = 1;
        gm->playCountSinceActive = 0;
        gm->isShowReview = false;
        gm->isCreateStageMode = false;
        gm->gameData = Structs::gameDataStructure{};
        // Mode 0 has no key prefix of its own, so tests pick a mode explicitly.
        gm->difficultyMode = static_cast<Enums::DifficultyMode>(0);
        gm->stageSizeType = 1;
        gm->useSpaceCount = 0;
        gm->useColorCount = 0;
    }
    // The raw bytes of a store entry, as text.
    static std::string rawEntry(const std::string& key) {
        auto bytes = engine::UserDefault::getInstance()->getDataForKey(key);
        return std::string(bytes.begin(), bytes.end());
    }
    static void setRawEntry(const std::string& key, const std::string& text) {
        engine::UserDefault::getInstance()->setDataForKey(key, text.data(), text.size());
    }
    static UDManager* ud() { return UDManager::shareUDManager(); }
    static GameManager* gm() { return GameManager::getInstance(); }
    static Enums::DifficultyMode mode(int m) { return static_cast<Enums::DifficultyMode>(m); }

    std::string dir;
};
