#include "src/overlay/gumo8p/gumo8p_field.h"

#include "src/game/gumo/field/gumo_field_rush.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/gumo_game_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/effect/gumo2p_fever_mode.h"
#include "src/overlay/gumo2p/field/gumo2p_hint.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo8p/gumo8p.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P8P {
namespace {

constexpr Vec2 kSeatPositions[Field8P::kSeatsPerScreen] = {{142, 240}, {560, 240}, {980, 240}, {1398, 240}};
constexpr Vec2 kCellScale{0.984375f, 0.95f};
constexpr Vec2 kCellSize{63.0f, 57.0f};
constexpr Vec2 kSmallCellSize{38.0f, 38.0f};
constexpr float kAnchorPitch = 417.0f;
constexpr float kAnchorLeft = 327.0f;
constexpr float kAnchorY = 99.0f;
constexpr float kBlobColumnInset = 0.1f;
// The first seat of the screen's right half, whose fields face the other way.
constexpr uint8_t kFirstMirroredSeat = 2;
// The rules' player lookup a display reads its player through.
constexpr uint32_t kShownPlayer = 2;
constexpr Vec2 kWarningSlide[2][2] = {{{0, 0}, {-32, -30}}, {{0, 0}, {0, 0}}};

// Next pieces beside a field whose kind shows a gauge there, and beside the others.
constexpr P2P::NextLayout kBesideGauge{
    {{{273, -229}, {273, -133}, {217, -96}, {217, -7}}},
    {{{273, -229}, {273, -133}, {217, -96}, {217, -7}}},
    {120, 120, 75, 75, 75},
    {36, 36},
    {189, -200},
    {189, -200},
    {2, 2, 128, 160},
    NextGumo8P::kPriority,
};
constexpr P2P::NextLayout kPlain{
    {{{335, -229}, {335, -133}, {279, -96}, {279, -7}}},
    {{{335, -229}, {335, -133}, {279, -96}, {279, -7}}},
    {120, 120, 75, 75, 75},
    {36, 36},
    {251, -200},
    {251, -200},
    {2, 2, 128, 160},
    NextGumo8P::kPriority,
};

}  // namespace

Field8P::Field8P(TaskBase* parent, uint32_t playerIndex, uint8_t seat, int32_t frameColour)
    : GumoField2P(parent, playerIndex, seat, frameColour), seat_(seat) {
    position_ = kSeatPositions[seat % kSeatsPerScreen];
    screen_ = static_cast<uint8_t>((DualScreen::GetCurrentScreen() + seat / kSeatsPerScreen) % 2);
    frame_.fieldSize = {kFieldWidth, kFieldHeight};
    frame_.cellScale = kCellScale;
}

void Field8P::Setup() {
    anchor_ = {static_cast<float>(seat_ % kSeatsPerScreen) * kAnchorPitch + kAnchorLeft, kAnchorY};
    if (DualScreen::IsSwappedFrom(screen_)) {
        const float* offset = DualScreen::GetScreenOffset();
        position_.x += offset[0];
        position_.y += offset[1];
        anchor_.x += offset[0];
        anchor_.y += offset[1];
    }
    new P2P::ChainHint(this);
    const P2P::cGumo2P* scene = P2P::cGumo2P::GetInstance();
    plateTexture_ = scene != nullptr ? scene->GetFieldPlate(playerIndex_) : nullptr;
    SetDrawStyle(kStyleSmall);
    const int32_t gameKind = GetGameState()->gameKind;
    CreateParts(gameKind);
    // Whatever the draw style set, the four-player cells keep their own size.
    frame_.cellSize = gameKind == kKindSmall ? kSmallCellSize : kCellSize;
    if (background_ != nullptr && seat_ % kSeatsPerScreen >= kFirstMirroredSeat) background_->SetFlipX(true);
    UpdateAnchor();
}

