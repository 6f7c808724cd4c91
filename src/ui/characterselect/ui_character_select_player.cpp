#include "src/ui/characterselect/ui_character_select_player.h"

#include <iterator>

#include "engine/framework/game/game_object_class.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/character_info.h"
#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/outgameobject/trick_disp.h"

namespace app::ui {
namespace {

const rk::game::GameObjectClass kPlayerClass("UICharacterSelectPlayer", sizeof(UICharacterSelectPlayer),
                                             &UICharacterSelectPlayer::Create);

// Game kinds 0, 2 and 7 to 14 play with a fixed style.
constexpr uint32_t kFixedStyleKinds = 0x7F85;
constexpr int32_t kLastFixedStyleKind = 14;
constexpr uint8_t kFourBlockContent = 2;
constexpr int32_t kControlStepContext = 1;

constexpr int32_t kPartyKind = 4;
constexpr int32_t kMixKind = 9;
constexpr int32_t kEndlessKind = 10;
// A character's item leaning is the low three bits of its flags; 1 and 2 read the other's words.
constexpr uint8_t kPartyLeaningMask = 0x7;
constexpr const char* kPartyTextKeys[] = {"character_party00", "character_party02", "character_party01",
                                          "character_party03"};

}  // namespace

rk::game::GameObject* UICharacterSelectPlayer::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UICharacterSelectPlayer(allocator);
}

const rk::game::GameObjectClass* UICharacterSelectPlayer::GetStaticClass() { return &kPlayerClass; }

UICharacterSelectPlayer::UICharacterSelectPlayer(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kCharacterSelectLayer);
    SetOwnPhaseMask(0x1);
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) {
        colours->AddDisplay(this);
        registeredDisplay_ = true;
    }
}

// The manager may be gone before the panel (the program ends); a panel never told it of itself
// does not look it up.
UICharacterSelectPlayer::~UICharacterSelectPlayer() {
    if (!registeredDisplay_) return;
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) colours->RemoveDisplay(this);
}

UICharacterSelectPlayer::Specialty UICharacterSelectPlayer::SpecialtyOfGameKind(int32_t gameKind) {
    switch (gameKind) {
        case kPartyKind: return kSpecialtyParty;
        case kMixKind: return kSpecialtyMix;
        case kEndlessKind: return kSpecialtyEndless;
        default: return kSpecialtyOff;
    }
}

const char* UICharacterSelectPlayer::PartyTextKey(uint8_t character) {
    if (character >= kCharacterCount) return nullptr;
    const uint8_t leaning = *Gumo::GetCharaFlags(static_cast<int8_t>(character)) & kPartyLeaningMask;
    return leaning < std::size(kPartyTextKeys) ? kPartyTextKeys[leaning] : nullptr;
}

void UICharacterSelectPlayer::OnColorFilter(uint32_t player, bool filterOn) {
    if (player != player_ || (context_ != nullptr && context_->eightPlayerContext)) return;
    colorIconOn_ = filterOn;
}

void UICharacterSelectPlayer::SetSetup(const Setup& setup) {
    context_ = setup.context;
    record_ = setup.record;
    layout_ = setup.layout;
    player_ = setup.player;
    if (setup.setup != nullptr) setup_ = *setup.setup;
    isComputer_ = IsComputer(setup_);
}

int32_t UICharacterSelectPlayer::RatedStyleLock(bool ratedSession, int32_t ratingMode) {
    if (!ratedSession) return kNoStyleLock;
    if (ratingMode == 1) return 0;
    if (ratingMode == 2) return 1;
    return kNoStyleLock;
}

bool UICharacterSelectPlayer::IsRatedSession() {
    const app::net::NetworkManager* manager = app::net::NetworkManager::GetInstance();
    if (manager == nullptr || !manager->IsInternetSession() || manager->GetMatching() == nullptr) return false;
    return manager->GetMatching()->GetClubRoomFlag() == 0;
}

bool UICharacterSelectPlayer::ComputeStyleSelectable() {
    if (RatedStyleLock(IsRatedSession(), OnlineMenuState::GetRatingMode()) != kNoStyleLock) return false;
    const int32_t kind = GetGameState()->gameKind;
    return !(kind >= 0 && kind <= kLastFixedStyleKind && ((kFixedStyleKinds >> kind) & 1u) != 0);
}

