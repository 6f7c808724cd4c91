#include "src/overlay/klotan2p/klotan2p_effect.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/effect/charge_warning_effect_task.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/layout_cast_helpers.h"

namespace Klotan::P2P {
namespace {

constexpr uint32_t kMaxSpinLines = 2;
constexpr const char* kIn = "in";
constexpr const char* kBackToBackName = "backtoback";
constexpr const char* kRenName = "ren";
constexpr const char* kPerfectClearName = "PerfectClear";
constexpr const char* kLevelUpName = "levelup";
// From three players on the notices' scenes stand without their scene offset.
constexpr uint32_t kScenesWithoutOffset = 3;
constexpr float kFallAlpha = 16.0f / 31.0f;

// The layout names' stem by game kind.
const char* LayoutStem(int32_t gameKind, bool spinOrBackToBack) {
    switch (gameKind) {
        case Gumo::kKindSwap:
            return "swap";
        case Gumo::kKindParty:
            return "party";
        case Gumo::kKindSkillBattle:
        case Gumo::kKindSkillBattleBoss:
            return "ability_duel";
        case Gumo::kKindMixedActive:
            return spinOrBackToBack ? "mix" : "classic";
        default:
            return "classic";
    }
}

}  // namespace

std::string NoticeNames::SpinName(bool mini, uint32_t lines) {
    if (mini && lines > kMaxSpinLines) lines = kMaxSpinLines;
    const char* suffix = lines == 1 ? "single" : lines == 2 ? "double" : lines == 3 ? "triple" : "";
    return std::string(mini ? "Tspinmini" : "Tspin") + suffix;
}

std::string NoticeNames::SceneName(const std::string& name, uint32_t fields) {
    char text[64];
    std::snprintf(text, sizeof(text), "%s_%up", name.c_str(), fields);
    return text;
}

std::string NoticeNames::LayoutScene(int32_t gameKind, uint32_t fields, bool spinOrBackToBack) {
    char text[64];
    std::snprintf(text, sizeof(text), "Layout_%s_%up", LayoutStem(gameKind, spinOrBackToBack), fields);
    return text;
}

std::string NoticeNames::LayoutLayer(int32_t gameKind, uint32_t fields, uint32_t slot, bool spinOrBackToBack) {
    char text[64];
    std::snprintf(text, sizeof(text), "%s_%up_%up", LayoutStem(gameKind, spinOrBackToBack), fields, slot + 1);
    return text;
}

Vec2 NoticeEffTask::FindPlacingPoint(const Orvanite::Project* project, const std::string& scene,
                                     const std::string& layer, const std::string& cast) {
    KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    if (displays == nullptr) return Gumo::P2P::FindPlacingPoint(project, scene, layer, cast);
    return displays->GetPlacingPoints().Find(project, scene, layer, cast);
}

NoticeScene::NoticeScene(TaskBase* owner, Gumo::P2P::Field2PBase* display, Placing placing)
    : owner_(owner), display_(display) {
    const GameState::MatchSettings* state = GetGameState();
    const uint32_t players = state != nullptr ? state->playerCount : 2;
    const int32_t kind = state != nullptr ? state->gameKind : Gumo::kKindNormal;
    fields_ = NoticeNames::FieldsOnScreen(players);
    const uint32_t slot = NoticeNames::SlotOf(display->GetPlayerIndex(), fields_);
    int32_t placingKind = kind;
    if (placing == Placing::kClassic) placingKind = Gumo::kKindNormal;
    if (placing == Placing::kSwap) placingKind = Gumo::kKindSwap;
    const bool spinOrBackToBack = placing == Placing::kSpinOrBackToBack;
    placingScene_ = NoticeNames::LayoutScene(placingKind, fields_, spinOrBackToBack);
    placingLayer_ = NoticeNames::LayoutLayer(placingKind, fields_, slot, spinOrBackToBack);
    clearSceneOffset_ = players >= kScenesWithoutOffset || kind == Gumo::kKindSwap;
}

NoticeScene::~NoticeScene() { layout_.Release(); }

bool NoticeScene::Build(const std::string& scene, const std::string& cast) {
    Stop();
    layout_.Release();
    kept_ = false;
    scene_ = scene;
    if (!layout_.Create(owner_, Gumo::P2P::CurrentMatchPartMakers().uiGame, kProject, scene)) return false;
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (player->GetScene() == nullptr) {
        layout_.Release();
        return false;
    }
    const Vec2 at = NoticeEffTask::FindPlacingPoint(layout_.GetProject(), placingScene_, placingLayer_, cast);
    NoticeEffTask::StartOverDisplay(layout_, *display_, at, scene, kPriority, clearSceneOffset_);
    player->SetVisible(false);
    return true;
}

void NoticeEffTask::StartOverDisplay(app::ui::LegacyLayout& layout, const Gumo::P2P::Field2PBase& display, Vec2 at,
                                     const std::string& scene, uint8_t priority, bool clearSceneOffset) {
    OrvaniteScenePlayer* player = layout.GetPlayer();
    const Vec2& scale = display.GetInnerRect().cellScale;
    // Where the full-sized layout puts it, scaled with the fields about the screen's centre.
    PlaceLayoutScene(player, at.x * scale.x, -at.y * scale.y, scale.x, scale.y);
    if (DualScreen::IsSwappedFrom(display.GetScreen())) {
        const float* offset = DualScreen::GetScreenOffset();
        player->position[0] += offset[0];
        player->position[1] += offset[1];
    }
    player->SetPriority(priority);
    // The task advances the scene itself.
    player->flags |= OrvanitePlayerBase::kPaused;
    player->GetLayer(scene).SetVisible(true);
    if (clearSceneOffset) {
        constexpr float kNoOffset[3] = {0.0f, 0.0f, 0.0f};
        player->SetSceneOffset(kNoOffset);
    }
    layout.ApplyWordPattern(scene);
    player->PlayAnimationAllByName(kIn, true);
}

void NoticeScene::KeepForReplay() {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (player == nullptr) return;
    player->KeepLayerStates();
    kept_ = true;
}

void NoticeScene::Restart() {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (player == nullptr) return;
    if (kept_) {
        player->RestoreLayerStates();
        // A scene kept from the start draws over what its priority shares as one built now would.
        Gumo::P2P::PlaceAsNewest(player);
    }
    player->SetVisible(true);
    player->RewindAnimations();
    playing_ = true;
}

void NoticeScene::Stop() {
    if (OrvaniteScenePlayer* player = layout_.GetPlayer()) player->SetVisible(false);
    playing_ = false;
}

bool NoticeScene::Advance() {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (!playing_ || player == nullptr || (player->flags & OrvanitePlayerBase::kHidden) != 0) return false;
    if (player->AreAnimationsEnded()) {
        Stop();
        return false;
    }
    player->Update();
    return true;
}

NoticeEffTask::NoticeEffTask(Gumo::P2P::Field2PBase* display, Placing placing)
    : TaskBase(kEffectTaskGroup, display), notice_(this, display, placing) {}

void NoticeEffTask::Update() {
    if (!notice_.Advance()) Kill(this);
}

void NoticeEffTask::Show(const std::string& scene, const std::string& cast) {
    if (notice_.Build(scene, cast)) notice_.Restart();
}

BackToBackEffTask::BackToBackEffTask(Gumo::P2P::Field2PBase* display)
    : KeptNoticeEffTask(display, NoticeScene::Placing::kSpinOrBackToBack) {
    static_cast<void>(notice_.Build(NoticeNames::SceneName(kBackToBackName, notice_.GetFields()), kBackToBackName));
}

BackToBackEffTask* BackToBackEffTask::StartNotice(Gumo::P2P::Field2PBase* display) {
    return display != nullptr ? new BackToBackEffTask(display) : nullptr;
}

void BackToBackEffTask::Play() { notice_.Restart(); }

TSpinEffTask::TSpinEffTask(Gumo::P2P::Field2PBase* display)
    : KeptNoticeEffTask(display, NoticeScene::Placing::kSpinOrBackToBack) {
    for (uint32_t v = 0; v < kVariants; ++v) {
        const bool mini = v >= kPlainVariants;
        const std::string name = NoticeNames::SpinName(mini, mini ? v - kPlainVariants : v);
        variants_[v] = std::make_unique<NoticeScene>(this, display, NoticeScene::Placing::kSpinOrBackToBack);
        if (variants_[v]->Build(NoticeNames::SceneName(name, notice_.GetFields()), name)) variants_[v]->KeepForReplay();
    }
}

uint32_t TSpinEffTask::VariantOf(bool mini, uint32_t lines) {
    if (mini) return kPlainVariants + std::min(lines, kMaxSpinLines);
    // Four lines and more name no count, as no lines do.
    return lines < kPlainVariants ? lines : 0;
}

void TSpinEffTask::Update() {
    for (const std::unique_ptr<NoticeScene>& variant : variants_) static_cast<void>(variant->Advance());
}

TSpinEffTask* TSpinEffTask::StartNotice(Gumo::P2P::Field2PBase* display) {
    return display != nullptr ? new TSpinEffTask(display) : nullptr;
}

void TSpinEffTask::Play(bool mini, uint32_t lines) {
    for (const std::unique_ptr<NoticeScene>& variant : variants_) variant->Stop();
    shown_ = VariantOf(mini, lines);
    variants_[shown_]->Restart();
}

RenEffTask::RenEffTask(Gumo::P2P::Field2PBase* display) : KeptNoticeEffTask(display, NoticeScene::Placing::kByKind) {
    static_cast<void>(notice_.Build(NoticeNames::SceneName(kRenName, notice_.GetFields()), kRenName));
}

RenEffTask* RenEffTask::StartNotice(Gumo::P2P::Field2PBase* display) {
    return display != nullptr ? new RenEffTask(display) : nullptr;
}

void RenEffTask::Play(uint32_t count) {
    OrvaniteScenePlayer* player = notice_.GetPlayer();
    if (player == nullptr) return;
    notice_.Stop();
    char text[8];
    std::snprintf(text, sizeof(text), "%u", NoticeNames::RenShown(count));
    const OrvaniteLayerRef layer = player->GetLayer(notice_.GetSceneName());
    layer.GetCast(NoticeNames::RenCountCast(notice_.GetFields())).SetText(text);
    layer.SetVisible(true);
    notice_.Restart();
}

PerfectClearEffTask::PerfectClearEffTask(Gumo::P2P::Field2PBase* display) : NoticeEffTask(display, Placing::kByKind) {
    Show(kPerfectClearName, kPerfectClearName);
}

PerfectClearEffTask* PerfectClearEffTask::StartNotice(Gumo::P2P::Field2PBase* display) {
    return display != nullptr ? new PerfectClearEffTask(display) : nullptr;
}

PerfectClearSwapEffTask::PerfectClearSwapEffTask(Gumo::P2P::Field2PBase* display)
    : NoticeEffTask(display, Placing::kSwap) {
    Show(kPerfectClearName, kPerfectClearName);
}

PerfectClearSwapEffTask* PerfectClearSwapEffTask::StartNotice(Gumo::P2P::Field2PBase* display) {
    return display != nullptr ? new PerfectClearSwapEffTask(display) : nullptr;
}

KloLevelUpEffTask::KloLevelUpEffTask(Gumo::P2P::Field2PBase* display) : NoticeEffTask(display, Placing::kClassic) {
    Show(NoticeNames::SceneName(kLevelUpName, GetNotice().GetFields()), kLevelUpName);
}

KloLevelUpEffTask* KloLevelUpEffTask::StartNotice(Gumo::P2P::Field2PBase* display) {
    return display != nullptr ? new KloLevelUpEffTask(display) : nullptr;
}

void KeptNotice::Make(Gumo::P2P::Field2PBase* display) {
    notice_ = nullptr;
    switch (kind_) {
        case kBackToBack:
            if (BackToBackEffTask* task = BackToBackEffTask::StartNotice(display)) {
                task_.Set(task);
                notice_ = &task->GetNotice();
            }
            return;
        case kSpin:
            if (TSpinEffTask* task = TSpinEffTask::StartNotice(display)) {
                task_.Set(task);
                notice_ = &task->GetShown();
            }
            return;
        case kRen:
            if (RenEffTask* task = RenEffTask::StartNotice(display)) {
                task_.Set(task);
                notice_ = &task->GetNotice();
            }
            return;
    }
}

void KeptNotice::Play(uint32_t requestKind, uint32_t value) {
    TaskBase* task = task_.Get();
    switch (kind_) {
        case kBackToBack:
            static_cast<Effect::BaseBTBEffTask*>(task)->Play();
            return;
        case kSpin: {
            auto* spin = static_cast<TSpinEffTask*>(task);
            spin->Play(requestKind == kSpinMini, value);
            notice_ = &spin->GetShown();
            return;
        }
        case kRen:
            static_cast<Effect::BaseRenEffTask*>(task)->Play(value);
            return;
    }
}

void KeptNotice::Request(uint32_t requestKind, uint32_t value) {
    const KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    Gumo::P2P::Field2PBase* display = displays != nullptr ? displays->GetField(player_) : nullptr;
    if (display == nullptr) return;
    Prepare(display);
    if (task_.Get() != nullptr) Play(requestKind, value);
}

// A field display made again (a new game) takes its notices with it; they are made anew under
// the display in play.
void KeptNotice::Prepare(Gumo::P2P::Field2PBase* display) {
    if (display == nullptr || (GetNotice() != nullptr && GetNotice()->GetDisplay() == display)) return;
    task_.KillAndReset();
    Make(display);
}

class KlotanFallEffDraw final : public DrawList::Obj {
public:
    KlotanFallEffDraw(TaskBase* owner, Gumo::P2P::Field2PBase* display, uint16_t kind, Vec2 cell)
        : DrawList::Obj(owner, display->GetScreen()), kind_(kind) {
        SetPriority(KlotanFallEffTask::kPriority);
        const Gumo::P2P::FieldDrawFrame& f = display->GetInnerRect();
        size_ = f.cellSize;
        at_ = {size_.x * cell.x * f.cellScale.x + display->GetPosition().x + display->GetFieldShift().x,
               size_.y * cell.y * f.cellScale.y + display->GetPosition().y + display->GetFieldShift().y};
    }

