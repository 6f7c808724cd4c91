#include "src/overlay/gumo2p/gumo2p_sub_battle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/sound/sound_cue_tables.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kSubBattleFaces[SubCutIn2P_New::kFaceCount] = {"normal", "offensive", "defensive", "attack",
                                                                      "attack", "lose", "offensive"};
// Screen x of the two cut-ins, measured from the screen's centre, and where they stand.
constexpr float kSubBattleCentre = 960.0f;
constexpr float kSubBattleLeftX = 80.0f;
constexpr float kSubBattleRightX = 240.0f;
constexpr float kSubBattleRestY = -360.0f;
constexpr float kSubBattleEntry = 160.0f;
constexpr float kSubBattleEntryDecay = 0.8f;
constexpr float kSubBattleSettled = 2.0f;
constexpr float kSubBattleReturn = 2.0f;
// The cut-ins move in the screen's 1920 units; their scene is laid out in 1280.
constexpr float kSubBattleLayoutPerScreen = 1280.0f / 1920.0f;
// The scene stands the cut-in left of the middle; the right one stands this far to its right.
constexpr float kSubBattleRightSceneShift = 136.0f;
// The layout's place of the left cut-in's face, where a scene without that cast stands it.
constexpr SubBattlePoint kSubBattleScenePlace = {572.0f, 420.0f};
// The tilt is kept in 16-bit angle units, the units the decay steps in and the layout's casts
// turn by; the idle sway and the knocked-out spin are given in degrees.
constexpr float kSubBattleDegreesToAngle = 65536.0f / 360.0f;
constexpr float kSubBattleSwayDegrees = 0.6f;
constexpr float kSubBattleSpinDegrees = 1.5f;
constexpr float kSubBattleTiltDecay = 2048.0f;
// A strike's effects stand this far above the middle between the two cut-ins.
constexpr float kSubBattleHitAbove = 50.0f;
constexpr uint32_t kSubBattleSparks = 4;
// The plate falls away once the dropping cut-in is this far below its place.
constexpr float kSubBattlePlateFallsAt = 60.0f;
constexpr float kSubBattlePlateFlyX = 8.0f;
constexpr float kSubBattlePlateFlyY = -2.0f;
// A 16-bit turn.
constexpr uint32_t kSubBattleTurn = 65536;
constexpr uint32_t kSubBattleQuarter = 16384;
constexpr uint32_t kSubBattleThreeQuarters = 49152;
// The face change turns this far a frame (a quarter turn hides the old face).
constexpr uint32_t kSubBattleFlipStep = 4096;
constexpr float kSubBattleGravity = 0.5f;
constexpr float kSubBattleShakeFrames = 60.0f;
constexpr float kSubBattleShakeAmplitude = 200.0f;
constexpr float kSubBattleHitDistance = 100.0f;
constexpr float kSubBattleLeftWall = -935.0f;
constexpr float kSubBattleRightWall = 1895.0f;
constexpr float kSubBattleStrikeWall = 935.0f;
constexpr float kSubBattleMaxPush = 10.0f;
constexpr float kSubBattlePushDecay = 0.9f;
constexpr float kSubBattleDropOutY = 700.0f;
constexpr float kSubBattleKnockOutEdge = 1120.0f;
constexpr uint32_t kSubBattleNoFace = 0;
constexpr uint32_t kSubBattleAheadFace = 1;
constexpr uint32_t kSubBattleTroubleFace = 2;
constexpr uint32_t kSubBattleAttackFace = 3;
constexpr uint32_t kSubBattleHopFace = 4;
constexpr uint32_t kSubBattleLoseFace = 5;
// The setup's control bit of a one-user opponent, who has no cut-in.
constexpr uint16_t kSubBattleHiddenBit = 0x200;
// The manager's side that answers the player of a seat whatever the kind.
constexpr uint32_t kSubBattleAnySide = 2;

Player::GumoPlayerBase* SubBattlePlayer(uint32_t player) {
    Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetPlayer(player, 0) : nullptr;
}