bool UICharacterSelectPlayer::ControlStepApplies() const {
    const GameState::MatchSettings& match = *GetGameState();
    // The player on the first active pad keeps its control type; the others choose one.
    const uint32_t firstPad = context_ != nullptr ? context_->firstActivePad : 0;
    return !isComputer_ && match.playContext == kControlStepContext && match.link == 0 && player_ != firstPad;
}

uint8_t UICharacterSelectPlayer::InitialStyle() const {
    uint8_t style = setup_.characterId < kCharacterCount &&
                            CharacterInfo::GetCharacterContentFlag(setup_.characterId) == kFourBlockContent
                        ? 1
                        : 0;
    switch (GetGameState()->gameKind) {
        case 0:
        case 10:
        case 11: style = 0; break;
        case 12:
        case 13:
        case 14: style = 1; break;
        default: break;
    }
    const int32_t locked = RatedStyleLock(IsRatedSession(), OnlineMenuState::GetRatingMode());
    if (locked != kNoStyleLock) style = static_cast<uint8_t>(locked);
    return style;
}

void UICharacterSelectPlayer::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    styleSelectable_ = ComputeStyleSelectable();
    decided_ = 0;
    if (!styleSelectable_) decided_ |= kStepStyle;
    if (!ControlStepApplies()) decided_ |= kStepControl;
    // The stored style wins only where the game kind leaves it open; the record follows.
    const uint8_t style = InitialStyle();
    setup_.klotLevel = static_cast<uint16_t>(style != 0 ? (setup_.klotLevel | kStyleBit) : (setup_.klotLevel & ~kStyleBit));
    SetRecordFlag(record_flag::kFourBlockStyle, style != 0);
    initialControl_ = GetControlType();
    specialty_ = SpecialtyOfGameKind(GetGameState()->gameKind);
    colorIconOn_ = false;
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) colours->ApplyToDisplays();
}

void UICharacterSelectPlayer::SetRecordFlag(uint8_t flag, bool on) {
    if (record_ == nullptr) return;
    record_->flags = static_cast<uint8_t>(on ? (record_->flags | flag) : (record_->flags & ~flag));
}

void UICharacterSelectPlayer::SetCharacter(uint8_t character) {
    if (setup_.characterId == character) return;
    setup_.characterId = character;
    if (record_ != nullptr) record_->character = character;
}

void UICharacterSelectPlayer::SetStyle(uint8_t style) {
    if (GetStyle() == (style != 0 ? 1 : 0)) return;
    setup_.klotLevel = static_cast<uint16_t>(style != 0 ? (setup_.klotLevel | kStyleBit) : (setup_.klotLevel & ~kStyleBit));
    SetRecordFlag(record_flag::kFourBlockStyle, style != 0);
}

void UICharacterSelectPlayer::SetVoiceChange(bool on) {
    if (IsVoiceChangeOn() == on) return;
    setup_.klotLevel = static_cast<uint16_t>(on ? (setup_.klotLevel | kVoiceChangeBit) : (setup_.klotLevel & ~kVoiceChangeBit));
    SetRecordFlag(record_flag::kVoiceChange, on);
}

void UICharacterSelectPlayer::SetControlType(uint8_t type) {
    setup_.teamVoice = static_cast<uint8_t>((setup_.teamVoice & ~kControlTypeMask) | (type & kControlTypeMask));
}

void UICharacterSelectPlayer::SetStrong(bool on) {
    setup_.gumoLevel = static_cast<uint16_t>(on ? (setup_.gumoLevel | kStrongBit) : (setup_.gumoLevel & ~kStrongBit));
}

void UICharacterSelectPlayer::StepControl(bool right) {
    const int32_t type = GetControlType() + (right ? 1 : -1);
    const int32_t last = kControlTypeCount - 1;
    SetControlType(static_cast<uint8_t>(type < 0 ? last : (type > last ? 0 : type)));
}

void UICharacterSelectPlayer::Undecide() {
    decided_ &= static_cast<uint8_t>(~kStepCharacter);
    if (styleSelectable_) decided_ &= static_cast<uint8_t>(~kStepStyle);
    if (ControlStepApplies()) decided_ &= static_cast<uint8_t>(~kStepControl);
    SetRecordFlag(record_flag::kComplete, false);
    stateCode_ = kPanelChoosingCharacter;
}

