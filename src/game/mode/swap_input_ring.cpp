#include "src/game/mode/swap_input_ring.h"

namespace Gumo::GameMode::Swap {

InputRing::QueueResult InputRing::Queue(std::optional<uint8_t> byte, bool slotEnded) {
    if (!byte || *byte == kFillerByte || slotEnded) return QueueResult::Dropped;
    if (count_ >= kCapacity) return QueueResult::Overflow;
    bytes_[(head_ + count_) % kCapacity] = *byte;
    ++count_;
    return QueueResult::Queued;
}

std::optional<uint8_t> InputRing::Pop(bool isFront, bool slotEnded) {
    if (!isFront) return 0;
    while (count_ > 0) {
        const uint8_t byte = bytes_[head_];
        head_ = static_cast<uint8_t>((head_ + 1) % kCapacity);
        --count_;
        if (byte != kFillerByte) return byte;
    }
    if (slotEnded) return 0;
    return std::nullopt;
}

bool InputRing::CountStall(bool slotEnded) {
    if (count_ > 0 || slotEnded) {
        stallCount_ = 0;
        return true;
    }
    if (stallCount_ < kSwapStallLimit) ++stallCount_;
    return false;
}

void InputRing::Clear() {
    head_ = 0;
    count_ = 0;
    stallCount_ = 0;
}

}  // namespace Gumo::GameMode::Swap
