/*
 * Checks how the game manager turns a cleared stage into stored stars and releases, and how it
 * answers from stored progress. The tests set mode, stage and hints left on the singleton, call a
 * method, and compare its answer or the stored entries, read raw or as integers. Star, next-stage
 * and page methods take the mode from difficultyMode, so it has to be set before the call, while
 * the sums and stage counts get it as an argument. The singleton outlives a single test, so the
 * first test must run before the others change its fields.
 */
#include <string>
#include <vector>

#include "Common.h"
#include "ProgressFixture.h"

// Runs first so that, even when the binary runs as one process, the singleton is new.
TEST(GameManagerStart, FieldsHaveTheirStartValues) {
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm, GameManager::getInstance());
    EXPECT_EQ(gm->gameBannerType, 0);
    EXPECT_EQ(gm->resultBannerType, 0);
    EXPECT_EQ(gm->gameRectangleType, 0);
    EXPECT_EQ(gm->resultRectangleType, 0);
    EXPECT_TRUE(gm->isRakutenReward);
    EXPECT_FALSE(gm->rakutenMovieRewarded);
    EXPECT_TRUE(gm->isReleaseCheck);
    EXPECT_EQ(gm->remainingHintCount, 0);
    EXPECT_EQ(gm->stageNumber, 1);
    EXPECT_EQ(gm->playCountSinceActive, 0);
    EXPECT_FALSE(gm->isShowReview);
    EXPECT_FALSE(gm->isCreateStageMode);
    EXPECT_FALSE(gm->gameData.camouflage);
    EXPECT_TRUE(gm->gameData.shareURL.empty());
    EXPECT_EQ(gm->gameData.rectangleReloadInterval, 0.f);
    EXPECT_EQ(static_cast<int>(gm->difficultyMode), 0);
    EXPECT_EQ(gm->stageSizeType, 1);
    EXPECT_EQ(gm->useSpaceCount, 0);
    EXPECT_EQ(gm->useColorCount, 0);
    gm->setGameData();
    EXPECT_EQ(gm->remainingHintCount, Common::hintMaxCount);
}

using StarTest = ProgressTest;

TEST_F(StarTest, HintsLeftDecideTheStarsAndTheClearedStagePlusThreeAreReleased) {
    struct Case {
        int hintsLeft;
        Enums::stageCleatStatus expected;
    };
    // One or no hint left costs stars. The values 3 and -1 lie outside the usual 0 to 2 and still
    // give three stars.
    const Case cases[] = {{2, Enums::Star3}, {1, Enums::Star2}, {0, Enums::Star1}, {3, Enums::Star3},
                          {-1, Enums::Star3}};
    // Each case gets its own stage because a stored star is never lowered: on a shared stage the 8
    // of the first case would hide the 4 of the second. Steps of ten also keep the releases apart,
    // 10 to 13 and then 20 to 23.
    int stage = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hintsLeft);
        gm()->difficultyMode = Enums::Hard;
        gm()->stageNumber = stage;
        gm()->remainingHintCount = c.hintsLeft;
        EXPECT_EQ(gm()->judgeStarStatus(stage), c.expected);
        EXPECT_EQ(rawEntry("starHard_" + std::to_string(stage)), std::to_string(static_cast<int>(c.expected)));
        for (int s = stage; s < stage + 4; ++s) EXPECT_EQ(rawEntry("releaseHard_" + std::to_string(s)), "1") << s;
        EXPECT_EQ(rawEntry("releaseHard_" + std::to_string(stage + 4)), "");
        EXPECT_EQ(rawEntry("releaseHard_" + std::to_string(stage - 1)), "");
        stage += 10;
    }
}

TEST_F(StarTest, ABetterEarlierResultIsNeverLowered) {
    gm()->difficultyMode = Enums::Super;
    gm()->stageNumber = 5;
    gm()->remainingHintCount = 2;
    EXPECT_EQ(gm()->judgeStarStatus(5), Enums::Star3);
    gm()->remainingHintCount = 0;
    ud()->setDataInt("releaseSupper_6", 0);  // shows the releases are written again
    // The return value rates this clear alone, while the stored entry keeps the best result: one
    // star comes back and the 8 for three stars stays.
    EXPECT_EQ(gm()->judgeStarStatus(5), Enums::Star1);
    EXPECT_EQ(ud()->getDataInt("starSupper_5", 1), 8);
    EXPECT_EQ(ud()->getDataInt("releaseSupper_6", 0), 1);
    // A worse earlier result is raised.
    gm()->remainingHintCount = 0;
    gm()->judgeStarStatus(6);
    gm()->remainingHintCount = 1;
    gm()->judgeStarStatus(6);
    EXPECT_EQ(ud()->getDataInt("starSupper_6", 1), 4);
}

