#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace OjamaGauge {

// The garbage on its way to one player, per sender: announced, waiting for its arrival
// frame, and due to fall.
class GumoOjamaGaugeBase : public TaskBase::WorkClass {
public:
    static constexpr int kSenderCount = 8;

    struct Sender {
        uint8_t hold = 0;
        uint32_t incoming = 0;
        uint32_t waiting = 0;
        uint32_t due = 0;
        uint32_t shown = 0;
        uint32_t credit = 0;
        uint32_t arrivalFrame = 0;
        uint32_t arrivalBase = 0;
    };

    explicit GumoOjamaGaugeBase(Player::GumoPlayerBase* owner);

    virtual void Update();
    virtual void ResetAppearance() { appearing_ = 0; }
    virtual void Appear() { appearing_ = 1; }
    virtual void SetSourceHold(uint32_t sender, uint8_t hold);
    virtual void AddIncoming(uint32_t sender, uint32_t n);
    virtual void CommitIncoming(uint32_t sender, uint8_t force);
    virtual void AddDirect(uint32_t sender, uint32_t n);
    virtual uint32_t Offset(uint32_t sender, uint32_t n);
    virtual uint32_t TakeDue(uint32_t sender, uint32_t n);
    virtual void Consume(uint32_t sender, uint32_t n);
    virtual uint32_t GetSourceTotal(uint32_t sender) const;
    virtual uint32_t GetTotal() const;
    virtual uint32_t GetSourceShown(uint32_t sender) const;
    virtual uint32_t GetTotalCapped() const;
    virtual uint32_t GetSourceDue(uint32_t sender) const { return senders_[sender % kSenderCount].due; }
    virtual uint32_t GetTotalDue() const;
    virtual uint32_t GetShownTotal() const { return shownTotal_; }
    virtual void ClearAll();
    virtual void MergeFrom(GumoOjamaGaugeBase* other);
    virtual void RefreshTotal(int32_t sender, uint8_t force);
    virtual void SetSourceArrival(uint32_t sender, uint32_t frame);
    virtual void DeliverDue();

    uint32_t AddCapped(uint32_t a, uint32_t b) const { return a < maximum_ - b ? a + b : maximum_; }
    const Sender& GetSender(uint32_t sender) const { return senders_[sender % kSenderCount]; }

private:
    void MakeWaitingDue(Sender& s, uint32_t index);

    Player::GumoPlayerBase* owner_;
    uint8_t appearing_ = 0;
    Sender senders_[kSenderCount];
    uint32_t shownTotal_ = 0;
    uint32_t maximum_ = 0x7FFFFFFF;
};

}  // namespace OjamaGauge
}  // namespace Gumo
