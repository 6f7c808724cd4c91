#include "src/overlay/bigbang2p/field_bg_bigbang_2p.h"

#include <algorithm>
#include <cmath>

#include "src/game/gumo/field/gumo_field_rush.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/game_mode/rush_field.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/big_bang_field.h"
#include "src/game/mode/match_sound.h"
#include "engine/ui/orvanite/layer.h"
#include "src/graphic/graphic.h"
#include "src/overlay/bigbang2p/bigbang_mode_2p.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/system/table_sin_cos.h"
#include "src/ui/outgame_context.h"

namespace BigBang::P2P {
namespace {

using Gumo::Vec2;
using Gumo::P2P::Field2PBase;

constexpr Vec2 kBgScreenCentre{960.0f, 540.0f};
constexpr uint8_t kBgMainPriority = 74;
constexpr uint8_t kBgMainPriorityUnder = 75;
constexpr uint8_t kBgOverlayPriority = 66;
constexpr uint8_t kBgFeverPriority = 73;
// The banners stand this far right of the field's top-left cell.
constexpr float kBgFeverShiftGumo = 32.0f;
constexpr float kBgFeverShiftKlotan = 9.0f;
constexpr float kBgMaskReach = 2.5f;
constexpr uint8_t kBgCastOpaque = 255;
constexpr uint8_t kBgCastClear = 0;
constexpr float kBgShakeRest = 2.0f;
constexpr float kBgShakeDecay = 0.9f;
constexpr int32_t kBgExplosionShake = 10;
constexpr uint32_t kBgVoiceBigBang = 24;
constexpr uint32_t kBgSoundCrack = 72;
constexpr uint32_t kBgFeverPhase = 5;
constexpr uint32_t kBgHitAnimations = 4;
constexpr uint32_t kBgFlashAnimations = 3;
constexpr uint32_t kBgGaugeShown = 1;
// The cut-in entry a big bang's release shows for its player.
constexpr uint32_t kBgReleaseCutIn = 4;
// The pad feedback pattern of the explosion.
constexpr uint16_t kBgPadExplosion = 18;
// The rules' phase word while the bursts show the attacks.
constexpr uint32_t kBgAttackPhase = Gumo::GameMode::BigBangMode::kStateCharge;

constexpr const char* kBgCastNames[FieldBgBigBang2P_Effect_Main::kCasts] = {
    "damage_crack_02", "damage_crack_03", "damage_crack_04", "damage_parts_01", "damage_parts_02",
    "damage_parts_03", "damage_parts_04", "damage_parts_05", "damage_parts_06", "damage_parts_07",
    "damage_parts_08", "damage_parts_09", "damage_parts_10"};
constexpr const char* kBgHitAnimationNames[kBgHitAnimations] = {"play_anime_01", "play_anime_02", "play_anime_03",
                                                            "play_anime_04"};
constexpr const char* kBgFlashAnimationNames[kBgFlashAnimations] = {"anime_01", "anime_02", "anime_03"};

// The main effect's scenes by rule set: the table index of each of the four.
uint32_t MainSceneIndex(uint32_t scene, bool gumo) {
    switch (scene) {
        case FieldBgBigBang2P_Effect_Main::kSceneMain: return 0;
        case FieldBgBigBang2P_Effect_Main::kSceneDamage: return gumo ? 1 : 2;
        case FieldBgBigBang2P_Effect_Main::kSceneFlash: return gumo ? 3 : 4;
        default: return 5;
    }
}

int32_t ShakeRandom(int32_t span) {
    return span > 0 ? static_cast<int32_t>(Gumo::P2P::EffectRandom(static_cast<uint16_t>(span))) : 0;
}

void PlayLayer(const OrvaniteLayerRef& layer, const char* animation) {
    if (layer.IsNull()) return;
    const uint32_t id = layer.FindAnimation(animation);
    if (id != OrvaniteLayerRef::kNoAnimation) layer.PlayAnimation(id, true);
}

bool IsLayerOn(const OrvaniteLayerRef& layer, const char* animation) {
    return !layer.IsNull() && layer.GetCurrentAnimation() == layer.FindAnimation(animation);
}

Gumo::GameMode::BigBangMode* RulesMode() { return Gumo::GameMode::BigBangMode::GetCurrent(); }

}  // namespace

bool ReadBigBangFieldState(const Field2PBase& display, bool gumo, BigBangFieldState* state) {
    const Gumo::Player::GumoPlayerBase* player = display.GetPlayer();
    const Gumo::GameMode::BigBang::IBigBangField* bigBang = Gumo::GameMode::BigBang::BigBangFieldOf(player);
    if (player == nullptr || bigBang == nullptr) return false;
    const Gumo::Field::GumoFieldBase* base = player->GetField();
    state->hp = bigBang->GetHp();
    state->centreShift = bigBang->GetPanOffset();
    state->phase = base->GetPhase();
    state->turn = base->GetAnimationWords()[1];
    if (gumo) {
        const auto* rush = dynamic_cast<const Gumo::Field::RushField*>(base);
        if (rush == nullptr) return false;
        state->tunnel = rush->IsRushActive();
        state->colour = rush->GetCurrentPattern() % kBlobTunnelColours;
        state->scrollA = static_cast<int32_t>(rush->GetScrollPos1());
        state->scrollB = static_cast<int32_t>(rush->GetScrollPos2());
        state->rushStage = rush->GetRushStage();
        return true;
    }
    const auto* rush = dynamic_cast<const Klotan::GameMode::RushField*>(base);
    if (rush == nullptr) return false;
    state->tunnel = rush->IsRushActive();
    const Klotan::KlotanPiece* piece = rush->GetCurrentPiece();
    state->colour = KlotanTunnelColour(rush->IsAllClearPending(), piece != nullptr ? piece->GetType() : -1);
    state->scrollA = static_cast<int32_t>(rush->GetScroll(0));
    state->scrollB = static_cast<int32_t>(rush->GetScroll(1));
    state->rushStage = static_cast<uint32_t>(std::max(rush->GetRushStage(), 0));
    return true;
}

BigBangFieldBackground* BigBangBackgroundOf(const Field2PBase* display) {
    return display != nullptr ? dynamic_cast<BigBangFieldBackground*>(display->GetPart()) : nullptr;
}

// --- Effects ------------------------------------------------------------------------------------

FieldBgBigBang2P_Effect::FieldBgBigBang2P_Effect(Field2PBase* field, bool gumo)
    : TaskBase(kTaskGroup, field), field_(field), isGumo_(gumo ? 1 : 0) {}

bool FieldBgBigBang2P_Effect::ReadField(BigBangFieldState* state) const {
    return ReadBigBangFieldState(*field_, isGumo_ != 0, state);
}

Vec2 FieldBgBigBang2P_Effect::CellOriginOffset() const {
    const Vec2 cell = field_->CellToScreen({0.0f, 0.0f});
    return {cell.x - kBgScreenCentre.x, cell.y - kBgScreenCentre.y};
}

void FieldBgBigBang2P_Effect::PlaceScene(OrvaniteScenePlayer* scene, Vec2 offset, Vec2 scale, uint8_t priority) const {
    if (scene == nullptr) return;
    PlaceLayoutScene(scene, offset.x, offset.y, scale.x, scale.y);
    scene->SetPriority(priority);
}

// --- Main effect --------------------------------------------------------------------------------

FieldBgBigBang2P_Effect_Main::FieldBgBigBang2P_Effect_Main(Field2PBase* field, bool gumo)
    : FieldBgBigBang2P_Effect(field, gumo) {
    Setup();
}

// An effect that goes while it holds the sequence lets the rules go on.
FieldBgBigBang2P_Effect_Main::~FieldBgBigBang2P_Effect_Main() { ReleaseHold(); }

// Made once the match's big-bang mode is there; tried again every frame until then.
bool FieldBgBigBang2P_Effect_Main::Setup() {
    if (setUp_) return true;
    const BigBangMode2P* mode = BigBangMode2P::GetCurrent2P();
    if (mode == nullptr) return false;
    setUp_ = true;
    const bool gumo = isGumo_ != 0;
    for (uint32_t i = 0; i < kScenes; ++i) {
        if (!mode->CreateMainEffectScene(this, MainSceneIndex(i, gumo), &scenes_[i])) continue;
        OrvaniteScenePlayer* scene = scenes_[i].GetPlayer();
        scene->flags |= OrvanitePlayerBase::kPaused;
        scene->SetPriority(i == kSceneMain ? kBgMainPriority : kBgOverlayPriority);
        scene->SetVisible(false);
    }
    BigBangFieldState state;
    damage_.Reset(ReadField(&state) ? state.hp : 0);
    if (OrvaniteScenePlayer* damage = scenes_[kSceneDamage].GetPlayer()) {
        damageLayer_ = damage->GetLayer(gumo ? "field_damage_gumo" : "field_damage_klot");
        for (uint32_t i = 0; i < kCasts; ++i) {
            casts_[i] = damageLayer_.GetCast(kBgCastNames[i]);
            float position[2] = {0.0f, 0.0f};
            casts_[i].GetTransform(position, nullptr);
            castStart_[i] = {position[0], position[1]};
        }
    }
    if (OrvaniteScenePlayer* main = scenes_[kSceneMain].GetPlayer()) {
        mask_ = main->GetLayer("full_screen_mask");
        hole_ = main->GetLayer("bigbang_blackhole");
        blast_ = main->GetLayer("bigbang_explosion");
    }
    return true;
}

void FieldBgBigBang2P_Effect_Main::Update() {
    if (!Setup()) return;
    DecayShake();
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player = field_->GetPlayer();
    if (manager == nullptr || player == nullptr || manager->IsPlayEnded() || player->IsFieldOver()) {
        Stop();
        return;
    }
    if (ShouldStart()) PlayMainEffect();
    BigBangFieldState state;
    if (ReadField(&state)) UpdateCracks(state);
    const Gumo::P2P::FieldDrawFrame& frame = field_->GetInnerRect();
    const Vec2 corner = CellOriginOffset();
    const Vec2 centre{corner.x + frame.fieldSize.x * frame.cellScale.x / 2.0f,
                      corner.y + frame.fieldSize.y * frame.cellScale.y / 2.0f};
    const Vec2 shake = field_->GetShake();
    const Vec2 scale = SceneScale();
    for (uint32_t i = 0; i < kScenes; ++i) {
        OrvaniteScenePlayer* scene = scenes_[i].GetPlayer();
        if (scene == nullptr) continue;
        const Vec2 at = i == kSceneMain ? centre : i == kSceneDamage ? Vec2{corner.x + shake.x, corner.y + shake.y} : corner;
        PlaceLayoutScene(scene, at.x, at.y, scale.x, scale.y);
        scene->Update();
    }
}

// The shake dies down by a tenth a frame, jittering as it goes.
void FieldBgBigBang2P_Effect_Main::DecayShake() {
    const Vec2 v = field_->GetShake();
    const float length = std::hypot(v.x, v.y);
    if (length <= kBgShakeRest) {
        field_->SetShake({});
        return;
    }
    const auto reach = static_cast<int32_t>(kBgShakeDecay * length);
    field_->SetShake({static_cast<float>(ShakeRandom(2 * reach) - reach), static_cast<float>(ShakeRandom(2 * reach) - reach)});
}

void FieldBgBigBang2P_Effect_Main::Stop() {
    for (app::ui::LegacyLayout& layout : scenes_) {
        if (OrvaniteScenePlayer* scene = layout.GetPlayer()) scene->SetVisible(false);
    }
    ReleaseHold();
}

void FieldBgBigBang2P_Effect_Main::ReleaseHold() {
    if (!holding_) return;
    holding_ = false;
    if (Gumo::GameMode::BigBangMode* mode = RulesMode()) mode->SetSequenceHold(false);
}

Vec2 FieldBgBigBang2P_Effect_Main::SceneScale() const { return field_->GetInnerRect().cellScale; }

float FieldBgBigBang2P_Effect_Main::MaskReach() const { return kBgMaskReach; }

uint8_t FieldBgBigBang2P_Effect_Main::MainPriority(bool maskField) const {
    return maskField ? kBgMainPriority : kBgMainPriorityUnder;
}

namespace {

bool AnyAttack(BigBangMode2P& mode) {
    for (uint32_t p = 0; p < BigBangMode2P::kPlayers; ++p) {
        if (mode.GetAttackCount(p) > 0) return true;
    }
    return false;
}

}  // namespace

bool FieldBgBigBang2P_Effect_Main::ShouldStart() {
    if (active_ != 0) return true;
    BigBangMode2P* mode = BigBangMode2P::GetCurrent2P();
    if (mode == nullptr) return false;
    // A sequence without attacks has no big bang: the rules are let go at once.
    if (LooksForAttacksFirst() && !AnyAttack(*mode)) {
        mode->SetSequenceHold(false);
        return false;
    }
    if (!mode->IsSequenceActive() || mode->GetState() != kBgAttackPhase) return false;
    if (!AnyAttack(*mode)) {
        mode->SetSequenceHold(false);
        return false;
    }
    Begin(mode);
    return true;
}

void FieldBgBigBang2P_Effect_Main::Begin(BigBangMode2P* mode) {
    active_ = 1;
    mode->SetMainEffectShown(field_->GetDisplaySlot(), true);
    mode->SetSequenceHold(true);
    holding_ = true;
}

// The highest-indexed player still in play darkens the screen; the others' big bangs show
// over its mask.
bool FieldBgBigBang2P_Effect_Main::IsMaskField() const {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return false;
    for (uint32_t p = BigBangMode2P::kPlayers; p-- > 0;) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
        if (player != nullptr && !player->IsFieldOver()) return p == field_->GetPlayerIndex();
    }
    return false;
}