TEST_F(StarTest, ReleasesPastTheLastStageAreWritten) {
    gm()->difficultyMode = Enums::Easy;
    gm()->stageNumber = 679;
    gm()->remainingHintCount = 2;
    gm()->judgeStarStatus(679);
    // The releases are not cut off at Easy's 680 stages: 679 plus 3 gives entries up to 682, two
    // of them past the end.
    for (int s = 679; s <= 682; ++s) EXPECT_EQ(rawEntry("releaseEasy_" + std::to_string(s)), "1") << s;
    EXPECT_EQ(rawEntry("releaseEasy_683"), "");
}

TEST_F(StarTest, ReviewRequestIsArmedOnlyByTheFirstClearOfStage20OutsideUltimate) {
    struct Case {
        int mode;
        int stage;
        bool camouflage;
        int storedBefore;  // 0: nothing stored
        bool armed;
    };
    // A stored 1 counts as not yet cleared, so mode 4 still arms the request, while 2 and 8 are
    // earlier clears and block it. Mode 7 and camouflage block it even on a first clear.
    const Case cases[] = {
        {1, 20, false, 0, true},  {6, 20, false, 0, true},  {4, 20, false, 1, true},
        {7, 20, false, 0, false}, {1, 20, true, 0, false},  {1, 19, false, 0, false},
        {1, 21, false, 0, false}, {2, 20, false, 2, false}, {3, 20, false, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stage " << c.stage << " camouflage "
                                        << c.camouflage << " stored " << c.storedBefore);
        // Several cases share stage 20 of mode 1. Without the delete, the star saved by the first
        // case would make the camouflage case pass for the wrong reason.
        engine::UserDefault::getInstance()->deleteValueForKey(ud()->getStageClearKey(c.stage, mode(c.mode)));
        if (c.storedBefore) ud()->setDataInt(ud()->getStageClearKey(c.stage, mode(c.mode)), c.storedBefore);
        gm()->isShowReview = false;
        gm()->difficultyMode = mode(c.mode);
        gm()->stageNumber = c.stage;
        gm()->gameData.camouflage = c.camouflage;
        gm()->remainingHintCount = 1;
        gm()->judgeStarStatus(c.stage);
        EXPECT_EQ(gm()->isShowReview, c.armed);
    }
    // Clearing stage 20 again arms nothing.
    gm()->difficultyMode = Enums::Easy;
    gm()->stageNumber = 20;
    gm()->gameData.camouflage = false;
    gm()->judgeStarStatus(20);
    // Reset between the two clears, so the final check sees the effect of the second one alone.
    gm()->isShowReview = false;
    gm()->judgeStarStatus(20);
    EXPECT_FALSE(gm()->isShowReview);
}

TEST_F(StarTest, StarSumsCountOnlyTheModesOwnStages) {
    // 8 -> 3, 4 -> 2, 2 -> 1; 1, damaged 3, 16 and beyond-the-end entries add nothing.
    ud()->setDataInt("starEasy_1", 8);
    ud()->setDataInt("starEasy_2", 4);
    ud()->setDataInt("starEasy_3", 2);
    ud()->setDataInt("starEasy_4", 1);
    ud()->setDataInt("starEasy_5", 3);
    ud()->setDataInt("starEasy_6", 16);
    ud()->setDataInt("starEasy_680", 8);
    ud()->setDataInt("starEasy_681", 8);
    ud()->setDataInt("starEasy_0", 8);
    // The last 3 comes from stage 680, which is still inside Easy; 681 and 0 lie outside its
    // range.
    EXPECT_EQ(gm()->getGameModeSumStarCount(Enums::Easy), 3 + 2 + 1 + 3);
    EXPECT_EQ(gm()->getGameModeSumStarCount(Enums::Normal), 0);

    // Ultimate ends one stage earlier, so its entry 680 is ignored although the same number
    // counted for Easy.
    ud()->setDataInt("starUltimate_679", 8);
    ud()->setDataInt("starUltimate_680", 8);
    EXPECT_EQ(gm()->getGameModeSumStarCount(Enums::Ultimate), 3);

    ud()->setDataInt("starSupper_1", 4);
    ud()->setDataInt("starSuper_2", 8);  // the single-p spelling is not the saved key
    EXPECT_EQ(gm()->getGameModeSumStarCount(Enums::Super), 2);

    // Modes 0 and 8 have no stages, so an entry under a key without a mode name adds nothing.
    ud()->setDataInt("_1", 8);
    EXPECT_EQ(gm()->getGameModeSumStarCount(mode(0)), 0);
    EXPECT_EQ(gm()->getGameModeSumStarCount(mode(8)), 0);

    EXPECT_EQ(GameManager::starsOfStatus(8), 3);
    EXPECT_EQ(GameManager::starsOfStatus(4), 2);
    EXPECT_EQ(GameManager::starsOfStatus(2), 1);
    for (int s : {1, 0, 3, 5, 6, 7, 16, -8}) EXPECT_EQ(GameManager::starsOfStatus(s), 0) << s;
}

