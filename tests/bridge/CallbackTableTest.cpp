/*
 * Checks which game events the host's video and interstitial callbacks post, one table row per
 * case. Each row sets the movie type and clears the reward flag, fires one callback through the
 * recording host, and then compares the fixture's event log and the flag with the row. The flag
 * and the movie type live in singletons, so they are set before the callback and read back after
 * it.
 */
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "StageManager.h"

namespace {

enum class Callback { AddMovieReward, CloseAdmobMovie, CloseMaioMovie, CloseGameInterstitial, FailedOpenInterstitial };

// One case: the callback to fire, the movie type in force at that moment, and what must be seen
// afterwards.
struct Row {
    const char* label;
    Callback callback;
    int movieType;
    // These are the texts of the Common event keys, and their order counts: a Maio close with type
    // 0 posts the close before the reward.
    std::vector<std::string> events;  // posted, in order
    bool rewarded;                    // GameManager::rakutenMovieRewarded afterwards
};

// The Admob callbacks act only on the types they know, so 3, -1 and 7 do nothing. The Maio
// callback treats 0 as one case and the other values tried, even 9 and -4, as the second. The
// table is built on first use, so it does not depend on the order of static initialisation.
const std::vector<Row>& rows() {
    static const std::vector<Row> r = {
        {"AddReward_Hint", Callback::AddMovieReward, 0, {"addRewardPointKey"}, false},
        {"AddReward_Points", Callback::AddMovieReward, 1, {"addRakutenPointKey"}, false},
        {"AddReward_View", Callback::AddMovieReward, 2, {}, true},
        {"AddReward_Three", Callback::AddMovieReward, 3, {}, false},
        {"AddReward_Negative", Callback::AddMovieReward, -1, {}, false},
        {"CloseAdmob_Hint", Callback::CloseAdmobMovie, 0, {"closeGameMovieKey"}, false},
        {"CloseAdmob_Points", Callback::CloseAdmobMovie, 1, {}, false},
        {"CloseAdmob_View", Callback::CloseAdmobMovie, 2, {"closeTitleMovieKey"}, false},
        {"CloseAdmob_Seven", Callback::CloseAdmobMovie, 7, {}, false},
        {"CloseMaio_Hint", Callback::CloseMaioMovie, 0, {"closeGameMovieKey", "addRewardPointKey"}, false},
        {"CloseMaio_Points", Callback::CloseMaioMovie, 1, {"addRakutenPointKey", "closeTitleMovieKey"}, true},
        {"CloseMaio_View", Callback::CloseMaioMovie, 2, {"addRakutenPointKey", "closeTitleMovieKey"}, true},
        {"CloseMaio_Nine", Callback::CloseMaioMovie, 9, {"addRakutenPointKey", "closeTitleMovieKey"}, true},
        {"CloseMaio_Negative", Callback::CloseMaioMovie, -4, {"addRakutenPointKey", "closeTitleMovieKey"}, true},
        {"CloseInterstitial_Hint", Callback::CloseGameInterstitial, 0, {"noti_closeGameInterstitial"}, false},
        {"CloseInterstitial_View", Callback::CloseGameInterstitial, 2, {"noti_closeGameInterstitial"}, false},
        {"FailedInterstitial_Hint", Callback::FailedOpenInterstitial, 0, {"noti_failedOpenInterstitial"}, false},
        {"FailedInterstitial_Five", Callback::FailedOpenInterstitial, 5, {"noti_failedOpenInterstitial"}, false},
    };
    return r;
}

// Lets GoogleTest name a row by its label when it prints the parameter, instead of dumping its
// bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << r.label; }

class CallbackTable : public BridgeFixture, public ::testing::WithParamInterface<Row> {};

}  // namespace

// Each exported callback, judged by the purpose of the video most recently started.
TEST_P(CallbackTable, PostsTheEventsOfItsMovieType) {
    const Row& row = GetParam();
    StageManager::getInstance()->movieType = row.movieType;
    // Starting from false means that a true flag afterwards was set by this one callback.
    GameManager::getInstance()->rakutenMovieRewarded = false;
    switch (row.callback) {
        case Callback::AddMovieReward: host.fireAddMovieReward(); break;
        case Callback::CloseAdmobMovie: host.fireCloseAdmobMovie(); break;
        case Callback::CloseMaioMovie: host.fireCloseMaioMovie(); break;
        case Callback::CloseGameInterstitial: host.fireCloseGameInterstitial(); break;
        case Callback::FailedOpenInterstitial: host.fireFailedOpenInterstitial(); break;
    }
    // Posted at once, on the calling (engine) thread, not on a later frame.
    EXPECT_EQ(posted, row.events);
    EXPECT_EQ(GameManager::getInstance()->rakutenMovieRewarded, row.rewarded);
    // A callback never calls the host back, and the movie type is left for the next video.
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(StageManager::getInstance()->movieType, row.movieType);
}

// A title video that already paid out stays paid out: no callback clears the flag.
TEST_F(BridgeFixture, RewardFlagIsNeverClearedByCallbacks) {
    StageManager::getInstance()->movieType = 2;
    host.fireAddMovieReward();
    // With type 0 neither close callback sets the flag by itself, so a flag that is still true can
    // only come from the reward with type 2 above.
    StageManager::getInstance()->movieType = 0;
    host.fireCloseAdmobMovie();
    host.fireCloseMaioMovie();
    EXPECT_TRUE(GameManager::getInstance()->rakutenMovieRewarded);
}

// The labels become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Bridge, CallbackTable, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.label); });
