#pragma once
#include <cstdint>

#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"

namespace KloGumo::OjamaGauge {

// The garbage gauge of a mixed player: per opponent, garbage is incoming (sent), committed
// (landed) and due (may fall); the player's own attacks cancel it and leave a credit when
// they overshoot. It drives the gauge display: appearance, a fade when the shown total
// changes and up to six icons of fixed denominations. It has no arrival frames.
class KlogumoOjamaGauge final : public Gumo::OjamaGauge::GumoOjamaGaugeBase {
public:
    static constexpr uint32_t kSourceCount = 4;
    static constexpr float kAppearSteps = 12.0f;

    struct Source {
        uint8_t hold = 0;
        uint32_t incoming = 0;
        uint32_t committed = 0;
        uint32_t due = 0;
        uint32_t shown = 0;
        uint32_t credit = 0;
    };

    explicit KlogumoOjamaGauge(Gumo::Player::GumoPlayerBase* owner);

    void Update() override;
    void ResetAppearance() override;
    void Appear() override { appearing_ = 1; }
    bool IsAppearing() const override { return appearing_ != 0; }
    float GetAppearRatio() const override { return appearRatio_ / kAppearSteps; }
    float GetDisplayScale() const override { return displayScale_; }
    const uint32_t* GetIcons() const override { return icons_; }
    void SetSourceHold(uint32_t sender, uint8_t hold) override;
    void AddIncoming(uint32_t sender, uint32_t amount) override { (void)AddIncomingCounted(sender, amount); }
    void CommitIncoming(uint32_t sender, uint8_t force) override;
    void AddDirect(uint32_t sender, uint32_t amount) override;
    uint32_t Offset(uint32_t sender, uint32_t attack) override;
    uint32_t TakeDue(uint32_t sender, uint32_t amount) override;
    void Consume(uint32_t sender, uint32_t amount) override;
    uint32_t GetSourceTotal(uint32_t sender) const override;
    uint32_t GetTotal() const override;
    uint32_t GetSourceShown(uint32_t sender) const override;
    uint32_t GetTotalCapped() const override;
    uint32_t GetSourceDue(uint32_t sender) const override { return sources_[Slot(sender)].due; }
    uint32_t GetTotalDue() const override;
    uint32_t GetShownTotal() const override { return shownTotal_; }
    void ClearAll() override;
    void MergeFrom(GumoOjamaGaugeBase* other) override;
    void SetFirstDenomination(uint32_t index) override { iconStart_ = index; }
    void SetMaximum(uint32_t maximum) override { maximum_ = maximum; }
    void RefreshTotal(int32_t sender, uint8_t force) override;
    bool AnyOtherUnit() const override { return false; }
    bool IsBlocking() const override { return false; }
    void SetBlocking(bool) override {}
    void SetSourceArrival(uint32_t, uint32_t) override {}
    void AnimateAppearance() override;
    void UpdateDisplay() override;
    void UpdateIcons() override;
    uint32_t AddCapped(uint32_t a, uint32_t b) const override;
    void DeliverDue() override {}

    // Adds sent garbage after the sender's credit is spent; answers the new incoming amount
    // (when it saturates, the saturation minus what was added).
    uint32_t AddIncomingCounted(uint32_t sender, uint32_t amount);
    const Source& GetSource(uint32_t sender) const { return sources_[Slot(sender)]; }
    uint32_t GetDisplayState() const { return displayState_; }

private:
    static uint32_t Slot(uint32_t sender) { return sender % kSourceCount; }
    uint32_t ShownOf(const Source& source) const { return AddCapped(AddCapped(0, source.committed), source.due); }

    Gumo::Player::GumoPlayerBase* owner_;
    float appearRatio_ = 0.0f;
    uint8_t appearing_ = 0;
    uint8_t shrinking_ = 0;
    Source sources_[kSourceCount];
    uint32_t shownTotal_ = 0;
    uint32_t displayState_ = 0;
    float displayScale_ = 1.0f;
    uint32_t icons_[kIconCount] = {};
    uint32_t iconStart_ = 0;
    uint32_t maximum_ = kSaturation;
};

}  // namespace KloGumo::OjamaGauge
