#include "src/overlay/bigbang2p/bigbang_mode_2p.h"

#include <algorithm>
#include <cmath>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/bigbang2p/attack_exchange.h"
#include "src/overlay/bigbang2p/field_bg_bigbang_2p.h"
#include "src/overlay/gumo2p/effect/fire_effect_task.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/ui/outgame_context.h"

namespace BigBang::P2P {
namespace {

using Gumo::Manager;
using Gumo::P2P::cGumo2P;
using Gumo::P2P::Field2PBase;

// The pause menu's idle state.
constexpr uint32_t kPauseMenuIdle = 0;
constexpr const char* kBigBangDigitTexture = "uiMIRVEK_bigbang_count_word_01";
constexpr const char* kRingProject = "ui_bigbang_count";
constexpr const char* kRingScene2P = "ui_bigbangcount_2p";
constexpr const char* kRingScene4P = "ui_bigbangcount_4p";
constexpr const char* kRingLayer2P = "bigbangcount_2p";
constexpr const char* kRingLayer4P = "bigbangcount_4p";
constexpr const char* kRingNumberCast = "grfont";
constexpr const char* kRingCast = "circle";
// The ring stands this far above the screen's centre (y up), round the number.
constexpr float kRingRise2P = 377.0f;
constexpr float kRingRise4P = 425.0f;
constexpr uint8_t kRingPriority = 62;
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
// The garbage-warning icons a four-block player's burst pieces show.
constexpr uint32_t kBurstSmallIcon = 1;
constexpr uint32_t kBurstLargeIcon = 7;
constexpr uint32_t kSoundDamageHit = 71;
// The flash of a landed hit takes the colour of the seat that sent it.
constexpr uint32_t kHitColours[4] = {3, 1, 2, 4};
constexpr float kCrashAlpha = 0.5f;
constexpr uint32_t kPrimitiveTriangles = 2;
constexpr const char* kGaugeTexture = "uiMIRVEK_bigbang_gauge";
// From the field's corner to the gauge's frame: a blob field, then a four-block one.
constexpr Vec2 kGaugeOffsets2P[2] = {{-2.0f, 670.0f}, {-22.0f, 666.0f}};
constexpr Vec2 kGaugeOffsets4P[2] = {{-12.0f, 635.0f}, {-30.0f, 631.0f}};
constexpr Gumo::P2P::CellRect kGaugePlateCell{4.0f, 62.0f, 403.0f, 53.0f};
constexpr Gumo::P2P::CellRect kGaugeFrameCell{4.0f, 4.0f, 403.0f, 53.0f};
// The trail of a loss in red under the green of the hit points left.
constexpr float kGaugeTrailColour[3] = {1.0f, 3.0f / 31.0f, 0.0f};
constexpr float kGaugeHpColour[3] = {6.0f / 31.0f, 1.0f, 2.0f / 31.0f};
constexpr uint32_t kGaugeShowFlag = 1;
constexpr float kGaugeGap = 8.0f;
constexpr const char* kClearMissProject = "ui_bigbang_clear_miss";
constexpr const char* kCallProject = "ui_bigbang_call";
constexpr const char* kCallScene = "ui_bigbang_call";
constexpr const char* kCallLayer = "bigbang_call";
constexpr const char* kReadyCall = "ready";
constexpr const char* kBigBangCall = "bigbang";
constexpr Vec2 kScreenCentre{960.0f, 540.0f};
// Three or four fields are smaller: so are their banners.
constexpr uint32_t kManyFieldsPlayers = 3;
constexpr float kManyFieldsBannerScale = 0.95f;
// A hit's strength as the field's background shows it.
constexpr float kHitStrength2P = 0.5f;
constexpr float kHitStrength4P = 1.0f;
// The tunnel's texture coordinates run past the texture: it repeats.
constexpr uint32_t kTunnelWrapRepeat = 1;
constexpr uint32_t kTunnelStrip = 0;
constexpr float kTunnelByteScale = 1.0f / 255.0f;
// The tint writes the field's depth; the tunnel is drawn only where it was written.
constexpr uint32_t kDepthAlways = 1;
constexpr uint32_t kDepthGreaterEqual = 7;
constexpr uint32_t kDepthEqual = 2;
// The four-field screen's fields stand close together, and a tunnel's outer ring reaches past
// its field: there the tint marks its field at a depth of its own, the rings show only where it
// did, and the field is marked at the cells' depth again afterwards, so that no tunnel shows on
// a neighbour drawn before it.
constexpr float kOwnTunnelDepth = 3.0f;
constexpr float kFieldDepth = 0.0f;

void DrawTunnelFill(Graphic& g, Vec2 size, Vec2 offset, float depth) {
    g.Begin(kTunnelStrip);
    g.Vertex3(offset.x, -offset.y, depth);
    g.Vertex3(offset.x, -size.y - offset.y, depth);
    g.Vertex3(size.x + offset.x, -offset.y, depth);
    g.Vertex3(size.x + offset.x, -size.y - offset.y, depth);
    g.End();
}
constexpr const char* kMainEffectProject = "ui_bigbang_main_effect";
constexpr const char* kMainEffectSceneNames[BigBangMode2P::kMainEffectScenes] = {
    "ui_bigbang_bigbang",          "ui_bigbang_field_damage_gumo", "ui_bigbang_field_damage_klot",
    "ui_bigbang_field_flash_gumo", "ui_bigbang_field_flash_klot",  "ui_bigbang_hit_effect"};
constexpr const char* kFeverProject = "ui_bigbang_fever_2p";
constexpr const char* kLuckyAttackProject = "ui_bigbang_lucky_attack_2p";

template <size_t N>
void LoadTunnelTextures(TaskBase* owner, std::array<ResTex*, N>* textures, const char* (*name)(uint32_t)) {
    for (uint32_t i = 0; i < N; ++i) {
        (*textures)[i] = Gumo::P2P::LoadNamedTexture(owner, name(i));
        if ((*textures)[i] != nullptr) (*textures)[i]->SetWrap(kTunnelWrapRepeat, kTunnelWrapRepeat);
    }
}

bool HasTexels(const ResTex* texture) {
    return texture != nullptr && texture->GetNativeTexture() != nullptr && texture->GetWidth() > 0;
}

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

// The four-block skin's cells of the current scene (null without four-block displays).
const Klotan::P2P::BlockSpriteTables* BigBangBlockTables() {
    const cGumo2P* scene = cGumo2P::GetInstance();
    const auto* displays = scene != nullptr ? dynamic_cast<const Klotan::P2P::KlotanDisplays*>(scene->GetKlotanDisplays()) : nullptr;
    return displays != nullptr && displays->GetTables().IsLoaded() ? &displays->GetTables() : nullptr;
}

BurstSprite BigBangSprite(const Klotan::P2P::BlockCellRect& cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.width),
            static_cast<float>(cell.height)};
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
    geometry->klotan = IsKlotanPlayer(player);
    if (geometry->klotan) {
        const Klotan::P2P::BlockSpriteTables* tables = BigBangBlockTables();
        if (tables == nullptr) return false;
        geometry->smallIcon = BigBangSprite(tables->GetWarningIcon(kBurstSmallIcon));
        geometry->largeIcon = BigBangSprite(tables->GetWarningIcon(kBurstLargeIcon));
    }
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

// The ring's scene is made once; every game start sets it back to off. The number draws itself
// from the digit sheet, so the scene's own number stays hidden.
void cTimerObj::SetupRingScene() {
    const char* scene = fourFields_ ? kRingScene4P : kRingScene2P;
    if (ringScene_.GetPlayer() == nullptr &&
        !ringScene_.Create(this, Gumo::P2P::CurrentMatchPartMakers().uiGame, kRingProject, scene,
                           OrvaniteScenePlayer::Scenes::kPlayedOnly)) {
        return;
    }
    OrvaniteScenePlayer* player = ringScene_.GetPlayer();
    player->position[0] = 0.0f;
    player->position[1] = fourFields_ ? kRingRise4P : kRingRise2P;
    player->SetPriority(kRingPriority);
    player->flags |= OrvanitePlayerBase::kPaused;
    player->GetLayer(fourFields_ ? kRingLayer4P : kRingLayer2P).GetCast(kRingNumberCast).SetVisible(false);
    player->PlayAnimationAllByName("count_off", true);
    player->SetVisible(true);
    // The four-field ring waits for its first frame.
    if (!fourFields_) player->Update();
}

void cTimerObj::StartRingLoop() {
    OrvaniteScenePlayer* player = ringScene_.GetPlayer();
    const TimerRing ring = ring_.Ring();
    if (player == nullptr) return;
    const char* loop = ring == TimerRing::kCounting ? "count_loop" : ring == TimerRing::kLastCount ? "count_last" : "count_off";
    player->PlayAnimationAllByName(loop, true);
    player->GetLayer(fourFields_ ? kRingLayer4P : kRingLayer2P).GetCast(kRingCast).SetVisible(ring != TimerRing::kOff);
}

void cTimerObj::Setup() {
    ring_.Reset();
    SetupRingScene();
    if (draw_ != nullptr) return;
    ResTex* digits = Gumo::P2P::LoadNamedTexture(mode_, kBigBangDigitTexture);
    // Without its sheet the number is left out; the ring still follows the time.
    if (digits == nullptr) return;
    draw_ = CreateDraw(digits);
}

cTimerDraw* cTimerObj::CreateDraw(ResTex* digits) { return new cTimerDraw(mode_, digits); }

void cTimerObj::Update() {
    const Manager* manager = Manager::GetCurrent();
    if (!fourFields_ && (manager == nullptr || !manager->IsPlaying())) return;
    if (ring_.Update(static_cast<uint32_t>(std::max(mode_->GetRemaining(), 0)))) StartRingLoop();
    if (OrvaniteScenePlayer* player = ringScene_.GetPlayer()) player->Update();
}

// --- Garbage bursts ------------------------------------------------------------------------------

// The pieces of a player's burst as they fly and fall.
class cOjamaDraw final : public DrawList::Obj {
public:
    cOjamaDraw(cOjamaObj* burst, uint8_t priority) : DrawList::Obj(burst, DualScreen::GetCurrentScreen()), burst_(burst) {
        SetPriority(priority);
    }

