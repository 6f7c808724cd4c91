#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"

#include "src/game/klotan/attack_tables.h"
#include "src/game/gumo/garbage_level_table.h"

namespace Klotan::OjamaGauge {

Base::Base(Gumo::Player::GumoPlayerBase* owner) : GumoOjamaGaugeBase(owner) {}

uint32_t Base::ToLines(uint32_t amount) const {
    return IsSwapKind() ? Gumo::GetRateGrade(amount, nullptr, nullptr) : GetEntertainmentLevel(amount, nullptr, nullptr);
}

uint32_t Base::GetSourceTotal(uint32_t sender) const {
    const Sender& s = GetSender(sender);
    // Nothing is no lines in either table: the runner and the danger checks ask for every
    // sender every frame, and most hold nothing (a capped sum of nothing is nothing).
    if ((s.waiting | s.due) == 0) return 0;
    const uint32_t w = AddCapped(s.waiting, s.due);
    if (w == 0) return 0;
    return s.otherUnit ? w : ToLines(w);
}

void Base::MergeFrom(GumoOjamaGaugeBase* other) {
    GumoOjamaGaugeBase::MergeFrom(other);
    for (uint32_t sender = 0; sender < kSenderCount; ++sender) {
        const Sender s = GetSender(sender);
        if (s.otherUnit) continue;
        auto lines = [this](uint32_t amount) {
            return IsSwapKind() ? Gumo::GetGarbageLevel(amount, nullptr, nullptr)
                                : GetEntertainmentLevel(amount, nullptr, nullptr);
        };
        SetSenderAmounts(sender, lines(s.incoming), lines(s.waiting), lines(s.due));
        MarkSourceInLines(sender);
    }
    RefreshTotal(-1, 0);
}

void Base::UpdateIcons() {
    SetFirstDenomination(0);
    GumoOjamaGaugeBase::UpdateIcons();
}

}  // namespace Klotan::OjamaGauge
