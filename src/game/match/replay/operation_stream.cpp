#include "src/game/match/replay/operation_stream.h"

namespace Gumo::Replay {

void OperationStreamReader::Reset(std::span<const uint8_t> stream, bool raw) {
    stream_ = stream;
    position_ = 0;
    held_ = 0;
    repeatsLeft_ = 0;
    raw_ = raw;
    finished_ = false;
}

uint8_t OperationStreamReader::Next() {
    if (finished_) return 0;
    if (repeatsLeft_ > 0) {
        --repeatsLeft_;
        return held_;
    }
    if (position_ >= stream_.size()) {
        finished_ = true;
        return 0;
    }
    uint8_t operation = stream_[position_++];
    if (!raw_ && (operation & kRunMarker) != 0) {
        operation &= static_cast<uint8_t>(~kRunMarker);
        // A marker cut off from its count (only a damaged stream) plays as one frame.
        if (position_ < stream_.size()) repeatsLeft_ = stream_[position_++];
    }
    held_ = operation;
    return operation;
}

}  // namespace Gumo::Replay
