#pragma once
#include <cstdint>
#include <cstring>

namespace rk::vadrel {

// A bounded view of resolved renderer records (model, material and effect data): value
// fields are big-endian, offset fields are native 32-bit values relative to the field
// itself. Positions are byte offsets from the view's start. Every read checks that it
// stays inside the view; the first failure is kept as the reason the record is refused, and
// a failed read delivers zero, so a reader may finish its step and check once.
class RecordView {
public:
    RecordView() = default;
    RecordView(const void* data, uint64_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    [[nodiscard]] uint64_t Size() const { return size_; }
    [[nodiscard]] const uint8_t* Data() const { return data_; }
    [[nodiscard]] bool Failed() const { return reason_ != nullptr; }
    [[nodiscard]] const char* Reason() const { return reason_; }
    // Keeps the first reason; always false, for `return view.Fail(...)`.
    bool Fail(const char* reason) const {
        if (reason_ == nullptr) reason_ = reason;
        return false;
    }

    // Whether `bytes` bytes from `at` lie inside the view; a miss is a failure.
    bool Covers(uint64_t at, uint64_t bytes) const {
        if (at <= size_ && size_ - at >= bytes) return true;
        return Fail("a record reaches past the end of its data");
    }
    [[nodiscard]] const uint8_t* At(uint64_t at) const { return data_ + at; }

    [[nodiscard]] uint8_t U8(uint64_t at) const { return Covers(at, 1) ? data_[at] : 0; }
    [[nodiscard]] uint16_t U16(uint64_t at) const {
        return Covers(at, 2) ? static_cast<uint16_t>((data_[at] << 8) | data_[at + 1]) : 0;
    }
    [[nodiscard]] uint32_t U32(uint64_t at) const {
        if (!Covers(at, 4)) return 0;
        return (uint32_t{data_[at]} << 24) | (uint32_t{data_[at + 1]} << 16) | (uint32_t{data_[at + 2]} << 8) |
               uint32_t{data_[at + 3]};
    }
    [[nodiscard]] float Float(uint64_t at) const {
        const uint32_t bits = U32(at);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    // The target of the resolved offset field at `at`; a target outside the view fails.
    [[nodiscard]] uint64_t Follow(uint64_t at) const {
        if (!Covers(at, 4)) return 0;
        int32_t relative;
        std::memcpy(&relative, data_ + at, sizeof(relative));
        const int64_t target = static_cast<int64_t>(at) + relative;
        if (target < 0 || static_cast<uint64_t>(target) >= size_) {
            Fail("an offset points outside its data");
            return 0;
        }
        return static_cast<uint64_t>(target);
    }
    // The NUL-terminated text at `at`; one without its NUL inside the view fails.
    [[nodiscard]] const char* Text(uint64_t at) const {
        if (!Covers(at, 1)) return "";
        if (std::memchr(data_ + at, 0, size_ - at) == nullptr) {
            Fail("a name runs past the end of its data");
            return "";
        }
        return reinterpret_cast<const char*>(data_ + at);
    }
    // The text the offset field at `at` points to.
    [[nodiscard]] const char* FollowText(uint64_t at) const {
        const uint64_t target = Follow(at);
        return Failed() ? "" : Text(target);
    }
    // Whether `count` items of `itemBytes` bytes from `at` lie inside the view.
    bool CoversArray(uint64_t at, uint64_t count, uint64_t itemBytes) const {
        if (at > size_ || (itemBytes != 0 && (size_ - at) / itemBytes < count)) {
            return Fail("an array reaches past the end of its data");
        }
        return true;
    }

private:
    const uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
    mutable const char* reason_ = nullptr;
};

}  // namespace rk::vadrel