    void Draw(void* /*context*/) override {
        const cGumo2P* scene = cGumo2P::GetInstance();
        Field2PBase* display = BigBangFieldDisplay(burst_->Player());
        if (BigBangMode2P::GetCurrent2P() == nullptr || scene == nullptr || display == nullptr) return;
        const bool klotan = IsKlotanPlayer(burst_->Player());
        const Gumo::P2P::CellRect* cells = display->GetCellTable();
        ResTex* skin = klotan ? scene->GetBlockSkinTexture() : scene->GetSkinTexture();
        if (skin == nullptr || (!klotan && cells == nullptr)) return;
        const Gumo::P2P::CellRect garbage =
            klotan ? Gumo::P2P::CellRect{} : cells[Gumo::GetObjSpriteCellSet4(static_cast<int32_t>(Gumo::kKindOjama))];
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
                g.PushMatrix();
                const Vec2 at = PieceCorner(piece);
                g.Translate(at.x, at.y, 0.0f);
                g.Scale(piece.scale, piece.scale, 1.0f);
                g.BeginQuads();
                if (piece.klotan) {
                    const Gumo::P2P::CellRect cell{piece.sprite.u, piece.sprite.v, piece.sprite.width, piece.sprite.height};
                    const float width = piece.mirrored ? -piece.spriteSize.x : piece.spriteSize.x;
                    Gumo::P2P::DrawCellQuad(sink, cell, 0.0f, 0.0f, 0.0f, width, piece.spriteSize.y);
                } else {
                    Gumo::P2P::DrawCellQuadFlipped(sink, garbage, 0.0f, 0.0f, 0.0f, piece.cellSize.x, piece.cellSize.y,
                                                   false);
                }
                g.End();
                g.PopMatrix(1);
            }
        }
        g.BindTexture(nullptr);
    }

    // Where a piece's quad starts (y up): it shrinks about its middle, and a four-block
    // sprite drawn the other way (negative size or mirrored) starts from its far edge.
    static Vec2 PieceCorner(const OjamaPiece& piece) {
        const float shrink = piece.scaleStart - piece.scale;
        if (!piece.klotan) {
            return {piece.pos.x + shrink * piece.cellSize.x / 2.0f, -piece.pos.y - shrink * piece.cellSize.y / 2.0f};
        }
        const float width = piece.mirrored ? -piece.spriteSize.x : piece.spriteSize.x;
        const float height = piece.spriteSize.y;
        float x = piece.pos.x + shrink * std::abs(width) / 2.0f;
        float yDown = piece.pos.y + shrink * std::abs(height) / 2.0f;
        if (width < 0.0f) x -= width * piece.scale;
        if (height < 0.0f) yDown -= height * piece.scale;
        return {x, -yDown};
    }

