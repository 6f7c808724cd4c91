#pragma once
#include <array>
#include <cstdint>

namespace app::ui {

// The small state table the result windows run on: per state a per-frame, an enter and a
// leave operation of the owner (each may be empty) and a start delay in frames.
template <typename Owner, uint32_t kSlots>
class SimpleStateMachine {
public:
    using Operation = void (Owner::*)();
    struct Record {
        Operation perFrame = nullptr;
        Operation enter = nullptr;
        Operation leave = nullptr;
        uint32_t delay = 0;
    };

    explicit SimpleStateMachine(Owner* owner) : owner_(owner) {}

    void SetRecord(uint32_t state, const Record& record) {
        if (state < kSlots) records_[state] = record;
    }

    // Leaves the current state and enters the new one (at once, or after its delay); returns
    // the state this call set, even when its enter operation moved on to another.
    int32_t ChangeState(int32_t state) {
        if (state == current_ || state < 0 || static_cast<uint32_t>(state) >= kSlots) return current_;
        if (record_ != nullptr && record_->leave != nullptr) (owner_->*record_->leave)();
        record_ = &records_[static_cast<uint32_t>(state)];
        previous_ = current_;
        current_ = state;
        countdown_ = record_->delay;
        if (countdown_ == 0 && record_->enter != nullptr) (owner_->*record_->enter)();
        return state;
    }

    // One frame: a delayed enter counts down, else the state's per-frame operation runs.
    void Update() {
        if (record_ == nullptr) return;
        if (countdown_ != 0) {
            if (--countdown_ == 0 && record_->enter != nullptr) (owner_->*record_->enter)();
            return;
        }
        if (record_->perFrame != nullptr) (owner_->*record_->perFrame)();
    }

    [[nodiscard]] int32_t GetState() const { return current_; }
    [[nodiscard]] int32_t GetPreviousState() const { return previous_; }

private:
    Owner* owner_;
    std::array<Record, kSlots> records_{};
    const Record* record_ = nullptr;
    int32_t current_ = -1;
    int32_t previous_ = -1;
    // Frames left before the current state's enter operation runs.
    uint32_t countdown_ = 0;
};

}  // namespace app::ui