float SubBattleSine(uint32_t angle) {
    constexpr double kTwoPi = 6.283185307179586;
    return static_cast<float>(std::sin(static_cast<double>(angle % kSubBattleTurn) * kTwoPi / kSubBattleTurn));
}

}  // namespace

bool ManagerSubBattleMatch::IsCutInHidden(uint32_t player) const {
    Manager* manager = Manager::GetCurrent();
    const GameState::PlayerSetup* setup = manager != nullptr ? manager->GetPlayerSetup(player) : nullptr;
    return setup != nullptr && (setup->control & kSubBattleHiddenBit) != 0;
}

// A field can end without posting its loss (one lost while it was not in play posts none): once
// it is finished its cut-in reads the end a loss posts, so it drops out and the streak goes on.
uint32_t ManagerSubBattleMatch::GetStage(uint32_t player) const {
    const Manager* manager = Manager::GetCurrent();
    const uint32_t stage = manager != nullptr ? manager->GetPlayerStage(player) : 0;
    if (stage >= SubCutIn2P_New::kLost) return stage;
    const Player::GumoPlayerBase* seat = SubBattlePlayer(player);
    return seat != nullptr && seat->IsFieldFinished() ? static_cast<uint32_t>(SubCutIn2P_New::kDropOut) : stage;
}

// The manager keeps a posted loss (6 and 7) whatever is asked.
void ManagerSubBattleMatch::ClearStage(uint32_t player) {
    if (Manager* manager = Manager::GetCurrent()) manager->SetPlayerStage(player, 0);
}

float ManagerSubBattleMatch::GetSpeed() const {
    const Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetSpeed() : 1.0f;
}

int32_t ManagerSubBattleMatch::GetChainCount(uint32_t player) const {
    const Player::GumoPlayerBase* seat = SubBattlePlayer(player);
    const Field::GumoFieldBase* field = seat != nullptr ? seat->GetField() : nullptr;
    return field != nullptr ? field->GetChainCount() : 0;
}

int32_t ManagerSubBattleMatch::GetPredictedChain(uint32_t player) const {
    const Player::GumoPlayerBase* seat = SubBattlePlayer(player);
    const Field::GumoFieldBase* field = seat != nullptr ? seat->GetField() : nullptr;
    if (field == nullptr) return 0;
    return std::max<int32_t>(field->GetSimulatedChain(), field->GetChainCount());
}

bool ManagerSubBattleMatch::HasPlayer(uint32_t player) const {
    Manager* manager = Manager::GetCurrent();
    return manager != nullptr && manager->GetPlayer(player, kSubBattleAnySide) != nullptr;
}

bool ManagerSubBattleMatch::IsFinished(uint32_t player) const {
    const Player::GumoPlayerBase* seat = SubBattlePlayer(player);
    return seat != nullptr && seat->IsFinished();
}

bool ManagerSubBattleMatch::AreEndSequencesDone() const {
    const Manager* manager = Manager::GetCurrent();
    return manager == nullptr || manager->IsFinished();
}

uint8_t ManagerSubBattleMatch::GetCharacter(uint32_t player) const {
    Manager* manager = Manager::GetCurrent();
    const GameState::PlayerSetup* setup = manager != nullptr ? manager->GetPlayerSetup(player) : nullptr;
    return setup != nullptr ? setup->characterId : kNoCharacter;
}

const char* SubCutIn2P_New::FaceLayer(uint32_t face) { return kSubBattleFaces[std::min(face, kFaceCount - 1)]; }

SubCutIn2P_New::SubCutIn2P_New(SubBattle2P* display, SubBattleMatch* match, uint32_t player, uint32_t side,
                               const char* project)
    : TaskBase(kTaskGroup, display), display_(display), match_(match), player_(player), opponent_(1 - std::min(player, 1u)),
      side_(side) {
    x_ = (IsRight() ? kSubBattleRightX : kSubBattleLeftX) - kSubBattleCentre;
    y_ = kSubBattleRestY;
    restX_ = x_;
    restY_ = y_;
    entryOffset_ = IsRight() ? kSubBattleEntry : -kSubBattleEntry;
    slide_ = entryOffset_;
    bobPhase_ = IsRight() ? kSubBattleQuarter : 0;
    MakeScene(project);
}