void FieldBgBigBang2P_Effect_Main::StartStep0() {
    OrvaniteScenePlayer* main = scenes_[kSceneMain].GetPlayer();
    if (main != nullptr) {
        main->SetVisible(true);
        PlayLayer(mask_, "in");
        PlayLayer(hole_, "in");
        if (!blast_.IsNull()) blast_.SetVisible(false);
        if (!hole_.IsNull()) {
            hole_.GetCast("horizontal_effect").SetAlpha(kBgCastClear);
            hole_.GetCast("swirl_03").SetAlpha(kBgCastOpaque);
        }
        const bool maskField = IsMaskField();
        if (!mask_.IsNull()) mask_.SetVisible(maskField);
        main->SetPriority(MainPriority(maskField));
        // The mask covers the whole screen from wherever the field's centre put the scene.
        const float position[2] = {kBgScreenCentre.x - main->position[0], kBgScreenCentre.y + main->position[1]};
        const float scale[2] = {MaskReach() - main->scale[0], MaskReach() - main->scale[1]};
        if (!mask_.IsNull()) mask_.GetCast("full_screen_mask_cast").SetTransform(position, scale);
    }
    if (BigBangMode2P* mode = BigBangMode2P::GetCurrent2P()) mode->SetHpGaugeFlag(field_->GetPlayerIndex(), kBgGaugeShown);
    step_ = 1;
}

