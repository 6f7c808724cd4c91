#include "src/overlay/ability2p/ability2p_mode.h"

#include <algorithm>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/outgame_context.h"

namespace Ability::P2P {
namespace {

// The pause menu's idle state.
constexpr uint32_t kPauseMenuIdle = 0;
constexpr uint32_t kAbilityBlendNormal = 1;
constexpr float kAbilityFullAlpha = 31.0f;

// The gauge's colours: the plate and frame take the window outline, the tail the loss red,
// the bar the HP green.
struct AbilityGaugeColour {
    float r, g, b;
};
constexpr AbilityGaugeColour kAbilityPlateColour{0x2A / 255.0f, 0x2F / 255.0f, 0x45 / 255.0f};
constexpr AbilityGaugeColour kAbilityFrameColour{0xF4 / 255.0f, 0xF1 / 255.0f, 0xEA / 255.0f};
// 15-bit 0x007F and 0x0BE6: red 31, green 3, blue 0; red 6, green 31, blue 2.
constexpr AbilityGaugeColour kAbilityTailColour{1.0f, 3.0f / 31.0f, 0.0f};
constexpr AbilityGaugeColour kAbilityBarColour{6.0f / 31.0f, 1.0f, 2.0f / 31.0f};
constexpr float kAbilityFrameLine = 2.0f;

Gumo::P2P::Field2PBase* AbilityFieldDisplay(uint8_t player) {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    return scene != nullptr ? scene->GetField(player) : nullptr;
}

Gumo::Player::GumoPlayerBase* AbilityRulesPlayer(uint32_t player) {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr ? manager->GetPlayerRaw(player) : nullptr;
}

void AbilitySetColour(Graphic& g, const AbilityGaugeColour& colour) { g.SetColor(colour.r, colour.g, colour.b); }

Gumo::GameMode::Base* MakeAbilityMode2P(Gumo::P2P::cGumo2P& scene) {
    return new AbilityMode2P(scene, GetGameState()->gameKind);
}

}  // namespace

// --- HP gauge ---------------------------------------------------------------------------------

cFieldHpDraw::cFieldHpDraw(TaskBase* owner, uint8_t player)
    : DrawList::Obj(owner, DualScreen::GetCurrentScreen()), player_(player) {
    SetPriority(kPriority);
}

void cFieldHpDraw::ResetFade() {
    gauge_.ResetFade();
    laidOut_ = false;
}

bool cFieldHpDraw::Layout() {
    if (laidOut_) return true;
    const Gumo::P2P::Field2PBase* field = AbilityFieldDisplay(player_);
    if (field == nullptr) return false;
    const Gumo::Player::GumoPlayerBase* rules = AbilityRulesPlayer(player_);
    const bool klotan = rules != nullptr && !rules->IsGumoPlayer();
    const Vec2 base{field->GetPosition().x + field->GetInnerRect().shift.x,
                    field->GetPosition().y + field->GetInnerRect().shift.y};
    const Vec2 offset = AbilityMode2P::GetHpGaugeOffset(klotan ? 1 : 0);
    const Vec2 scale = field->GetScale();
    frameOrigin_ = {base.x + offset.x, base.y + offset.y};
    frameSize_ = {kFrameWidth * scale.x, kFrameHeight * scale.y};
    barSize_ = {kBarWidth * scale.x, kBarHeight * scale.y};
    barOrigin_ = {frameOrigin_.x + kBarInset, frameOrigin_.y + kBarInset};
    laidOut_ = true;
    return true;
}

void cFieldHpDraw::Update() {
    Layout();
    gauge_.Step();
}

void cFieldHpDraw::DrawRect(Vec2 at, Vec2 size) const {
    app::ui::OutgameContext::CurrentGraphic()->DrawRect(at.x, at.y, 0.0f, size.x, size.y);
}

// The skill battle gives the gauge no texture of its own: plate and frame are flat, in the
// window colours, around the two bars.
void cFieldHpDraw::Draw(void* /*context*/) {
    if (gauge_.GetAlpha() == 0 || !laidOut_) return;
    const AbilityMode2P* mode = AbilityMode2P::GetCurrent2P();
    if (mode == nullptr || AbilityRulesPlayer(player_) == nullptr || !mode->IsAlive(player_)) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetBlendMode(kAbilityBlendNormal);
    g.BindTexture(nullptr);
    g.SetAlpha(static_cast<float>(gauge_.GetAlpha()) / kAbilityFullAlpha);
    AbilitySetColour(g, kAbilityPlateColour);
    DrawRect(frameOrigin_, frameSize_);
    if (gauge_.GetMaxHp() > 0) {
        if (const float tail = gauge_.TailFraction(); tail > 0.0f) {
            AbilitySetColour(g, kAbilityTailColour);
            DrawRect(barOrigin_, {barSize_.x * tail, barSize_.y});
        }
        if (const float bar = gauge_.BarFraction(); bar > 0.0f) {
            AbilitySetColour(g, kAbilityBarColour);
            DrawRect(barOrigin_, {barSize_.x * bar, barSize_.y});
        }
    }
    AbilitySetColour(g, kAbilityFrameColour);
    DrawRect(frameOrigin_, {frameSize_.x, kAbilityFrameLine});
    DrawRect({frameOrigin_.x, frameOrigin_.y + frameSize_.y - kAbilityFrameLine}, {frameSize_.x, kAbilityFrameLine});
    DrawRect(frameOrigin_, {kAbilityFrameLine, frameSize_.y});
    DrawRect({frameOrigin_.x + frameSize_.x - kAbilityFrameLine, frameOrigin_.y}, {kAbilityFrameLine, frameSize_.y});
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
}

cFieldHpObj::cFieldHpObj(AbilityMode2P* mode, uint8_t player)
    : TaskBase(kTaskGroup, mode), draw_(new cFieldHpDraw(this, player)) {}

void cFieldHpObj::Update() {
    if (draw_ != nullptr) draw_->Update();
}

// --- Garbage pieces ---------------------------------------------------------------------------

cOjamaDraw::cOjamaDraw(TaskBase* owner, uint8_t player)
    : DrawList::Obj(owner, DualScreen::GetCurrentScreen()), player_(player) {}

void cOjamaDraw::Reset() {
    active_ = false;
    x_ = 0.0f;
    y_ = 0.0f;
    speed_ = 0.0f;
}

void cOjamaDraw::Start() {
    Reset();
    active_ = true;
}

cOjamaObj::cOjamaObj(AbilityMode2P* mode, uint8_t player) : TaskBase(kTaskGroup, mode), player_(player) {
    for (auto& row : pieces_) {
        for (cOjamaDraw*& piece : row) piece = new cOjamaDraw(this, player);
    }
}

void cOjamaObj::Reset() {
    pending_ = 0;
    delay_ = 0;
    serial_ = 0;
    row_ = 0;
    for (auto& row : pieces_) {
        for (cOjamaDraw* piece : row) piece->Reset();
    }
}

uint32_t cOjamaObj::ActivePieces() const {
    uint32_t count = 0;
    for (const auto& row : pieces_) {
        count += static_cast<uint32_t>(
            std::count_if(row.begin(), row.end(), [](const cOjamaDraw* piece) { return piece->IsActive(); }));
    }
    return count;
}

const cOjamaDraw* cOjamaObj::GetPiece(uint32_t row, uint32_t column) const {
    return row < kRows && column < kPiecesPerRow ? pieces_[row][column] : nullptr;
}

// Nothing in the skill battle makes a piece pending, so a row is never started; the step keeps
// the counting the pool would follow.
void cOjamaObj::Update() {
    if (delay_ > 0) {
        --delay_;
        return;
    }
    if (pending_ == 0) return;
    auto& row = pieces_[row_];
    for (cOjamaDraw* piece : row) {
        if (pending_ == 0) break;
        piece->Start();
        --pending_;
        ++serial_;
    }
    row_ = static_cast<uint8_t>((row_ + 1) % kRows);
}

// --- The mode ---------------------------------------------------------------------------------

AbilityMode2P::AbilityMode2P(Gumo::P2P::cGumo2P& scene, int32_t gameKind) : AbilityMode(&scene, gameKind), scene_(scene) {}

AbilityMode2P::~AbilityMode2P() {
    for (TaskRef& gauge : hpGauges_) gauge.Reset();
    for (TaskRef& pieces : ojama_) pieces.Reset();
}

AbilityMode2P* AbilityMode2P::GetCurrent2P() { return dynamic_cast<AbilityMode2P*>(AbilityMode::GetCurrent()); }

cFieldHpDraw* AbilityMode2P::GetHpGauge(uint32_t player) const {
    if (player >= kPlayers) return nullptr;
    const auto* task = static_cast<cFieldHpObj*>(hpGauges_[player].Get());
    return task != nullptr ? task->GetDraw() : nullptr;
}

cOjamaObj* AbilityMode2P::GetOjamaPieces(uint32_t player) const {
    return player < kPlayers ? static_cast<cOjamaObj*>(ojama_[player].Get()) : nullptr;
}

void AbilityMode2P::OnGameStart() {
    AbilityMode::OnGameStart();
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const uint32_t players = manager != nullptr ? std::min(manager->GetPlayerCount(), kPlayers) : 0;
    for (uint32_t p = 0; p < players; ++p) {
        CreatePlayerDisplays(p);
        ResetOjamaPieces(p);
        ResetHpGauge(p);
    }
    // A game started from the menu's restart begins with the menu idle.
    Gumo::Main::Services::Get().SetPauseMenuState(kPauseMenuIdle);
}

void AbilityMode2P::OnGameEnd() { AbilityMode::OnGameEnd(); }

void AbilityMode2P::SetSpotLight(uint32_t player, bool on, uint32_t frames) {
    scene_.SetFieldSpotLight(player, on, frames);
}

void AbilityMode2P::ResetHpGauge(uint32_t player) {
    if (cFieldHpDraw* gauge = GetHpGauge(player)) {
        gauge->ResetFade();
        gauge->FillHp();
    }
}

void AbilityMode2P::InitHpGauge(uint32_t player, int32_t current, int32_t maximum) {
    SetMaxHp(player, maximum);
    SetHp(player, current);
    if (cFieldHpDraw* gauge = GetHpGauge(player)) gauge->FillHp();
}

void AbilityMode2P::SetHp(uint32_t player, int32_t value) {
    if (cFieldHpDraw* gauge = GetHpGauge(player)) gauge->SetHp(value);
}

void AbilityMode2P::SetMaxHp(uint32_t player, int32_t value) {
    if (cFieldHpDraw* gauge = GetHpGauge(player)) gauge->SetMaxHp(value);
}

void AbilityMode2P::SetHpGaugeVisible(uint32_t player, bool visible) {
    if (cFieldHpDraw* gauge = GetHpGauge(player)) gauge->SetFadeIn(visible);
}

Vec2 AbilityMode2P::GetHpGaugeOffset(uint32_t index) { return index == 0 ? kBlobGaugeOffset : kKlotanGaugeOffset; }

void AbilityMode2P::ResetOjamaPieces(uint32_t player) {
    if (cOjamaObj* pieces = GetOjamaPieces(player)) pieces->Reset();
}

void AbilityMode2P::CreatePlayerDisplays(uint32_t player) {
    if (player >= kPlayers) return;
    if (ojama_[player].IsEmpty()) ojama_[player].Set(new cOjamaObj(this, static_cast<uint8_t>(player)));
    CreateHpGauge(player);
}

void AbilityMode2P::CreateHpGauge(uint32_t player) {
    if (player >= kPlayers || !hpGauges_[player].IsEmpty()) return;
    hpGauges_[player].Set(new cFieldHpObj(this, static_cast<uint8_t>(player)));
}

void AddAbilityDisplays(Gumo::P2P::MatchPartMakers& makers) { makers.abilityMode = &MakeAbilityMode2P; }

}  // namespace Ability::P2P