// Every face's layer is placed on the cut-in's side; only the calm face shows at first.
void SubCutIn2P_New::MakeScene(const char* project) {
    if (project == nullptr || project[0] == '\0') return;
    auto layout = std::make_unique<app::ui::LegacyLayout>();
    if (!layout->Create(this, CurrentMatchPartMakers().uiGame, project, kScene, ::OrvaniteScenePlayer::Scenes::kPlayedOnly) ||
        layout->GetPlayer()->GetScene() == nullptr) {
        return;
    }
    layout_ = std::move(layout);
    ::OrvaniteScenePlayer* player = layout_->GetPlayer();
    player->SetPriority(kPriority);
    for (uint32_t face = 0; face < kFaceCount; ++face) {
        const OrvaniteLayerRef layer = player->GetLayer(FaceLayer(face));
        if (!layer.IsNull()) player->SetLayerHidden(layer.Get(), true);
    }
    ShowFaceLayer(shownFace_, true);
    PlaceScene();
}

SubCutIn2P_New::~SubCutIn2P_New() = default;

::OrvaniteScenePlayer* SubCutIn2P_New::GetScenePlayer() const { return layout_ != nullptr ? layout_->GetPlayer() : nullptr; }

void SubCutIn2P_New::ShowFaceLayer(uint32_t face, bool shown) {
    ::OrvaniteScenePlayer* player = GetScenePlayer();
    if (player == nullptr) return;
    const OrvaniteLayerRef layer = player->GetLayer(FaceLayer(face));
    if (!layer.IsNull()) player->SetLayerHidden(layer.Get(), !shown);
}

void SubCutIn2P_New::PlaceScene() {
    ::OrvaniteScenePlayer* player = GetScenePlayer();
    if (player == nullptr) return;
    const SubBattlePoint offset = SceneOffset();
    player->offset[0] = offset[0];
    player->offset[1] = offset[1];
    // The pulse of a shaken cut-in scales the picture about the cut-in's own place, the cast
    // every face's plate and portrait hang from, and the tilt turns it there; the right cut-in
    // is the left one mirrored, so it turns the other way.
    const float pulse[2] = {pulse_, pulse_};
    const auto turn = static_cast<int32_t>(IsRight() ? -tilt_ : tilt_);
    for (uint32_t face = 0; face < kFaceCount; ++face) {
        const OrvaniteLayerRef layer = player->GetLayer(FaceLayer(face));
        if (layer.IsNull()) continue;
        const OrvaniteCastRef cast = layer.GetCast(kPlaceCast);
        cast.SetScale(pulse);
        cast.SetRotationZ(turn);
    }
}

SubCutIn2P_New* SubCutIn2P_New::Opponent() const { return display_ != nullptr ? display_->GetCutIn(opponent_) : nullptr; }

void SubCutIn2P_New::SetState(uint32_t state) {
    SubCutIn2P_New* opponent = Opponent();
    switch (state) {
        case kShaken: wantedFace_ = kSubBattleLoseFace; break;
        case kChainHop: wantedFace_ = kSubBattleHopFace; break;
        case kAttack: {
            const bool canStrike = opponent != nullptr && opponent->state_ != kDropOut &&
                                   !(opponent->state_ == kLost && (opponent->phase_ == kKnockedOut || opponent->phase_ == kGone)) &&
                                   opponent->phase_ != kEntering;
            if (canStrike) {
                wantedFace_ = kSubBattleAttackFace;
            } else {
                state = kChainHop;
                wantedFace_ = kSubBattleHopFace;
            }
            break;
        }
        case kOffensive:
        case kFeverHop: wantedFace_ = kSubBattleAheadFace; break;
        case kLost:
            if (state_ == kLost) return;
            phase_ = kWaitingForEnd;
            wantedFace_ = kSubBattleLoseFace;
            break;
        case kDropOut:
            if (opponent != nullptr && opponent->state_ == kAttack) state_ = kLost;
            if (state_ == kDropOut) return;
            wantedFace_ = kSubBattleLoseFace;
            break;
        default: break;
    }
    state_ = state;
    timer_ = 0.0f;
    step_ = 0;
    chainSnapshot_ = match_->GetChainCount(player_);
    predictedChain_ = match_->GetPredictedChain(player_);
    vx_ = 0.0f;
    vy_ = 0.0f;
    match_->ClearStage(player_);
}

