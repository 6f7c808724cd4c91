#include "src/network/network_result.h"

namespace app::net {

namespace {
// Error kinds of the error screen.
constexpr int32_t kKindExitTimeout = 0;
constexpr int32_t kKindExit = 1;
constexpr int32_t kKindGeneric = 2;

int32_t MatchingErrorKind(int32_t code) {
    switch (code) {
    case -27: return 18;
    case -26: return 17;
    case -25: return 16;
    case -24: return 14;
    case -23: return 13;
    case -22: return kKindGeneric;
    case -21: return kKindGeneric;
    case -20: return 11;
    case -19: return 10;
    case -18: return 9;
    case -17: return 8;
    case -16: return 7;
    case -15: return 6;
    case -14: return 5;
    case -13: return 4;
    case -12: return 3;
    default: break;
    }
    if (code >= -11 && code <= -1) return kKindExitTimeout;
    return kKindGeneric;
}

bool IsUnlistedCode(int32_t code) { return code < -27 || code > -1; }
}  // namespace

int32_t NetworkErrorKind(int32_t code, int32_t level) {
    if (level == level::kConnectionLost) {
        if (code == -22) return 12;
        if (code == error::kKicked) return 11;
        if (code == error::kRoomFull) return 10;
        return kKindExit;
    }
    return MatchingErrorKind(code);
}

void NetworkResult::Post(int32_t code, int32_t level) {
    if (lastIndex_ < 0) {
        if (level >= level::kConnectionLost && sink_ != nullptr) sink_->StopAllSound();
        entries_[0] = Entry{code, level};
        lastIndex_ = 0;
    } else {
        if (entries_[static_cast<size_t>(lastIndex_)].level >= level) return;
        const bool replace = sink_ != nullptr && sink_->GetNetworkErrorSubKind() != 0;
        if (!replace) {
            // Levels rise along the queue, so a full queue cannot happen; refuse rather
            // than write past it all the same.
            if (lastIndex_ + 1 >= kEntryCount) return;
            ++lastIndex_;
        }
        entries_[static_cast<size_t>(lastIndex_)] = Entry{code, level};
    }
    if (shownIndex_ == lastIndex_) Show();
}

void NetworkResult::Show() {
    const Entry entry = entries_[static_cast<size_t>(shownIndex_)];
    if (entry.level == level::kHandled) {
        if (handler_ != nullptr) handler_(entry.code, level::kHandled, 1, handlerContext_);
        Dismiss();
        return;
    }
    if (entry.level < level::kConnectionLost || entry.level > level::kRoomFailed) return;
    const int32_t kind = NetworkErrorKind(entry.code, entry.level);
    const int32_t subKind =
        entry.level != level::kConnectionLost && IsUnlistedCode(entry.code) ? entry.code : 0;
    if (sink_ != nullptr) sink_->ShowNetworkError(kind, subKind);
}

void NetworkResult::Dismiss() {
    if (lastIndex_ < 0) return;
    entries_[static_cast<size_t>(shownIndex_)] = Entry{idleCode_, 0};
    if (shownIndex_ < lastIndex_) {
        ++shownIndex_;
        Show();
        return;
    }
    lastIndex_ = -1;
    shownIndex_ = 0;
    timeoutFlag_ = 0;
}

bool NetworkResult::TakeTimeoutFlag() {
    const bool set = timeoutFlag_ != 0;
    timeoutFlag_ = 0;
    return set;
}

}  // namespace app::net
