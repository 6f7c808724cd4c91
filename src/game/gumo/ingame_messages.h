#pragma once
#include <cstdint>

namespace Gumo {

// A message of the rules to the match's game objects: its id and up to three words.
struct MatchMessage {
    uint32_t id = 0;
    uint32_t payload[3] = {0, 0, 0};
};

}  // namespace Gumo

// The messages the rules, the modes and the match scene send the field layouts (game-object
// layer 3; the hold message goes to the layout itself). Each packs into a match message and
// reads back from one; a receiver tells them apart by kId.
namespace app::game {

struct MsgIngameUpdateScore {
    static constexpr uint32_t kId = 8389;
    uint8_t player = 0;
    uint32_t score = 0;
    [[nodiscard]] Gumo::MatchMessage Pack() const { return {kId, {player, score, 0}}; }
    [[nodiscard]] static MsgIngameUpdateScore Unpack(const Gumo::MatchMessage& m) {
        return {static_cast<uint8_t>(m.payload[0]), m.payload[1]};
    }
};

struct MsgIngameUpdateFomula {
    static constexpr uint32_t kId = 8390;
    uint8_t player = 0;
    uint32_t base = 0;
    uint32_t magnification = 0;
    [[nodiscard]] Gumo::MatchMessage Pack() const { return {kId, {player, base, magnification}}; }
    [[nodiscard]] static MsgIngameUpdateFomula Unpack(const Gumo::MatchMessage& m) {
        return {static_cast<uint8_t>(m.payload[0]), m.payload[1], m.payload[2]};
    }
};

// A player's field has ended its lose sequence.
struct MsgIngameStateLoseEnd {
    static constexpr uint32_t kId = 8393;
    uint8_t player = 0;
    [[nodiscard]] Gumo::MatchMessage Pack() const { return {kId, {player, 0, 0}}; }
    [[nodiscard]] static MsgIngameStateLoseEnd Unpack(const Gumo::MatchMessage& m) {
        return {static_cast<uint8_t>(m.payload[0])};
    }
};

// A player of an endless match changes its rules (style 1 blob, 2 four-block).
struct MsgIngameChangeStyle {
    static constexpr uint32_t kId = 8394;
    uint8_t player = 0;
    uint8_t style = 0;
    [[nodiscard]] Gumo::MatchMessage Pack() const { return {kId, {player, style, 0}}; }
    [[nodiscard]] static MsgIngameChangeStyle Unpack(const Gumo::MatchMessage& m) {
        return {static_cast<uint8_t>(m.payload[0]), static_cast<uint8_t>(m.payload[1])};
    }
};

// A player joins an endless match.
struct MsgIngameEnterNewPlayer {
    static constexpr uint32_t kId = 8395;
    uint8_t player = 0;
    [[nodiscard]] Gumo::MatchMessage Pack() const { return {kId, {player, 0, 0}}; }
    [[nodiscard]] static MsgIngameEnterNewPlayer Unpack(const Gumo::MatchMessage& m) {
        return {static_cast<uint8_t>(m.payload[0])};
    }
};

// The skill battle's alert on a player's field (kind 0 to 2, -1 none).
struct MsgAbilityDuelAlertEffect {
    static constexpr uint32_t kId = 8212;
    uint8_t player = 0;
    int32_t alertKind = -1;
    [[nodiscard]] Gumo::MatchMessage Pack() const {
        return {kId, {player, static_cast<uint32_t>(alertKind), 0}};
    }
    [[nodiscard]] static MsgAbilityDuelAlertEffect Unpack(const Gumo::MatchMessage& m) {
        return {static_cast<uint8_t>(m.payload[0]), static_cast<int32_t>(m.payload[1])};
    }
};

}  // namespace app::game

namespace app::ui::fieldlayout {

// The swap layouts exchange a player's fields (action 0 to 5).
struct MsgFieldLayoutSwapSwapLayout {
    static constexpr uint32_t kId = 8354;
    uint8_t player = 0;
    int32_t action = 0;
    [[nodiscard]] Gumo::MatchMessage Pack() const { return {kId, {player, static_cast<uint32_t>(action), 0}}; }
    [[nodiscard]] static MsgFieldLayoutSwapSwapLayout Unpack(const Gumo::MatchMessage& m) {
        return {static_cast<uint8_t>(m.payload[0]), static_cast<int32_t>(m.payload[1])};
    }
};

// Whether a player's hold is in use (player -1: every player).
struct MsgFieldLayoutUpdateHold {
    static constexpr uint32_t kId = 8357;
    uint8_t holdEnabled = 1;
    int16_t player = -1;
    [[nodiscard]] Gumo::MatchMessage Pack() const {
        return {kId, {holdEnabled, static_cast<uint32_t>(static_cast<int32_t>(player)), 0}};
    }
    [[nodiscard]] static MsgFieldLayoutUpdateHold Unpack(const Gumo::MatchMessage& m) {
        return {static_cast<uint8_t>(m.payload[0]), static_cast<int16_t>(static_cast<int32_t>(m.payload[1]))};
    }
};

}  // namespace app::ui::fieldlayout