void SubCutIn2P_New::StartHitEffect(bool strong) {
    const SubCutIn2P_New* opponent = Opponent();
    if (opponent == nullptr) return;
    ++strikes_;
    const SubBattlePoint own = GetDrawnPoint();
    const SubBattlePoint other = opponent->GetDrawnPoint();
    const SubBattlePoint centre = {(own[0] + other[0]) * 0.5f, (own[1] + other[1]) * 0.5f - kSubBattleHitAbove};
    const SubBattleTextures textures = display_->GetTextures();
    new HitEffTask2(this, textures.effect, centre);
    for (uint32_t i = 0; i < kSubBattleSparks; ++i) {
        const auto angle = static_cast<uint16_t>((EffectRandom(32) + 64 * i) * 256);
        const auto start = static_cast<float>((EffectRandom(10) + 20) * 25);
        new HitEffTask1(this, textures.effect, centre, angle, start);
    }
    new SubBgBlurTask(this, centre, strong, chainSnapshot_);
}

void SubCutIn2P_New::StartFaceCompanion(uint32_t face) {
    if (display_ == nullptr) return;
    if (face == kSubBattleAheadFace) mark_.Set(new GoodMarkTask(this, display_->GetTextures().mark));
    if (face == kSubBattleTroubleFace) sweat_.Set(new SwetEffCreateTask(this, display_->GetTextures().effect));
}

float SubCutIn2P_New::GetFrameSpeed() const { return match_ != nullptr ? match_->GetSpeed() : 1.0f; }

SubBattlePoint SubCutIn2P_New::SceneOffset() const {
    return {(x_ - restX_ + slide_) * kSubBattleLayoutPerScreen + (IsRight() ? kSubBattleRightSceneShift : 0.0f),
            (y_ - restY_ + bob_) * kSubBattleLayoutPerScreen};
}

SubBattlePoint SubCutIn2P_New::GetDrawnPoint() const {
    SubBattlePoint place = kSubBattleScenePlace;
    if (::OrvaniteScenePlayer* player = GetScenePlayer()) {
        const OrvaniteLayerRef layer = player->GetLayer(FaceLayer(shownFace_));
        const OrvaniteCastRef cast = layer.IsNull() ? OrvaniteCastRef() : layer.GetCast(kPlaceCast);
        if (!cast.IsNull()) cast.GetTransform(place.data(), nullptr);
    }
    const SubBattlePoint offset = SceneOffset();
    return {(place[0] + offset[0]) / kSubBattleLayoutPerScreen, (place[1] + offset[1]) / kSubBattleLayoutPerScreen};
}

void SubCutIn2P_New::MoveToward(float* value, float target, float step) const {
    if (*value < target) *value = std::min(*value + step, target);
    if (*value > target) *value = std::max(*value - step, target);
}

