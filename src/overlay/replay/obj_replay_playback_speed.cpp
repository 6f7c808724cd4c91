#include "src/overlay/replay/obj_replay_playback_speed.h"

#include <algorithm>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_header.h"
#include "src/game/match/replay/replay_player.h"
#include "src/overlay/replay/msg_replay_battle_history.h"
#include "src/system/win/input_win.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/record_format.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace Gumo::P2P {
namespace {

namespace layers = app::ui::menu_layers;

constexpr const char* kSpeedScene = "ui_replay_operation";
constexpr const char* kLayerNames[ObjReplayPlaybackSpeed::kLayerCount] = {"operation", "speed", "time", "close",
                                                                          "replay_ver"};
constexpr ObjReplayPlaybackSpeed::SpeedRow kSpeedRows[ObjReplayPlaybackSpeed::kSpeedCount] = {
    {"0.5", "0", "0"}, {"0.5", "0", "5"}, {"0.75", "0", "75"}, {"1.0", "1", "0"}, {"1.5", "1", "5"},
    {"2.0", "2", "0"}, {"2.5", "2", "5"}, {"3.0", "3", "0"},   {"5.0", "5", "0"}, {"10.0", "10", "0"},
};
// Pad kinds 0 to 6; 2 and 3 share their buttons' names.
constexpr const char* kPadKindKeys[] = {"replay_info_pad0", "replay_info_pad1", "replay_info_pad2", "replay_info_pad2",
                                        "replay_info_pad4", "replay_info_pad5", "replay_info_pad6"};
constexpr uint32_t kPadKindKeyCount = sizeof(kPadKindKeys) / sizeof(kPadKindKeys[0]);
// The keyboard's wording of a guide line is its key with this ending.
constexpr const char* kKeyboardSuffix = "_key";
struct GuideLine {
    const char* cast;
    const char* key;
};
constexpr GuideLine kGuideLines[] = {{"sysf_player", "replay_playerinfo"},
                                     {"sysf_stop", "replay_stop"},
                                     {"sysf_history", "replay_history"},
                                     {"sysf_close", "replay_close"}};
constexpr const char* kSpeedCast = "sysf_speed_num_Cp0";
constexpr const char* kSpeedKey = "replay_speed";
constexpr const char* kSpeedWholeVariable = "replay_speed";
constexpr const char* kSpeedDecimalVariable = "replay_speed_decimal";
constexpr const char* kTimeCast = "sysf_time";
constexpr const char* kTimeKey = "replay_time";
constexpr const char* kVersionCast = "sysf_replay_ver";
constexpr const char* kVersionKey = "replay_ver";
constexpr const char* kSpeedGuideCast = "sysf_speed1";
constexpr const char* kSeekGuideCast = "sysf_speed2";
constexpr const char* kSeekGuideKey = "replay_info_2";
constexpr const char* kVersionTierVariable = "replay_ver";
constexpr const char* kVersionLevelVariable = "replay_ver_decimal";
// The time text is refreshed every other frame.
constexpr int32_t kTimeRefreshFrames = 1;
// Device kinds of the input layer's notices: the pads and the keyboard and mouse.
constexpr uint32_t kKindKeyboardPad = 1;
constexpr uint32_t kKindPadA = 5;
constexpr uint32_t kKindPadB = 6;
constexpr uint32_t kKindTouchA = 7;
constexpr uint32_t kKindTouchB = 8;

const rk::game::GameObjectClass kPlaybackSpeedClass("ObjReplayPlaybackSpeed", sizeof(ObjReplayPlaybackSpeed),
                                                    &ObjReplayPlaybackSpeed::Create);

// The program's view: the current replay player and match manager.
class CurrentPlaybackView final : public ReplayPlaybackView {
public:
    bool HasReplay() const override { return Replay::Player::GetCurrent() != nullptr; }
    uint32_t GetSpeedIndex() const override {
        const Replay::Player* player = Replay::Player::GetCurrent();
        return player != nullptr ? player->GetSpeedIndex() : ObjReplayPlaybackSpeed::kDefaultSpeedIndex;
    }
    uint8_t GetVersion() const override {
        const Replay::Player* player = Replay::Player::GetCurrent();
        return player != nullptr ? player->GetVersion() : 0;
    }
    bool IsEightPlayerTableReplay() const override {
        const Replay::Player* player = Replay::Player::GetCurrent();
        return player != nullptr && player->IsEightPlayerReplay();
    }
    bool HasMatch() const override { return Manager::GetCurrent() != nullptr; }
    bool IsMatchReady() const override { return Manager::GetCurrent() != nullptr && Manager::GetCurrent()->IsReady(); }
    bool IsMatchPlaying() const override {
        return Manager::GetCurrent() != nullptr && Manager::GetCurrent()->IsPlaying();
    }
    bool IsMatchPlayEnded() const override {
        return Manager::GetCurrent() != nullptr && Manager::GetCurrent()->IsPlayEnded();
    }
    uint32_t GetPlayFrames() const override {
        return Manager::GetCurrent() != nullptr ? Manager::GetCurrent()->GetPlayFrames() : 0;
    }
    int32_t GetGameKind() const override {
        return Manager::GetCurrent() != nullptr ? Manager::GetCurrent()->GetGameKind() : 0;
    }
};

const CurrentPlaybackView kCurrentPlaybackView;

}  // namespace

