#pragma once
#include <cstdint>

// What the game-state record asks of parts of the game that are built on top of it: the
// versus rules, the story mode, the unlock data and the local users. Each of those parts
// installs its answers when it starts; until then the record answers as if the thing asked
// for did not exist (no settings, no stage, nothing unlocked, no users).
struct GameStateLinks {
    // The versus rules' settings record, or null.
    const uint8_t* (*versusRuleSettings)() = nullptr;
    // The record of the current story stage (story_stage_layout.h), or null.
    const uint8_t* (*currentAdventureStage)() = nullptr;
    // The global unlock data.
    bool (*isUnlocked)(uint32_t bit) = nullptr;
    bool (*isCharacterUnlocked)(int32_t character) = nullptr;
    bool (*isCharacterAvailable)(int32_t character) = nullptr;
    // The platform user playing on a pad (0 when none) and a user's display name, written
    // with a terminating zero into at most `capacity` units; false when the user is unknown.
    uint64_t (*findUserByPad)(uint32_t pad) = nullptr;
    bool (*getUserDisplayName)(uint64_t userId, char16_t* name, uint32_t capacity) = nullptr;
    // The data language the files are read in (index of the file layer).
    int32_t (*dataLanguage)() = nullptr;
};

void SetGameStateLinks(const GameStateLinks& links);
[[nodiscard]] const GameStateLinks& GetGameStateLinks();
