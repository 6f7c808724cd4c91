#include "src/overlay/swap2p/swap_mode_2p.h"

#include <algorithm>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/swap_player.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/field/klotan_scene_displays.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/swap2p/swap_field_parts.h"
#include "src/ui/outgame_context.h"

namespace Swap::P2P {
namespace {

constexpr const char* kSwapDigitTexture = "swap_digits";
constexpr const char* kSwapCoverTexture = "swap_cover";
constexpr const char* kSwapKlotanFrameTexture = "swap_klotan_frame";
// The digit sheet: two rows of five cells, each digit a 104 x 152 rectangle 4 texels in.
constexpr float kSwapDigitInset = 4.0f;
constexpr float kSwapDigitPitchX = 112.0f;
constexpr float kSwapDigitPitchY = 160.0f;
constexpr float kSwapDigitWidth = 104.0f;
constexpr float kSwapDigitHeight = 152.0f;
constexpr uint32_t kSwapDigitsPerRow = 5;
constexpr Vec2 kSwapTensAt{860.0f, 98.0f};
constexpr Vec2 kSwapUnitsAt{956.0f, 98.0f};
constexpr int32_t kSwapSingleShift = -46;
// The digits are drawn against the screen's centre column and this row.
constexpr float kSwapDigitCentreX = 960.0f;
constexpr float kSwapDigitRow = 241.0f;
constexpr uint8_t kSwapFullAlpha = 31;
constexpr uint16_t kSwapWhite = 0x7FFF;
constexpr uint32_t kSwapTriangleStrip = 0;
constexpr int32_t kSwapFrameColourNone = -1;

float SwapDigitX(Vec2 at) { return at.x - kSwapDigitCentreX; }
float SwapDigitY(Vec2 at) { return at.y - kSwapDigitRow; }

}  // namespace

TimerDigits TimerDigits::TwoPlayer() {
    TimerDigits digits;
    for (uint32_t d = 0; d < kDigits; ++d) {
        digits.glyphs[d] = {kSwapDigitInset + kSwapDigitPitchX * static_cast<float>(d % kSwapDigitsPerRow),
                            kSwapDigitInset + kSwapDigitPitchY * static_cast<float>(d / kSwapDigitsPerRow),
                            kSwapDigitWidth, kSwapDigitHeight};
    }
    digits.tens = kSwapTensAt;
    digits.units = kSwapUnitsAt;
    digits.singleShift = kSwapSingleShift;
    return digits;
}

// Rounded up to whole seconds, so that a whole second left shows 1 and its last frame too.
uint32_t CountdownSeconds(uint32_t framesLeft, uint32_t interval) {
    constexpr uint32_t kFps = Gumo::GameMode::SwapMode::kFramesPerSecond;
    const uint32_t t = framesLeft != 0 ? std::min(framesLeft + kFps - 1, interval) : 0;
    return t / kFps;
}

CountdownGlyphs PlaceCountdownDigits(uint32_t seconds, const TimerDigits& digits) {
    // The interval never passes 30 seconds, so two digits always suffice; a larger value shows
    // its last two.
    const uint32_t tens = (seconds / 10) % 10;
    const uint32_t units = seconds % 10;
    CountdownGlyphs out;
    if (tens != 0) {
        out.glyphs[out.count++] = {tens, {SwapDigitX(digits.tens), SwapDigitY(digits.tens)}};
        out.glyphs[out.count++] = {units, {SwapDigitX(digits.units), SwapDigitY(digits.units)}};
    } else {
        const Vec2 at{digits.units.x + static_cast<float>(digits.singleShift), digits.units.y};
        out.glyphs[out.count++] = {units, {SwapDigitX(at), SwapDigitY(at)}};
    }
    return out;
}

void PinchSweep::Step() {
    alpha += step;
    if (alpha >= kMaximum) {
        alpha = kMaximum;
        step = -step;
    } else if (alpha <= kMinimum) {
        alpha = kMinimum;
        step = -step;
    }
}

void PinchSweep::Reset() {
    alpha = kMinimum;
    step = (kMaximum - kMinimum) / kFramesPerSweep;
}

cTimerDraw::cTimerDraw(SwapMode2P* owner) : DrawList::Obj(owner, DualScreen::GetCurrentScreen()), mode_(owner) {
    SetPriority(kPriority);
}

void cTimerDraw::Draw(void* /*context*/) {
    const SwapMode2P* mode = SwapMode2P::GetCurrent();
    Graphic* graphic = app::ui::OutgameContext::CurrentGraphic();
    if (mode == nullptr || mode != mode_ || graphic == nullptr) return;
    graphic->SetBlendMode(Gumo::P2P::kBlendNormal);
    GfxSetAlpha31(kSwapFullAlpha);
    GfxColor555(kSwapWhite);
    GfxPushMatrix();
    GfxTranslate(kOrigin.x, -kOrigin.y, 0.0f);
    GfxBindTexture(mode->GetDigitTexture());
    const uint32_t seconds = CountdownSeconds(mode->GetRemaining(), mode->GetSwapInterval());
    const CountdownGlyphs placed = PlaceCountdownDigits(seconds, digits);
    for (uint32_t i = 0; i < placed.count; ++i) {
        const std::array<float, 4>& g = digits.glyphs[placed.glyphs[i].digit];
        GfxDrawTexRect(placed.glyphs[i].at.x, placed.glyphs[i].at.y, 0.0f, g[0], g[1], g[2], g[3]);
    }
    GfxPopMatrix(1);
}

cTimerObj::cTimerObj(SwapMode2P* mode) : TaskBase(kTaskGroup, mode), draw_(new cTimerDraw(mode)) {}

cPinchFadeDraw::cPinchFadeDraw(SwapMode2P* owner) : DrawList::Obj(owner, DualScreen::GetCurrentScreen()) {
    SetPriority(kPriority);
}

void cPinchFadeDraw::Draw(void* /*context*/) { DrawCover(true); }

void cPinchFadeDraw::DrawCover(bool fromIdentity) {
    Graphic* graphic = app::ui::OutgameContext::CurrentGraphic();
    if (sweep.alpha <= 0.0f || graphic == nullptr) return;
    graphic->SetBlendMode(Gumo::P2P::kBlendNormal);
    GfxBindTexture(nullptr);
    GfxSetAlpha31(static_cast<uint8_t>(sweep.alpha));
    GfxColor555(0);
    GfxPushMatrix();
    if (fromIdentity) GfxLoadIdentity();
    GfxTranslate(position.x, -position.y, 0.0f);
    GfxBegin(kSwapTriangleStrip);
    GfxVertex2(0.0f, 0.0f);
    GfxVertex2(size.x, 0.0f);
    GfxVertex2(0.0f, -size.y);
    GfxVertex2(size.x, -size.y);
    GfxEnd();
    GfxPopMatrix(1);
    GfxSetAlpha31(kSwapFullAlpha);
    GfxColor555(kSwapWhite);
}

cPinchFade::cPinchFade(SwapMode2P* mode) : cPinchFade(mode, new cPinchFadeDraw(mode)) {}

cPinchFade::cPinchFade(SwapMode2P* mode, cPinchFadeDraw* draw) : TaskBase(kTaskGroup, mode), draw_(draw) {}

SwapMode2P::SwapMode2P(Gumo::P2P::cGumo2P* scene) : SwapMode(scene), scene_(scene) {
    timer_ = new cTimerObj(this);
    digitTexture_ = Gumo::P2P::LoadNamedTexture(this, kSwapDigitTexture);
    coverTexture_ = Gumo::P2P::LoadNamedTexture(this, kSwapCoverTexture);
    klotanFrameTexture_ = Gumo::P2P::LoadNamedTexture(this, kSwapKlotanFrameTexture);
    SetTimerDigits(TimerDigits::TwoPlayer());
    // The four-block side of every slot is built with the swap parts.
    if (auto* klotan = scene != nullptr ? dynamic_cast<Klotan::P2P::KlotanDisplays*>(scene->GetKlotanDisplays()) : nullptr) {
        klotan->SetSwapFieldMaker(&MakeSwapKlotanField);
    }
}

SwapMode2P::~SwapMode2P() {
    for (TaskRef& fade : pinchFades_) fade.Reset();
    delete digitTexture_;
    delete coverTexture_;
    delete klotanFrameTexture_;
}

SwapMode2P* SwapMode2P::GetCurrent() { return dynamic_cast<SwapMode2P*>(SwapMode::GetCurrent()); }

void SwapMode2P::OnGameStart() {
    SwapMode::OnGameStart();
    for (uint32_t p = 0; p < PlayerCount() && p < kMaxPlayers; ++p) {
        if (swapAnimators_[p]) swapAnimators_[p]->Reset();
    }
}

void SwapMode2P::OnGameEnd() {
    SwapMode::OnGameEnd();
    for (uint32_t p = 0; p < PlayerCount() && p < kMaxPlayers; ++p) {
        if (swapAnimators_[p]) swapAnimators_[p]->Reset();
    }
}

SwapMode2P::FrontSide SwapMode2P::GetDisplayFront(uint32_t index) const {
    if (index >= PlayerCount() || index >= kMaxPlayers) return FrontSide::kNone;
    const Field2pSwap* animator = swapAnimators_[index].get();
    return animator == nullptr || animator->IsBlobFront() ? FrontSide::kBlob : FrontSide::kKlotan;
}

void SwapMode2P::SetupDisplaySlot(uint32_t slot) {
    CreatePinchFade(slot);
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager != nullptr && slot < kSlots) CreateSwapAnimator(manager->GetSidePlayer(slot));
}