void FieldBgBigBang2P_Effect_Main::StepHole() {
    BigBangMode2P* mode = BigBangMode2P::GetCurrent2P();
    const uint32_t player = field_->GetPlayerIndex();
    if (IsLayerOn(hole_, "in") && hole_.IsAnimationEnded()) PlayLayer(hole_, "loop");
    if (frame_ < kExplosionFrame && mode != nullptr && mode->IsOjamaDisplayIdle(player) && !IsLayerOn(hole_, "out") &&
        !hole_.IsNull() && hole_.Get()->GetFrame() >= hole_.Get()->GetEndFrame() - 1.0f) {
        PlayLayer(hole_, "out");
    }
    if (frame_ == kExplosionFrame) {
        if (!blast_.IsNull()) blast_.SetVisible(true);
        PlayLayer(blast_, "anime_01");
        PlayLayer(mask_, "explosion");
        Gumo::PlayVoice(player, kBgVoiceBigBang, 0, true);
        if (mode != nullptr) {
            mode->StartChargeSound();
            mode->ShowBigBangCall();
        }
        // A person's pad shakes with the explosion.
        if (Gumo::Player::GumoPlayerBase* rules = field_->GetPlayer()) rules->RequestPadFeedback(kBgPadExplosion);
    }
    if (frame_ > kExplosionFrame && frame_ <= kExplosionShakeEnd) {
        field_->SetShake({static_cast<float>(ShakeRandom(2 * kBgExplosionShake) - kBgExplosionShake),
                          static_cast<float>(ShakeRandom(2 * kBgExplosionShake) - kBgExplosionShake)});
    }
    if (frame_ == kHoleLoopFrame) PlayLayer(hole_, "loop");
    if (frame_ >= kReleaseFrame) {
        // The player's character cuts in as the attacks are let go.
        if (Gumo::Manager* manager = Gumo::Manager::GetCurrent()) manager->EndPlayerCutIn(player, kBgReleaseCutIn);
        ReleaseHold();
        step_ = 2;
    }
}

