#include "src/overlay/party8p/party_mode_8p.h"

#include <algorithm>

#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/party8p/party_field_8p.h"

namespace Party::P8P {
namespace {

constexpr uint32_t kMostSeconds8P = 999;
constexpr float kFirstDigitX8P[P2P::TimerDigitRow::kMaxDigits] = {-125.0f, -170.0f, -200.0f};
constexpr float kDigitAdvance8P = 60.0f;
// The smaller digits' cells: two rows of five, 72 x 92, from v 280; each digit 4 texels in.
constexpr float kDigitInset8P = 4.0f;
constexpr float kDigitRowsTop8P = 280.0f;
constexpr float kDigitPitchX8P = 72.0f;
constexpr float kDigitPitchY8P = 92.0f;
constexpr float kDigitWidth8P = 64.0f;
constexpr float kDigitHeight8P = 84.0f;
constexpr uint32_t kDigitsPerRow8P = 5;
constexpr uint32_t kDigitCount8P = 10;
constexpr float kTimerScale8P = 1.0f;
constexpr uint32_t kTwoFieldPlayers = 2;

Gumo::GameMode::Base* MakePartyModeByPlayers(Gumo::P2P::cGumo2P& scene) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager != nullptr && manager->GetPlayerCount() > kTwoFieldPlayers) return new PartyMode8P(&scene);
    return new P2P::PartyMode2P(&scene);
}

}  // namespace

P2P::TimerDigitRow PlacePartyTimerDigits8P(uint32_t seconds) {
    const uint32_t value = std::min(seconds, kMostSeconds8P);
    const uint32_t places = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    P2P::TimerDigitRow row;
    float x = kFirstDigitX8P[places - 1];
    uint32_t divisor = places == 3 ? 100 : places == 2 ? 10 : 1;
    for (uint32_t rest = value; divisor > 0; divisor /= 10) {
        row.digits[row.count++] = {rest / divisor, x};
        rest %= divisor;
        x += kDigitAdvance8P;
    }
    return row;
}

std::array<float, 4> PartyTimerDigitRect8P(uint32_t digit) {
    const uint32_t d = digit % kDigitCount8P;
    return {kDigitInset8P + kDigitPitchX8P * static_cast<float>(d % kDigitsPerRow8P),
            kDigitRowsTop8P + kDigitInset8P + kDigitPitchY8P * static_cast<float>(d / kDigitsPerRow8P), kDigitWidth8P,
            kDigitHeight8P};
}

P2P::cTimerObj* PartyMode8P::MakeTimer() {
    return new P2P::cTimerObj(
        this, {kTimerPosition, kTimerPriority, kTimerScale8P, &PlacePartyTimerDigits8P, &PartyTimerDigitRect8P});
}

void AddPartyDisplays(Gumo::P2P::MatchPartMakers& makers) {
    P2P::AddPartyDisplays(makers);
    makers.partyMode = &MakePartyModeByPlayers;
    makers.partyBlobField8P = &MakePartyBlobField8P;
    makers.partyKlotanNext8P = &MakePartyKlotanNext8P;
}

}  // namespace Party::P8P
