#pragma once
#include <cstdint>
#include <vector>

namespace rk::snd {

// A first-in first-out queue of free items with a fixed room, filled at start-up so that
// taking and returning items never allocates.
template <class T>
class FreeRing {
public:
    void Reserve(uint32_t room) { items_.assign(room, T{}); read_ = write_ = count_ = 0; }
    [[nodiscard]] bool IsEmpty() const { return count_ == 0; }
    [[nodiscard]] uint32_t Count() const { return count_; }
    bool Push(T item) {
        if (count_ == items_.size()) return false;
        items_[write_] = item;
        write_ = (write_ + 1) % static_cast<uint32_t>(items_.size());
        ++count_;
        return true;
    }
    T Pop() {
        T item = items_[read_];
        read_ = (read_ + 1) % static_cast<uint32_t>(items_.size());
        --count_;
        return item;
    }

private:
    std::vector<T> items_;
    uint32_t read_ = 0;
    uint32_t write_ = 0;
    uint32_t count_ = 0;
};

}  // namespace rk::snd