private:
    cOjamaObj* burst_;
};

cOjamaObj::cOjamaObj(BigBangMode2P* mode, uint32_t player, bool fourFields)
    : TaskBase(kTaskGroup, mode), player_(player), fourFields_(fourFields) {
    new cOjamaDraw(this, fourFields ? kBurstPriority4P : kBurstPriority2P);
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
    mode_->LandDamage(player_, attacker_, target_);
    TaskBase::Kill(this);
}

// --- Hit point gauges ------------------------------------------------------------------------------

class cFieldHpObj::GaugeDraw final : public DrawList::Obj {
public:
    GaugeDraw(cFieldHpObj* gauge, ResTex* texture)
        : DrawList::Obj(gauge, DualScreen::GetCurrentScreen()), gauge_(gauge), texture_(texture) {
        SetPriority(kPriority);
    }

    void Draw(void* /*context*/) override {
        const FieldHpGauge& gauge = gauge_->Gauge();
        if (gauge.Alpha() == 0 || !gauge.IsPlaced() || BigBangRulesPlayer(gauge_->Player()) == nullptr) return;
        Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
        g.SetBlendMode(kBlendNormal);
        g.SetAlpha(static_cast<float>(gauge.Alpha()) / static_cast<float>(FieldHpGauge::kOpaque));
        Gumo::P2P::ImmediateSpriteSink sink(g);
        DrawSheetCell(g, sink, kGaugePlateCell);
        if (gauge.MaxHp() > 0) {
            g.BindTexture(nullptr);
            DrawBar(g, sink, gauge.TrailFraction(), kGaugeTrailColour);
            DrawBar(g, sink, gauge.HpFraction(), kGaugeHpColour);
        }
        DrawSheetCell(g, sink, kGaugeFrameCell);
        g.BindTexture(nullptr);
        g.SetColor(1.0f, 1.0f, 1.0f);
        g.SetAlpha(1.0f);
    }

private:
    // A gauge without its sheet still shows its bars.
    void DrawSheetCell(Graphic& g, Gumo::P2P::SpriteSink& sink, const Gumo::P2P::CellRect& cell) {
        if (texture_ == nullptr || texture_->GetNativeTexture() == nullptr) return;
        const FieldHpGauge& gauge = gauge_->Gauge();
        g.BindTexture(texture_);
        g.SetColor(1.0f, 1.0f, 1.0f);
        Gumo::P2P::DrawCellQuad(sink, cell, gauge.FramePosition().x, gauge.FramePosition().y, 0.0f,
                                gauge.FrameSize().x, gauge.FrameSize().y);
    }

