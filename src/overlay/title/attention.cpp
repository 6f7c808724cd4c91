#include "src/overlay/title/attention.h"

#include "engine/framework/game/game_manager.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/app_resource_manager.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"
#include "src/overlay/title/title_flow_rules.h"
#include "src/system/game/game_locale.h"
#include "src/system/input.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace {

constexpr uint8_t kNoticeFadeScreen = 1;
constexpr uint8_t kNoticeScreen = 0;
constexpr uint16_t kBlack555 = 0;
// The resident groups the notices give time to load.
constexpr uint32_t kNoticeResidentGroups[] = {4, 5};

bool SkipPressed() { return Input::IsInitialized() && Input::IsTrigger(0, TitleFlow::kNoticeSkipMask); }

}  // namespace

clAttention::clAttention(TaskBase* parent, rk::game::GameManager* manager) : TaskBase(kGroup, parent), manager_(manager) {
    ScreenFade::SetFadeColor(kNoticeFadeScreen, kBlack555);
    ScreenFade::SetBrightness(kNoticeScreen, ScreenFade::kWhite);
    if (manager_ == nullptr) return;
    auto* resources = static_cast<app::fnd::AppResourceManager*>(manager_->GetService(app::fnd::AppResourceManager::GetClassRecordStatic()));
    if (resources == nullptr) return;
    for (uint32_t group : kNoticeResidentGroups) resources->LoadResidentGroup(group);
}

void clAttention::ReleaseNotice() {
    delete sprite_;
    sprite_ = nullptr;
    delete texture_;
    texture_ = nullptr;
}

void clAttention::ShowNextNotice() {
    ReleaseNotice();
    texture_ = app::ui::MakeTaskTexture(this, TitleFlow::kNoticeTextures[noticeIndex_]);
    sprite_ = app::ui::MakeScreenSprite(this, texture_, kDrawPriority);
    ++noticeIndex_;
    ScreenFade::SetBrightness(kNoticeScreen, ScreenFade::kWhite);
}

void clAttention::Update() {
    switch (state_) {
        case kStateShow:
            if (!TitleFlow::ShowsAttentionNotices(app::game::GameLocale::GetInstance().GetLanguage())) {
                state_ = kStateLeave;
                return;
            }
            ShowNextNotice();
            state_ = kStateFadeIn;
            return;
        case kStateFadeIn:
            if (ScreenFade::StepToNormal(kNoticeScreen, kFadeFrames)) {
                state_ = kStateHold;
                frame_ = 0;
            }
            return;
        case kStateHold:
            ++frame_;
            if (TitleFlow::AttentionNoticeEnds(frame_, SkipPressed())) state_ = kStateFadeOut;
            return;
        case kStateFadeOut:
            if (ScreenFade::StepToWhite(kNoticeScreen, kFadeFrames)) {
                state_ = noticeIndex_ < TitleFlow::kNoticeCount ? kStateShow : kStateLeave;
            }
            return;
        case kStateLeave:
            SceneSequence::ChangeSceneUnwind(SceneSequence::kSceneLogo);
            return;
        default: return;
    }
}

TaskBase* CreateAttention(TaskBase* parent, rk::game::GameManager* manager) { return new clAttention(parent, manager); }