void Field8P::CreateParts(int32_t gameKind) {
    const bool blobKind = gameKind >= kKindFever && gameKind <= kKindParty;
    if (!blobKind && gameKind != kKindSmall && gameKind != kKindNormal) return;
    blobLayer_ = new FieldGumo8P(this);
    const P2P::GumoFieldBgMaker bigBangBg =
        gameKind == kKindBigBang ? P2P::CurrentMatchPartMakers().bigBangBlobFieldBg8P : nullptr;
    if (gameKind == kKindFever) {
        background_ = new FieldBgFever8P(this, plateTexture_);
    } else if (bigBangBg != nullptr) {
        background_ = bigBangBg(this, plateTexture_);
    }
    if (background_ == nullptr) background_ = new FieldBg8P(this, plateTexture_, nullptr);
    const bool shadowless = gameKind != kKindFever && gameKind != kKindBigBang && gameKind != kKindParty;
    if (shadowless && blobLayer_ != nullptr) blobLayer_->SetShadowVisible(false);
    // The big-bang kind keeps its next pieces where the gauge kinds have them, whatever the
    // player count: its next panel stands there.
    const bool besideGauge = gameKind == kKindBigBang ||
                             (GetGameState()->playerCount > 1 &&
                              (gameKind == kKindFever || gameKind == kKindSmall || gameKind == kKindNormal));
    warnings_[0] = new WarningOjama8P(this, 0);
    if (gameKind == kKindFever) warnings_[1] = new WarningOjama8P(this, 1);
    if (gameKind == kKindBigBang && warnings_[0] != nullptr) warnings_[0]->SetVisible(false);
    next_ = new NextGumo8P(this, besideGauge);
    if (gameKind == kKindParty) spot_ = new FieldSpot8P(this);
    columnInset_ = gameKind == kKindSmall ? 0.0f : kBlobColumnInset;
}

bool BeginFieldDraw8P(const P2P::Field2PBase& display, Vec2 offset) {
    if (!display.IsFieldShown()) return false;
    Manager* manager = Manager::GetCurrent();
    if (manager == nullptr || manager->GetPlayer(display.GetPlayerIndex(), kShownPlayer) == nullptr) return false;
    return P2P::BeginFieldDrawScaledNoCheck(display, offset);
}

bool FieldGumo8P::BeginDraw() {
    const P2P::cGumo2P* scene = P2P::cGumo2P::GetInstance();
    if (scene != nullptr && scene->IsPauseMenuShown() && !scene->IsReplayViewing()) return false;
    return BeginFieldDraw8P(*field_, {});
}

void FieldBgFever8P::Draw(void* /*context*/) {
    const Player::GumoPlayerBase* player = field_->GetPlayer();
    const auto* rules = player != nullptr ? dynamic_cast<const Field::RushField*>(player->GetField()) : nullptr;
    if (rules == nullptr || !rules->IsRushActive()) return;
    auto* mode = dynamic_cast<P2P::FeverMode2P*>(GameMode::Base::GetCurrent());
    if (mode == nullptr || !BeginFieldDraw8P(*field_, {})) return;
    mode->DrawFeverTunnel(*field_);
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

bool FieldSpot8P::BeginDraw() {
    if (!BeginFieldDraw8P(*display_, {})) return false;
    BeginMask();
    return true;
}

NextGumo8P::NextGumo8P(P2P::GumoField2P* field, bool besideGauge)
    : NextGumo2P(field, besideGauge ? kBesideGauge : kPlain) {
    SetDrawOrder(DrawOrder::kLastToFirst);
}

void NextGumo8P::DrawNextMask() {
    if (Bg8P::GetCurrent() != nullptr) P2P::NextGumo2P::DrawNextMask();
}

WarningOjama8P::WarningOjama8P(P2P::GumoField2P* field, int32_t gaugeIndex)
    : WarningOjama2P(field, gaugeIndex, kDisplayScale) {}

const Vec2* WarningOjama8P::GetIconTable() const { return kWarningSlide[GetField()->GetDisplaySlot() & 1u]; }

}  // namespace Gumo::P8P