    void DrawBar(Graphic& g, Gumo::P2P::SpriteSink& sink, float fraction, const float (&colour)[3]) {
        if (fraction <= 0.0f) return;
        const FieldHpGauge& gauge = gauge_->Gauge();
        g.SetColor(colour[0], colour[1], colour[2]);
        Gumo::P2P::DrawCellQuad(sink, {}, gauge.BarPosition().x, gauge.BarPosition().y, 0.0f,
                                gauge.BarSize().x * fraction, gauge.BarSize().y);
    }

    cFieldHpObj* gauge_;
    ResTex* texture_;
};

cFieldHpObj::cFieldHpObj(BigBangMode2P* mode, uint32_t player, ResTex* texture)
    : TaskBase(kTaskGroup, mode), mode_(mode), player_(player) {
    new GaugeDraw(this, texture);
}

// Placed once the player's field is on the screen; tried again every frame until then.
void cFieldHpObj::PlaceGauge() {
    const Field2PBase* field = BigBangFieldDisplay(player_);
    if (field == nullptr) return;
    const Gumo::P2P::FieldDrawFrame& frame = field->GetInnerRect();
    const Vec2 base{field->GetPosition().x + frame.shift.x, field->GetPosition().y + frame.shift.y};
    Vec2 offset = mode_->GetFieldHpGaugeOffset(IsKlotanPlayer(player_) ? 1 : 0);
    // Our fields are taller than the offsets were laid out for: the gauge goes under the
    // field's bottom edge rather than over its lowest rows.
    offset.y = std::max(offset.y, frame.fieldSize.y * frame.cellScale.y + kGaugeGap);
    gauge_.Place(base, offset, frame.cellScale);
}