void SwapMode2P::CreatePinchFade(uint32_t slot) {
    if (slot >= kSlots || pinchFades_[slot].Get() != nullptr) return;
    pinchFades_[slot].Set(new cPinchFade(this));
}

void SwapMode2P::AdoptPinchFade(uint32_t slot, cPinchFade* fade) {
    if (slot < kSlots && fade != nullptr && pinchFades_[slot].Get() == nullptr) pinchFades_[slot].Set(fade);
}

void SwapMode2P::CreateSwapAnimator(uint32_t index) {
    if (index >= kMaxPlayers || swapAnimators_[index]) return;
    swapAnimators_[index] = std::make_unique<Field2pSwap>(static_cast<uint8_t>(index), GetLayout());
}

void SwapMode2P::AdoptSwapAnimator(uint32_t index, std::unique_ptr<Field2pSwap> animator) {
    if (index < kMaxPlayers && !swapAnimators_[index]) swapAnimators_[index] = std::move(animator);
}

void SwapMode2P::ApplySide(uint32_t index, bool blobInPlay) {
    if (index < kMaxPlayers && swapFields_[index]) swapFields_[index]->ApplyActiveSide(blobInPlay);
}

std::unique_ptr<Field2P::Field2P> SwapMode2P::MakeSwapField() const {
    return std::make_unique<Field2P::Field2P>(GetLayout());
}

