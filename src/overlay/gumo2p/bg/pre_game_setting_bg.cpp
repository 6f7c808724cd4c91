#include "src/overlay/gumo2p/bg/pre_game_setting_bg.h"

#include <algorithm>

#include "engine/framework/game/game_object.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/state/game_state.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"

namespace Gumo::P2P {
namespace {

constexpr float kCoverWidth = 1920.0f;
constexpr float kCoverHeight = 1080.0f;

}  // namespace

bool IsSceneRunning(const rk::game::GameObject* object) {
    const auto* holder = dynamic_cast<const MatchTaskHolder*>(object);
    const Main::Base* task = holder != nullptr ? holder->GetMatchMainTask() : nullptr;
    return task == nullptr || task->IsRunning();
}

PreGameSettingBg::PreGameSettingBg(TaskBase* parent, uint8_t firstBackground)
    : TaskBase(kGroup, parent), backgroundId_(firstBackground), requestedId_(firstBackground) {
    cover_ = new Sprite(this, nullptr);
    if (cover_ != nullptr) {
        cover_->SetRect(0.0f, 0.0f, kCoverWidth, kCoverHeight);
        cover_->SetColor(0, 0, 0, 0);
        cover_->SetPriority(kCoverPriority);
        cover_->SetVisible(true);
    }
    SetCover(0);
}

PreGameSettingBg::~PreGameSettingBg() {
    StageBg::Release(background_);
    delete background_;
}

void PreGameSettingBg::SetCover(int16_t opacity) {
    coverOpacity_ = opacity;
    if (cover_ != nullptr) cover_->SetAlpha(static_cast<uint8_t>(opacity));
}

void PreGameSettingBg::Load() {
    StageBg::Release(background_);
    delete background_;
    // The screens before a match show their backgrounds outside any match, which brings in no
    // stage pack.
    background_ = StageBg::Create(this, backgroundId_, false, nullptr);
    if (background_ == nullptr) {
        background_ = StageBg::Create(this, GameKindToIndexA(GameState::Get().matchSettings.gameKind), false, nullptr);
    }
}

void PreGameSettingBg::SetWaitObject(const rk::game::GameObject* object) {
    waitObject_ = object != nullptr ? rk::game::GameObjectHandle(object) : rk::game::GameObjectHandle();
}

bool PreGameSettingBg::MustWait() const {
    if (waitObject_.IsNull()) return false;
    const rk::game::GameObject* object = waitObject_.Get();
    return object != nullptr && !IsSceneRunning(object);
}

void PreGameSettingBg::RequestMode(uint8_t id) {
    requestedId_ = id;
    state_ = kStateCover;
}

void PreGameSettingBg::Update() {
    switch (state_) {
        case kStateStart: state_ = kStateLoad; return;
        case kStateLoad:
            if (MustWait()) return;
            waitObject_ = {};
            Load();
            frame_ = 0;
            state_ = kStateSettle;
            return;
        case kStateSettle:
            if (++frame_ >= kSettleFrames) state_ = kStateUncover;
            return;
        case kStateUncover:
            SetCover(static_cast<int16_t>(std::max(coverOpacity_ - kCoverStep, 0)));
            if (coverOpacity_ == 0) state_ = kStateIdle;
            return;
        case kStateCover:
            SetCover(static_cast<int16_t>(std::min(coverOpacity_ + kCoverStep, static_cast<int>(kOpaque))));
            if (coverOpacity_ == kOpaque) {
                backgroundId_ = requestedId_;
                state_ = kStateLoad;
            }
            return;
        default: return;
    }
}

}  // namespace Gumo::P2P