void SubCutIn2P_New::Update() {
    const float speed = match_->GetSpeed();
    StepFace(speed);
    switch (phase_) {
        case kEntering:
            timer_ += speed;
            slide_ = entryOffset_ * std::pow(kSubBattleEntryDecay, timer_);
            if (slide_ > -kSubBattleSettled && slide_ < kSubBattleSettled) {
                slide_ = 0.0f;
                phase_ = kActive;
                timer_ = 0.0f;
            }
            break;
        case kActive: StepActive(speed); break;
        case kKnockedOut: StepKnockedOut(speed); break;
        case kWaitingForEnd:
            if (match_->GetStage(player_) == kDropOut || match_->AreEndSequencesDone()) {
                SetState(kDropOut);
                phase_ = kActive;
            }
            break;
        default: break;
    }
    if (phase_ == kActive || phase_ == kWaitingForEnd) StepPush(speed);
    PlaceScene();
}

// Half a turn hides the old face at its quarter and shows the new one from three quarters.
void SubCutIn2P_New::StepFace(float speed) {
    const auto step = static_cast<uint32_t>(static_cast<float>(kSubBattleFlipStep) * std::max(speed, 0.0f));
    if (flip_ == 0) {
        if (wantedFace_ == shownFace_) return;
        flip_ = 1;
        flipAngle_ = 0;
    }
    if (flip_ == 1) {
        flipAngle_ += std::max(step, 1u);
        if (flipAngle_ < kSubBattleQuarter) return;
        bobPhase_ = 0;
        flipAngle_ = kSubBattleThreeQuarters;
        bob_ = 0.0f;
        tilt_ = 0.0f;
        // The old face's layer goes at the quarter turn and the new one's comes.
        StartFaceCompanion(wantedFace_);
        ShowFaceLayer(shownFace_, false);
        shownFace_ = wantedFace_;
        ShowFaceLayer(shownFace_, true);
        flip_ = 2;
        return;
    }
    flipAngle_ += std::max(step, 1u);
    if (flipAngle_ >= kSubBattleTurn) {
        flip_ = 0;
        flipAngle_ = 0;
    }
}

void SubCutIn2P_New::StepActive(float speed) {
    const uint32_t stage = match_->GetStage(player_);
    if (stage != 0) {
        if (state_ == kShaken) pulse_ = 1.0f;
        SetState(stage);
    }
    timer_ += speed;
    switch (state_) {
        case kIdle: StepIdle(speed); break;
        case kShaken: StepShaken(speed); break;
        case kChainHop: StepChainHop(speed); break;
        case kAttack: StepAttack(speed); break;
        case kOffensive:
            MoveToward(&tilt_, 0.0f, kSubBattleTiltDecay * speed);
            MoveToward(&y_, restY_, kSubBattleReturn * speed);
            break;
        case kFeverHop: StepFeverHop(speed); break;
        case kLost:
            if (match_->GetStage(player_) == kDropOut) SetState(kDropOut);
            break;
        case kDropOut: StepDropOut(speed); break;
        default: break;
    }
}

void SubCutIn2P_New::StepIdle(float speed) {
    const uint32_t level = match_->HasPlayer(opponent_) ? match_->GetExpressionLevel(player_)
                                                        : (match_->IsFinished(player_) ? 1u : 0u);
    if (level == 0) {
        if (shownFace_ == kSubBattleNoFace) {
            bobPhase_ += static_cast<uint32_t>(512.0f * speed);
            bob_ = 4.0f * SubBattleSine(bobPhase_);
        }
        wantedFace_ = kSubBattleNoFace;
    } else if (level == 1) {
        bobPhase_ += static_cast<uint32_t>(1024.0f * speed);
        tilt_ = kSubBattleSwayDegrees * kSubBattleDegreesToAngle * SubBattleSine(bobPhase_);
        wantedFace_ = kSubBattleAheadFace;
    } else {
        // The crouch: sink 8 frames, wait 16, sink 4, wait 16, rise to rest, wait 16.
        constexpr uint32_t kCycle = 8 + 16 + 4 + 16;
        const uint32_t frame = crouchFrames_++ % (kCycle + 16 + 24);
        if (frame < 8 || (frame >= 24 && frame < 28)) bob_ += 0.5f * speed;
        if (frame >= kCycle && frame < kCycle + 24) MoveToward(&bob_, 0.0f, 0.25f * speed);
        wantedFace_ = kSubBattleTroubleFace;
    }
    MoveToward(&y_, restY_, kSubBattleReturn * speed);
}