void cFieldHpObj::Update() {
    if (!gauge_.IsPlaced()) PlaceGauge();
    gauge_.Step();
}

// --- Banners ---------------------------------------------------------------------------------------

BigBangBannerObj::BigBangBannerObj(TaskBase* parent, const char* project, const char* scene, const char* layer,
                                   const char* animation, Vec2 offset, float scale, uint8_t priority)
    : TaskBase(kTaskGroup, parent) {
    if (!scene_.Create(this, Gumo::P2P::CurrentMatchPartMakers().uiGame, project, scene,
                       OrvaniteScenePlayer::Scenes::kPlayedOnly)) {
        return;
    }
    OrvaniteScenePlayer* player = scene_.GetPlayer();
    PlaceLayoutScene(player, offset.x, offset.y, scale, scale);
    player->SetPriority(priority);
    player->flags |= OrvanitePlayerBase::kPaused;
    scene_.ApplyWordPattern(layer);
    player->PlayAnimationAllByName(animation, true);
    player->SetVisible(true);
}

void BigBangBannerObj::Update() {
    OrvaniteScenePlayer* player = scene_.GetPlayer();
    if (player == nullptr || player->AreAnimationsEnded()) {
        TaskBase::Kill(this);
        return;
    }
    player->Update();
}

cClearMissObj::cClearMissObj(TaskBase* field, bool cleared, Vec2 offset, float scale)
    : BigBangBannerObj(field, kClearMissProject, cleared ? "ui_bigbang_clear" : "ui_bigbang_miss",
                       cleared ? "bigbang_clear" : "bigbang_miss", "in", offset, scale, kPriority) {}

cBigBangCallObj::cBigBangCallObj(TaskBase* field, const char* animation)
    : BigBangBannerObj(field, kCallProject, kCallScene, kCallLayer, animation, {0.0f, 0.0f}, 1.0f, kPriority) {
    // The scene holds both words; only the called one shows.
    OrvaniteScenePlayer* player = GetScene();
    if (player == nullptr) return;
    const std::string_view called = animation;
    const char* other = called == kReadyCall ? kBigBangCall : kReadyCall;
    player->GetLayer(kCallLayer).GetCast(other).SetVisible(false);
}

// --- Field crash -----------------------------------------------------------------------------------

