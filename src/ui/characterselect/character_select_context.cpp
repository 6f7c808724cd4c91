#include "src/ui/characterselect/character_select_context.h"

#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "src/game/character_info.h"
#include "src/game/unlock_data_manager.h"
#include "src/sound/sound_front_end.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

constexpr int32_t kLabelEightPlayerContext = 4;
constexpr uint32_t kSecondLookCharacter = 25;
constexpr uint32_t kSecondLookUnlockBit = 71;

struct PlayerTable {
    GameState::PlayerSetup* setups[kMaxSelectPlayers];
    uint32_t count;
};

PlayerTable ReadMatchPlayers() {
    PlayerTable table{};
    const bool eight = GetGameState()->playContext == kLabelEightPlayerContext;
    const uint32_t limit = eight ? kMaxSelectPlayers : kMaxRecordPlayers;
    const uint32_t count = eight ? GetGameSetting8P()->playerCount : GetPlayerCount();
    table.count = count < limit ? count : limit;
    for (uint32_t i = 0; i < table.count; ++i) table.setups[i] = eight ? GetPlayerSetup8P(&i) : GetPlayerSetup(&i);
    return table;
}

}  // namespace

void CharacterSelectSound::PlayCue(const char* name) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySeByName(name);
}

void CharacterSelectSound::PlaySeId(uint32_t id) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySe(id);
}

void CharacterSelectSound::PlayVoice(uint32_t slot, uint32_t character, uint32_t number, bool alternate) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->PlayVoice(slot, character, number, alternate);
}

bool CharacterSelectSound::IsVoicePlaying(uint32_t slot) const {
    const Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    return sound != nullptr && sound->IsVoicePlaying(slot);
}

uint32_t CharacterSelectContext::NextRandom(uint32_t bound) {
    // xorshift32: the screen's own word, so a random pick never touches a match's generator.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return bound == 0 ? 0 : randomState % bound;
}

void CharacterSelectContext::Cue(const char* name) const {
    if (sound != nullptr) sound->PlayCue(name);
}

bool CharacterSelectContext::IsUnlocked(uint32_t id) const {
    if (id >= kCharacterCount) return false;
    if (isCharacterUnlocked != nullptr) return isCharacterUnlocked(id);
    app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
    return unlocks == nullptr || unlocks->IsCharacterUnlocked(id);
}

bool CharacterSelectContext::IsVoiceChangeAvailable(uint32_t id) const {
    if (id >= kCharacterCount) return false;
    app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
    return unlocks != nullptr && unlocks->IsCharacterAvailable(id);
}

uint32_t CharacterSelectContext::GridPictureOf(uint32_t id) const {
    if (id != kSecondLookCharacter) return CharacterInfo::MapCharacterVoiceId(id, false);
    app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
    const bool unlocked = unlocks == nullptr || unlocks->IsUnlocked(kSecondLookUnlockBit);
    return CharacterInfo::MapCharacterVoiceId(id, !unlocked);
}

int32_t CharacterSelectContext::FindKeyboardMouseInput(uint32_t inputCount) const {
    const auto map = mapPlayerToPad != nullptr ? mapPlayerToPad : &Input::MapPlayerToPad;
    for (uint32_t i = 0; i < inputCount; ++i) {
        uint32_t pad = 0;
        int32_t subIndex = -1;
        if (map(i, inputCount, &pad, &subIndex)) return static_cast<int32_t>(i);
    }
    return -1;
}

bool CharacterSelectContext::IsKeyPressed(uint32_t key) const {
    if (isKeyPressed != nullptr) return isKeyPressed(key);
    const Input::InputPf* platform = Input::InputPf::GetPlatformInstance();
    return platform != nullptr && platform->IsKeyPressed(key);
}

bool CharacterSelectContext::IsHumanPlayer(uint32_t player) const {
    return player < playerCount && setups[player] != nullptr && !IsComputer(*setups[player]);
}

int32_t CharacterSelectContext::HumanInputOf(uint32_t player) const {
    if (!IsHumanPlayer(player)) return -1;
    int32_t input = 0;
    for (uint32_t p = 0; p < player; ++p) input += IsHumanPlayer(p) ? 1 : 0;
    return input;
}

int32_t ActiveUserOf(const CharacterSelectUser* users, uint32_t count, int32_t owner) {
    for (uint32_t p = 0; p < count; ++p) {
        if (users[p].active && users[p].owner == owner) return static_cast<int32_t>(p);
    }
    return -1;
}

void SendToScreen(rk::game::GameManager* manager, rk::fnd::Message& message) {
    if (manager != nullptr) manager->SendMessageToLayer(kCharacterSelectLayer, message);
}

bool StoreTeam(GameState::PlayerSetup* setup, uint32_t team) {
    if (setup == nullptr || !IsValidTeam(team)) return false;
    setup->control = static_cast<uint16_t>((setup->control & ~kTeamMask) | ((team << kTeamShift) & kTeamMask));
    return true;
}

bool IsLocalPlayer(uint32_t player) { return player == GetLocalPlayerIndex(); }

uint32_t CountHumanPlayers(const CharacterSelectContext& context) {
    uint32_t humans = 0;
    for (uint32_t i = 0; i < context.playerCount; ++i) humans += context.IsHumanPlayer(i) ? 1 : 0;
    return humans;
}

void FormatPlayerNumberLabel(char* out, uint32_t size, uint32_t player) {
    const PlayerTable table = ReadMatchPlayers();
    uint32_t humans = 0;
    for (uint32_t i = 0; i < table.count; ++i) humans += IsComputer(*table.setups[i]) ? 0 : 1;
    uint32_t rank = 0;
    bool computer = false;
    for (uint32_t i = 0; i < table.count && i <= player; ++i) {
        const bool isComputer = IsComputer(*table.setups[i]);
        if (i == player) {
            computer = isComputer;
            break;
        }
        if (isComputer == IsComputer(*table.setups[player < table.count ? player : 0])) ++rank;
    }
    if (computer) {
        std::snprintf(out, size, "com_num%02u", rank);
    } else if (humans < 2) {
        std::snprintf(out, size, "player_num_sub00");
    } else {
        std::snprintf(out, size, "player_num%02u", rank);
    }
}

void SendFooterTouchListener(ObjFooterTouchListener* listener, rk::game::GameManager* manager, bool on) {
    if (on) {
        RegisterFooterTouchListener(manager, listener);
    } else {
        UnregisterFooterTouchListener(manager, listener);
    }
}

void SetReturnButtonEnabled(rk::game::GameManager* manager, bool on) {
    screen_widgets::ShowReturnButton(manager, on, true);
}

void SendReturnButtonPlayAnim(rk::game::GameManager* manager, bool value) {
    screen_widgets::PressReturnButton(manager, value);
}

}  // namespace app::ui
