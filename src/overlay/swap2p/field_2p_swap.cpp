#include "src/overlay/swap2p/field_2p_swap.h"

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/ingame_messages.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/mode/swap_player.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/warning_ojama_2p.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/klotan2p/klotan2p_warning.h"

namespace Swap::P2P {
namespace {

// Placement by slot parity (even, odd).
constexpr Vec2 kSwapBlobBase[2] = {{266.0f, 158.0f}, {1252.0f, 158.0f}};
constexpr Vec2 kSwapKlotanBase[2] = {{308.0f, 160.0f}, {1252.0f, 160.0f}};
constexpr Vec2 kSwapBlobSmallCorner[2] = {{708.0f, 504.0f}, {988.0f, 504.0f}};
constexpr Vec2 kSwapKlotanSmallCorner[2] = {{706.0f, 450.0f}, {988.0f, 450.0f}};
// The middle points an exchange swings through, by slot parity.
constexpr Vec2 kSwapShrinkingMiddle[2] = {{150.0f, 200.0f}, {-150.0f, 200.0f}};
constexpr Vec2 kSwapGrowingMiddle[2] = {{100.0f, -150.0f}, {-100.0f, -150.0f}};

template <typename T>
constexpr std::array<T, SwapLayout::kSlots> SwapByParity(const T (&byParity)[2]) {
    return {byParity[0], byParity[1], byParity[0], byParity[1]};
}

constexpr SwapLayout kSwapTwoPlayerLayout{SwapByParity(kSwapBlobBase),
                                          SwapByParity(kSwapKlotanBase),
                                          SwapByParity(kSwapBlobSmallCorner),
                                          SwapByParity(kSwapKlotanSmallCorner),
                                          SwapByParity(kSwapShrinkingMiddle),
                                          SwapByParity(kSwapGrowingMiddle),
                                          1.0f,
                                          SwapPlacement::kBlobSmallScale,
                                          SwapPlacement::kKlotanSmallScale};
// How far past its end the middle point of a scale swings (half the change).
constexpr float kSwapOvershoot = 0.5f;
constexpr uint8_t kSwapLargeBackgroundPriority = 42;
constexpr uint8_t kSwapSmallBackgroundPriority = 29;
// The large field's cells stand over everything of the small one, which it may overlap.
constexpr uint8_t kSwapLargeCellPriority = 55;
constexpr uint8_t kSwapSmallCellPriority = 41;
constexpr uint32_t kSwapVoiceInDanger = 23;
constexpr uint32_t kSwapVoiceSafe = 22;
// The layout looks the animator asks for when the fields cross (the rules send the others).
constexpr int32_t kSwapLookKlotan = 1;
constexpr int32_t kSwapLookBlob = 4;

Vec2 SwapLerp(Vec2 from, Vec2 to, float t) { return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}; }

Vec2 SwapSub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }

uint32_t SwapParity(uint8_t displaySlot) { return displaySlot & 1u; }

// The parts of the field in play (next pieces, garbage warnings) show only on the large field.
void SwapShowPlayParts(Gumo::P2P::Field2PBase* display, bool large) {
    display->SetNextHidden(!large);
    auto* blob = dynamic_cast<Gumo::P2P::GumoField2P*>(display);
    for (uint32_t i = 0; blob != nullptr && i < 2; ++i) {
        if (Gumo::P2P::WarningOjama2P* warning = blob->GetWarning(i)) warning->SetVisible(large);
    }
    auto* klotan = dynamic_cast<Klotan::P2P::Field2P*>(display);
    if (Klotan::P2P::WarningOjama2P* warning = klotan != nullptr ? klotan->GetKlotanWarning() : nullptr) {
        warning->SetVisible(large);
    }
}

// The blob layer of a blob display, or the block layer of a four-block one.
DrawList::Obj* SwapCellLayer(Gumo::P2P::Field2PBase* display) {
    if (auto* klotan = dynamic_cast<Klotan::P2P::Field2P*>(display)) return klotan->GetBlockLayer();
    auto* blob = dynamic_cast<Gumo::P2P::GumoField2P*>(display);
    return blob != nullptr ? blob->GetBlobLayer() : nullptr;
}

Gumo::P2P::Field2PBase* SwapDisplayOf(const TaskRef& ref) { return static_cast<Gumo::P2P::Field2PBase*>(ref.Get()); }

}  // namespace

const SwapLayout& SwapLayout::TwoPlayer() { return kSwapTwoPlayerLayout; }

Vec2 SwapLayout::BlobSmallOrigin(uint8_t displaySlot) const {
    const uint32_t s = SlotOf(displaySlot);
    return SwapSub(blobSmallCorner[s], blobBase[s]);
}