void SubCutIn2P_New::StepShaken(float speed) {
    if (step_ == 0) {
        if (flip_ != 0) return;
        pulseSpeed_ = -5.0f / 24.0f;
        amplitude_ = kSubBattleShakeAmplitude;
        timer_ = 0.0f;
        step_ = 1;
    }
    pulse_ += pulseSpeed_ * speed;
    if (pulse_ <= 0.5f) pulseSpeed_ = -pulseSpeed_;
    pulse_ = std::min(pulse_, 1.0f);
    if (bob_ < 0.0f) {
        vy_ += kSubBattleGravity * speed;
        bob_ = std::min(bob_ + vy_ * speed, 0.0f);
    }
    if (timer_ < kSubBattleShakeFrames) {
        slide_ = amplitude_ * std::pow(0.95f, timer_) * SubBattleSine(static_cast<uint32_t>(timer_ * 8192.0f)) * 0.1f;
        return;
    }
    slide_ = 0.0f;
    SetState(kIdle);
}

// One bounce after another, each lower, while the chain still has steps to come; true once the
// bounces are over.
bool SubCutIn2P_New::StepBounces(float speed) {
    bob_ += vy_ * speed;
    vy_ += kSubBattleGravity * speed;
    if (bob_ < 0.0f) return false;
    bob_ = 0.0f;
    bobPhase_ = 0;
    tilt_ = 0.0f;
    if (chainSnapshot_ >= predictedChain_) return true;
    bounce_ *= 0.8f;
    if (bounce_ < 0.5f) return true;
    vy_ = -bounce_;
    return false;
}

void SubCutIn2P_New::StepChainHop(float speed) {
    switch (step_) {
        case 0:
            if (shownFace_ != kSubBattleHopFace) return;
            vy_ = -8.75f;
            step_ = 1;
            [[fallthrough]];
        case 1:
            bob_ += vy_ * speed;
            vy_ += kSubBattleGravity * speed;
            if (bob_ < 0.0f) return;
            bob_ = 0.0f;
            vy_ = -5.0f;
            bounce_ = 5.0f;
            step_ = 2;
            return;
        case 2:
            if (!StepBounces(speed)) return;
            if (chainSnapshot_ >= predictedChain_) {
                SetState(kIdle);
                return;
            }
            step_ = 3;
            return;
        default:
            if (match_->GetChainCount(player_) == 0) SetState(kIdle);
            return;
    }
}

void SubCutIn2P_New::StepAttack(float speed) {
    SubCutIn2P_New* opponent = Opponent();
    const float toward = IsRight() ? -1.0f : 1.0f;
    switch (step_) {
        case 0:
            vx_ = (static_cast<float>(chainSnapshot_ / 3) + 12.0f) * 0.625f;
            step_ = 1;
            [[fallthrough]];
        case 1: {
            vx_ = std::min(vx_ + 0.125f * speed, 15.0f);
            x_ += toward * vx_ * speed;
            if (bob_ < 0.0f) bob_ = std::min(bob_ + kSubBattleGravity * speed, 0.0f);
            const float own = GetReferencePoint()[0];
            const bool reached = opponent != nullptr ? std::fabs(own - opponent->GetReferencePoint()[0]) <= kSubBattleHitDistance
                                                     : (IsRight() ? own <= 0.0f : own >= 2 * kSubBattleCentre);
            if (!reached) return;
            if (IsRight()) vx_ = -vx_;
            const bool finisher = match_->GetChainCount(player_) >= match_->GetPredictedChain(player_);
            if (opponent != nullptr) {
                if (finisher && opponent->phase_ == kWaitingForEnd) {
                    StartHitEffect(true);
                    opponent->phase_ = kKnockedOut;
                } else {
                    StartHitEffect(false);
                    opponent->Push(std::min((static_cast<float>(chainSnapshot_) * 2.0f + 2.0f) * 1.25f, kSubBattleMaxPush));
                }
            }
            vy_ = -7.5f;
            vx_ *= -0.5f;
            step_ = 2;
            return;
        }
        case 2:
            x_ += vx_ * speed;
            bob_ += vy_ * speed;
            vy_ += kSubBattleGravity * speed;
            x_ = std::clamp(x_ + slide_, kSubBattleLeftWall, kSubBattleStrikeWall) - slide_;
            if (bob_ < 0.0f) return;
            bob_ = 0.0f;
            vy_ = -5.0f;
            bounce_ = 5.0f;
            step_ = 3;
            return;
        case 3:
            if (chainSnapshot_ >= predictedChain_) {
                SetState(kIdle);
                return;
            }
            if (StepBounces(speed)) step_ = 4;
            return;
        default:
            if (match_->GetChainCount(player_) != 0) return;
            SetState(kIdle);
            if (opponent != nullptr && opponent->phase_ == kWaitingForEnd) opponent->phase_ = kKnockedOut;
            return;
    }
}

