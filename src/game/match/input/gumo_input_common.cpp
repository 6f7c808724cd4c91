#include "src/game/match/input/gumo_input_common.h"

#include <cstring>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/input/pad_reader.h"
#include "src/game/match/operate/operation_byte.h"
#include "src/game/param/key_bind_param.h"
#include "src/game/state/save_blocks.h"

namespace Gumo::Input {
namespace {

using namespace Gumo::Operate;

// Device bit of a device whose key masks sit in the high half of the button word.
constexpr uint32_t kDeviceHighHalf = 0x4;

constexpr const char* kTypeCaptions[GumoInputCommon::kTypeCount] = {
    "ノーマルA", "ノーマルB", "アーケードA", "アーケードB", "テーブルA", "テーブルB", "エキスパートA", "エキスパートB", "片手持ち"};
constexpr const char* kActionCaptions[GumoInputCommon::kActionCount] = {
    "左移動", "右移動", "クイック / ハードドロップ", "高速落果 / ソフトドロップ", "左回転", "右回転", "ホールド",
    "スキル1", "スキル2", "スキル3"};

}  // namespace

GumoInputCommon::GumoInputCommon(Player::GumoPlayerBase* owner, uint32_t pad) : WorkClass(owner), owner_(owner), pad_(pad) {}

GumoInputCommon::~GumoInputCommon() = default;

const char* GumoInputCommon::GetTypeCaption(uint32_t type) { return type < kTypeCount ? kTypeCaptions[type] : "???"; }

const char* GumoInputCommon::GetActionCaption(uint32_t action) {
    return action < kActionCount ? kActionCaptions[action] : "???";
}

void GumoInputCommon::Clear() {
    held_ = 0;
    previous_ = kClearedPrevious;
    repeat_ = 0;
    pressed_ = 0;
    for (RepeatState& state : repeatState_) state = {};
    repeatActive_ = 0;
}

void GumoInputCommon::SetKeyAssignPair(uint32_t first, uint32_t second) {
    if (IPadReader* reader = GetPadReader()) reader->SetKeyAssignPair(pad_, first, second);
}

void GumoInputCommon::SetKeyAssign(uint32_t index, uint32_t code, uint32_t flag) {
    if (IPadReader* reader = GetPadReader()) reader->SetKeyAssign(pad_, index, code, flag);
}

void GumoInputCommon::SetFeedback(uint16_t code) {
    if (IPadReader* reader = GetPadReader()) reader->Vibrate(pad_, code);
}

void GumoInputCommon::SetFeedbackChannel(uint32_t channel, uint16_t code, uint8_t flag) {
    if (IPadReader* reader = GetPadReader()) reader->SetVibration(pad_, channel, code, flag);
}

uint32_t GumoInputCommon::GetKeyConfigType() const {
    const GameState::MatchSettings* settings = GetGameState();
    const bool fromSetup =
        settings->playContext == kContextTournament ||
        ((settings->playContext == kContextVersus || settings->playContext == kContextSpecialRules) &&
         settings->link == 0);
    if (fromSetup) {
        const GameState::PlayerSetup* setup = owner_ ? owner_->GetSetup() : nullptr;
        return setup ? setup->teamVoice & GameState::PlayerSetup::kVoiceMask : 0;
    }
    const SaveMainBlock* save = GetPrimarySaveMain();
    if (!save) return 0;
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = (word << 8) | save->options[i];  // word 18, little-endian
    return (word >> 13) & 0xFu;
}

uint32_t GumoInputCommon::GetKeyBinding(uint32_t type, uint32_t action, uint32_t deviceBits) const {
    const app::rfl::GameConfigKeyBindParam* record = GetKeyBindRecord();
    if (type >= kTypeCount || action >= kActionCount || !record) return 0;
    uint32_t result = 0;
    for (const app::rfl::KeyDirection& entry : record->configKeyBindParam[type].keyBindParam[action].keyDirection) {
        const uint32_t mask = static_cast<uint32_t>(entry.key);
        const uint32_t condition = static_cast<uint32_t>(entry.direction);
        if (condition != 0 && (condition & deviceBits) == 0) continue;
        if ((condition == 0 || (condition & kDeviceHighHalf)) && (deviceBits & kDeviceHighHalf)) {
            result |= mask << 16;
        } else {
            result |= mask;
        }
    }
    return result;
}

bool GumoInputCommon::RotationKeysOff() const {
    const RuleBlock* rules = owner_ ? owner_->GetRuleBlock() : nullptr;
    return rules && (rules->flags & kRuleNoRotationKeys) != 0;
}

bool GumoInputCommon::IsSkillKind() const {
    const int32_t kind = GetGameState()->gameKind;
    return IsSkillBattleKind(kind);
}

uint8_t GumoInputCommon::MapButtons(uint32_t held, uint32_t deviceBits) const {
    // Every action is bound to held buttons: a pad with none held (every computer seat's, every
    // step) maps to no action whatever its configuration.
    if (held == 0) return 0;
    const uint32_t type = GetKeyConfigType();
    auto bound = [&](uint32_t action) { return (GetKeyBinding(type, action, deviceBits) & held) != 0; };
    uint8_t code = static_cast<uint8_t>((bound(1) ? kOpRight : 0) + (bound(0) ? kOpLeft : 0));
    if (bound(2)) code |= kOpUp;
    if (bound(3)) code |= kOpDown;
    if (bound(6)) code |= kOpHold;
    if (!RotationKeysOff()) {
        if (bound(5)) code |= kOpRotateRight;
        if (bound(4)) code |= kOpRotateLeft;
    }
    if (IsSkillKind()) {
        if (bound(7)) code = static_cast<uint8_t>((code & 0xCF) | kSkillCode0);
        else if (bound(8)) code = static_cast<uint8_t>((code & 0xDF) | kSkillCode1);
        else if (bound(9)) code = static_cast<uint8_t>((code & 0xEF) | kSkillCode2);
    }
    return code;
}

uint8_t GumoInputCommon::ReadPad() const {
    const IPadReader* reader = GetPadReader();
    if (!reader) return 0;
    uint8_t code = MapButtons(reader->GetHold(pad_), reader->GetDirectionBits(pad_));
    uint8_t extra = reader->GetInjectedByte(pad_);
    const bool rotationOff = RotationKeysOff();
    if (rotationOff && !(extra & kOpSkill)) extra &= static_cast<uint8_t>(~kOpRotations);
    if (!rotationOff && (extra & kOpSkill)) {
        // An injected skill code brings its own skill number.
        if (extra & kOpRotateLeft) code &= static_cast<uint8_t>(~kOpRotateRight);
        else if (extra & kOpRotateRight) code &= static_cast<uint8_t>(~kOpRotateLeft);
        else code &= static_cast<uint8_t>(~kOpRotations);
    }
    return static_cast<uint8_t>(code | extra);
}

bool GumoInputCommon::Read(uint8_t* code) {
    if (code) *code = ReadPad();
    return true;
}

void GumoInputCommon::Update() {
    if (!enabled_) {
        Clear();
        return;
    }
    uint8_t code = 0;
    if (!Read(&code)) {
        held_ = 0;
        repeat_ = 0;
        pressed_ = 0;
        return;
    }
    UpdateWords(code);
}

void GumoInputCommon::UpdateWords(uint8_t code) {
    held_ = code;
    const uint16_t p = previous_;
    // Nothing held now or at the last step (most steps of most seats): every word stays clear.
    if ((code | p | repeatActive_) == 0) {
        pressed_ = 0;
        repeat_ = 0;
        return;
    }
    if (code & kOpSkill) {
        if (!(p & kOpSkill)) {
            pressed_ = static_cast<uint16_t>((code & kOpRotations) | kOpSkill);
        } else if ((p & kOpRotations) == (code & kOpRotations)) {
            pressed_ = static_cast<uint16_t>(~p & code & 0xFF7F);
        } else {
            const uint16_t fresh = static_cast<uint16_t>(~p & code);
            pressed_ = (fresh & kOpRotateLeft) ? kSkillCode1 : (fresh & kOpRotateRight) ? kSkillCode2 : kSkillCode0;
        }
    } else {
        pressed_ = static_cast<uint16_t>(~p & code);
        if (p & kOpSkill) pressed_ &= static_cast<uint16_t>(~kOpRotations);
    }
    repeat_ = StepRepeat(code);
    previous_ = held_;
}

uint16_t GumoInputCommon::StepRepeat(uint8_t code) {
    // Nothing held now or at the last step: every bit's state is already clear.
    if (code == 0 && !repeatActive_) return 0;
    // A held bit leaves its state set below; a released one clears it.
    repeatActive_ = code != 0 ? 1 : 0;
    uint16_t repeat = 0;
    for (uint32_t bit = 0; bit < 8; ++bit) {
        RepeatState& state = repeatState_[bit];
        if (!(code & (1u << bit))) {
            state = {};
            continue;
        }
        if (state.countdown != 0) {
            --state.countdown;
        } else if (state.repeating) {
            repeat |= static_cast<uint16_t>(1u << bit);
        } else {
            repeat |= static_cast<uint16_t>(1u << bit);
            state.repeating = 1;
            state.countdown = kRepeatDelay;
        }
    }
    return repeat;
}

}  // namespace Gumo::Input