void UICharacterSelectPlayer::Evaluate() {
    if ((decided_ & kStepCharacter) == 0) {
        ChangeState(StateCharaSelect);
    } else if ((decided_ & kStepStyle) == 0) {
        ChangeState(StateStyleIn);
    } else if (state_ == StateStyleSelect) {
        ChangeState(StateStyleOut);
    } else if ((decided_ & kStepControl) == 0) {
        ChangeState(StateControlIn);
    } else if (state_ == StateControlSelect) {
        ChangeState(StateControlOut);
    } else {
        ChangeState(StateComplete);
    }
}

void UICharacterSelectPlayer::ChangeState(State next) {
    state_ = next;
    EnterState();
}

void UICharacterSelectPlayer::EnterState() {
    rk::game::GameManager* manager = context_ != nullptr ? context_->manager : nullptr;
    switch (state_) {
        case StateCharaSelect: {
            if (isComputer_) SetStrong(false);
            MsgCharacterSelectStartCharaSelect start(
                {player_, setup_.characterId, static_cast<uint8_t>(isComputer_ ? 1 : 0)});
            SendToScreen(manager, start);
            break;
        }
        case StateStyleIn: stateCode_ = kPanelChoosingStyle; break;
        case StateStyleSelect: {
            MsgCharacterSelectStartStyleSelect start({player_, GetStyle()});
            SendToScreen(manager, start);
            break;
        }
        case StateControlIn: SetControlType(initialControl_); break;
        case StateControlSelect: {
            MsgCharacterSelectStartControlSelect start({player_});
            SendToScreen(manager, start);
            break;
        }
        case StateComplete: {
            MsgCharacterSelectCompleteOnePlayer complete({player_});
            SendToScreen(manager, complete);
            voiceSlot_ = static_cast<int32_t>(player_);
            if (context_ != nullptr && context_->sound != nullptr && setup_.characterId < kCharacterCount) {
                context_->sound->PlayVoice(player_, setup_.characterId, kDecisionVoice, IsVoiceChangeOn());
            }
            break;
        }
        case StateDone: SetRecordFlag(record_flag::kComplete, true); break;
        default: break;
    }
}

void UICharacterSelectPlayer::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    // The panel's in and out animations take one frame until its layout draws them.
    switch (state_) {
        case StateStyleIn: ChangeState(StateStyleSelect); break;
        case StateStyleOut: Evaluate(); break;
        case StateControlIn: ChangeState(StateControlSelect); break;
        case StateControlOut:
        case StateComplete: ChangeState(state_ == StateComplete ? StateDone : StateComplete); break;
        default: break;
    }
}

bool UICharacterSelectPlayer::IsComplete() const {
    if (!IsFinished()) return false;
    const bool voice = voiceSlot_ >= 0 && context_ != nullptr && context_->sound != nullptr &&
                       context_->sound->IsVoicePlaying(static_cast<uint32_t>(voiceSlot_));
    return !voice;
}

void UICharacterSelectPlayer::OnDecideAll(const charsel::DecideAll& payload) {
    if (decided_ == kAllSteps) return;
    if (payload.apply != 0) {
        SetCharacter(payload.character);
        SetStyle(payload.style);
        SetVoiceChange(payload.voiceChange != 0);
    }
    SetStrong(false);
    decided_ = kAllSteps;
    stateCode_ = kPanelDecided;
    Evaluate();
}

void UICharacterSelectPlayer::OnDecideChara(bool strongRequest) {
    if (isComputer_ && strongRequest && !IsStrong()) {
        SetStrong(true);
        if (TrickDisp* trick = GetTrickDisp()) trick->ShowCommand(kTrickStrongest);
        if (context_ != nullptr && context_->sound != nullptr) context_->sound->PlaySeId(kStrongSe);
    }
    decided_ |= kStepCharacter;
    stateCode_ = kPanelDecided;
    if (styleSelectable_) decided_ &= static_cast<uint8_t>(~kStepStyle);
    Evaluate();
}

void UICharacterSelectPlayer::OnSelectChara(uint8_t character) {
    if (character == setup_.characterId) return;
    SetCharacter(character);
    SetVoiceChange(false);
    if (styleSelectable_ && character < kCharacterCount) {
        SetStyle(CharacterInfo::GetCharacterContentFlag(character) == kFourBlockContent ? 1 : 0);
    }
}