    void Draw(void* /*context*/) override {
        const KlotanDisplays* displays = KlotanDisplays::GetCurrent();
        if (displays == nullptr || frames_ < 0) return;
        Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
        g.SetBlendMode(kBlendNormal);
        g.BindTexture(displays->GetTexture(KlotanDisplays::kTextureBlockSkin));
        g.SetColor(1.0f, 1.0f, 1.0f);
        for (int32_t i = 2; i <= 3; ++i) {
            g.PushMatrix();
            g.Translate(at_.x, static_cast<float>(i - 1) * size_.y - at_.y, 0.0f);
            g.SetAlpha(kFallAlpha / static_cast<float>(i));
            g.Begin(Graphic::kBatchTypeQuads);
            displays->GetTables().DrawMinoNonPos(g, kind_);
            g.End();
            g.PopMatrix(1);
        }
        g.SetAlpha(1.0f);
        g.BindTexture(nullptr);
    }

    // Counted by the task's frames, so that an effect nobody draws still ends.
    void CountFrame() { --frames_; }
    [[nodiscard]] bool IsFinished() const { return frames_ < 0; }

private:
    uint16_t kind_;
    Vec2 at_;
    Vec2 size_;
    int8_t frames_ = KlotanFallEffTask::kFrames;
};

KlotanFallEffTask::KlotanFallEffTask(Gumo::P2P::Field2PBase* display, uint16_t kind, Vec2 cell)
    : TaskBase(kEffectTaskGroup, display), draw_(new KlotanFallEffDraw(this, display, kind, cell)) {}

bool KlotanFallEffTask::IsFinished() const { return draw_ == nullptr || draw_->IsFinished(); }

void KlotanFallEffTask::Update() {
    if (IsFinished()) {
        Kill(this);
        return;
    }
    draw_->CountFrame();
}

}  // namespace Klotan::P2P

namespace Klotan::P2P {
float MatchSpeed() {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr ? manager->GetSpeed() : 1.0f;
}
}  // namespace Klotan::P2P
