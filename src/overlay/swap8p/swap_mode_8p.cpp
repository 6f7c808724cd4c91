#include "src/overlay/swap8p/swap_mode_8p.h"

#include <algorithm>
#include <memory>

#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo8p/gumo8p.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/swap2p/swap_field_parts.h"
#include "src/overlay/swap8p/field_8p_swap.h"
#include "src/overlay/swap8p/pinch_fade_8p.h"
#include "src/overlay/swap8p/swap_field_parts_8p.h"
#include "src/game/mode/swap_player.h"

namespace Swap::P8P {
namespace {

constexpr float kSwap8PLargeScale = 0.83f;
constexpr float kSwap8PSmallScale = 0.37f;
constexpr P2P::SwapLayout kSwap8PLayout{
    {{{145.0f, 326.0f}, {631.0f, 326.0f}, {969.0f, 326.0f}, {1455.0f, 326.0f}}},
    {{{160.0f, 326.0f}, {648.0f, 326.0f}, {984.0f, 326.0f}, {1472.0f, 326.0f}}},
    {{{470.0f, 648.0f}, {486.0f, 326.0f}, {1294.0f, 326.0f}, {1310.0f, 648.0f}}},
    {{{478.0f, 654.0f}, {492.0f, 326.0f}, {1302.0f, 326.0f}, {1316.0f, 654.0f}}},
    {{{50.0f, 100.0f}, {0.0f, 50.0f}, {50.0f, 100.0f}, {0.0f, 50.0f}}},
    {{{0.0f, -50.0f}, {-50.0f, -50.0f}, {0.0f, -50.0f}, {-50.0f, -50.0f}}},
    kSwap8PLargeScale,
    kSwap8PSmallScale,
    kSwap8PSmallScale};

// The pinch covers by side, then slot.
constexpr Vec2 kSwap8PCoverSize[2] = {{140.0f, 255.0f}, {126.0f, 257.0f}};
constexpr Vec2 kSwap8PCoverAt[2][P2P::SwapLayout::kSlots] = {
    {{470.0f, 648.0f}, {486.0f, 326.0f}, {1294.0f, 326.0f}, {1310.0f, 648.0f}},
    {{478.0f, 649.0f}, {492.0f, 321.0f}, {1302.0f, 321.0f}, {1316.0f, 649.0f}}};

// The digit sheet's smaller rows: two rows of five cells of 88 x 112 from v 328, each digit
// an 80 x 104 rectangle 4 texels in.
constexpr float kSwap8PDigitInset = 4.0f;
constexpr float kSwap8PDigitRowsTop = 328.0f;
constexpr float kSwap8PDigitPitchX = 88.0f;
constexpr float kSwap8PDigitPitchY = 112.0f;
constexpr float kSwap8PDigitWidth = 80.0f;
constexpr float kSwap8PDigitHeight = 104.0f;
constexpr uint32_t kSwap8PDigitsPerRow = 5;
constexpr Vec2 kSwap8PTensAt{886.0f, 66.0f};
constexpr Vec2 kSwap8PUnitsAt{954.0f, 66.0f};
constexpr int32_t kSwap8PSingleShift = -30;
constexpr uint32_t kSwap8PTwoFieldPlayers = 2;

Gumo::GameMode::Base* MakeSwapModeByPlayers(Gumo::P2P::cGumo2P& scene) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager != nullptr && manager->GetPlayerCount() > kSwap8PTwoFieldPlayers) return new SwapMode8P(&scene);
    return new P2P::SwapMode2P(&scene);
}

}  // namespace

const P2P::SwapLayout& FourPlayerLayout() { return kSwap8PLayout; }