// A hop up, a hang at the top, the fall back and one bounce.
void SubCutIn2P_New::StepFeverHop(float speed) {
    MoveToward(&tilt_, 0.0f, kSubBattleTiltDecay * speed);
    switch (step_) {
        case 0:
            vy_ = -7.5f;
            step_ = 1;
            [[fallthrough]];
        case 1:
            y_ += vy_ * speed;
            vy_ += kSubBattleGravity * speed;
            if (vy_ < -0.5f) return;
            hangCount_ = 2;
            hangPhase_ = 0;
            step_ = 2;
            return;
        case 2:
            hangPhase_ += static_cast<uint32_t>(kSubBattleFlipStep * speed);
            if (hangPhase_ < kSubBattleTurn) return;
            hangPhase_ -= kSubBattleTurn;
            if (--hangCount_ > 0) return;
            vy_ = 0.0f;
            step_ = 3;
            return;
        case 3:
        case 4:
            y_ += vy_ * speed;
            vy_ += kSubBattleGravity * speed;
            if (y_ < restY_) return;
            y_ = restY_;
            if (step_ == 4) {
                SetState(kIdle);
                return;
            }
            vy_ = -3.75f;
            step_ = 4;
            return;
        default: return;
    }
}

void SubCutIn2P_New::StepDropOut(float speed) {
    if (flip_ != 0) return;
    const bool abovePlateLine = y_ <= restY_ + kSubBattlePlateFallsAt;
    y_ += vy_ * speed;
    vy_ += 0.25f * speed;
    SubBattlePlate* plate = display_ != nullptr ? display_->GetPlate(player_) : nullptr;
    if (abovePlateLine && y_ > restY_ + kSubBattlePlateFallsAt && plate != nullptr) plate->Enter(SubBattlePlate::kFalling, 0.0f, 0.0f);
    if (y_ >= kSubBattleDropOutY) phase_ = kGone;
}

void SubCutIn2P_New::StepKnockedOut(float speed) {
    if (!knockOutBegun_) {
        knockOutBegun_ = true;
        vx_ = IsRight() ? 10.0f : -10.0f;
        vy_ = -10.0f;
        if (SubBattlePlate* plate = display_ != nullptr ? display_->GetPlate(player_) : nullptr) {
            plate->Enter(SubBattlePlate::kFlying, IsRight() ? kSubBattlePlateFlyX : -kSubBattlePlateFlyX, kSubBattlePlateFlyY);
        }
    }
    x_ += vx_ * speed;
    y_ += vy_ * speed;
    tilt_ += kSubBattleSpinDegrees * kSubBattleDegreesToAngle * speed;
    vy_ += kSubBattleGravity * speed;
    if (x_ <= -kSubBattleKnockOutEdge || x_ >= kSubBattleKnockOutEdge) phase_ = kGone;
}

