#include "src/overlay/klotan2p/klotan2p_effect.h"

#include <cstdio>

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/gumo2p_field.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"

namespace Klotan::P2P {
namespace {

constexpr float kRowWidth = 512.0f;
constexpr float kRowHeight = 64.0f;
constexpr float kDigitWidth = 36.0f;
constexpr float kBannerScale = 0.75f;
constexpr float kPopTicks = 8.0f;
constexpr float kFadeStart = 44.0f;
constexpr float kPopScale = 1.6f;
constexpr uint32_t kMaxSpinLines = 2;
constexpr Vec2 kSpinCell = {5.0f, 14.0f};
constexpr Vec2 kBackToBackCell = {5.0f, 16.0f};
constexpr Vec2 kRenCell = {5.0f, 11.0f};
constexpr Vec2 kOneShotCell = {5.0f, 10.0f};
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

NoticeDraw::NoticeDraw(TaskBase* owner, Gumo::P2P::Field2PBase* display)
    : DrawList::Obj(owner, display->GetScreen()), display_(display) {
    SetPriority(kPriority);
}

void NoticeDraw::LookAt(float tick, float* scale, float* alpha) {
    if (tick < kPopTicks) {
        const float t = tick / kPopTicks;
        *scale = kPopScale + (1.0f - kPopScale) * t;
        *alpha = t;
    } else if (tick < kFadeStart) {
        *scale = 1.0f;
        *alpha = 1.0f;
    } else {
        *scale = 1.0f;
        const float left = (kLifeTicks - tick) / (kLifeTicks - kFadeStart);
        *alpha = left < 0.0f ? 0.0f : left;
    }
}

void NoticeDraw::Show(const NoticeLook& look) {
    look_ = look;
    tick_ = 0.0f;
    shown_ = true;
}

bool NoticeDraw::Advance(float step) {
    if (!shown_) return true;
    tick_ += step;
    return tick_ >= kLifeTicks;
}

void NoticeDraw::Draw(void* /*context*/) {
    const KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    if (!shown_ || displays == nullptr || !Gumo::P2P::IsFieldPartShown(*display_)) return;
    float scale = 1.0f;
    float alpha = 1.0f;
    LookAt(tick_, &scale, &alpha);
    const Vec2 at = CellToScreen(*display_, look_.cell);
    const float s = scale * kBannerScale * display_->GetScale().x;
    Graphic& g = *Graphic::GetInstance();
    g.SetBlendMode(kBlendNormal);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(alpha);
    g.BindTexture(displays->GetTexture(KlotanDisplays::kTextureNotice));
    g.PushMatrix();
    g.Translate(at.x, -at.y, 0.0f);
    g.Scale(s, s, 1.0f);
    float y = -kRowHeight * 0.5f;
    float x = -kRowWidth * 0.5f;
    if (look_.number != NoticeLook::kNone) {
        char digits[4];
        std::snprintf(digits, sizeof(digits), "%d", look_.number);
        for (const char* d = digits; *d != '\0'; ++d) {
            g.DrawTexRect(x + kDigitWidth * 2.0f, y, 0.0f, kDigitWidth * static_cast<float>(*d - '0'),
                          kRowHeight * static_cast<float>(kRowDigits), kDigitWidth, kRowHeight);
            x += kDigitWidth;
        }
        x = -kRowWidth * 0.5f + kDigitWidth * 2.0f;
    }
    for (int32_t row : {look_.firstRow, look_.secondRow}) {
        if (row == NoticeLook::kNone) continue;
        g.DrawTexRect(x, y, 0.0f, 0.0f, kRowHeight * static_cast<float>(row), kRowWidth, kRowHeight);
        y += kRowHeight;
    }
    g.PopMatrix(1);
    g.BindTexture(nullptr);
    g.SetAlpha(1.0f);
}

NoticeTask::NoticeTask(Gumo::P2P::Field2PBase* display, bool oneShot)
    : TaskBase(kEffectTaskGroup, display), display_(display), draw_(new NoticeDraw(this, display)), oneShot_(oneShot) {}

void NoticeTask::Play(const NoticeLook& look) {
    if (draw_ == nullptr) return;
    draw_->Show(look);
    playing_ = true;
}

void NoticeTask::Update() {
    if (draw_ == nullptr) {
        if (oneShot_) Kill(this);
        return;
    }
    if (!playing_) return;
    if (draw_->Advance(MatchSpeed())) {
        draw_->Hide();
        playing_ = false;
        if (oneShot_) Kill(this);
    }
}

NoticeLook KeptNotice::LookOf(Kind kind, uint32_t requestKind, uint32_t value) {
    NoticeLook look;
    switch (kind) {
        case kBackToBack:
            look.firstRow = kRowBackToBack;
            look.cell = kBackToBackCell;
            break;
        case kSpin: {
            const bool mini = requestKind == kSpinMini;
            const uint32_t lines = mini && value > kMaxSpinLines ? kMaxSpinLines : value;
            look.firstRow = mini ? kRowSpinMini : kRowSpin;
            if (lines >= 1 && lines <= 3) look.secondRow = kRowSingle + static_cast<int32_t>(lines) - 1;
            look.cell = kSpinCell;
            break;
        }
        case kRen:
            look.firstRow = kRowRen;
            look.number = static_cast<int32_t>(NoticeNames::RenShown(value));
            look.cell = kRenCell;
            break;
    }
    return look;
}

void KeptNotice::Request(uint32_t requestKind, uint32_t value) {
    const KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    Gumo::P2P::Field2PBase* display = displays != nullptr ? displays->GetField(player_) : nullptr;
    if (display == nullptr) return;
    NoticeTask* task = GetTask();
    // A field display made again (a new game) takes its notices with it; the next request
    // makes them anew under the display in play.
    if (task == nullptr || task->GetDisplay() != display) {
        task_.KillAndReset();
        task = new NoticeTask(display, false);
        task_.Set(task);
    }
    if (task != nullptr) task->Play(LookOf(kind_, requestKind, value));
}

void StartOneShotNotice(Gumo::P2P::Field2PBase* display, NoticeRow row) {
    if (display == nullptr) return;
    auto* task = new NoticeTask(display, true);
    if (task == nullptr) return;
    NoticeLook look;
    look.firstRow = row;
    look.cell = kOneShotCell;
    task->Play(look);
}

class KlotanFallEffTask::FallDraw final : public DrawList::Obj {
public:
    FallDraw(TaskBase* owner, Gumo::P2P::Field2PBase* display, uint16_t kind, Vec2 cell)
        : DrawList::Obj(owner, display->GetScreen()), kind_(kind) {
        SetPriority(kPriority);
        const Gumo::P2P::FieldDrawFrame& f = display->GetInnerRect();
        size_ = f.cellSize;
        at_ = {size_.x * cell.x * f.cellScale.x + display->GetPosition().x + display->GetFieldShift().x,
               size_.y * cell.y * f.cellScale.y + display->GetPosition().y + display->GetFieldShift().y};
    }

    void Draw(void* /*context*/) override {
        const KlotanDisplays* displays = KlotanDisplays::GetCurrent();
        if (displays == nullptr || frames_ < 0) return;
        Graphic& g = *Graphic::GetInstance();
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
    int8_t frames_ = kFrames;
};

KlotanFallEffTask::KlotanFallEffTask(Gumo::P2P::Field2PBase* display, uint16_t kind, Vec2 cell)
    : TaskBase(kEffectTaskGroup, display), draw_(new FallDraw(this, display, kind, cell)) {}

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
