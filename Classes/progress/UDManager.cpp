/*
 * Saves progress as text entries in the engine's key-value store and builds the keys they live
 * under. A key starts as a per-mode prefix from one of the tables, to which stageKey() adds the
 * stage number where there is one. Writes go into the store and then through flushAfterWriting(),
 * which puts them on disk and remembers in saveFailing_ whether that worked. Integer reads go
 * through parseLeadingInt(), so damaged text ends in the caller's default and not in a wrong
 * number.
 */
#include "UDManager.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

namespace {

// Prefix of a mode in a per-mode key table; "" for anything outside 1..7.
const char* prefixFor(const char* const (&table)[7], Enums::DifficultyMode mode) {
    // Modes count from 1 and the tables from 0: mode 4 reads index 3, which is "starSupper" in the
    // star table. Table order must therefore follow the mode numbers.
    const int m = static_cast<int>(mode);
    if (m < 1 || m > 7) return "";
    return table[m - 1];
}

std::string stageKey(const char* prefix, int stage) {
    char buf[128];
    // The number is not padded, so stage 12 of mode 4 gives "starSupper_12". The longest prefix
    // has 24 characters, which leaves ample room for the underscore and an int.
    std::snprintf(buf, sizeof(buf), "%s_%d", prefix, stage);
    return buf;
}

// The saved Super prefix of these four tables has a double p; old saves depend on it.
constexpr const char* kStarPrefixes[7] = {"starEasy", "starNormal", "starHard", "starSupper",
                                          "starSpecial", "starGod", "starUltimate"};
constexpr const char* kReleasePrefixes[7] = {"releaseEasy", "releaseNormal", "releaseHard", "releaseSupper",
                                             "releaseSpecial", "releaseGod", "releaseUltimate"};
constexpr const char* kPagePrefixes[7] = {"easyPageNumber", "normalPageNumber", "hardPageNumber",
                                          "superPageNumber", "specialPageNumber", "godPageNumber",
                                          "ultimatePageNumber"};
constexpr const char* kPlayCountPrefixes[7] = {"PlayCountEasy", "PlayCountNormal", "PlayCountHard",
                                               "PlayCountSupper", "PlayCountSpecial", "PlayCountGod",
                                               "PlayCountUltimate"};
constexpr const char* kClearCountPrefixes[7] = {"ClearCountEasy", "ClearCountNormal", "ClearCountHard",
                                                "ClearCountSupper", "ClearCountSpecial", "ClearCountGod",
                                                "ClearCountUltimate"};
// These prefixes already end in "Key", and the stage number still follows:
// "easyModeSendPlayKey_3".
constexpr const char* kSendPlayPrefixes[7] = {"easyModeSendPlayKey", "normalModeSendPlayKey",
                                              "hardModeSendPlayKey", "superModeSendPlayKey",
                                              "specialModeSendPlayKey", "godModeSendPlayKey",
                                              "ultimateModeSendPlayKey"};
constexpr const char* kSendClearPrefixes[7] = {"easyModeSendClearKey", "normalModeSendClearKey",
                                               "hardModeSendClearKey", "superModeSendClearKey",
                                               "specialModeSendClearKey", "godModeSendClearKey",
                                               "ultimateModeSendClearKey"};

// Leading decimal number of text: optional blanks and sign, then digits. False when the
// text does not start with a number. Values beyond int are clamped.
bool parseLeadingInt(const std::vector<uint8_t>& bytes, int& out) {
    // The bytes are unsigned, so isspace() and isdigit() never get a negative value, for which
    // their behaviour is undefined.
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n && std::isspace(bytes[i])) ++i;
    bool negative = false;
    if (i < n && (bytes[i] == '+' || bytes[i] == '-')) {
        negative = bytes[i] == '-';
        ++i;
    }
    // A lone sign or an empty text ends here with out untouched. Text after the digits is ignored
    // later, so "12abc" reads as 12.
    if (i >= n || !std::isdigit(bytes[i])) return false;
    long long value = 0;
    for (; i < n && std::isdigit(bytes[i]); ++i) {
        // Once value has passed INT_MAX + 1, further digits are skipped, so long text cannot
        // overflow the long long. Eleven nines stop growing at 9999999999 and are then clamped to
        // 2147483647.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (bytes[i] - '0');
    }
    // The sign comes before the clamp so that INT_MIN survives: "-2147483648" is gathered as
    // 2147483648, which the loop's limit just allows, and then negated.
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

UDManager* UDManager::shareUDManager() {
    static UDManager instance;
    return &instance;
}

void UDManager::setDataInt(const std::string& key, int value) {
    char buf[16];
    // The longest int, "-2147483648", needs 11 characters plus the terminator. len leaves the
    // terminator out, and so does the saved entry.
    const int len = std::snprintf(buf, sizeof(buf), "%d", value);
    auto* store = engine::UserDefault::getInstance();
    store->setDataForKey(key, buf, static_cast<size_t>(len));
    // Progress is small and precious: make every write durable at once.
    flushAfterWriting(key);
}

void UDManager::flushAfterWriting(const std::string& key) {
    const bool saved = engine::UserDefault::getInstance()->flush();
    // Logs on a change of state and not on each failure: flush results true, false, false, true
    // give one line at the second and one at the fourth.
    if (!saved && !saveFailing_) {
        ENGINE_LOG("UDManager: progress cannot be saved (writing \"%s\"); it is kept for this session and saved "
                   "with the next write that succeeds",
                   key.c_str());
    } else if (saved && saveFailing_) {
        ENGINE_LOG("UDManager: progress is saved again");
    }
    // Must come last, since both tests above compare with the result of the previous write.
    saveFailing_ = !saved;
}

int UDManager::getDataInt(const std::string& key, int defaultValue) {
    const std::vector<uint8_t> bytes = engine::UserDefault::getInstance()->getDataForKey(key);
    if (bytes.empty()) return defaultValue;
    int value = 0;
    if (!parseLeadingInt(bytes, value)) {
        ENGINE_LOG("UDManager: saved value of \"%s\" is not a number (%zu bytes); using %d", key.c_str(),
                   bytes.size(), defaultValue);
        // The default is returned but not written back; the damaged entry stays until setDataInt()
        // replaces it.
        return defaultValue;
    }
    return value;
}

void UDManager::setDataString(const std::string& key, const std::string& value) {
    auto* store = engine::UserDefault::getInstance();
    // The length is passed along, so a zero byte inside the string does not end it.
    store->setDataForKey(key, value.data(), value.size());
    flushAfterWriting(key);
}

std::string UDManager::getDataString(const std::string& key) {
    const std::vector<uint8_t> bytes = engine::UserDefault::getInstance()->getDataForKey(key);
    // A missing entry and a saved empty string look the same to the caller.
    return std::string(bytes.begin(), bytes.end());
}

std::string UDManager::getStageClearKey(int stage, Enums::DifficultyMode mode) {
    return stageKey(prefixFor(kStarPrefixes, mode), stage);
}

std::string UDManager::getStageReleaseKey(int stage, Enums::DifficultyMode mode) {
    return stageKey(prefixFor(kReleasePrefixes, mode), stage);
}

std::string UDManager::getSavePageNumberKey(Enums::DifficultyMode mode) {
    // No stage number is added, so the table entry is the whole key: mode 4 gives
    // "superPageNumber".
    return prefixFor(kPagePrefixes, mode);
}

std::string UDManager::getAllUserStagePlayKey(int stage, Enums::DifficultyMode mode) {
    return stageKey(prefixFor(kPlayCountPrefixes, mode), stage);
}

std::string UDManager::getAllUserStageClearKey(int stage, Enums::DifficultyMode mode) {
    return stageKey(prefixFor(kClearCountPrefixes, mode), stage);
}

// Takes the mode first, unlike the builders above. Swapped arguments do not compile, because an
// int does not convert to the enum by itself.
std::string UDManager::getSendStagePlayedKey(Enums::DifficultyMode mode, int stage) {
    return stageKey(prefixFor(kSendPlayPrefixes, mode), stage);
}

std::string UDManager::getSendStageClearKey(Enums::DifficultyMode mode, int stage) {
    return stageKey(prefixFor(kSendClearPrefixes, mode), stage);
}
