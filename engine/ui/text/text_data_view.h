#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rk::ui {

// The loaded bytes of a text resource. Its pointers were turned into addresses by the
// container loader; every read goes through here and is refused unless it lies wholly
// inside the resource's bytes.
class TextDataView {
public:
    TextDataView() = default;
    TextDataView(const void* data, uint64_t size) : data_(static_cast<const uint8_t*>(data)), size_(data != nullptr ? size : 0) {}

    [[nodiscard]] bool IsEmpty() const { return data_ == nullptr || size_ == 0; }
    [[nodiscard]] const uint8_t* Begin() const { return data_; }
    [[nodiscard]] uint64_t Size() const { return size_; }

    template <class T>
    [[nodiscard]] const T* Get(uint64_t pointer, uint64_t count = 1) const {
        const auto base = reinterpret_cast<uintptr_t>(data_);
        if (data_ == nullptr || pointer < base || pointer % alignof(T) != 0) {
            return nullptr;
        }
        const uint64_t offset = pointer - base;
        if (offset > size_ || count > (size_ - offset) / sizeof(T)) {
            return nullptr;
        }
        return reinterpret_cast<const T*>(data_ + offset);
    }
    // A value stored at a byte offset of a record, or null past the end.
    template <class T>
    [[nodiscard]] bool Read(const void* record, uint64_t at, T* out) const {
        const auto address = reinterpret_cast<uintptr_t>(record) + at;
        const auto base = reinterpret_cast<uintptr_t>(data_);
        if (data_ == nullptr || address < base || address - base > size_ || sizeof(T) > size_ - (address - base)) {
            return false;
        }
        std::memcpy(out, reinterpret_cast<const void*>(address), sizeof(T));
        return true;
    }
    [[nodiscard]] uint64_t Pointer(const void* record, uint64_t at) const {
        uint64_t value = 0;
        return Read(record, at, &value) ? value : 0;
    }
    // A NUL-terminated string, or null when it does not end inside the bytes.
    [[nodiscard]] const char* String(uint64_t pointer) const {
        const auto* text = Get<char>(pointer);
        if (text == nullptr) {
            return nullptr;
        }
        const uint64_t room = size_ - (pointer - reinterpret_cast<uintptr_t>(data_));
        return std::memchr(text, 0, room) != nullptr ? text : nullptr;
    }

private:
    const uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
};

}  // namespace rk::ui