rk::game::GameObject* ObjReplayPlaybackSpeed::Create(qel::fnd::IAllocator* allocator) {
    auto* object = new (allocator) ObjReplayPlaybackSpeed(allocator);
    ::Input::AddInputListener(object);
    return object;
}

const rk::game::GameObjectClass* ObjReplayPlaybackSpeed::GetStaticClass() { return &kPlaybackSpeedClass; }

const ObjReplayPlaybackSpeed::SpeedRow& ObjReplayPlaybackSpeed::GetSpeedRow(uint32_t index) {
    return kSpeedRows[std::min(index, kSpeedCount - 1)];
}

const char* ObjReplayPlaybackSpeed::GetPadKindKey(uint32_t padKind) {
    return kPadKindKeys[std::min(padKind, kPadKindKeyCount - 1)];
}

std::string ObjReplayPlaybackSpeed::GuideKey(const char* key, uint32_t device) {
    std::string out = key;
    if (device == kKeyboardDevice) out += kKeyboardSuffix;
    return out;
}

// The game steps the overlay once a frame, with the menus' objects.
ObjReplayPlaybackSpeed::ObjReplayPlaybackSpeed(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(app::ui::kMenuUpdatePhase);
}

ObjReplayPlaybackSpeed::~ObjReplayPlaybackSpeed() { ::Input::RemoveInputListener(this); }

const ReplayPlaybackView& ObjReplayPlaybackSpeed::View() const {
    return view_ != nullptr ? *view_ : kCurrentPlaybackView;
}

// The replay player keeps its index in 1 to 9 (0 while paused), but the index indexes the
// speed table: anything past it shows as the fastest rather than reading beyond it.
uint32_t ObjReplayPlaybackSpeed::ReadSpeedIndex() const {
    if (!View().HasReplay()) return kDefaultSpeedIndex;
    return std::min(View().GetSpeedIndex(), kSpeedCount - 1);
}

rk::ui::LayerController* ObjReplayPlaybackSpeed::GetLayer(uint32_t index) const {
    return index < kLayerCount ? layers_[index] : nullptr;
}

bool ObjReplayPlaybackSpeed::IsLayerShown(uint32_t index) const { return layers::IsVisible(GetLayer(index)); }

void ObjReplayPlaybackSpeed::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    speedIndex_ = ReadSpeedIndex();
    eightPlayerTable_ = View().IsEightPlayerTableReplay();
    BuildLayers();
    SetFirstTexts();
    SetGuideTexts(app::ui::screen_widgets::CurrentInputDevice(0));
    EnterState(State::kWait);
}

