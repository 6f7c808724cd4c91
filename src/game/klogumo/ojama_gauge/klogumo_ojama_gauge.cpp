#include "src/game/klogumo/ojama_gauge/klogumo_ojama_gauge.h"

#include <algorithm>

namespace KloGumo::OjamaGauge {
namespace {

constexpr uint32_t kDisplayIdle = 0;
constexpr uint32_t kDisplayFadingOut = 1;
constexpr uint32_t kDisplayFadingIn = 2;
constexpr float kFadeOutStep = 0.125f;
constexpr float kFadeInStep = 1.0f / 12.0f;

uint32_t SaturatingAdd(uint32_t a, uint32_t b) {
    const uint64_t sum = static_cast<uint64_t>(a) + b;
    return sum > KlogumoOjamaGauge::kSaturation ? KlogumoOjamaGauge::kSaturation : static_cast<uint32_t>(sum);
}

// Takes up to amount from a stage; answers what is left of the amount.
uint32_t Cut(uint32_t& stage, uint32_t amount) {
    const uint32_t cut = std::min(stage, amount);
    stage -= cut;
    return amount - cut;
}

}  // namespace

KlogumoOjamaGauge::KlogumoOjamaGauge(Gumo::Player::GumoPlayerBase* owner) : GumoOjamaGaugeBase(owner), owner_(owner) {}

void KlogumoOjamaGauge::Update() {
    AnimateAppearance();
    UpdateDisplay();
    UpdateIcons();
}

void KlogumoOjamaGauge::ResetAppearance() {
    appearRatio_ = 0.0f;
    appearing_ = 0;
    shrinking_ = 0;
}

uint32_t KlogumoOjamaGauge::AddCapped(uint32_t a, uint32_t b) const {
    return b < maximum_ && a < maximum_ - b ? a + b : maximum_;
}

void KlogumoOjamaGauge::SetSourceHold(uint32_t sender, uint8_t hold) {
    Source& source = sources_[Slot(sender)];
    source.hold = hold;
    if (hold != 0) return;
    source.due = AddCapped(source.due, source.committed);
    source.committed = 0;
    RefreshTotal(static_cast<int32_t>(Slot(sender)), 0);
}

uint32_t KlogumoOjamaGauge::AddIncomingCounted(uint32_t sender, uint32_t amount) {
    Source& source = sources_[Slot(sender)];
    const uint32_t spent = std::min(source.credit, amount);
    source.credit -= spent;
    const uint32_t rest = amount - spent;
    if (static_cast<uint64_t>(source.incoming) + rest > kSaturation) {
        source.incoming = kSaturation;
        return kSaturation - rest;
    }
    source.incoming += rest;
    return source.incoming;
}

void KlogumoOjamaGauge::CommitIncoming(uint32_t sender, uint8_t /*force*/) {
    Source& source = sources_[Slot(sender)];
    source.committed = AddCapped(source.committed, source.incoming);
    source.incoming = 0;
    RefreshTotal(static_cast<int32_t>(Slot(sender)), 1);
}

void KlogumoOjamaGauge::AddDirect(uint32_t sender, uint32_t amount) {
    Source& source = sources_[Slot(sender)];
    source.due = AddCapped(source.due, amount);
    RefreshTotal(static_cast<int32_t>(Slot(sender)), 0);
}

uint32_t KlogumoOjamaGauge::Offset(uint32_t sender, uint32_t attack) {
    Source& source = sources_[Slot(sender)];
    uint32_t left = SaturatingAdd(attack, source.credit);
    source.credit = 0;
    left = Cut(source.due, left);
    left = Cut(source.committed, left);
    return Cut(source.incoming, left);
}

uint32_t KlogumoOjamaGauge::TakeDue(uint32_t sender, uint32_t amount) {
    return Cut(sources_[Slot(sender)].due, amount);
}

void KlogumoOjamaGauge::Consume(uint32_t sender, uint32_t amount) {
    Source& source = sources_[Slot(sender)];
    uint32_t left = Cut(source.due, amount);
    left = Cut(source.committed, left);
    left = Cut(source.incoming, left);
    source.credit = SaturatingAdd(source.credit, left);
}

uint32_t KlogumoOjamaGauge::GetSourceTotal(uint32_t sender) const {
    const Source& source = sources_[Slot(sender)];
    // Asked for every sender every frame, while most hold nothing.
    if ((source.incoming | source.committed | source.due) == 0) return 0;
    return SaturatingAdd(ShownOf(source), source.incoming);
}

uint32_t KlogumoOjamaGauge::GetTotal() const {
    uint32_t total = 0;
    for (uint32_t s = 0; s < kSourceCount; ++s) total = SaturatingAdd(total, GetSourceTotal(s));
    return total;
}

uint32_t KlogumoOjamaGauge::GetSourceShown(uint32_t sender) const { return ShownOf(sources_[Slot(sender)]); }

uint32_t KlogumoOjamaGauge::GetTotalCapped() const {
    uint32_t total = 0;
    for (uint32_t s = 0; s < kSourceCount; ++s) {
        // A source holding nothing adds nothing to a capped total; most hold nothing.
        const Source& source = sources_[s];
        if ((source.committed | source.due) == 0) continue;
        total = AddCapped(total, GetSourceShown(s));
    }
    return total;
}

uint32_t KlogumoOjamaGauge::GetTotalDue() const {
    uint32_t total = 0;
    for (const Source& source : sources_) total = SaturatingAdd(total, source.due);
    return total;
}

void KlogumoOjamaGauge::ClearAll() {
    for (Source& source : sources_) {
        source.incoming = 0;
        source.committed = 0;
        source.due = 0;
        source.credit = 0;
    }
}

void KlogumoOjamaGauge::RefreshTotal(int32_t sender, uint8_t force) {
    if (sender < 0) {
        for (Source& source : sources_) source.shown = ShownOf(source);
    } else {
        Source& source = sources_[Slot(static_cast<uint32_t>(sender))];
        source.shown = ShownOf(source);
    }
    uint32_t total = 0;
    for (const Source& source : sources_) total = AddCapped(total, source.shown);
    if (force != 0 || total != shownTotal_) displayState_ = kDisplayFadingOut;
}

void KlogumoOjamaGauge::MergeFrom(GumoOjamaGaugeBase* other) {
    auto* from = dynamic_cast<KlogumoOjamaGauge*>(other);
    if (!from || from == this) return;
    for (uint32_t s = 0; s < kSourceCount; ++s) {
        Source& source = sources_[s];
        const Source& merged = from->sources_[s];
        source.hold |= merged.hold;
        source.committed = AddCapped(source.committed, merged.committed);
        source.due = AddCapped(source.due, merged.due);
        source.credit = AddCapped(source.credit, merged.credit);
        if (source.credit != 0) {
            // A credit cancels what waits here; what it spends is gone.
            uint32_t left = Cut(source.due, source.credit);
            left = Cut(source.committed, left);
            source.credit = Cut(source.incoming, left);
        }
        source.incoming = SaturatingAdd(source.incoming, merged.incoming);
    }
    RefreshTotal(-1, 0);
    UpdateIcons();
    from->ClearAll();
    from->shownTotal_ = 0;
    from->UpdateIcons();
}

void KlogumoOjamaGauge::AnimateAppearance() {
    if (!appearing_) return;
    if (shrinking_) {
        appearRatio_ -= 1.0f;
        if (appearRatio_ <= 0.0f) ResetAppearance();
        return;
    }
    appearRatio_ += 1.0f;
    if (appearRatio_ >= kAppearSteps) {
        appearRatio_ = kAppearSteps;
        appearing_ = 0;
        shrinking_ = 1;
    }
}

void KlogumoOjamaGauge::UpdateDisplay() {
    if (displayState_ == kDisplayFadingOut) {
        displayScale_ -= kFadeOutStep;
        if (displayScale_ <= 0.0f) {
            // The number changes at the bottom of the fade.
            uint32_t current = 0;
            for (const Source& source : sources_) current = AddCapped(current, AddCapped(source.committed, source.due));
            displayState_ = kDisplayFadingIn;
            displayScale_ = 0.0f;
            shownTotal_ = current;
        }
    } else if (displayState_ == kDisplayFadingIn) {
        displayScale_ += kFadeInStep;
        // Twelve float steps of a twelfth fall just short of 1.0: half a step of slack
        // keeps the fade at twelve frames.
        if (displayScale_ >= 1.0f - kFadeInStep / 2.0f) {
            displayScale_ = 1.0f;
            displayState_ = kDisplayIdle;
        }
    }
}

void KlogumoOjamaGauge::UpdateIcons() { Gumo::OjamaGauge::SplitOjamaIcons(shownTotal_, iconStart_, icons_); }

}  // namespace KloGumo::OjamaGauge
