/*
 * Pins down how UDManager names, encodes and recovers saved progress. The key tests compare the
 * built names with literal text, because existing saves are found by those exact names. The store
 * tests write through UDManager and read the raw bytes back, or plant raw bytes and read them
 * through UDManager. Destroying the UserDefault instance stands in for a restart: the next access
 * has to load from disk. The last test makes the disk appear full and follows values from memory
 * to a later save.
 */
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "engine/base/Log.h"
#include "support/FailingVfs.h"

using KeysTest = ProgressTest;

TEST_F(KeysTest, EveryBuilderForEveryMode) {
    struct Row {
        int mode;
        const char* star;
        const char* release;
        const char* page;
        const char* playCount;
        const char* clearCount;
        const char* sendPlay;
        const char* sendClear;
    };
    // Modes 1 to 7 have prefixes. Modes 0, 8 and -1 cover the values just outside that range:
    // stage keys shrink to the bare suffix "_12" and the page key becomes an empty string, so
    // these modes share their keys.
    const Row rows[] = {
        {0, "_12", "_12", "", "_12", "_12", "_12", "_12"},
        {1, "starEasy_12", "releaseEasy_12", "easyPageNumber", "PlayCountEasy_12", "ClearCountEasy_12",
         "easyModeSendPlayKey_12", "easyModeSendClearKey_12"},
        {2, "starNormal_12", "releaseNormal_12", "normalPageNumber", "PlayCountNormal_12", "ClearCountNormal_12",
         "normalModeSendPlayKey_12", "normalModeSendClearKey_12"},
        {3, "starHard_12", "releaseHard_12", "hardPageNumber", "PlayCountHard_12", "ClearCountHard_12",
         "hardModeSendPlayKey_12", "hardModeSendClearKey_12"},
        // Saved games depend on the double p of these four.
        {4, "starSupper_12", "releaseSupper_12", "superPageNumber", "PlayCountSupper_12", "ClearCountSupper_12",
         "superModeSendPlayKey_12", "superModeSendClearKey_12"},
        {5, "starSpecial_12", "releaseSpecial_12", "specialPageNumber", "PlayCountSpecial_12",
         "ClearCountSpecial_12", "specialModeSendPlayKey_12", "specialModeSendClearKey_12"},
        {6, "starGod_12", "releaseGod_12", "godPageNumber", "PlayCountGod_12", "ClearCountGod_12",
         "godModeSendPlayKey_12", "godModeSendClearKey_12"},
        {7, "starUltimate_12", "releaseUltimate_12", "ultimatePageNumber", "PlayCountUltimate_12",
         "ClearCountUltimate_12", "ultimateModeSendPlayKey_12", "ultimateModeSendClearKey_12"},
        {8, "_12", "_12", "", "_12", "_12", "_12", "_12"},
        {-1, "_12", "_12", "", "_12", "_12", "_12", "_12"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        const Enums::DifficultyMode m = mode(r.mode);
        EXPECT_EQ(ud()->getStageClearKey(12, m), r.star);
        EXPECT_EQ(ud()->getStageReleaseKey(12, m), r.release);
        EXPECT_EQ(ud()->getSavePageNumberKey(m), r.page);
        EXPECT_EQ(ud()->getAllUserStagePlayKey(12, m), r.playCount);
        EXPECT_EQ(ud()->getAllUserStageClearKey(12, m), r.clearCount);
        // The two send-key builders take the mode first and the stage second, the reverse of the
        // other stage builders.
        EXPECT_EQ(ud()->getSendStagePlayedKey(m, 12), r.sendPlay);
        EXPECT_EQ(ud()->getSendStageClearKey(m, 12), r.sendClear);
    }
    EXPECT_EQ(ud()->getStageClearKey(5, mode(0)), "_5");
    // The stage number is appended as it is, without a range check, so -3 gives "_-3".
    EXPECT_EQ(ud()->getStageReleaseKey(-3, Enums::God), "releaseGod_-3");
}

// Renaming a constant's text would orphan the entry in existing saves, so the odd spelling
// "allPlaye" is part of the format.
TEST_F(KeysTest, FixedKeysSpellTheirNames) {
    EXPECT_STREQ(UDManager::PlaySoundKey, "PlaySoundKey");
    EXPECT_STREQ(UDManager::allPlayeCountKey, "allPlayeCountKey");
    EXPECT_STREQ(UDManager::clearMaxStageKey, "clearMaxStageKey");
    EXPECT_STREQ(UDManager::InstallDateKey, "InstallDateKey");
    EXPECT_STREQ(UDManager::reviewSuperModeKey, "reviewSuperModeKey");
    EXPECT_STREQ(UDManager::reviewSpecialModeKey, "reviewSpecialModeKey");
    EXPECT_STREQ(UDManager::reviewGodModeKey, "reviewGodModeKey");
    EXPECT_STREQ(UDManager::reviewUltimateModeKey, "reviewUltimateModeKey");
}

using StoreTest = ProgressTest;

TEST_F(StoreTest, IntegersAreDecimalTextInDataEntriesAndSurviveReopening) {
    ud()->setDataInt("starHard_3", 8);
    ud()->setDataInt("neg", -42);
    ud()->setDataInt("max", INT_MAX);
    ud()->setDataInt("min", INT_MIN);
    ud()->setDataString("InstallDateKey", "20240105");
    EXPECT_EQ(rawEntry("starHard_3"), "8");
    EXPECT_EQ(rawEntry("neg"), "-42");
    EXPECT_EQ(rawEntry("max"), "2147483647");
    EXPECT_EQ(rawEntry("min"), "-2147483648");

    engine::UserDefault::destroyInstance();  // as after a restart
    // Each fallback differs from the stored number, so an entry lost on reopening could not pass
    // as a correct read.
    EXPECT_EQ(ud()->getDataInt("starHard_3", 1), 8);
    EXPECT_EQ(ud()->getDataInt("neg", 0), -42);
    EXPECT_EQ(ud()->getDataInt("max", 0), INT_MAX);
    EXPECT_EQ(ud()->getDataInt("min", 0), INT_MIN);
    EXPECT_EQ(ud()->getDataString("InstallDateKey"), "20240105");
}

TEST_F(StoreTest, ReadingTextForms) {
    struct Case {
        const char* text;
        int expected;  // with default 77
    };
    // Leading white space and one sign are accepted, and reading stops at the first character that
    // is not a digit, so "12abc" gives 12. Numbers beyond the int range are clamped: 99999999999
    // becomes INT_MAX instead of wrapping round.
    const Case cases[] = {
        {"12", 12},   {"  12", 12},   {"+5", 5},    {"-7", -7}, {"12abc", 12},      {"007", 7},
        {"99999999999", INT_MAX},     {"-99999999999", INT_MIN},  {"0", 0},          {"\t3\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setRawEntry("k", c.text);
        EXPECT_EQ(ud()->getDataInt("k", 77), c.expected);
    }
}

TEST_F(StoreTest, MissingEmptyAndDamagedEntriesReadAsTheDefault) {
    EXPECT_EQ(ud()->getDataInt("never", 1), 1);
    EXPECT_EQ(ud()->getDataInt("never", 0), 0);
    EXPECT_EQ(ud()->getDataString("never"), "");
    setRawEntry("empty", "");
    EXPECT_EQ(ud()->getDataInt("empty", 5), 5);

    // None of these has a digit where the number should start; in " + 3" the space after the sign
    // ends the attempt. Such an entry yields the caller's default and exactly one log line that
    // names the key, unlike "12abc", whose leading digits still count.
    for (const char* damaged : {"abc", "-", " + 3", "x12", "\xff\xfe"}) {
        SCOPED_TRACE(damaged);
        engine::Log::clearCaptured();
        setRawEntry("starEasy_4", damaged);
        EXPECT_EQ(ud()->getDataInt("starEasy_4", 1), 1);
        const std::string log = engine::Log::captured();
        EXPECT_NE(log.find("starEasy_4"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    // A damaged stage entry counts as never cleared and no star.
    setRawEntry(ud()->getStageClearKey(1, Enums::Easy), "garbage");
    EXPECT_EQ(gm()->getGameModeSumStarCount(Enums::Easy), 0);
}

TEST_F(StoreTest, StringsKeepTheirBytes) {
    // The explicit length keeps the embedded NUL: six UTF-8 bytes for the two characters, then the
    // NUL and "x", make 8. A constructor without the length would stop after six.
    const std::string text = std::string("通信\0x", 8);
    ud()->setDataString("s", text);
    EXPECT_EQ(ud()->getDataString("s"), text);
    EXPECT_EQ(rawEntry("s"), text);
    ud()->setDataString("s", "");
    EXPECT_EQ(ud()->getDataString("s"), "");
}

// A full disk while the player clears stages: the stars stay for the session, the failure
// is logged once per run of failures, and the next write after space comes back saves them.
TEST_F(StoreTest, FullDiskKeepsProgressForTheSessionAndSavesItLater) {
    testsupport::FailingVfs::install();
    // Stage 1 is saved while there is still room, so the later star sum mixes a saved value with
    // one that could not be written.
    ud()->setDataInt(ud()->getStageClearKey(1, Enums::Easy), 8);

    auto failureLines = [] {
        const std::string log = engine::Log::captured();
        int n = 0;
        // Counts the occurrences of the message; restarting one character past each hit keeps the
        // loop moving forward.
        for (size_t at = log.find("UDManager: progress cannot be saved"); at != std::string::npos;
             at = log.find("UDManager: progress cannot be saved", at + 1))
            ++n;
        return n;
    };
    engine::Log::clearCaptured();
    testsupport::FailingVfs::setFull(true);
    ud()->setDataInt(ud()->getStageClearKey(2, Enums::Easy), 4);
    ud()->setDataInt(ud()->getStageReleaseKey(5, Enums::Easy), 1);
    ud()->setDataString(UDManager::InstallDateKey, "20240105");
    // Three writes fail in a row but give one message, since they belong to the same run of
    // failures.
    EXPECT_EQ(failureLines(), 1) << engine::Log::captured();
    EXPECT_EQ(ud()->getDataInt(ud()->getStageClearKey(2, Enums::Easy), 1), 4);
    // Stage 1 stored as 8 and stage 2 stored as 4 add up to 3 + 2 stars, although stage 2 is not
    // on disk yet.
    EXPECT_EQ(gm()->getGameModeSumStarCount(Enums::Easy), 3 + 2);

    testsupport::FailingVfs::setFull(false);
    // This successful write also carries the three entries that failed earlier, as the reads after
    // reopening show.
    ud()->setDataInt(ud()->getStageClearKey(3, Enums::Easy), 2);
    EXPECT_NE(engine::Log::captured().find("UDManager: progress is saved again"), std::string::npos);
    // A second episode is logged again.
    testsupport::FailingVfs::setFull(true);
    ud()->setDataInt(ud()->getStageClearKey(4, Enums::Easy), 2);
    // The captured log has not been cleared since the first episode, so 2 means one message from
    // each.
    EXPECT_EQ(failureLines(), 2) << engine::Log::captured();
    testsupport::FailingVfs::setFull(false);

    // What reached the disk before the second episode: everything of the first.
    engine::UserDefault::destroyInstance();
    // The fallbacks differ from the expected values, so these reads prove that the entries came
    // from disk. Stage 4 is not checked, because it was written while the disk was full.
    EXPECT_EQ(ud()->getDataInt(ud()->getStageClearKey(2, Enums::Easy), 1), 4);
    EXPECT_EQ(ud()->getDataInt(ud()->getStageReleaseKey(5, Enums::Easy), 0), 1);
    EXPECT_EQ(ud()->getDataString(UDManager::InstallDateKey), "20240105");
    EXPECT_EQ(ud()->getDataInt(ud()->getStageClearKey(3, Enums::Easy), 1), 2);
}
