#include "src/overlay/bigbang2p/bigbang_mode_2p.h"

#include <algorithm>

#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/bigbang2p/attack_exchange.h"
#include "src/overlay/gumo2p/effect/fire_effect_task.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/ui/outgame_context.h"

namespace BigBang::P2P {
namespace {

using Gumo::Manager;
using Gumo::P2P::cGumo2P;
using Gumo::P2P::Field2PBase;

constexpr const char* kBigBangDigitTexture = "uiMIRVEK_bigbang_count_word_01";
constexpr Vec2 kTimerAt2P{960.0f, 125.0f};
constexpr Vec2 kTimerAt4P{960.0f, 85.0f};
constexpr float kTimerScale4P = 0.8f;
constexpr float kTimerDepthStep2P = 1.0f;
constexpr float kTimerDepthStep4P = 1.0f / 4096.0f;
constexpr uint32_t kBlendNormal = 1;
constexpr uint8_t kBurstPriority2P = 77;
constexpr uint8_t kBurstPriority4P = 72;
constexpr int32_t kAttackStagger = 9;
constexpr uint8_t kAttackFlight = 18;
constexpr float kAttackStartSize = 1.0f;
constexpr float kAttackEndSize2P = 3.0f;
constexpr float kAttackEndSize4P = 2.0f;
constexpr float kDamageStartSize2P = 3.0f;
constexpr float kDamageEndSize2P = 0.5f;
constexpr float kDamageStartSize4P = 2.0f;
constexpr float kDamageEndSize4P = 1.0f;
constexpr float kAttackSpreadX2P = 2.0f;
constexpr float kAttackSpreadX4P = 1.0526316f;
constexpr float kAttackSpreadY4P = 0.95238096f;
constexpr uint32_t kKlotanPlayerBit = 0x4000;
constexpr uint32_t kSoundDamageHit = 71;
constexpr float kCrashAlpha = 0.5f;
constexpr uint32_t kPrimitiveTriangles = 2;

// The looks draw from the effects' own word: drawing a match never changes how it plays.
uint64_t BigBangQuickRandom(uint16_t n) { return Gumo::P2P::EffectRandom(n); }

Field2PBase* BigBangFieldDisplay(uint32_t player) {
    const cGumo2P* scene = cGumo2P::GetInstance();
    return scene != nullptr ? scene->GetField(static_cast<int32_t>(player)) : nullptr;
}

Gumo::Player::GumoPlayerBase* BigBangRulesPlayer(uint32_t player) {
    Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetPlayerRaw(player) : nullptr;
}

bool IsKlotanPlayer(uint32_t player) {
    const Gumo::Player::GumoPlayerBase* rules = BigBangRulesPlayer(player);
    const GameState::PlayerSetup* setup = rules != nullptr ? rules->GetSetup() : nullptr;
    return setup != nullptr && (setup->klotLevel & kKlotanPlayerBit) != 0;
}

// A factor of 0.3 to 0.9 that points either way, one time in three backwards.
float BigBangSpread() { return static_cast<float>(Gumo::P2P::EffectRandom(7) + 3) / 10.0f; }

Vec2 BigBangSpreadPair() {
    float r1 = BigBangSpread();
    float r2 = BigBangSpread();
    if (Gumo::P2P::EffectRandom(3) == 0) r1 = -r1;
    if (Gumo::P2P::EffectRandom(3) == 0) r2 = -r2;
    return {r1, r2};
}

TaskBase* BigBangFire(TaskBase* parent, uint32_t attacker, Vec2 from, const Vec2* to, float startSize, float endSize) {
    const auto index = static_cast<uint8_t>(attacker);
    if (IsKlotanPlayer(attacker)) {
        return new Gumo::P2P::FireEffectBigBangKlotTask(parent, index, from, to, kAttackFlight, startSize, endSize);
    }
    return new Gumo::P2P::FireEffectBigBangGumoTask(parent, index, from, to, kAttackFlight, startSize, endSize);
}

bool BigBangEffectLanded(const TaskRef& effect) { return effect.IsEmpty() || effect.Get()->IsDead(); }

}  // namespace

bool BurstGeometryOf(uint32_t player, BurstFieldGeometry* geometry, Field2PBase** display) {
    Field2PBase* field = BigBangFieldDisplay(player);
    if (display != nullptr) *display = field;
    if (field == nullptr) return false;
    const Gumo::P2P::FieldDrawFrame& frame = field->GetInnerRect();
    geometry->cellOrigin = field->CellToScreen({0.0f, 0.0f});
    geometry->fieldSize = frame.fieldSize;
    geometry->cellScale = frame.cellScale;
    geometry->cellSize = frame.cellSize;
    return true;
}

bool FieldCentreOf(uint32_t player, bool fourFields, Vec2* centre, Vec2* corner) {
    const Field2PBase* field = BigBangFieldDisplay(player);
    if (field == nullptr) return false;
    const Gumo::P2P::FieldDrawFrame& frame = field->GetInnerRect();
    *corner = {field->GetPosition().x + frame.shift.x, field->GetPosition().y + frame.shift.y};
    const Vec2 scale = fourFields ? Vec2{1.0f, 1.0f} : frame.cellScale;
    *centre = {corner->x + frame.fieldSize.x * scale.x / 2.0f, corner->y + frame.fieldSize.y * scale.y / 2.0f};
    return true;
}

// --- Timer -----------------------------------------------------------------------------------

cTimerDraw::cTimerDraw(BigBangMode2P* mode, ResTex* digits, Vec2 at, float scale)
    : DrawList::Obj(mode, DualScreen::GetCurrentScreen()), mode_(mode), digits_(digits), at_(at), scale_(scale) {
    SetPriority(kPriority);
}

void cTimerDraw::Draw(void* /*context*/) {
    if (BigBangMode2P::GetCurrent2P() != mode_) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetBlendMode(kBlendNormal);
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.PushMatrix();
    g.Translate(at_.x, -at_.y, 0.0f);
    DrawNumber(static_cast<uint32_t>(std::max(mode_->GetRemaining(), 0)), 0.0f);
    g.PopMatrix(1);
}

void cTimerDraw::DrawNumber(uint32_t frames, float depth) {
    if (digits_ == nullptr || digits_->GetNativeTexture() == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(digits_);
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.PushMatrix();
    g.Scale(scale_, scale_, 1.0f);
    const TimerDigits digits = LayOutTimerDigits(TimerShownSeconds(frames, mode_->GetTimeLimit()));
    const float step = mode_->IsFourFields() ? kTimerDepthStep4P : kTimerDepthStep2P;
    Gumo::P2P::BatchedSpriteSink sink(g);
    g.BeginQuads();
    float x = digits.startX;
    for (uint32_t i = 0; i < digits.count; ++i) {
        const DigitCell cell = TimerDigitCell(digits.digits[i]);
        const Gumo::P2P::CellRect rect{cell.u, cell.v, kTimerDigitWidth, kTimerDigitHeight};
        Gumo::P2P::DrawCellQuad(sink, rect, x, kTimerDigitY, depth + step, kTimerDigitWidth, kTimerDigitHeight);
        x += kTimerDigitAdvance;
    }
    g.End();
    g.PopMatrix(1);
    g.BindTexture(nullptr);
}

cTimerObj::cTimerObj(BigBangMode2P* mode, bool fourFields) : TaskBase(kTaskGroup, mode), mode_(mode), fourFields_(fourFields) {}

void cTimerObj::Setup() {
    ring_.Reset();
    if (draw_ != nullptr) return;
    ResTex* digits = Gumo::P2P::LoadNamedTexture(mode_, kBigBangDigitTexture);
    // Without its sheet the number is left out; the ring still follows the time.
    if (digits == nullptr) return;
    draw_ = new cTimerDraw(mode_, digits, fourFields_ ? kTimerAt4P : kTimerAt2P, fourFields_ ? kTimerScale4P : 1.0f);
}

void cTimerObj::Update() {
    const Manager* manager = Manager::GetCurrent();
    if (!fourFields_ && (manager == nullptr || !manager->IsPlaying())) return;
    ring_.Update(static_cast<uint32_t>(std::max(mode_->GetRemaining(), 0)));
}

// --- Garbage bursts ------------------------------------------------------------------------------

class cOjamaObj::PieceDraw final : public DrawList::Obj {
public:
    PieceDraw(cOjamaObj* burst, uint8_t priority) : DrawList::Obj(burst, DualScreen::GetCurrentScreen()), burst_(burst) {
        SetPriority(priority);
    }

    void Draw(void* /*context*/) override {
        const cGumo2P* scene = cGumo2P::GetInstance();
        Field2PBase* display = BigBangFieldDisplay(burst_->Player());
        if (BigBangMode2P::GetCurrent2P() == nullptr || scene == nullptr || display == nullptr) return;
        const Gumo::P2P::CellRect* cells = display->GetCellTable();
        ResTex* skin = scene->GetSkinTexture();
        const uint16_t garbage = Gumo::GetObjSpriteCellSet4(static_cast<int32_t>(Gumo::kKindOjama));
        if (cells == nullptr || skin == nullptr) return;
        Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
        g.SetBlendMode(kBlendNormal);
        g.SetColor(1.0f, 1.0f, 1.0f);
        g.SetAlpha(1.0f);
        g.BindTexture(skin);
        Gumo::P2P::BatchedSpriteSink sink(g);
        for (uint32_t r = 0; r < kBurstRows; ++r) {
            for (uint32_t c = 0; c < kBurstColumns; ++c) {
                const OjamaPiece& piece = burst_->Burst().Piece(r, c);
                if (!piece.active) continue;
                const float shrink = piece.scaleStart - piece.scale;
                // The piece shrinks about its middle.
                const float x = piece.pos.x + shrink * piece.cellSize.x / 2.0f;
                const float y = -piece.pos.y - shrink * piece.cellSize.y / 2.0f;
                g.PushMatrix();
                g.Translate(x, y, 0.0f);
                g.Scale(piece.scale, piece.scale, 1.0f);
                g.BeginQuads();
                Gumo::P2P::DrawCellQuadFlipped(sink, cells[garbage], 0.0f, 0.0f, 0.0f, piece.cellSize.x,
                                               piece.cellSize.y, false);
                g.End();
                g.PopMatrix(1);
            }
        }
        g.BindTexture(nullptr);
    }

private:
    cOjamaObj* burst_;
};

cOjamaObj::cOjamaObj(BigBangMode2P* mode, uint32_t player, bool fourFields)
    : TaskBase(kTaskGroup, mode), player_(player), fourFields_(fourFields) {
    new PieceDraw(this, fourFields ? kBurstPriority4P : kBurstPriority2P);
}

void cOjamaObj::Update() {
    if (BigBangMode2P::GetCurrent2P() == nullptr) return;
    BurstFieldGeometry geometry;
    const bool hasField = BurstGeometryOf(player_, &geometry, nullptr);
    burst_.Step(geometry, hasField, &BigBangQuickRandom, fourFields_);
}

// --- Attacks and hits ------------------------------------------------------------------------------

cAttackObj::cAttackObj(BigBangMode2P* mode, uint32_t player, int32_t delay)
    : TaskBase(kTaskGroup, mode), mode_(mode), game_(mode->GetGameNumber()), delay_(delay),
      player_(static_cast<uint8_t>(player)) {}

void cAttackObj::Launch() {
    Vec2 centre;
    Vec2 corner;
    if (!FieldCentreOf(player_, mode_->IsFourFields(), &centre, &corner)) return;
    const Vec2 r = BigBangSpreadPair();
    const bool four = mode_->IsFourFields();
    const float spreadX = four ? kAttackSpreadX4P : kAttackSpreadX2P;
    const float spreadY = four ? kAttackSpreadY4P : 1.0f;
    target_ = {centre.x + (centre.x - corner.x) * spreadX * r.x, centre.y + (centre.y - corner.y) * spreadY * r.y};
    effect_.Set(BigBangFire(this, player_, centre, &target_, kAttackStartSize, four ? kAttackEndSize4P : kAttackEndSize2P));
}

void cAttackObj::Update() {
    if (game_ != mode_->GetGameNumber()) {
        TaskBase::Kill(this);
        return;
    }
    switch (state_) {
        case 0:
            if (delay_ > 0) {
                --delay_;
                return;
            }
            state_ = 1;
            return;
        case 1:
            Launch();
            state_ = 2;
            return;
        case 2:
            // An attack without a flight (no field to fly from) lands at once: the rules wait
            // for every attack to be counted.
            if (!BigBangEffectLanded(effect_)) return;
            state_ = 3;
            mode_->LandAttack(player_);
            TaskBase::Kill(this);
            return;
        default: return;
    }
}

cDamageObj::cDamageObj(BigBangMode2P* mode, uint32_t player, uint32_t attacker)
    : TaskBase(kTaskGroup, mode), mode_(mode), game_(mode->GetGameNumber()), player_(static_cast<uint8_t>(player)),
      attacker_(attacker) {
    Vec2 centre;
    Vec2 corner;
    if (!FieldCentreOf(player, mode->IsFourFields(), &centre, &corner)) return;
    const Vec2 r = BigBangSpreadPair();
    target_ = {centre.x + (centre.x - corner.x) * r.x, centre.y + (centre.y - corner.y) * r.y};
    const bool four = mode->IsFourFields();
    effect_.Set(BigBangFire(this, attacker, centre, &target_, four ? kDamageStartSize4P : kDamageStartSize2P,
                            four ? kDamageEndSize4P : kDamageEndSize2P));
}

void cDamageObj::Update() {
    if (game_ != mode_->GetGameNumber()) {
        TaskBase::Kill(this);
        return;
    }
    if (!BigBangEffectLanded(effect_)) return;
    mode_->LandDamage(player_, attacker_);
    TaskBase::Kill(this);
}

// --- Field crash -----------------------------------------------------------------------------------

class FieldCrashObj::PieceDraw final : public DrawList::Obj {
public:
    explicit PieceDraw(FieldCrashObj* crash) : DrawList::Obj(crash, DualScreen::GetCurrentScreen()), crash_(crash) {
        SetPriority(kPriority);
    }

    void Draw(void* /*context*/) override {
        Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
        g.BindTexture(nullptr);
        g.SetBlendMode(kBlendNormal);
        g.SetAlpha(kCrashAlpha);
        g.SetColor(1.0f, 1.0f, 1.0f);
        g.Begin(kPrimitiveTriangles);
        for (const CrashShards::Piece& piece : crash_->Pieces().Pieces()) {
            for (const Vec2& v : piece.vertex) g.Vertex3(v.x, -v.y, 0.0f);
        }
        g.End();
        g.SetAlpha(1.0f);
    }

private:
    FieldCrashObj* crash_;
};

FieldCrashObj::FieldCrashObj(TaskBase* mode, Vec2 origin, Vec2 size)
    : TaskBase(kTaskGroup, mode), pieces_(origin, size, &BigBangQuickRandom) {
    new PieceDraw(this);
}

void FieldCrashObj::Update() {
    if (pieces_.Update()) TaskBase::Kill(this);
}

// --- The mode ----------------------------------------------------------------------------------------

BigBangMode2P::BigBangMode2P(TaskBase* scene) : BigBangMode2P(scene, false) {}

BigBangMode2P::BigBangMode2P(TaskBase* scene, bool fourFields) : BigBangMode(scene), fourFields_(fourFields) {}

BigBangMode2P::~BigBangMode2P() = default;

BigBangMode2P* BigBangMode2P::GetCurrent2P() { return dynamic_cast<BigBangMode2P*>(BigBangMode::GetCurrent()); }

cOjamaObj* BigBangMode2P::GetBurst(uint32_t player) const {
    return player < kPlayers ? static_cast<cOjamaObj*>(bursts_[player].Get()) : nullptr;
}

cTimerObj* BigBangMode2P::GetTimer() const { return static_cast<cTimerObj*>(timer_.Get()); }

void BigBangMode2P::CreatePlayerDisplays(uint32_t player) {
    if (player >= kPlayers || !bursts_[player].IsEmpty()) return;
    bursts_[player].Set(new cOjamaObj(this, player, fourFields_));
}

void BigBangMode2P::OnGameStart() {
    ++gameNumber_;
    BigBangMode::OnGameStart();
    if (timer_.IsEmpty()) timer_.Set(new cTimerObj(this, fourFields_));
    if (cTimerObj* timer = GetTimer()) timer->Setup();
    const Manager* manager = Manager::GetCurrent();
    const uint32_t players = manager != nullptr ? std::min(manager->GetPlayerCount(), kPlayers) : 0;
    for (uint32_t p = 0; p < players; ++p) {
        CreatePlayerDisplays(p);
        ResetOjamaDisplay(p);
    }
}

void BigBangMode2P::ResetOjamaDisplay(uint32_t player) {
    if (cOjamaObj* burst = GetBurst(player)) burst->Burst().Reset();
}

void BigBangMode2P::SetupAttackDisplays() {
    for (uint32_t p = 0; p < kPlayers; ++p) {
        cOjamaObj* burst = GetBurst(p);
        if (burst == nullptr || BigBangRulesPlayer(p) == nullptr) continue;
        burst->Burst().Arm(GetAttackCount(p));
    }
}

bool BigBangMode2P::IsOjamaDisplayIdle(uint32_t player) const {
    const cOjamaObj* burst = GetBurst(player);
    return burst == nullptr || burst->Burst().IsIdle();
}

bool BigBangMode2P::AreDisplaysIdle() const {
    for (uint32_t p = 0; p < kPlayers; ++p) {
        if (!IsOjamaDisplayIdle(p)) return false;
    }
    return true;
}

uint32_t BigBangMode2P::LaunchAttacks() {
    BigBangMode::LaunchAttacks();
    uint32_t launched = 0;
    for (uint32_t p = 0; p < kPlayers; ++p) {
        const uint32_t units = BigBangRulesPlayer(p) != nullptr ? std::min(GetAttackCount(p), Gumo::GameMode::BigBang::kMaxAttacks) : 0;
        for (uint32_t i = 0; i < units; ++i) new cAttackObj(this, p, kAttackStagger * static_cast<int32_t>(i));
        attacksInFlight_[p] = static_cast<uint8_t>(units);
        attacksLaunched_[p] = static_cast<uint8_t>(units);
        launched += units;
    }
    return launched;
}

bool BigBangMode2P::AreAttacksDone() const {
    return std::all_of(std::begin(attacksInFlight_), std::end(attacksInFlight_), [](uint8_t n) { return n == 0; });
}

bool BigBangMode2P::AreHitsDone() const {
    return std::all_of(std::begin(hitsPending_), std::end(hitsPending_), [](uint8_t n) { return n == 0; });
}

void BigBangMode2P::LandAttack(uint32_t attacker) {
    if (attacker >= kPlayers) return;
    const Gumo::Player::GumoPlayerBase* source = BigBangRulesPlayer(attacker);
    if (source != nullptr) {
        AttackSeat seats[kAttackSeats];
        for (uint32_t q = 0; q < kAttackSeats; ++q) {
            const Gumo::Player::GumoPlayerBase* rules = BigBangRulesPlayer(q);
            if (rules == nullptr) continue;
            seats[q] = {true, rules->IsFieldOver(), rules->GetTeamIndex(), attacksLaunched_[q]};
        }
        const uint32_t landed = attacksLaunched_[attacker] - std::min(attacksInFlight_[attacker], attacksLaunched_[attacker]);
        const uint32_t targets = AttackTargets(seats, attacker, landed);
        for (uint32_t q = 0; q < kAttackSeats; ++q) {
            if ((targets & (1u << q)) == 0) continue;
            new cDamageObj(this, q, attacker);
            hitsPending_[q] = static_cast<uint8_t>(std::min(hitsPending_[q] + 1, 255));
            wasHit_[q] = 1;
        }
    }
    if (attacksInFlight_[attacker] > 0) --attacksInFlight_[attacker];
}

void BigBangMode2P::LandDamage(uint32_t player, uint32_t attacker) {
    if (player >= kPlayers) return;
    if (BigBangRulesPlayer(player) == nullptr) {
        if (hitsPending_[player] > 0) --hitsPending_[player];
        return;
    }
    if (ApplyHit(player) && attacker < kPlayers) knockoutFlags_[attacker] = 1;
    Gumo::PlaySeForPlayer(player, kSoundDamageHit, 0);
}

void BigBangMode2P::ShowFieldCrash(uint32_t /*position*/, uint32_t player) {
    const Field2PBase* display = BigBangFieldDisplay(player);
    if (display == nullptr) return;
    new FieldCrashObj(this, display->GetPosition(), display->GetInnerRect().fieldSize);
}

}  // namespace BigBang::P2P
