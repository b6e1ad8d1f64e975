/*
 * Holds the fixed table of host methods and looks entries up in it by bare name. The lookup walks
 * the same list that callers get from the accessor, so a row added to the table is found without
 * further changes.
 */
#include "HostCatalog.h"

namespace {
constexpr const char* A = HostCatalog::ActivityClass;
// Shared JNI signatures, all returning void: one String, one boolean, or no argument. Rows with
// any other shape spell theirs out.
constexpr const char* S = "(Ljava/lang/String;)V";
constexpr const char* Z = "(Z)V";
constexpr const char* V = "()V";
}  // namespace

const std::vector<HostCatalog::Entry>& HostCatalog::methods() {
    // Built on the first call and never changed after, so entry addresses stay valid until static
    // destruction. Rows that omit the fourth value keep instance false; only showAlertView sets
    // it.
    static const std::vector<Entry> list = {
        {A, "initAdmobBanner", S},
        {A, "initAdmobGameRectangle", S},
        {A, "initAdmobFullScreen", S},
        {A, "initAdmobStartUpFullScreen", S},
        {A, "initAdmobMovie", S},
        {A, "getRakutenReward", S},
        {A, "showGooglePlayStore", S},
        {A, "sendScreenTracking", S},
        {A, "showAdmobBanner", Z},
        {A, "showAdmobGameRectangle", Z},
        {A, "showAdmobResultRectangle", Z},
        {A, "showADGBanner", Z},
        {A, "showADGGameRectangle", Z},
        {A, "showADGResultRectangle", Z},
        {A, "showAdmobInterstitial", V},
        {A, "showAdmobStartUpInterstitial", V},
        {A, "showAdmobMovie", V},
        {A, "showMaioMovie", V},
        {A, "initADGBanner", V},
        {A, "initADGGameRectangle", V},
        {A, "initADGResultRectangle", V},
        {A, "showRakutenRewardView", V},
        // The back key found no use in the game (the title): a phone's activity finishes.
        {A, "backKeyNotTaken", V},
        {A, "getUnclaimedAchievementCount", "()I"},
        {A, "shareTwitter", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
        {A, "showLocalNotification", "(Ljava/lang/String;II)V"},
        {A, "sendEventTracking", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"},
        {AlertClass, "createInstance", "()Ljava/lang/Object;"},
        {AlertClass, "showAlertView", "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V", true},
    };
    return list;
}

const HostCatalog::Entry* HostCatalog::find(const std::string& name) {
    // Bound by reference because the address of the match is returned; a copy would dangle. The
    // comparison is by exact text and ignores the class path, so with a duplicate name the earlier
    // row would win.
    for (const Entry& e : methods())
        if (name == e.name) return &e;
    return nullptr;
}