Vec2 SwapLayout::KlotanSmallOrigin(uint8_t displaySlot) const {
    const uint32_t s = SlotOf(displaySlot);
    return SwapSub(klotanSmallCorner[s], klotanBase[s]);
}

// The parts of the field in play (next pieces, garbage warnings) show only on the large field,
// and its cells and background stand over everything of the small one, which it may overlap.
void RankSideField(Gumo::P2P::Field2PBase* display, bool large) {
    if (display == nullptr) return;
    SwapShowPlayParts(display, large);
    if (DrawList::Obj* background = display->GetPart()) {
        background->SetPriority(large ? kSwapLargeBackgroundPriority : kSwapSmallBackgroundPriority);
    }
    if (DrawList::Obj* cells = SwapCellLayer(display)) {
        cells->SetPriority(large ? kSwapLargeCellPriority : kSwapSmallCellPriority);
    }
}

void PlaceSideField(Gumo::P2P::Field2PBase* display, Vec2 origin, Vec2 scale, bool large) {
    if (display == nullptr) return;
    RankSideField(display, large);
    display->GetInnerRect().origin = origin;
    display->SetScale(scale);
}

Vec2 SwapPlacement::KlotanBase(uint8_t displaySlot) { return kSwapKlotanBase[SwapParity(displaySlot)]; }

Vec2 SwapPlacement::BlobSmallOrigin(uint8_t displaySlot) { return kSwapTwoPlayerLayout.BlobSmallOrigin(displaySlot); }

Vec2 SwapPlacement::KlotanSmallOrigin(uint8_t displaySlot) {
    return kSwapTwoPlayerLayout.KlotanSmallOrigin(displaySlot);
}

void ExchangeMotion::Begin(bool toKlotan, uint8_t displaySlot, Vec2 shrinkingOrigin, Vec2 shrinkingScale,
                           Vec2 growingOrigin, Vec2 growingScale, Vec2 smallOrigin, const SwapLayout& layout) {
    const uint32_t s = SwapLayout::SlotOf(displaySlot);
    const float smallScale = toKlotan ? layout.blobSmallScale : layout.klotanSmallScale;
    const float largeScale = layout.largeScale;
    FieldMotion& shrinking = fields_[kShrinking];
    FieldMotion& growing = fields_[kGrowing];
    shrinking.origin = {shrinkingOrigin, layout.shrinkingMiddle[s], smallOrigin, shrinkingOrigin};
    growing.origin = {growingOrigin, layout.growingMiddle[s], {0.0f, 0.0f}, growingOrigin};
    shrinking.scale = {shrinkingScale, {}, {smallScale, smallScale}, shrinkingScale};
    growing.scale = {growingScale, {}, {largeScale, largeScale}, growingScale};
    for (FieldMotion& field : fields_) {
        const Vec2 change = SwapSub(field.scale.end, field.scale.start);
        field.scale.middle = {field.scale.end.x + change.x * kSwapOvershoot, field.scale.end.y + change.y * kSwapOvershoot};
    }
    toKlotan_ = toKlotan;
    phase_ = kFirstHalf;
    frame_ = 0.0f;
    running_ = true;
    crossed_ = false;
}

bool ExchangeMotion::Step() {
    if (!running_) return false;
    frame_ += 1.0f;
    const float t = frame_ / kStageFrames;
    switch (phase_) {
        case kFirstHalf:
            for (FieldMotion& field : fields_) {
                for (Track* track : {&field.origin, &field.scale}) track->current = SwapLerp(track->start, track->middle, t);
            }
            if (frame_ >= kStageFrames) {
                for (FieldMotion& field : fields_) {
                    field.origin.start = field.origin.current;
                    field.scale.start = field.scale.current;
                }
                phase_ = kSecondHalf;
                frame_ = 0.0f;
            }
            return false;
        case kSecondHalf:
            for (FieldMotion& field : fields_) {
                for (Track* track : {&field.origin, &field.scale}) track->current = SwapLerp(track->start, track->end, t);
            }
            if (frame_ >= kStageFrames) {
                for (FieldMotion& field : fields_) {
                    field.origin.current = field.origin.end;
                    field.scale.current = field.scale.end;
                }
                // The exchange finishes on this frame, so that the turn lasts the rules' 30
                // frames and a drawn match plays exactly as the same match without displays.
                running_ = false;
                phase_ = kDone;
                return true;
            }
            return false;
        default:
            running_ = false;
            return false;
    }
}

void ExchangeMotion::Reset() {
    running_ = false;
    phase_ = kFirstHalf;
    frame_ = 0.0f;
}

