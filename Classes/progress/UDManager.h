#pragma once
// Typed layer over the engine's persistent key-value store. Every value is kept as the
// store's data entry holding text without a terminator (integers as decimal text); the
// keys built here and that text form are the save format, so they must not change.
#include <string>

#include "Enums.h"

class UDManager {
public:
    // Fixed keys; each key's text equals its constant's name.
    static constexpr const char* PlaySoundKey = "PlaySoundKey";
    static constexpr const char* allPlayeCountKey = "allPlayeCountKey";
    static constexpr const char* clearMaxStageKey = "clearMaxStageKey";
    static constexpr const char* InstallDateKey = "InstallDateKey";
    static constexpr const char* reviewSuperModeKey = "reviewSuperModeKey";
    static constexpr const char* reviewSpecialModeKey = "reviewSpecialModeKey";
    static constexpr const char* reviewGodModeKey = "reviewGodModeKey";
    static constexpr const char* reviewUltimateModeKey = "reviewUltimateModeKey";

    static UDManager* shareUDManager();

    // Integers: written as "%d"; a missing or empty entry, or text that does not start
    // with a number, reads as defaultValue (damaged text also logs one line).
    void setDataInt(const std::string& key, int value);
    int getDataInt(const std::string& key, int defaultValue);
    // Strings: the bytes as they are; missing reads as "".
    void setDataString(const std::string& key, const std::string& value);
    std::string getDataString(const std::string& key);

    // Key builders. A mode outside 1..7 gives an empty prefix ("_12").
    std::string getStageClearKey(int stage, Enums::DifficultyMode mode);
    std::string getStageReleaseKey(int stage, Enums::DifficultyMode mode);
    std::string getSavePageNumberKey(Enums::DifficultyMode mode);
    std::string getAllUserStagePlayKey(int stage, Enums::DifficultyMode mode);
    std::string getAllUserStageClearKey(int stage, Enums::DifficultyMode mode);
    std::string getSendStagePlayedKey(Enums::DifficultyMode mode, int stage);
    std::string getSendStageClearKey(Enums::DifficultyMode mode, int stage);

private:
    UDManager() = default;
    // Flushes the store after a write. A failed flush (disk full) keeps the value in the
    // store's memory for the session and is tried again by the next write; it is logged
    // once when saving starts to fail and once when it works again.
    void flushAfterWriting(const std::string& key);

    bool saveFailing_ = false;
};