void FieldBgBigBang2P_Effect_Main::PlayMainEffect() {
    ++frame_;
    BigBangMode2P* mode = BigBangMode2P::GetCurrent2P();
    const uint32_t player = field_->GetPlayerIndex();
    switch (step_) {
        case 0: StartStep0(); return;
        case 1: StepHole(); return;
        case 2:
            // The rules launch the attacks once the hold is off: the hole stays until every
            // attack of the player has flown.
            if (mode == nullptr || (mode->GetState() != kBgAttackPhase && mode->AttacksLeft(player) == 0)) {
                if (!mask_.IsNull() && mask_.IsVisible()) PlayLayer(mask_, "out");
                PlayLayer(hole_, "out");
                step_ = 3;
            }
            return;
        case 3:
            if (hole_.IsNull() || hole_.IsAnimationEnded()) {
                if (mode != nullptr) mode->SetMainEffectShown(field_->GetDisplaySlot(), false);
                if (OrvaniteScenePlayer* main = scenes_[kSceneMain].GetPlayer()) main->SetVisible(false);
                if (mode == nullptr || !mode->IsSequenceActive()) step_ = 4;
            }
            return;
        default: {
            BigBangFieldState state;
            if (!ReadField(&state) || state.rushStage != 0) return;
            damage_.RaiseMax(state.hp);
            active_ = 0;
            step_ = 0;
            frame_ = 0;
            return;
        }
    }
}