TEST_F(StarTest, StageCountsPerMode) {
    const int expected[] = {0, 680, 680, 680, 680, 680, 680, 679, 0};
    for (int m = 0; m <= 8; ++m) EXPECT_EQ(gm()->getStageSumCount(mode(m)), expected[m]) << m;
}

using NextStageTest = ProgressTest;

TEST_F(NextStageTest, StopsAtTheModesLastStage) {
    struct Case {
        int mode;
        int stage;
        bool advances;
    };
    // The advance stops on exactly the last stage, not beyond it. Mode 7 ends at 679, yet from 680
    // it goes on to 681, and mode 0, whose stage count is 0, goes from 5000 to 5001.
    const Case cases[] = {
        {1, 1, true},    {1, 679, true},  {1, 680, false}, {4, 680, false}, {6, 680, false},
        {7, 678, true},  {7, 679, false}, {7, 680, true},  {0, 680, true},  {0, 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stage " << c.stage);
        gm()->difficultyMode = mode(c.mode);
        gm()->stageNumber = c.stage;
        // The call is more than a question: when it returns true it has already raised stageNumber
        // by one, so asking twice would skip a stage.
        EXPECT_EQ(gm()->canPlayNextStage(), c.advances);
        EXPECT_EQ(gm()->stageNumber, c.advances ? c.stage + 1 : c.stage);
    }
}

using ReviewTest = ProgressTest;

TEST_F(ReviewTest, MarksAreSpentInOrderThenNothing) {
    const char* keys[] = {UDManager::reviewSuperModeKey, UDManager::reviewSpecialModeKey,
                          UDManager::reviewGodModeKey, UDManager::reviewUltimateModeKey};
    for (int call = 1; call <= 5; ++call) {
        gm()->reviewed();
        for (int k = 0; k < 4; ++k) {
            // One mark is set per call, in list order: after call 2 the first two keys hold 1 and
            // the others 0. Call 5 finds no free mark and changes nothing.
            EXPECT_EQ(ud()->getDataInt(keys[k], 0), k < call ? 1 : 0) << "call " << call << " key " << keys[k];
        }
    }
    EXPECT_EQ(rawEntry("reviewUltimateModeKey"), "1");
}

TEST_F(ReviewTest, AGapIsFilledFirst) {
    ud()->setDataInt(UDManager::reviewSuperModeKey, 1);
    ud()->setDataInt(UDManager::reviewGodModeKey, 1);
    // Super and God are already marked, so the first free mark in the order is Special, and
    // Ultimate stays at 0.
    gm()->reviewed();
    EXPECT_EQ(ud()->getDataInt(UDManager::reviewSpecialModeKey, 0), 1);
    EXPECT_EQ(ud()->getDataInt(UDManager::reviewUltimateModeKey, 0), 0);
}

using PageTest = ProgressTest;

TEST_F(PageTest, PageNumbersAreKeptPerMode) {
    // Both page methods work on the current difficultyMode. Going from God to Super and back shows
    // that a mode with nothing saved gives 0 and that saving 2 for Super leaves God's 7 alone.
    gm()->difficultyMode = Enums::God;
    EXPECT_EQ(gm()->getSavePageNumber(), 0);
    gm()->setPageNumber(7);
    EXPECT_EQ(rawEntry("godPageNumber"), "7");
    gm()->difficultyMode = Enums::Super;
    EXPECT_EQ(gm()->getSavePageNumber(), 0);
    gm()->setPageNumber(2);
    EXPECT_EQ(rawEntry("superPageNumber"), "2");
    gm()->difficultyMode = Enums::God;
    EXPECT_EQ(gm()->getSavePageNumber(), 7);
}