void ObjReplayPlaybackSpeed::BuildLayers() {
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    for (uint32_t i = 0; i < kLayerCount; ++i) {
        layers_[i] = layers::MakeLayer(sprite_, kSpeedScene, kLayerNames[i], static_cast<uint16_t>(i), false);
        layers::Play(layers_[i], "loop");
    }
    layers::ApplyPattern(layers_[kOperation], GetInputTypePattern());
    if (eightPlayerTable_) layers::ApplyPattern(layers_[kOperation], "player_off");
    layers::ApplyPattern(layers_[kClose], GetInputTypePattern());
    for (rk::ui::LayerController* layer : layers_) layers::SetVisible(layer, false);
    composition_ = sprite_ != nullptr ? layers::MakeComposition(this, sprite_) : nullptr;
    if (composition_ != nullptr) composition_->StartElements();
}

void ObjReplayPlaybackSpeed::SetFirstTexts() {
    timeText_ = "00:00.00";
    SetCompositionTextVariableInGroup(composition_, kLayerNames[kTime], kTimeCast, "replay_TIME_m", "00");
    SetCompositionTextVariableInGroup(composition_, kLayerNames[kTime], kTimeCast, "replay_TIME_s", "00");
    SetCompositionTextKeyWithVariable(composition_, kLayerNames[kTime], kTimeCast, kTimeKey, "replay_TIME_ms", "00");
    SetSpeedTexts();
    // The version byte reads as the league class it codes, as the replay lists show it.
    const uint32_t version = View().HasReplay() ? View().GetVersion() : 0;
    (void)Replay::FormatLeagueClass(versionTexts_.tier, versionTexts_.level, version);
    SetCompositionTextVariableInGroup(composition_, kLayerNames[kVersion], kVersionCast, kVersionTierVariable,
                                      versionTexts_.tier);
    SetCompositionTextKeyWithVariable(composition_, kLayerNames[kVersion], kVersionCast, kVersionKey,
                                      kVersionLevelVariable, versionTexts_.level);
}

void ObjReplayPlaybackSpeed::SetGuideTexts(uint32_t device) {
    guideDevice_ = device == kKeyboardDevice ? kKeyboardDevice : 0;
    for (const GuideLine& line : kGuideLines) {
        SetCompositionTextKeyByName(composition_, line.cast, GuideKey(line.key, guideDevice_));
    }
    SetCompositionTextKeyByName(composition_, kSpeedGuideCast, GetPadKindKey(GetPadKindCount()));
}

void ObjReplayPlaybackSpeed::SetSpeedTexts() {
    const SpeedRow& row = GetSpeedRow(speedIndex_);
    layers::SetCastVisible(layers_[kSpeed], kSpeedCast, speedIndex_ != 0);
    SetCompositionTextVariableInGroup(composition_, kLayerNames[kSpeed], kSpeedCast, kSpeedWholeVariable, row.whole);
    SetCompositionTextKeyWithVariable(composition_, kLayerNames[kSpeed], kSpeedCast, kSpeedKey,
                                      kSpeedDecimalVariable, row.decimal);
}

void ObjReplayPlaybackSpeed::RefreshTime() {
    if (--timeCountdown_ >= 0) return;
    if (!View().HasMatch()) return;
    const uint32_t frames = View().IsMatchPlaying() || View().IsMatchPlayEnded() ? View().GetPlayFrames() : 0;
    std::string minutes;
    std::string seconds;
    std::string hundredths;
    app::ui::FormatFrameTime(&minutes, &seconds, &hundredths, frames);
    timeText_ = minutes + ":" + seconds + "." + hundredths;
    SetCompositionTextVariableInGroup(composition_, kLayerNames[kTime], kTimeCast, "replay_TIME_m", minutes);
    SetCompositionTextVariableInGroup(composition_, kLayerNames[kTime], kTimeCast, "replay_TIME_s", seconds);
    SetCompositionTextKeyWithVariable(composition_, kLayerNames[kTime], kTimeCast, kTimeKey, "replay_TIME_ms",
                                      hundredths);
    timeCountdown_ = kTimeRefreshFrames;
}

