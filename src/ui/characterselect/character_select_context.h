#pragma once
#include <array>
#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/ui/characterselect/character_select_messages.h"
#include "src/ui/gamesetting/player_setup_fields.h"

namespace rk::game {
class GameManager;
}

namespace app::ui {

class CommonInput;

// The sounds the screen makes; the sound front end plays them, a test records them.
class CharacterSelectSound {
public:
    virtual ~CharacterSelectSound() = default;
    virtual void PlayCue(const char* name);
    virtual void PlaySeId(uint32_t id);
    virtual void PlayVoice(uint32_t slot, uint32_t character, uint32_t number, bool alternate);
    [[nodiscard]] virtual bool IsVoicePlaying(uint32_t slot) const;
};

// What the screen asks of an internet session: the shared per-frame slots, the lobby owner,
// the barriers and the wall clock of the start wait. Offline the screen has none.
class CharacterSelectSession {
public:
    virtual ~CharacterSelectSession() = default;
    [[nodiscard]] virtual bool IsInternetMode() const { return true; }
    [[nodiscard]] virtual bool IsSpectator() const { return false; }
    [[nodiscard]] virtual bool IsLobbyOwner() const = 0;
    [[nodiscard]] virtual int32_t GetLobbyOwnerSlot() const = 0;
    // This machine's 64-byte slot of the frame, null while the sharing does not run.
    [[nodiscard]] virtual uint8_t* GetLocalSlot() = 0;
    [[nodiscard]] virtual const uint8_t* GetPlayerSlot(uint32_t player) const = 0;
    virtual void ResetLocalSlot() = 0;
    // True once every member has reached the same code.
    [[nodiscard]] virtual bool Barrier(uint8_t code) = 0;
    virtual void CheckConnection() {}
    virtual void NotifyTimeout() = 0;
    // 100-ns units since 1970.
    [[nodiscard]] virtual int64_t GetClock() const = 0;
    virtual void OpenConnection() {}
    virtual void CloseConnection() {}
};

// Shared by the screen and its children for one run of the screen; owned by the screen (or a
// test). The objects still talk only through the message family; these are their services.
struct CharacterSelectContext {
    rk::game::GameManager* manager = nullptr;
    CommonInput* input = nullptr;
    CharacterSelectSound* sound = nullptr;
    CharacterSelectSession* session = nullptr;
    // The players' setups in GameState, and how many take part.
    std::array<GameState::PlayerSetup*, kMaxSelectPlayers> setups{};
    uint32_t playerCount = 0;
    bool eightPlayerContext = false;
    uint32_t randomState = 0x2545F491u;
    // Which characters may be chosen; null asks the unlock data (everyone without it).
    bool (*isCharacterUnlocked)(uint32_t id) = nullptr;
    // The pad of the first active input: the one that also chooses for the computers.
    uint32_t firstActivePad = 0;
    // The input that has the keyboard and mouse, and so takes the pointer; -1 when no input
    // has them, and a pointer then moves nobody.
    int32_t keyboardMouseInput = 0;
    // Which pad a player's input reads; true for the input with the keyboard and mouse. Null
    // asks the input layer.
    bool (*mapPlayerToPad)(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex) = nullptr;
    // Whether a keyboard key (a DirectInput code) went down this frame; null asks the input
    // layer.
    bool (*isKeyPressed)(uint32_t key) = nullptr;

    [[nodiscard]] bool IsOnline() const { return session != nullptr; }
    [[nodiscard]] bool IsSpectatingInternetSession() const { return session != nullptr && session->IsSpectator(); }
    // This machine owns the lobby of the session.
    [[nodiscard]] bool IsSessionHost() const { return session != nullptr && session->IsLobbyOwner(); }
    // A player of the screen whom a person plays.
    [[nodiscard]] bool IsHumanPlayer(uint32_t player) const;
    // The input of a human player: the humans take the inputs in player order. -1 for a
    // computer.
    [[nodiscard]] int32_t HumanInputOf(uint32_t player) const;
    [[nodiscard]] uint32_t NextRandom(uint32_t bound);
    void Cue(const char* name) const;
    [[nodiscard]] bool IsUnlocked(uint32_t id) const;
    [[nodiscard]] bool IsVoiceChangeAvailable(uint32_t id) const;
    // The picture the grid shows for a character: its voice id, and for the character with a
    // second look, that look until its unlock bit is set (without unlock data everyone is in).
    [[nodiscard]] uint32_t GridPictureOf(uint32_t id) const;
    // The first of `inputCount` inputs whose mapping has the keyboard and mouse, or -1.
    [[nodiscard]] int32_t FindKeyboardMouseInput(uint32_t inputCount) const;
    [[nodiscard]] bool IsKeyPressed(uint32_t key) const;
    // The input a pointer on the touch shapes acts for: the keyboard-and-mouse input, or the
    // first input when none has them.
    [[nodiscard]] uint32_t TouchInput() const { return keyboardMouseInput < 0 ? 0 : static_cast<uint32_t>(keyboardMouseInput); }
};

// A player's cursor as the grid and the team phase hand it between the inputs.
struct CharacterSelectUser {
    int8_t owner = 0;  // the input's pad, a computer's own index, or the remote owner
    bool active = false;
    bool hasCursor = false;
};
// The first of the `count` players whose cursor the owner drives now; -1 when there is none.
[[nodiscard]] int32_t ActiveUserOf(const CharacterSelectUser* users, uint32_t count, int32_t owner);

// Sends a message of the family to every object of the screen's layer.
inline constexpr int32_t kCharacterSelectLayer = 3;
void SendToScreen(rk::game::GameManager* manager, rk::fnd::Message& message);

// --- Small queries and helpers other screens share -------------------------------------------

inline constexpr uint16_t kComputerIdMask = 0x78;
inline constexpr uint32_t kTeamShift = 10;
inline constexpr uint16_t kTeamMask = 0x3C00;
inline constexpr uint16_t kStyleBit = 0x4000;
inline constexpr uint16_t kVoiceChangeBit = 0x8000;
inline constexpr uint8_t kControlTypeCount = 9;

[[nodiscard]] inline bool IsComputer(const GameState::PlayerSetup& setup) { return (setup.control & kComputerIdMask) != 0; }
// The team bits of the status word, or false for a team outside one to four.
bool StoreTeam(GameState::PlayerSetup* setup, uint32_t team);
[[nodiscard]] bool IsLocalPlayer(uint32_t player);
[[nodiscard]] uint32_t CountHumanPlayers(const CharacterSelectContext& context);
// "player_numNN", "com_numNN" or "player_num_sub00" by the player's rank among its kind.
void FormatPlayerNumberLabel(char* out, uint32_t size, uint32_t player);
void SendFooterTouchListener(ObjFooterTouchListener* listener, rk::game::GameManager* manager, bool on);
void SetReturnButtonEnabled(rk::game::GameManager* manager, bool on);
void SendReturnButtonPlayAnim(rk::game::GameManager* manager, bool value);

}  // namespace app::ui