bool ExchangeMotion::TakeCrossing() {
    if (crossed_ || (phase_ == kFirstHalf && frame_ == 0.0f)) return false;
    if (fields_[kGrowing].scale.current.x <= fields_[kShrinking].scale.current.x) return false;
    crossed_ = true;
    return true;
}

void Field2pSwap::Begin(Gumo::P2P::Field2PBase* blob, Gumo::P2P::Field2PBase* klotan) {
    blob_.Set(blob);
    klotan_.Set(klotan);
    const bool toKlotan = blobFront_;
    Gumo::P2P::Field2PBase* shrinking = toKlotan ? blob : klotan;
    Gumo::P2P::Field2PBase* growing = toKlotan ? klotan : blob;
    const Gumo::P2P::Field2PBase* any = blob != nullptr ? blob : klotan;
    const uint8_t slot = any != nullptr ? any->GetDisplaySlot() : player_;
    // The small place is that of the field that shrinks, taken before any scale changes.
    const SwapLayout& layout = *layout_;
    const Vec2 smallOrigin = toKlotan ? layout.BlobSmallOrigin(slot) : layout.KlotanSmallOrigin(slot);
    const float smallScale = toKlotan ? layout.klotanSmallScale : layout.blobSmallScale;
    const Vec2 shrinkOrigin = shrinking != nullptr ? shrinking->GetInnerRect().origin : Vec2{};
    const Vec2 shrinkScale = shrinking != nullptr ? shrinking->GetScale() : Vec2{layout.largeScale, layout.largeScale};
    const Vec2 growOrigin = growing != nullptr ? growing->GetInnerRect().origin : smallOrigin;
    const Vec2 growScale = growing != nullptr ? growing->GetScale() : Vec2{smallScale, smallScale};
    motion_.Begin(toKlotan, slot, shrinkOrigin, shrinkScale, growOrigin, growScale, smallOrigin, layout);
}

// A game starts and ends with no exchange running. The side in play stays as the rules left
// it, as it does in a match without displays.
void Field2pSwap::Reset() { motion_.Reset(); }

void Field2pSwap::Update() {
    if (!motion_.IsRunning()) return;
    const bool finished = motion_.Step();
    Apply();
    if (finished) Finish();
}

void Field2pSwap::Apply() {
    const bool toKlotan = motion_.IsToKlotan();
    Gumo::P2P::Field2PBase* shrinking = SwapDisplayOf(toKlotan ? blob_ : klotan_);
    Gumo::P2P::Field2PBase* growing = SwapDisplayOf(toKlotan ? klotan_ : blob_);
    const ExchangeMotion::FieldMotion& s = motion_.Get(ExchangeMotion::kShrinking);
    const ExchangeMotion::FieldMotion& g = motion_.Get(ExchangeMotion::kGrowing);
    const bool crossed = motion_.TakeCrossing();
    const bool growingLarger = g.scale.current.x > s.scale.current.x;
    PlaceSideField(shrinking, s.origin.current, s.scale.current, !growingLarger);
    PlaceSideField(growing, g.origin.current, g.scale.current, growingLarger);
    if (!crossed) return;
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (manager == nullptr) return;
    const app::ui::fieldlayout::MsgFieldLayoutSwapSwapLayout look{player_, toKlotan ? kSwapLookKlotan : kSwapLookBlob};
    manager->SendMessageToLayer(Gumo::GameMode::Swap::kSwapFieldLayoutLayer, look.Pack());
}

void Field2pSwap::Finish() {
    Gumo::GameMode::SwapMode* mode = Gumo::GameMode::SwapMode::GetCurrent();
    blobFront_ = !motion_.IsToKlotan();
    if (mode == nullptr) return;
    mode->ClearPlayerFlag(player_);
    Gumo::GameMode::Swap::SwapPlayers* pair = mode->GetPair(player_);
    if (pair != nullptr) pair->CompleteSwap();
    // The side that has just gone out of play tells whether it was left in danger.
    const Gumo::Player::GumoPlayerBase* out =
        mode->GetSidePlayer(player_, motion_.IsToKlotan() ? Gumo::GameMode::Swap::SwapPlayers::kBlobSide
                                                          : Gumo::GameMode::Swap::SwapPlayers::kKlotanSide);
    if (out == nullptr) return;
    const bool danger = out->IsInDanger();
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager != nullptr && manager->IsPlaying()) {
        Gumo::PlayVoice(player_, danger ? kSwapVoiceInDanger : kSwapVoiceSafe, 0, true);
    }
    mode->ShowWarning(out->GetDisplayPosition(), danger);
}

}  // namespace Swap::P2P