void ObjReplayPlaybackSpeed::Update(const rk::game::StepTiming& timing, uint32_t phase) {
    GameObject::Update(timing, phase);
    if (historyOpen_ && inputKindChanged_) {
        inputKindChanged_ = false;
        layers::ApplyPattern(layers_[kClose], GetInputTypePattern());
    }
    if (historyChanged_) {
        layers::SetVisible(layers_[kClose], historyOpen_);
        historyChanged_ = false;
    }
    UpdateState(timing.deltaTime);
}

void ObjReplayPlaybackSpeed::EnterState(State state) {
    state_ = state;
    switch (state) {
        case State::kGuide:
            SetCompositionTextKeyByName(composition_, kSpeedGuideCast, GetPadKindKey(GetPadKindCount()));
            SetCompositionTextKeyByName(composition_, kSeekGuideCast, kSeekGuideKey);
            for (uint32_t layer : {kOperation, kVersion, kTime}) {
                // A big-bang match keeps its own clock on screen.
                if (layer == kTime && View().GetGameKind() == kBigBangKind) continue;
                layers::SetVisible(layers_[layer], true);
                layers::Play(layers_[layer], "loop");
            }
            break;
        case State::kWatch: speedTimer_ = 0.0f; break;
        case State::kSpeed: EnterSpeed(); break;
        case State::kWait: break;
    }
}

void ObjReplayPlaybackSpeed::UpdateState(float deltaTime) {
    switch (state_) {
        case State::kWait: EnterState(State::kGuide); break;
        case State::kGuide:
            if (View().HasMatch() && !View().IsMatchReady()) {
                RefreshTime();
                layers::Play(layers_[kOperation], "out");
                EnterState(State::kWatch);
            }
            break;
        case State::kWatch:
            RefreshTime();
            if (ReadSpeedIndex() != speedIndex_) {
                speedIndex_ = ReadSpeedIndex();
                EnterState(State::kSpeed);
            }
            break;
        case State::kSpeed: UpdateSpeed(deltaTime); break;
    }
}

void ObjReplayPlaybackSpeed::ShowSpeedPattern() {
    layers::ApplyPattern(layers_[kSpeed], GetSpeedRow(speedIndex_).animation);
    layers::SetVisible(layers_[kSpeed], true);
    SetSpeedTexts();
}

void ObjReplayPlaybackSpeed::EnterSpeed() {
    speedTimer_ = 0.0f;
    ShowSpeedPattern();
    layers::PlaySequence(layers_[kSpeed], "in", "loop");
}

// A change while the speed is up keeps it up and starts its second again.
void ObjReplayPlaybackSpeed::UpdateSpeed(float deltaTime) {
    RefreshTime();
    speedTimer_ += deltaTime;
    const uint32_t index = ReadSpeedIndex();
    if (index != speedIndex_) {
        speedIndex_ = index;
        ShowSpeedPattern();
        layers::Play(layers_[kSpeed], "loop");
        speedTimer_ = 0.0f;
    } else if (speedTimer_ > kSpeedShownSeconds) {
        layers::Play(layers_[kSpeed], "out");
        EnterState(State::kWatch);
    }
}

bool ObjReplayPlaybackSpeed::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() == kHistoryMessageId) {
        historyOpen_ = static_cast<app::game::MsgReplayBattleHistory&>(message).GetOpened() != 0;
        historyChanged_ = true;
        return true;
    }
    uint32_t device = 0;
    if (app::ui::screen_widgets::ReadInputDeviceChange(message, &device)) {
        SetGuideTexts(device);
        return true;
    }
    return GameObject::DispatchMessage(message);
}

// The pads and the keyboard take turns with the touch kinds; a change between them re-poses
// the close guide while the history is open.
void ObjReplayPlaybackSpeed::OnInputEvent(const ::Input::InputDeviceEvent& event) {
    const bool fromTouch = event.previousKind == kKindTouchA || event.previousKind == kKindTouchB;
    const bool toPad = event.kind == kKindKeyboardPad || event.kind == kKindPadA || event.kind == kKindPadB;
    if ((toPad && fromTouch) || (event.kind == kKindTouchA && event.previousKind != kKindTouchB) ||
        (event.kind == kKindTouchB && event.previousKind != kKindTouchA)) {
        inputKindChanged_ = true;
    }
}

}  // namespace Gumo::P2P
