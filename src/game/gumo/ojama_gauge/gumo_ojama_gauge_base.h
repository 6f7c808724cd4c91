#pragma once
#include <cstdint>
#include <vector>

#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace OjamaGauge {

// The garbage on its way to one player, per sender: announced by a flying attack, waiting
// for its arrival frame, and due to fall. It also drives the warning display above the
// field: the number shown, its fade when the number changes, and the icons that spell it.
class GumoOjamaGaugeBase : public TaskBase::WorkClass {
public:
    static constexpr int kSenderCount = 8;
    static constexpr int kIconCount = 6;
    static constexpr int kDenominationCount = 7;
    static constexpr uint32_t kSaturation = 0x7FFFFFFF;

    struct Sender {
        uint8_t hold = 0;
        uint32_t incoming = 0;
        uint32_t waiting = 0;
        uint32_t due = 0;
        uint32_t shown = 0;
        uint32_t credit = 0;
        uint32_t arrivalFrame = 0;
        uint32_t arrivalBase = 0;
        uint8_t otherUnit = 0;  // amounts counted in the four-block unit
    };

    // Told without arguments whenever a refresh leaves a non-zero total.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnGaugeChanged() = 0;
    };

    // Warning denominations in blobs, largest first; icon k stands for the k-th.
    static constexpr uint32_t kDenominations[kDenominationCount] = {1440, 720, 360, 180, 30, 6, 1};

    explicit GumoOjamaGaugeBase(Player::GumoPlayerBase* owner);

    // One frame: the appearance, the fade of the shown number, the icons and the deliveries.
    // A class that changes one of those steps keeps them doing nothing while the gauge rests
    // (nothing appearing, no fade, the icons spelling the shown total from the first
    // denomination, no arrival set), or steps the frame its own way: at rest the frame is
    // skipped.
    virtual void Update();
    virtual void ResetAppearance();
    virtual void Appear() { appearing_ = 1; }
    virtual bool IsAppearing() const { return appearing_ != 0; }
    virtual float GetAppearRatio() const { return appearProgress_ * 0.083333336f; }
    virtual float GetDisplayScale() const { return displayScale_; }
    virtual const uint32_t* GetIcons() const { return icons_; }
    virtual void SetSourceHold(uint32_t sender, uint8_t hold);
    virtual void AddIncoming(uint32_t sender, uint32_t n);
    virtual void CommitIncoming(uint32_t sender, uint8_t force);
    virtual void AddDirect(uint32_t sender, uint32_t n);
    virtual uint32_t Offset(uint32_t sender, uint32_t n);
    virtual uint32_t TakeDue(uint32_t sender, uint32_t n);
    virtual void Consume(uint32_t sender, uint32_t n);
    // A sender holding nothing (no incoming, waiting or due garbage) totals 0 in every
    // gauge: the base's totals skip such senders.
    virtual uint32_t GetSourceTotal(uint32_t sender) const;
    virtual uint32_t GetTotal() const;
    virtual uint32_t GetSourceShown(uint32_t sender) const;
    virtual uint32_t GetTotalCapped() const;
    virtual uint32_t GetSourceDue(uint32_t sender) const { return senders_[Slot(sender)].due; }
    virtual uint32_t GetTotalDue() const;
    virtual uint32_t GetShownTotal() const { return shownTotal_; }
    virtual void ClearAll();
    virtual void MergeFrom(GumoOjamaGaugeBase* other);
    virtual void SetFirstDenomination(uint32_t index) { firstDenomination_ = index; }
    virtual void SetMaximum(uint32_t maximum) { maximum_ = maximum; }
    virtual void RefreshTotal(int32_t sender, uint8_t force);
    virtual bool AnyOtherUnit() const;
    virtual bool IsBlocking() const { return blocking_ != 0; }
    virtual void SetBlocking(bool on);
    virtual void SetSourceArrival(uint32_t sender, uint32_t frame);
    virtual void AnimateAppearance();
    virtual void UpdateDisplay();
    virtual void UpdateIcons();
    // A gauge that caps its sums differently keeps its own totals too (GetTotalCapped,
    // UpdateDisplay): the base's totals add with the blob rules' cap directly.
    virtual uint32_t AddCapped(uint32_t a, uint32_t b) const { return CapAdd(a, b); }
    virtual uint32_t SubtractFloor(uint32_t a, uint32_t b) const { return a > b ? a - b : 0; }
    virtual void DeliverDue();
    virtual uint32_t GetOwnerIndex() const;
    // Told when a four-block attack is announced on this gauge; the four-block gauges
    // keep their own account of it, the blob gauge does nothing.
    virtual void OnOtherUnitAnnounced(uint32_t /*sender*/) {}

    // Registers a listener once.
    void AddListener(Listener* listener);
    // Frames from the moment a sender's garbage lands until it is due.
    uint32_t GetArrivalDelay(uint32_t sender) const;

    const Sender& GetSender(uint32_t sender) const { return senders_[Slot(sender)]; }
    // Bit k is set while sender k's record holds incoming, waiting or due garbage. A gauge that
    // keeps records of its own leaves these empty.
    [[nodiscard]] uint32_t GetHeldSenders() const { return heldSlots_; }
    // What this class's GetSourceTotal answers, without the virtual call: a reader that
    // walks every sender of a gauge of exactly this class each frame takes it from here.
    [[nodiscard]] uint32_t GetOwnSourceTotal(uint32_t sender) const {
        const Sender& s = senders_[Slot(sender)];
        return SaturatedSum(SaturatedSum(s.incoming, s.waiting), s.due);
    }
    // The four-block rules count their records in their own unit.
    void SetSourceOtherUnit(uint32_t sender, bool on) { senders_[Slot(sender)].otherUnit = on ? 1 : 0; }
    // Replaces a sender's three amounts in place (the four-block gauge recounts them in its
    // unit); the totals are refreshed by the caller.
    void SetSenderAmounts(uint32_t sender, uint32_t incoming, uint32_t waiting, uint32_t due) {
        Sender& s = senders_[Slot(sender)];
        s.incoming = incoming;
        s.waiting = waiting;
        s.due = due;
        NoteHeld(Slot(sender));
    }
    void SetExtraDelay(uint32_t frames) { extraDelay_ = frames; }
    void SetDelayKind(uint32_t kind) { delayKind_ = kind; }
    uint32_t GetDelayKind() const { return delayKind_; }
    bool IsOffsetFromWaiting() const { return offsetFromWaiting_ != 0; }
    void SetOffsetFromWaiting(bool on) { offsetFromWaiting_ = on ? 1 : 0; }
    uint32_t GetDisplayState() const { return displayState_; }
    uint32_t GetMaximum() const { return maximum_; }
    uint32_t GetFirstDenomination() const { return firstDenomination_; }
    bool IsLeaving() const { return leaving_ != 0; }
    bool IsSwapKind() const { return swapKind_ != 0; }
    bool IsMixedKind() const { return mixedKind_ != 0; }

