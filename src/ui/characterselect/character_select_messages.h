#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/message/message.h"
#include "src/ui/outgameobject/outgame_messages.h"

namespace app::ui {

// One player's choices as the peers share them: three bytes, four side by side in the screen.
#pragma pack(push, 1)
struct CharacterSelectRecord {
    uint8_t character;
    uint8_t team;  // 0 not set, 1 to 4
    uint8_t flags;
};
#pragma pack(pop)
static_assert(sizeof(CharacterSelectRecord) == 3);
static_assert(offsetof(CharacterSelectRecord, team) == 1);
static_assert(offsetof(CharacterSelectRecord, flags) == 2);

namespace record_flag {
inline constexpr uint8_t kFourBlockStyle = 0x02;
inline constexpr uint8_t kVoiceChange = 0x04;
// Both bits together: character, style and control are all decided.
inline constexpr uint8_t kComplete = 0x18;
inline constexpr uint8_t kTeamDecided = 0x40;
inline constexpr uint8_t kTeamsFinished = 0x80;
}  // namespace record_flag

inline constexpr uint8_t kNoCharacter = 255;
inline constexpr uint32_t kCharacterCount = 40;
inline constexpr uint32_t kTeamCount = 4;
inline constexpr uint32_t kMaxRecordPlayers = 4;
inline constexpr uint32_t kMaxSelectPlayers = 8;

[[nodiscard]] constexpr bool IsValidTeam(uint32_t team) { return team >= 1 && team <= kTeamCount; }

// What each panel publishes for the footer.
enum PanelStateCode : int32_t {
    kPanelNotStarted = -1,
    kPanelChoosingCharacter = 0,
    kPanelRandomSelect = 1,
    kPanelChoosingStyle = 2,
    kPanelDecided = 3,
    kPanelTeamPhase = 4,
    kPanelTeamDecided = 5,
};

// The screen's phase as the whole-screen message names it.
enum CharacterSelectPhase : uint8_t { kPhaseCharacters = 0, kPhaseTeams = 1, kPhaseNotStarted = 255 };

// Every message of the screen's family carries one payload record after the header.
template <uint32_t Id, typename Payload>
class CharacterSelectMessage final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = Id;
    explicit CharacterSelectMessage(const Payload& p) : rk::fnd::Message(Id), payload(p) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    Payload payload;
};

template <typename T>
[[nodiscard]] const T& MessageAs(const rk::fnd::Message& message) {
    return static_cast<const T&>(message);
}

namespace charsel {
struct Player {
    uint32_t player;
};
struct CancelChara {
    uint32_t input;
    uint32_t player;
};
struct ChangeState {
    uint8_t phase;
};
struct DecideAll {
    uint32_t player;
    uint8_t apply;
    uint8_t character;
    uint8_t style;
    uint8_t voiceChange;
};
struct DecideChara {
    uint32_t player;
    uint8_t strongRequest;
};
struct DecideTeam {
    uint32_t player;
    uint8_t allAlikeAllowed;
};
struct FinishTeamSelect {
    uint32_t teams[kMaxRecordPlayers];
    uint8_t cancelled;
};
struct None {};
struct PlayerValue {
    uint32_t player;
    uint8_t value;
};
struct StartCharaSelect {
    uint32_t player;
    uint8_t character;
    uint8_t isComputer;
};
}  // namespace charsel

using MsgCharacterSelectCancelChara = CharacterSelectMessage<8277, charsel::CancelChara>;
using MsgCharacterSelectCancelControl = CharacterSelectMessage<8278, charsel::Player>;
using MsgCharacterSelectCancelStyle = CharacterSelectMessage<8279, charsel::Player>;
using MsgCharacterSelectCancelTeam = CharacterSelectMessage<8280, charsel::Player>;
using MsgCharacterSelectChangeState = CharacterSelectMessage<8281, charsel::ChangeState>;
using MsgCharacterSelectCommandComStrong = CharacterSelectMessage<8282, charsel::Player>;
using MsgCharacterSelectDecideAll = CharacterSelectMessage<8283, charsel::DecideAll>;
using MsgCharacterSelectDecideAllPlayer = CharacterSelectMessage<8284, charsel::Player>;
using MsgCharacterSelectDecideChara = CharacterSelectMessage<8285, charsel::DecideChara>;
using MsgCharacterSelectDecideControl = CharacterSelectMessage<8286, charsel::Player>;
using MsgCharacterSelectDecideStyle = CharacterSelectMessage<8287, charsel::Player>;
using MsgCharacterSelectDecideTeam = CharacterSelectMessage<8288, charsel::DecideTeam>;
using MsgCharacterSelectFinishTeamSelect = CharacterSelectMessage<8289, charsel::FinishTeamSelect>;
using MsgCharacterSelectForceFinish = CharacterSelectMessage<8290, charsel::None>;
using MsgCharacterSelectCompleteOnePlayer = CharacterSelectMessage<8291, charsel::Player>;
// value: the character.
using MsgCharacterSelectSelectChara = CharacterSelectMessage<8292, charsel::PlayerValue>;
// value: 1 right, 0 left.
using MsgCharacterSelectSelectControl = CharacterSelectMessage<8293, charsel::PlayerValue>;
// value: 0 blob game, 1 four-block game.
using MsgCharacterSelectSelectStyle = CharacterSelectMessage<8294, charsel::PlayerValue>;
using MsgCharacterSelectSelectTeam = CharacterSelectMessage<8295, charsel::PlayerValue>;
using MsgCharacterSelectSetVoiceChange = CharacterSelectMessage<8296, charsel::PlayerValue>;
using MsgCharacterSelectStartCharaSelect = CharacterSelectMessage<8297, charsel::StartCharaSelect>;
using MsgCharacterSelectStartControlSelect = CharacterSelectMessage<8298, charsel::Player>;
using MsgCharacterSelectStartRandomSelect = CharacterSelectMessage<8299, charsel::Player>;
using MsgCharacterSelectStartStyleSelect = CharacterSelectMessage<8300, charsel::PlayerValue>;
using MsgCharacterSelectVoiceChange = CharacterSelectMessage<8301, charsel::Player>;

}  // namespace app::ui