const cPinchFadeDraw* SwapMode2P::GetPinchFade(uint32_t slot) const { return GetPinchFadeDraw(slot); }

cPinchFadeDraw* SwapMode2P::GetPinchFadeDraw(uint32_t slot) const {
    const auto* fade = slot < kSlots ? static_cast<const cPinchFade*>(pinchFades_[slot].Get()) : nullptr;
    return fade != nullptr ? fade->GetDraw() : nullptr;
}

Gumo::P2P::Field2PBase* SwapMode2P::GetSideDisplay(uint32_t index, uint32_t side) const {
    if (index >= kMaxPlayers || side >= kSides) return nullptr;
    const TaskRef& ref = side == Gumo::GameMode::Swap::SwapPlayers::kBlobSide ? blobDisplays_[index] : klotanDisplays_[index];
    return static_cast<Gumo::P2P::Field2PBase*>(ref.Get());
}

TaskBase* SwapMode2P::GetSideDisplayTask(uint32_t index, uint32_t side) const { return GetSideDisplay(index, side); }

void SwapMode2P::PlacePinchFade(uint32_t side, uint32_t slot) {
    auto* fade = slot < kSlots ? static_cast<cPinchFade*>(pinchFades_[slot].Get()) : nullptr;
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (fade == nullptr || manager == nullptr) return;
    const Gumo::P2P::Field2PBase* display = GetSideDisplay(manager->GetSidePlayer(slot), side);
    if (display == nullptr) return;
    cPinchFadeDraw* draw = fade->GetDraw();
    const Gumo::P2P::FieldDrawFrame& frame = display->GetInnerRect();
    draw->position = {frame.origin.x + display->GetPosition().x, frame.origin.y + display->GetPosition().y};
    draw->size = {display->GetScale().x * frame.cellScale.x * frame.fieldSize.x,
                  display->GetScale().y * frame.cellScale.y * frame.fieldSize.y};
    draw->displaySlot = slot;
}