protected:
    static uint32_t Slot(uint32_t sender) { return sender % kSenderCount; }
    [[nodiscard]] static uint32_t SaturatedSum(uint32_t a, uint32_t b) {
        const uint64_t sum = static_cast<uint64_t>(a) + b;
        return sum > kSaturation ? kSaturation : static_cast<uint32_t>(sum);
    }
    // The blob rules' capped sum, without a virtual call: the totals run several times a tick.
    [[nodiscard]] uint32_t CapAdd(uint32_t a, uint32_t b) const {
        return b <= maximum_ && a < maximum_ - b ? a + b : maximum_;
    }
    void MakeWaitingDue(uint32_t sender);
    // The icons spell the shown total from the current first denomination.
    [[nodiscard]] bool AreIconsSpelled() const;
    uint32_t ComputeShownTotal() const;
    Player::GumoPlayerBase* Owner() const { return owner_; }

private:
    // Every write of a sender's arrival frame goes through here, keeping the mask of senders
    // with an arrival set.
    void SetArrivalFrame(uint32_t slot, uint32_t frame);
    // Every write of a sender's incoming, waiting or due garbage is followed by this, keeping
    // the mask of senders that hold some.
    void NoteHeld(uint32_t slot);

    Player::GumoPlayerBase* owner_;
    float appearProgress_ = 0.0f;
    uint8_t appearing_ = 0;
    uint8_t leaving_ = 0;
    Sender senders_[kSenderCount];
    uint32_t shownTotal_ = 0;
    uint32_t displayState_ = 0;
    float displayScale_ = 1.0f;
    uint32_t icons_[kIconCount] = {};
    uint32_t firstDenomination_ = 0;
    // The shown total and first denomination the icons were last spelled from (all icons
    // are blank for a total of 0).
    uint32_t iconsShownTotal_ = 0;
    uint32_t iconsFirstDenomination_ = 0;
    uint32_t maximum_ = kSaturation;
    uint8_t swapKind_ = 0;
    uint8_t blocking_ = 0;
    uint32_t delayKind_ = 0;
    uint8_t offsetFromWaiting_ = 0;
    uint32_t extraDelay_ = 0;
    // Bit k is set while sender k's arrival frame is not 0: most frames no garbage is on its
    // way and the per-frame delivery has nothing to look at.
    uint32_t arrivalSlots_ = 0;
    // Bit k is set while sender k holds incoming, waiting or due garbage: the totals, asked
    // several times a tick, add only those (most ticks none).
    uint32_t heldSlots_ = 0;
    std::vector<Listener*> listeners_;
    uint8_t mixedKind_ = 0;
};

// Spells a garbage amount in warning icons, largest first: each of the six slots holds the
// number (1..7) of the largest denomination from `firstDenomination` on that still fits what is
// left, 0 once nothing is left; a slot no denomination fits keeps what it held.
void SplitOjamaIcons(uint32_t amount, uint32_t firstDenomination,
                     uint32_t (&icons)[GumoOjamaGaugeBase::kIconCount]);

}  // namespace OjamaGauge
}  // namespace Gumo