void FieldBgBigBang2P_Effect_Main::ShowHitEffect(Vec2 point, float strength) {
    if (!setUp_) return;
    const Gumo::P2P::FieldDrawFrame& frame = field_->GetInnerRect();
    const Vec2 base = field_->CellToScreen({0.0f, 0.0f});
    const float k = 2.0f - frame.cellScale.x;
    if (OrvaniteScenePlayer* hit = scenes_[kSceneHit].GetPlayer()) {
        hit->SetVisible(true);
        const OrvaniteLayerRef layer = hit->GetLayer("hit_effect");
        // The layout stands on the field's top-left cell at the scene's centre, y down.
        const float position[2] = {kBgScreenCentre.x + (point.x - base.x) * k, kBgScreenCentre.y + (point.y - base.y) * k};
        const float scale[2] = {strength * 2.0f, strength * 2.0f};
        layer.GetCast("hiteffect_01").SetTransform(position, scale);
        PlayLayer(layer, kBgHitAnimationNames[Gumo::P2P::EffectRandom(kBgHitAnimations)]);
    }
    if (OrvaniteScenePlayer* flash = scenes_[kSceneFlash].GetPlayer()) {
        flash->SetVisible(true);
        PlayLayer(flash->GetLayer(isGumo_ != 0 ? "field_flash_gumo" : "field_flash_klot"),
                  kBgFlashAnimationNames[Gumo::P2P::EffectRandom(kBgFlashAnimations)]);
    }
    BigBangFieldState state;
    const int32_t hp = ReadField(&state) ? state.hp : 0;
    damage_.RaiseMax(hp);
    const float amplitude = static_cast<float>(ShakeAmplitude(ShakeLevel(hp, damage_.MaxHp())));
    const auto reach = static_cast<int32_t>(amplitude);
    field_->SetShake({static_cast<float>(ShakeRandom(2 * reach + 1) - reach) * frame.cellScale.x,
                      static_cast<float>(ShakeRandom(2 * reach + 1) - reach) * frame.cellScale.x});
    const int32_t stage = damage_.OnHit(hp);
    if (stage == 0) return;
    lastCrack_ = CrackAnimationName(stage);
    if (OrvaniteScenePlayer* damage = scenes_[kSceneDamage].GetPlayer()) {
        damage->SetVisible(true);
        if (ShowsDamageLayerOnCrack() && !damageLayer_.IsNull()) damageLayer_.SetVisible(true);
        PlayLayer(damageLayer_, lastCrack_);
    }
    Gumo::PlaySeForPlayer(field_->GetPlayerIndex(), kBgSoundCrack, 0);
}

