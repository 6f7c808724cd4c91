#include "src/overlay/title/logo.h"

#include <utility>

#include <cstring>

#include "engine/framework/game/game_manager.h"
#include "engine/resource/cache/file_cache.h"
#include "src/game/color_universal_manager.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/app_resource_manager.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"
#include "src/overlay/title/title_flow_rules.h"
#include "src/sound/sound_front_end.h"
#include "src/system/app_time.h"
#include "src/system/random.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace {

constexpr uint8_t kLogoScreen = 0;
constexpr uint8_t kOpaque = 255;

uint32_t LogoRandomBelow(uint32_t n) { return static_cast<uint32_t>(GlobalQuickRandom(static_cast<uint16_t>(n))); }

// The logo's shuffle word is the second word of the session title state, kept in the upper
// half of its 8-byte value.
uint32_t PickLogo() {
    GameState::SessionValue* session = GetSessionTitleState();
    uint32_t words[2];
    std::memcpy(words, &session->value, sizeof(words));
    const uint32_t pick = TitleFlow::PickLogoVariation(&words[1], &LogoRandomBelow);
    std::memcpy(&session->value, words, sizeof(words));
    return pick;
}

app::fnd::AppResourceManager* FindResources(rk::game::GameManager* manager) {
    if (manager == nullptr) return nullptr;
    return static_cast<app::fnd::AppResourceManager*>(manager->GetService(app::fnd::AppResourceManager::GetClassRecordStatic()));
}

}  // namespace

clLogo::clLogo(TaskBase* parent, rk::game::GameManager* manager, Clock clock)
    : TaskBase(kGroup, parent), manager_(manager), clock_(std::move(clock)), onProgramClock_(!clock_) {
    if (onProgramClock_) clock_ = &Time::GetMilliseconds;
    stampMs_ = clock_();
    for (uint32_t i = 0; i < kLogoCount; ++i) {
        textures_[i] = app::ui::MakeTaskTexture(this, kTextures[i]);
        sprites_[i] = app::ui::MakeScreenSprite(this, textures_[i], kDrawPriority);
        if (sprites_[i] != nullptr) sprites_[i]->SetAlpha(0);
    }
    shufflePick_ = PickLogo();
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) colours->SetNeutralContext();
}

void clLogo::SetClock(Clock clock) {
    if (!clock) return;
    clock_ = std::move(clock);
    onProgramClock_ = false;
    stampMs_ = clock_();
}

bool clLogo::ResidentResourcesReady() const {
    const app::fnd::AppResourceManager* resources = FindResources(manager_);
    return resources == nullptr || resources->IsResidentReady();
}

void clLogo::ShowCurrentLogo() {
    ScreenFade::SetBrightness(kLogoScreen, 0.0f);
    if (logoIndex_ == 0) {
        if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySe(kFirstLogoSound);
    }
    for (Sprite* sprite : sprites_) {
        if (sprite != nullptr) sprite->SetAlpha(0);
    }
    if (Sprite* current = sprites_[logoIndex_]) {
        current->SetTexture(textures_[logoIndex_]);
        current->SetAlpha(kOpaque);
    }
}

void clLogo::Leave() {
    const bool noticeShown = (GetSessionTitleState()->word & TitleFlow::kAutoSaveNoticeShown) != 0;
    SceneSequence::ChangeSceneUnwind(noticeShown ? SceneSequence::kSceneTitle : SceneSequence::kSceneAutoSaveNotice);
}

void clLogo::Update() {
    switch (state_) {
        case kStateWait:
            if (clock_() - stampMs_ >= kBlankMs) state_ = kStateShow;
            return;
        case kStateShow:
            ShowCurrentLogo();
            frame_ = kHoldFrames;
            state_ = kStateHold;
            return;
        case kStateHold:
            if (--frame_ <= 0) state_ = kStateFadeOut;
            return;
        case kStateFadeOut:
            if (ScreenFade::StepToWhite(kLogoScreen, kFadeFrames)) {
                ++logoIndex_;
                stampMs_ = clock_();
                state_ = kStateBlank;
            }
            return;
        case kStateBlank:
            if (clock_() - stampMs_ < kBlankMs) return;
            if (logoIndex_ != kLogoCount) {
                state_ = kStateShow;
                return;
            }
            for (Sprite* sprite : sprites_) {
                if (sprite != nullptr) sprite->SetAlpha(0);
            }
            state_ = ResidentResourcesReady() ? kStateLeave : kStateWaitForResources;
            return;
        case kStateWaitForResources:
            if (!ResidentResourcesReady()) return;
            if (rk::fnd::FileCache* cache = rk::fnd::FileCache::GetInstance()) cache->ReleaseUnused();
            state_ = kStateLeave;
            return;
        case kStateLeave:
            Leave();
            return;
        default: return;
    }
}

TaskBase* CreateLogo(TaskBase* parent, rk::game::GameManager* manager) { return new clLogo(parent, manager); }