// The shards of a crashed field.
class FieldCrashDraw final : public DrawList::Obj {
public:
    explicit FieldCrashDraw(FieldCrashObj* crash) : DrawList::Obj(crash, DualScreen::GetCurrentScreen()), crash_(crash) {
        SetPriority(FieldCrashObj::kPriority);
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
    new FieldCrashDraw(this);
}

void FieldCrashObj::Update() {
    if (pieces_.Update()) TaskBase::Kill(this);
}

// --- The mode ----------------------------------------------------------------------------------------

BigBangMode2P::BigBangMode2P(TaskBase* scene) : BigBangMode2P(scene, false) {}

BigBangMode2P::BigBangMode2P(TaskBase* scene, bool fourFields)
    : BigBangMode(scene), fourFields_(fourFields), scene_(scene) {
    ReloadBgTextures();
}

BigBangMode2P::~BigBangMode2P() = default;

void BigBangMode2P::ReloadBgTextures() {
    // The scene owns the textures: they go with it.
    TaskBase* owner = scene_ != nullptr ? scene_ : this;
    LoadTunnelTextures(owner, &bgTexturesGumo_, &BlobTunnelTextureName);
    LoadTunnelTextures(owner, &bgTexturesKlotan_, &KlotanTunnelTextureName);
}

bool BigBangMode2P::CreateMainEffectScene(TaskBase* owner, uint32_t index, app::ui::LegacyLayout* layout) const {
    if (owner == nullptr || layout == nullptr || index >= kMainEffectScenes) return false;
    return layout->Create(owner, Gumo::P2P::CurrentMatchPartMakers().uiGame, kMainEffectProject,
                          kMainEffectSceneNames[index], OrvaniteScenePlayer::Scenes::kPlayedOnly);
}

bool BigBangMode2P::CreateFeverScene(TaskBase* owner, app::ui::LegacyLayout* layout) const {
    if (owner == nullptr || layout == nullptr) return false;
    return layout->Create(owner, Gumo::P2P::CurrentMatchPartMakers().uiGame, kFeverProject, kFeverProject,
                          OrvaniteScenePlayer::Scenes::kPlayedOnly);
}

bool BigBangMode2P::CreateLuckyAttackScene(TaskBase* owner, app::ui::LegacyLayout* layout) const {
    if (owner == nullptr || layout == nullptr) return false;
    return layout->Create(owner, Gumo::P2P::CurrentMatchPartMakers().uiGame, kLuckyAttackProject,
                          kLuckyAttackProject, OrvaniteScenePlayer::Scenes::kPlayedOnly);
}

void BigBangMode2P::SetMainEffectShown(uint32_t slot, bool shown) {
    if (slot < kPlayers) mainEffectShown_[slot] = shown ? 1 : 0;
}

void BigBangMode2P::DrawFieldTunnelGumo(const Field2PBase& display, uint8_t colour, int32_t scrollA, int32_t scrollB,
                                        Vec2 centreShift, Vec2 offset) {
    DrawFieldTunnel(display, BlobTunnelTint(colour), bgTexturesGumo_[BlobTunnelTextureIndex(colour)], scrollA, scrollB,
                    centreShift, offset);
}

void BigBangMode2P::DrawFieldTunnelKlotan(const Field2PBase& display, uint8_t colour, int32_t scrollA,
                                          int32_t scrollB, Vec2 centreShift, Vec2 offset) {
    DrawFieldTunnel(display, KlotanTunnelTint(colour), bgTexturesKlotan_[colour % kKlotanTunnelTextures], scrollA,
                    scrollB, centreShift, offset);
}

// A colour without its texture (or one of no width) shows the tint alone.
void BigBangMode2P::DrawFieldTunnel(const Field2PBase& display, const TunnelTint& tint, ResTex* texture,
                                    int32_t scrollA, int32_t scrollB, Vec2 centreShift, Vec2 offset) {
    const Gumo::P2P::FieldDrawFrame& frame = display.GetInnerRect();
    const Vec2 size = frame.fieldSize;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlphaTest(false, 0);
    g.SetDepthState(true, true, kDepthAlways);
    g.BindTexture(nullptr);
    g.SetColor(tint.r * kTunnelByteScale, tint.g * kTunnelByteScale, tint.b * kTunnelByteScale);
    g.SetAlpha(1.0f);
    const float depth = fourFields_ ? kOwnTunnelDepth : kFieldDepth;
    DrawTunnelFill(g, size, offset, depth);
    g.SetDepthState(true, false, fourFields_ ? kDepthEqual : kDepthGreaterEqual);
    if (HasTexels(texture)) {
        TunnelInput input;
        input.fieldSize = size;
        input.cellSize = frame.cellSize;
        input.scrollA = scrollA;
        input.scrollB = scrollB;
        input.centreShift = centreShift;
        input.offset = offset;
        input.textureWidth = texture->GetWidth();
        BigBangTunnel::Build(input, &tunnel_);
        for (TunnelVertex& v : tunnel_) v.z = depth;
        Klotan::P2P::FieldTunnel::Draw(g, tunnel_, texture);
    }
    if (fourFields_) {
        g.SetColorMask(false, false, false, false);
        g.SetDepthState(true, true, kDepthAlways);
        DrawTunnelFill(g, size, offset, kFieldDepth);
        g.SetColorMask(true, true, true, true);
    }
    g.SetDepthState(false, false, kDepthAlways);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
}

BigBangMode2P* BigBangMode2P::GetCurrent2P() { return dynamic_cast<BigBangMode2P*>(BigBangMode::GetCurrent()); }

cOjamaObj* BigBangMode2P::GetBurst(uint32_t player) const {
    return player < kPlayers ? static_cast<cOjamaObj*>(bursts_[player].Get()) : nullptr;
}

cFieldHpObj* BigBangMode2P::GetHpGauge(uint32_t player) const {
    return player < kPlayers ? static_cast<cFieldHpObj*>(gauges_[player].Get()) : nullptr;
}

Vec2 BigBangMode2P::GetFieldHpGaugeOffset(uint32_t index) const {
    const Vec2* table = fourFields_ ? kGaugeOffsets4P : kGaugeOffsets2P;
    return table[std::min(index, 1u)];
}

void BigBangMode2P::CreateFieldHpGauge(uint32_t player) {
    if (player >= kPlayers || !gauges_[player].IsEmpty()) return;
    if (!gaugeTextureAsked_) {
        gaugeTextureAsked_ = true;
        gaugeTexture_ = Gumo::P2P::LoadNamedTexture(this, kGaugeTexture);
    }
    gauges_[player].Set(new cFieldHpObj(this, player, gaugeTexture_));
}

// The field's set-up gives its hit points: the gauge shows them full, hidden until the attack
// sequence shows it.
void BigBangMode2P::InitHpGauge(uint32_t player, int32_t hp, int32_t hpMax) {
    CreateFieldHpGauge(player);
    cFieldHpObj* gauge = GetHpGauge(player);
    if (gauge == nullptr) return;
    gauge->Gauge().SetMaxHp(hpMax);
    gauge->Gauge().SetHp(hp);
    gauge->Gauge().Fill();
}

void BigBangMode2P::UpdateHpGauge(uint32_t player) {
    cFieldHpObj* gauge = GetHpGauge(player);
    if (gauge == nullptr) return;
    gauge->Gauge().ResetFade();
    gauge->Gauge().Fill();
}

void BigBangMode2P::SetHpGaugeValue(uint32_t player, int32_t hp) {
    if (cFieldHpObj* gauge = GetHpGauge(player)) gauge->Gauge().SetHp(hp);
}

void BigBangMode2P::SetHpGaugeFlag(uint32_t player, uint32_t flag) {
    if (cFieldHpObj* gauge = GetHpGauge(player)) gauge->Gauge().SetShowing(flag == kGaugeShowFlag);
}

void BigBangMode2P::ShowClearMiss(uint32_t player, bool cleared) {
    Field2PBase* field = BigBangFieldDisplay(player);
    Vec2 centre;
    Vec2 corner;
    if (field == nullptr || !FieldCentreOf(player, false, &centre, &corner)) return;
    const Manager* manager = Manager::GetCurrent();
    const bool many = manager != nullptr && manager->GetPlayerCount() >= kManyFieldsPlayers;
    new cClearMissObj(field, cleared, {centre.x - kScreenCentre.x, centre.y - kScreenCentre.y},
                      many ? kManyFieldsBannerScale : 1.0f);
}

// One call at a time: a new one ends any still showing over the first field.
void BigBangMode2P::ShowCall(const char* animation) {
    Field2PBase* field = BigBangFieldDisplay(0);
    if (field == nullptr) return;
    for (TaskBase* t = field->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
        auto* shown = dynamic_cast<cBigBangCallObj*>(t);
        if (shown == nullptr || shown->IsDead()) continue;
        if (OrvaniteScenePlayer* player = shown->GetScene()) player->SetVisible(false);
        TaskBase::Kill(shown);
    }
    new cBigBangCallObj(field, animation);
}

void BigBangMode2P::ShowBigBangCall() {
    if (bigBangCallShown_) return;
    ShowCall(kBigBangCall);
    bigBangCallShown_ = true;
}

cTimerObj* BigBangMode2P::CreateTimer() { return new cTimerObj(this); }

cTimerObj* BigBangMode2P::GetTimer() const { return static_cast<cTimerObj*>(timer_.Get()); }

void BigBangMode2P::CreatePlayerDisplays(uint32_t player) {
    if (player >= kPlayers) return;
    if (bursts_[player].IsEmpty()) bursts_[player].Set(new cOjamaObj(this, player, fourFields_));
    CreateFieldHpGauge(player);
}

void BigBangMode2P::OnGameStart() {
    ++gameNumber_;
    bigBangCallShown_ = false;
    mainEffectShown_.fill(0);
    BigBangMode::OnGameStart();
    if (timer_.IsEmpty()) timer_.Set(CreateTimer());
    if (cTimerObj* timer = GetTimer()) timer->Setup();
    const Manager* manager = Manager::GetCurrent();
    const uint32_t players = manager != nullptr ? std::min(manager->GetPlayerCount(), kPlayers) : 0;
    for (uint32_t p = 0; p < players; ++p) {
        CreatePlayerDisplays(p);
        ResetOjamaDisplay(p);
        UpdateHpGauge(p);
    }
    // A game started from the menu's restart begins with the menu idle.
    Gumo::Main::Services::Get().SetPauseMenuState(kPauseMenuIdle);
}

void BigBangMode2P::ResetOjamaDisplay(uint32_t player) {
    if (cOjamaObj* burst = GetBurst(player)) burst->Burst().Reset();
}

void BigBangMode2P::SetupAttackDisplays() {
    bool anyAttack = false;
    for (uint32_t p = 0; p < kPlayers; ++p) {
        cOjamaObj* burst = GetBurst(p);
        if (burst == nullptr || BigBangRulesPlayer(p) == nullptr) continue;
        const uint32_t units = GetAttackCount(p);
        burst->Burst().Arm(units);
        anyAttack = anyAttack || units > 0;
    }
    if (!anyAttack) return;
    ShowCall(kReadyCall);
    // The gauges show from a sequence with attacks on, over every field still in play.
    for (uint32_t p = 0; p < kPlayers; ++p) {
        const Gumo::Player::GumoPlayerBase* rules = BigBangRulesPlayer(p);
        if (rules != nullptr && !rules->IsFieldOver()) SetHpGaugeFlag(p, kGaugeShowFlag);
    }
}

bool BigBangMode2P::IsOjamaDisplayIdle(uint32_t player) const {
    const cOjamaObj* burst = GetBurst(player);
    return burst == nullptr || burst->Burst().IsIdle();
}

bool BigBangMode2P::IsBurstFalling() const {
    for (uint32_t p = 0; p < kPlayers; ++p) {
        const cOjamaObj* burst = GetBurst(p);
        for (uint32_t r = 0; burst != nullptr && r < kBurstRows; ++r) {
            for (uint32_t c = 0; c < kBurstColumns; ++c) {
                if (burst->Burst().Piece(r, c).active) return true;
            }
        }
    }
    return false;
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
    if (launched > 0) ShowBigBangCall();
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

void BigBangMode2P::LandDamage(uint32_t player, uint32_t attacker, Vec2 point) {
    if (player >= kPlayers) return;
    if (BigBangRulesPlayer(player) == nullptr) {
        if (hitsPending_[player] > 0) --hitsPending_[player];
        return;
    }
    if (ApplyHit(player) && attacker < kPlayers) knockoutFlags_[attacker] = 1;
    if (BigBangFieldBackground* background = BigBangBackgroundOf(BigBangFieldDisplay(player))) {
        background->ShowHitEffect(point, fourFields_ ? kHitStrength4P : kHitStrength2P);
    }
    ShowDamageHit(player, attacker, point);
}

void BigBangMode2P::ShowDamageHit(uint32_t target, uint32_t attacker, Vec2 point) {
    if (target >= kPlayers || attacker >= kPlayers) return;
    Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent();
    if (effect != nullptr && BigBangFieldDisplay(target) != nullptr && BigBangFieldDisplay(attacker) != nullptr) {
        effect->RequestFireHitGumo2(static_cast<uint8_t>(target), point, kHitColours[attacker],
                                    IsKlotanPlayer(attacker) ? 1 : 0);
    }
    Gumo::PlaySeForPlayer(target, kSoundDamageHit, 0);
}

void BigBangMode2P::ShowFieldCrash(uint32_t /*position*/, uint32_t player) {
    const Field2PBase* display = BigBangFieldDisplay(player);
    if (display == nullptr) return;
    new FieldCrashObj(this, display->GetPosition(), display->GetInnerRect().fieldSize);
}

}  // namespace BigBang::P2P