// A field turning about its upright axis narrows: the cracks on its left edge follow it in.
void FieldBgBigBang2P_Effect_Main::UpdateCracks(const BigBangFieldState& state) {
    const float c = Platform::TableCos(state.turn);
    const float shift = (1.0f - c) * field_->GetInnerRect().fieldSize.x / 2.0f;
    for (uint32_t i = 0; i < kCasts; ++i) {
        if (casts_[i].IsNull()) continue;
        const bool leftEdge = castStart_[i].x <= kBgScreenCentre.x;
        const float position[2] = {castStart_[i].x + (leftEdge ? shift : 0.0f), castStart_[i].y};
        casts_[i].SetTransform(position, nullptr);
    }
}

// --- Fever banner -------------------------------------------------------------------------------

FieldBgBigBang2P_Effect_Fever::FieldBgBigBang2P_Effect_Fever(Field2PBase* field, bool gumo)
    : FieldBgBigBang2P_Effect(field, gumo) {
    Setup();
}

bool FieldBgBigBang2P_Effect_Fever::Setup() {
    if (setUp_) return true;
    const BigBangMode2P* mode = BigBangMode2P::GetCurrent2P();
    if (mode == nullptr) return false;
    setUp_ = true;
    pending_ = 1;
    const bool gumo = isGumo_ != 0;
    const bool made = gumo ? mode->CreateFeverScene(this, &scene_) : mode->CreateLuckyAttackScene(this, &scene_);
    if (!made) return true;
    OrvaniteScenePlayer* scene = scene_.GetPlayer();
    scene->flags |= OrvanitePlayerBase::kPaused;
    const char* layer = gumo ? "fever_2p" : "lucky_attack_2p";
    scene_.ApplyWordPattern(layer);
    layer_ = scene->GetLayer(layer);
    // The banner waits unseen until a preset field drops.
    if (!layer_.IsNull()) layer_.SetVisible(false);
    scene->SetVisible(true);
    return true;
}

bool FieldBgBigBang2P_Effect_Fever::ShouldStart() {
    if (active_ != 0) return true;
    BigBangFieldState state;
    if (!ReadField(&state)) return false;
    if (state.rushStage != 0) pending_ = 1;
    if (state.phase != kBgFeverPhase || pending_ == 0) return false;
    active_ = 1;
    pending_ = 0;
    ++played_;
    PlayLayer(layer_, "in");
    if (!layer_.IsNull()) layer_.SetVisible(true);
    return true;
}

float FieldBgBigBang2P_Effect_Fever::BannerShift() const {
    return isGumo_ != 0 ? kBgFeverShiftGumo : kBgFeverShiftKlotan;
}

Vec2 FieldBgBigBang2P_Effect_Fever::BannerScale() const { return field_->GetInnerRect().cellScale; }

void FieldBgBigBang2P_Effect_Fever::Update() {
    if (!Setup()) return;
    OrvaniteScenePlayer* scene = scene_.GetPlayer();
    if (scene != nullptr) {
        const Vec2 corner = CellOriginOffset();
        PlaceScene(scene, {corner.x + BannerShift(), corner.y}, BannerScale(), kBgFeverPriority);
    }
    if (!ShouldStart()) return;
    if (scene == nullptr) {
        active_ = 0;
        return;
    }
    scene->Update();
    if (scene->AreAnimationsEnded()) {
        step_ = 0;
        frame_ = 0;
        active_ = 0;
    }
}

// --- Backgrounds --------------------------------------------------------------------------------

void BigBangBackgroundParts::CreateEffects(Field2PBase* field, bool gumo) {
    if (mainEffect_.IsEmpty()) mainEffect_.Set(NewMainEffect(field, gumo));
    if (feverEffect_.IsEmpty()) feverEffect_.Set(NewFeverEffect(field, gumo));
}

FieldBgBigBang2P_Effect_Main* BigBangBackgroundParts::NewMainEffect(Field2PBase* field, bool gumo) const {
    return new FieldBgBigBang2P_Effect_Main(field, gumo);
}

FieldBgBigBang2P_Effect_Fever* BigBangBackgroundParts::NewFeverEffect(Field2PBase* field, bool gumo) const {
    return new FieldBgBigBang2P_Effect_Fever(field, gumo);
}

