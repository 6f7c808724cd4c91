#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"

#include <algorithm>

#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::OjamaGauge {
namespace {
uint32_t SaturatingAdd(uint32_t a, uint32_t b) {
    const uint64_t sum = static_cast<uint64_t>(a) + b;
    return sum > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<uint32_t>(sum);
}
}  // namespace

GumoOjamaGaugeBase::GumoOjamaGaugeBase(Player::GumoPlayerBase* owner)
    : WorkClass(owner), owner_(owner) {}

void GumoOjamaGaugeBase::Update() { DeliverDue(); }

void GumoOjamaGaugeBase::MakeWaitingDue(Sender& s, uint32_t index) {
    s.due = AddCapped(s.due, s.waiting);
    s.waiting = 0;
    RefreshTotal(static_cast<int32_t>(index), 0);
}

void GumoOjamaGaugeBase::SetSourceHold(uint32_t sender, uint8_t hold) {
    Sender& s = senders_[sender % kSenderCount];
    s.hold = hold;
    if (hold) return;
    // Without arrival delays the released garbage is due at once.
    MakeWaitingDue(s, sender % kSenderCount);
}

void GumoOjamaGaugeBase::AddIncoming(uint32_t sender, uint32_t n) {
    Sender& s = senders_[sender % kSenderCount];
    if (s.credit > 0) {
        if (s.credit >= n) {
            s.credit -= n;
            return;
        }
        n -= s.credit;
        s.credit = 0;
    }
    s.incoming = SaturatingAdd(s.incoming, n);
}

void GumoOjamaGaugeBase::CommitIncoming(uint32_t sender, uint8_t /*force*/) {
    Sender& s = senders_[sender % kSenderCount];
    s.waiting = AddCapped(s.waiting, s.incoming);
    s.incoming = 0;
    RefreshTotal(static_cast<int32_t>(sender % kSenderCount), 1);
}

void GumoOjamaGaugeBase::AddDirect(uint32_t sender, uint32_t n) {
    Sender& s = senders_[sender % kSenderCount];
    s.due = AddCapped(s.due, n);
    RefreshTotal(static_cast<int32_t>(sender % kSenderCount), 0);
}

uint32_t GumoOjamaGaugeBase::Offset(uint32_t sender, uint32_t n) {
    Sender& s = senders_[sender % kSenderCount];
    n += s.credit;
    s.credit = 0;
    for (uint32_t* stage : {&s.due, &s.waiting, &s.incoming}) {
        const uint32_t cut = std::min(*stage, n);
        *stage -= cut;
        n -= cut;
    }
    return n;
}

uint32_t GumoOjamaGaugeBase::TakeDue(uint32_t sender, uint32_t n) {
    Sender& s = senders_[sender % kSenderCount];
    if (s.due >= n) {
        s.due -= n;
        return 0;
    }
    const uint32_t shortfall = n - s.due;
    s.due = 0;
    return shortfall;
}

void GumoOjamaGaugeBase::Consume(uint32_t sender, uint32_t n) {
    Sender& s = senders_[sender % kSenderCount];
    for (uint32_t* stage : {&s.due, &s.waiting, &s.incoming}) {
        const uint32_t cut = std::min(*stage, n);
        *stage -= cut;
        n -= cut;
    }
    s.credit = SaturatingAdd(s.credit, n);
}

uint32_t GumoOjamaGaugeBase::GetSourceTotal(uint32_t sender) const {
    const Sender& s = senders_[sender % kSenderCount];
    return SaturatingAdd(SaturatingAdd(s.incoming, s.waiting), s.due);
}

uint32_t GumoOjamaGaugeBase::GetTotal() const {
    uint32_t total = 0;
    for (uint32_t i = 0; i < kSenderCount; ++i) total = SaturatingAdd(total, GetSourceTotal(i));
    return total;
}

uint32_t GumoOjamaGaugeBase::GetSourceShown(uint32_t sender) const {
    const Sender& s = senders_[sender % kSenderCount];
    return AddCapped(s.waiting, s.due);
}

uint32_t GumoOjamaGaugeBase::GetTotalCapped() const {
    uint32_t total = 0;
    for (uint32_t i = 0; i < kSenderCount; ++i) total = AddCapped(total, GetSourceShown(i));
    return total;
}

uint32_t GumoOjamaGaugeBase::GetTotalDue() const {
    uint32_t total = 0;
    for (const Sender& s : senders_) total = SaturatingAdd(total, s.due);
    return total;
}

void GumoOjamaGaugeBase::ClearAll() {
    for (Sender& s : senders_) {
        s.incoming = s.waiting = s.due = s.credit = 0;
    }
}

void GumoOjamaGaugeBase::MergeFrom(GumoOjamaGaugeBase* other) {
    if (!other || other == this) return;
    for (int i = 0; i < kSenderCount; ++i) {
        Sender& s = senders_[i];
        Sender& o = other->senders_[i];
        s.hold |= o.hold;
        s.waiting = AddCapped(s.waiting, o.waiting);
        s.due = AddCapped(s.due, o.due);
        s.credit = AddCapped(s.credit, o.credit);
        for (uint32_t* stage : {&s.due, &s.waiting, &s.incoming}) {
            const uint32_t cut = std::min(*stage, s.credit);
            *stage -= cut;
            s.credit -= cut;
        }
        s.incoming = SaturatingAdd(s.incoming, o.incoming);
    }
    RefreshTotal(-1, 0);
    other->ClearAll();
    other->shownTotal_ = 0;
}

void GumoOjamaGaugeBase::RefreshTotal(int32_t sender, uint8_t /*force*/) {
    uint32_t total = 0;
    for (int i = 0; i < kSenderCount; ++i) {
        Sender& s = senders_[i];
        if (sender < 0 || sender == i) s.shown = AddCapped(AddCapped(0, s.waiting), s.due);
        total = AddCapped(total, s.shown);
    }
    shownTotal_ = total;
}

void GumoOjamaGaugeBase::SetSourceArrival(uint32_t sender, uint32_t frame) {
    senders_[sender % kSenderCount].arrivalBase = frame;
}

void GumoOjamaGaugeBase::DeliverDue() {
    const uint32_t frame = owner_ ? owner_->GetFrameCount() : 0;
    for (uint32_t i = 0; i < kSenderCount; ++i) {
        Sender& s = senders_[i];
        if (s.arrivalFrame == 0) continue;
        if (s.arrivalFrame == frame) MakeWaitingDue(s, i);
        if (s.waiting == 0) s.arrivalFrame = 0;
    }
}

}  // namespace Gumo::OjamaGauge