void SwapMode2P::StepPinchFade(uint32_t slot) {
    auto* fade = slot < kSlots ? static_cast<cPinchFade*>(pinchFades_[slot].Get()) : nullptr;
    if (fade != nullptr) fade->GetDraw()->sweep.Step();
}

void SwapMode2P::ResetPinchFade(uint32_t slot) {
    auto* fade = slot < kSlots ? static_cast<cPinchFade*>(pinchFades_[slot].Get()) : nullptr;
    if (fade != nullptr) fade->GetDraw()->sweep.Reset();
}

void SwapMode2P::BeginSwap(uint32_t index) {
    Gumo::GameMode::Swap::SwapPlayers* pair = GetPair(index);
    if (pair != nullptr && !pair->IsFieldOver() && index < kMaxPlayers) {
        // A slot without displays still takes its turn's frames, so the rules never wait for
        // a display that is not there.
        CreateSwapAnimator(index);
        Field2pSwap* animator = swapAnimators_[index].get();
        // A turn under way is not started again.
        if (animator != nullptr && !animator->GetMotion().IsRunning()) {
            animator->Begin(GetSideDisplay(index, 0), GetSideDisplay(index, 1));
        }
    }
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    for (uint32_t q = 0; q < PlayerCount(); ++q) {
        const Gumo::GameMode::Swap::SwapPlayers* other = GetPair(q);
        if (manager != nullptr && manager->GetPlayer(q, Gumo::P2P::kRulesPlayerSelector) != nullptr && other != nullptr &&
            other->IsFieldOver()) {
            ClearPlayerFlag(q);
        }
    }
}

void SwapMode2P::SwitchFieldsNow(uint32_t index) {
    if (index >= kMaxPlayers) return;
    CreateSwapAnimator(index);
    Field2pSwap* animator = swapAnimators_[index].get();
    if (animator == nullptr) return;
    animator->SetBlobFront(!animator->IsBlobFront());
    ApplySide(index, animator->IsBlobFront());
}

void SwapMode2P::UpdateSwapAnimators() {
    EnsureKlotanDisplays();
    for (uint32_t p = 0; p < PlayerCount() && p < kMaxPlayers; ++p) {
        if (swapAnimators_[p]) swapAnimators_[p]->Update();
    }
}

void SwapMode2P::SetTimerDigits(const TimerDigits& digits) {
    if (timer_ != nullptr && timer_->GetDraw() != nullptr) timer_->GetDraw()->digits = digits;
}

void SwapMode2P::EnsureKlotanDisplays() {
    if (scene_ == nullptr) return;
    Gumo::P2P::KlotanSceneDisplays* klotan = scene_->GetKlotanDisplays();
    for (uint32_t p = 0; p < PlayerCount() && p < kMaxPlayers; ++p) {
        Gumo::P2P::Field2PBase* blob = scene_->GetField(static_cast<int32_t>(p));
        if (blob == nullptr || blobDisplays_[p].Get() == blob) continue;
        // A new game's blob display: its slot's fade and animator, and the four-block display
        // beside it, a child of the pair's four-block player so that it goes with the game.
        blobDisplays_[p].Set(blob);
        SetupDisplaySlot(blob->GetDisplaySlot());
        CreateSwapAnimator(p);
        Gumo::Player::GumoPlayerBase* side = GetSidePlayer(p, Gumo::GameMode::Swap::SwapPlayers::kKlotanSide);
        if (klotanDisplays_[p].Get() == nullptr && klotan != nullptr && side != nullptr) {
            Gumo::P2P::Field2PBase* display =
                klotan->CreateField(side, p, blob->GetDisplaySlot(), kSwapFrameColourNone, HasFourFields());
            klotanDisplays_[p].Set(display);
        }
        if (!swapFields_[p]) swapFields_[p] = MakeSwapField();
        swapFields_[p]->Setup(blob, GetSideDisplay(p, 1), blob->GetDisplaySlot());
        if (swapAnimators_[p]) ApplySide(p, swapAnimators_[p]->IsBlobFront());
    }
}

namespace {
Gumo::GameMode::Base* MakeSwapMode2P(Gumo::P2P::cGumo2P& scene) { return new SwapMode2P(&scene); }
}  // namespace

void AddSwapDisplays(Gumo::P2P::MatchPartMakers& makers) {
    makers.swapMode = &MakeSwapMode2P;
    makers.swapBlobField = &MakeSwapBlobField;
}

}  // namespace Swap::P2P