void BigBangBackgroundParts::ResetEffects() {
    mainEffect_.Reset();
    feverEffect_.Reset();
}

FieldBgBigBang2P_Effect_Main* BigBangBackgroundParts::GetMainEffect() const {
    return static_cast<FieldBgBigBang2P_Effect_Main*>(mainEffect_.Get());
}

FieldBgBigBang2P_Effect_Fever* BigBangBackgroundParts::GetFeverEffect() const {
    return static_cast<FieldBgBigBang2P_Effect_Fever*>(feverEffect_.Get());
}

void BigBangBackgroundParts::ShowHitEffect(Vec2 point, float strength) {
    if (FieldBgBigBang2P_Effect_Main* main = GetMainEffect()) main->ShowHitEffect(point, strength);
}

bool BigBangBackgroundParts::DrawModeTunnel(const Field2PBase& field, bool gumo) {
    BigBangMode2P* mode = BigBangMode2P::GetCurrent2P();
    BigBangFieldState state;
    if (mode == nullptr || !ReadBigBangFieldState(field, gumo, &state) || !state.tunnel) return false;
    const auto colour = static_cast<uint8_t>(state.colour);
    if (gumo) {
        mode->DrawFieldTunnelGumo(field, colour, state.scrollA, state.scrollB, state.centreShift, field.GetShake());
    } else {
        mode->DrawFieldTunnelKlotan(field, colour, state.scrollA, state.scrollB, state.centreShift, field.GetShake());
    }
    ++tunnelFrames_;
    return true;
}

namespace {

// Whether the display's rules field asks for the tunnel now.
bool WantsTunnel(const Field2PBase& display, bool gumo) {
    BigBangFieldState state;
    return BigBangMode2P::GetCurrent2P() != nullptr && ReadBigBangFieldState(display, gumo, &state) && state.tunnel;
}

}  // namespace

FieldBgBigBang2P::FieldBgBigBang2P(Gumo::P2P::GumoField2P* field, ResTex* plate)
    : FieldBg2P(field, plate, nullptr), display_(field) {}

FieldBgBigBang2P::~FieldBgBigBang2P() { ResetEffects(); }

void FieldBgBigBang2P::CreateParts() { CreateEffects(display_, true); }

void FieldBgBigBang2P::Draw(void* context) {
    if (!WantsTunnel(*display_, true)) {
        FieldBg2P::Draw(context);
        return;
    }
    DrawTunnel();
}

void FieldBgBigBang2P::DrawTunnel() {
    if (!Gumo::P2P::BeginFieldDrawScaled(*display_, {0.0f, 0.0f})) return;
    DrawModeTunnel(*display_, true);
    DrawOverlay();
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

FieldBgKlotan2P::FieldBgKlotan2P(Klotan::P2P::Field2P* field, ResTex* plate) : FieldBg2P(field, plate, nullptr) {}

FieldBgKlotan2P::~FieldBgKlotan2P() { ResetEffects(); }

void FieldBgKlotan2P::CreateParts() { CreateEffects(display_, false); }

void FieldBgKlotan2P::Draw(void* context) {
    if (!WantsTunnel(*display_, false)) {
        FieldBg2P::Draw(context);
        return;
    }
    DrawTunnel();
}

void FieldBgKlotan2P::DrawTunnel() {
    if (!Gumo::P2P::BeginFieldDrawScaled(*display_, {})) return;
    DrawModeTunnel(*display_, false);
    DrawOverlay();
    DrawFrame();
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

namespace {

Gumo::P2P::FieldBg2P* MakeBlobBigBangBg(Gumo::P2P::GumoField2P* field, ResTex* plate) {
    auto* background = new FieldBgBigBang2P(field, plate);
    background->CreateParts();
    return background;
}

Klotan::P2P::FieldBg2P* MakeKlotanBigBangBg(Klotan::P2P::Field2P* field, ResTex* plate) {
    auto* background = new FieldBgKlotan2P(field, plate);
    background->CreateParts();
    return background;
}

}  // namespace

void AddBigBangFieldBackgrounds(Gumo::P2P::MatchPartMakers& makers) {
    makers.bigBangBlobFieldBg = &MakeBlobBigBangBg;
    makers.bigBangKlotanFieldBg = &MakeKlotanBigBangBg;
}

}  // namespace BigBang::P2P