// A push drives the cut-in away from its opponent until it fades or meets the wall; without one
// it walks back to its place.
void SubCutIn2P_New::StepPush(float speed) {
    if (push_ == 0.0f) {
        MoveToward(&x_, restX_, kSubBattleReturn * speed);
        return;
    }
    pushTime_ += speed;
    const float away = IsRight() ? 1.0f : -1.0f;
    const float amount = push_ * std::pow(kSubBattlePushDecay, pushTime_);
    x_ += away * amount * speed;
    const float wall = IsRight() ? kSubBattleRightWall : kSubBattleLeftWall;
    const bool atWall = IsRight() ? x_ + slide_ >= wall : x_ + slide_ <= wall;
    if (state_ != kDropOut && atWall) {
        x_ = wall - slide_;
        push_ = 0.0f;
        return;
    }
    if (amount < 0.5f) push_ = 0.0f;
}

SubBattle2P::SubBattle2P(TaskBase* parent, SubBattleMatch* match) : TaskBase(kTaskGroup, parent), match_(match) {
    textures_.effect = LoadNamedTexture(this, kEffectTexture);
    textures_.mark = LoadNamedTexture(this, kMarkTexture);
    textures_.plate = LoadNamedTexture(this, kPlateTexture);
}

bool SubBattle2P::CutInProject(char (&name)[40], uint8_t character) {
    const char* code = character != SubBattleMatch::kNoCharacter ? Sound::GetCharacterCode(character) : nullptr;
    if (code == nullptr) return false;
    std::snprintf(name, sizeof(name), "ui_cutin_2p_%s_sub", code);
    return true;
}

void SubBattle2P::CreateCutIn(uint32_t player) {
    if (player >= kPlayers || match_ == nullptr || match_->IsCutInHidden(player)) return;
    ReleaseCutIn(player);
    // The cut-in moves whether or not its picture can be drawn, so the streak waits the same.
    char project[40] = {};
    (void)CutInProject(project, match_->GetCharacter(player));
    auto* cutIn = new SubCutIn2P_New(this, match_, player, match_->GetSide(player), project);
    if (cutIn == nullptr) return;
    cutIns_[player].Set(cutIn);
    RebuildPlate(player);
}

// The plate hangs under the cut-in's place as it rests and slides in from the cut-in's side.
void SubBattle2P::RebuildPlate(uint32_t player) {
    plates_[player].KillAndReset();
    const SubCutIn2P_New* cutIn = GetCutIn(player);
    if (cutIn == nullptr) return;
    SubBattlePoint place = cutIn->GetDrawnPoint();
    place[0] -= cutIn->GetSlideOffset();
    place[1] += SubBattlePlate::kBelowCutIn;
    plates_[player].Set(new SubBattlePlate(this, match_, textures_, place, cutIn->IsRight()));
}

SubBattlePlate* SubBattle2P::GetPlate(uint32_t player) const {
    return player < kPlayers ? static_cast<SubBattlePlate*>(plates_[player].Get()) : nullptr;
}

bool SubBattle2P::IsCutInIdle(uint32_t player) const {
    const SubCutIn2P_New* cutIn = GetCutIn(player);
    return cutIn == nullptr || cutIn->GetPhase() == SubCutIn2P_New::kGone;
}

void SubBattle2P::ReleaseCutIn(uint32_t player) {
    if (player >= kPlayers) return;
    cutIns_[player].KillAndReset();
    plates_[player].KillAndReset();
}

void SubBattle2P::ReleaseCutInUnlessHidden(uint32_t player) {
    if (player < kPlayers && match_ != nullptr && !match_->IsCutInHidden(player)) ReleaseCutIn(player);
}

SubCutIn2P_New* SubBattle2P::GetCutIn(uint32_t player) const {
    return player < kPlayers ? static_cast<SubCutIn2P_New*>(cutIns_[player].Get()) : nullptr;
}

}  // namespace Gumo::P2P