P2P::TimerDigits FourPlayerDigits() {
    P2P::TimerDigits digits;
    for (uint32_t d = 0; d < P2P::TimerDigits::kDigits; ++d) {
        digits.glyphs[d] = {kSwap8PDigitInset + kSwap8PDigitPitchX * static_cast<float>(d % kSwap8PDigitsPerRow),
                            kSwap8PDigitRowsTop + kSwap8PDigitInset +
                                kSwap8PDigitPitchY * static_cast<float>(d / kSwap8PDigitsPerRow),
                            kSwap8PDigitWidth, kSwap8PDigitHeight};
    }
    digits.tens = kSwap8PTensAt;
    digits.units = kSwap8PUnitsAt;
    digits.singleShift = kSwap8PSingleShift;
    return digits;
}

PinchCover PinchCoverAt(uint32_t side, uint32_t displaySlot) {
    const uint32_t s = side != 0 ? 1 : 0;
    return {kSwap8PCoverAt[s][displaySlot % P2P::SwapLayout::kSlots], kSwap8PCoverSize[s]};
}

SwapMode8P::SwapMode8P(Gumo::P2P::cGumo2P* scene) : SwapMode2P(scene) {
    SetTimerDigits(FourPlayerDigits());
    // The four-block side of every slot is built with the four-field swap parts.
    if (auto* klotan = scene != nullptr ? dynamic_cast<Klotan::P2P::KlotanDisplays*>(scene->GetKlotanDisplays()) : nullptr) {
        klotan->SetSwapFourFieldMaker(&MakeSwapKlotanField8P);
    }
}

// The cover stands over the small field's place, not over the side's display.
void SwapMode8P::PlacePinchFade(uint32_t side, uint32_t slot) {
    P2P::cPinchFadeDraw* draw = GetPinchFadeDraw(slot);
    if (draw == nullptr) return;
    const PinchCover cover = PinchCoverAt(side, slot);
    draw->position = cover.position;
    draw->size = cover.size;
    draw->displaySlot = slot;
}

std::unique_ptr<P2P::Field2P::Field2P> SwapMode8P::MakeSwapField() const { return std::make_unique<Field8P::Field8P>(); }

void SwapMode8P::CreatePinchFade(uint32_t slot) {
    if (slot >= kSlots || HasPinchFade(slot)) return;
    AdoptPinchFade(slot, new cPinchFade(this));
}

void SwapMode8P::CreateSwapAnimator(uint32_t index) {
    if (index >= kMaxPlayers || HasSwapAnimator(index)) return;
    AdoptSwapAnimator(index, std::make_unique<Field8pSwap>(static_cast<uint8_t>(index)));
}

void SwapMode8P::StepDisplays() {
    UpdateBackground();
    SwapMode2P::StepDisplays();
}

uint32_t SwapMode8P::FirstPlayingPlayer() const {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const uint32_t count = manager != nullptr ? std::min(manager->GetPlayerCount(), kMaxPlayers) : 0;
    for (uint32_t p = 0; p < count; ++p) {
        const Gumo::GameMode::Swap::SwapPlayers* pair = GetPair(p);
        if (manager->GetPlayer(p, Gumo::P2P::kRulesPlayerSelector) != nullptr && pair != nullptr && !pair->IsFieldOver()) {
            return p;
        }
    }
    return count;
}

bool SwapMode8P::IsKlotanStageShown() const {
    const Bg8P* background = Bg8P::GetCurrent();
    return background != nullptr && background->GetShownStage() == Bg8P::kKlotanStage;
}

void SwapMode8P::UpdateBackground() {
    Bg8P* background = Bg8P::GetCurrent();
    const Field8P::Field8P* field = GetSwapField(FirstPlayingPlayer());
    if (background == nullptr || field == nullptr || field->GetBlobDisplay() == nullptr) return;
    background->ShowSwapStage(field->IsActiveFieldLarger() ? Bg8P::kBlobStage : Bg8P::kKlotanStage);
}

void AddSwapDisplays(Gumo::P2P::MatchPartMakers& makers) {
    P2P::AddSwapDisplays(makers);
    makers.swapMode = &MakeSwapModeByPlayers;
    makers.swapBlobField8P = &MakeSwapBlobField8P;
    makers.swapBackground8P = &MakeSwapBackground8P;
}

}  // namespace Swap::P8P