bool UICharacterSelectPlayer::DispatchMessage(rk::fnd::Message& message) {
    const uint32_t id = message.GetId();
    if (id < MsgCharacterSelectCancelChara::kId || id > MsgCharacterSelectVoiceChange::kId) {
        return GameObject::DispatchMessage(message);
    }
    HandleFamilyMessage(message);
    return true;
}

void UICharacterSelectPlayer::HandleFamilyMessage(const rk::fnd::Message& message) {
    switch (message.GetId()) {
        case MsgCharacterSelectCancelChara::kId:
            if (!IsMine(MessageAs<MsgCharacterSelectCancelChara>(message).payload.player)) return;
            Undecide();
            Evaluate();
            return;
        case MsgCharacterSelectCancelControl::kId:
            if (!IsMine(MessageAs<MsgCharacterSelectCancelControl>(message).payload.player)) return;
            Undecide();
            Evaluate();
            return;
        case MsgCharacterSelectCancelStyle::kId:
            if (!IsMine(MessageAs<MsgCharacterSelectCancelStyle>(message).payload.player)) return;
            Undecide();
            stateCode_ = kPanelChoosingCharacter;
            Evaluate();
            return;
        case MsgCharacterSelectChangeState::kId:
            if (MessageAs<MsgCharacterSelectChangeState>(message).payload.phase == kPhaseCharacters) {
                Undecide();
                Evaluate();
            } else {
                stateCode_ = kPanelTeamPhase;
            }
            return;
        case MsgCharacterSelectCommandComStrong::kId:
            if (!IsMine(MessageAs<MsgCharacterSelectCommandComStrong>(message).payload.player) || !isComputer_) return;
            SetStrong(!IsStrong());
            if (TrickDisp* trick = GetTrickDisp()) trick->ShowCommand(IsStrong() ? kTrickStrongOn : kTrickStrongOff);
            if (context_ != nullptr && context_->sound != nullptr) context_->sound->PlaySeId(kStrongSe);
            return;
        case MsgCharacterSelectDecideAll::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectDecideAll>(message).payload;
            if (IsMine(payload.player)) OnDecideAll(payload);
            return;
        }
        case MsgCharacterSelectDecideChara::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectDecideChara>(message).payload;
            if (IsMine(payload.player)) OnDecideChara(payload.strongRequest != 0);
            return;
        }
        case MsgCharacterSelectDecideControl::kId:
            if (!IsMine(MessageAs<MsgCharacterSelectDecideControl>(message).payload.player)) return;
            decided_ |= kStepControl;
            Evaluate();
            return;
        case MsgCharacterSelectDecideStyle::kId:
            if (!IsMine(MessageAs<MsgCharacterSelectDecideStyle>(message).payload.player)) return;
            decided_ |= kStepStyle;
            stateCode_ = kPanelDecided;
            Evaluate();
            return;
        case MsgCharacterSelectDecideTeam::kId:
            if (IsMine(MessageAs<MsgCharacterSelectDecideTeam>(message).payload.player)) stateCode_ = kPanelTeamDecided;
            return;
        case MsgCharacterSelectSelectChara::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectSelectChara>(message).payload;
            if (IsMine(payload.player)) OnSelectChara(payload.value);
            return;
        }
        case MsgCharacterSelectSelectControl::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectSelectControl>(message).payload;
            if (IsMine(payload.player)) StepControl(payload.value == 1);
            return;
        }
        case MsgCharacterSelectSelectStyle::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectSelectStyle>(message).payload;
            if (IsMine(payload.player)) SetStyle(payload.value);
            return;
        }
        case MsgCharacterSelectSetVoiceChange::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectSetVoiceChange>(message).payload;
            if (IsMine(payload.player)) SetVoiceChange(payload.value != 0);
            return;
        }
        case MsgCharacterSelectStartRandomSelect::kId:
            if (IsMine(MessageAs<MsgCharacterSelectStartRandomSelect>(message).payload.player)) {
                stateCode_ = kPanelRandomSelect;
            }
            return;
        case MsgCharacterSelectVoiceChange::kId:
            if (IsMine(MessageAs<MsgCharacterSelectVoiceChange>(message).payload.player)) SetVoiceChange(!IsVoiceChangeOn());
            return;
        default: return;
    }
}

}  // namespace app::ui
