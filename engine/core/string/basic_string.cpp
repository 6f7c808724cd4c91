#include "engine/core/string/basic_string.h"

#include <cstdio>
#include <cstring>

#include "engine/core/memory/allocator.h"

namespace qel::ut {

BasicString::BasicString(char* buffer, uint32_t bufferSize, const char* text, uint64_t length,
                         fnd::IAllocator* allocator)
    : allocator_(allocator) {
    if (buffer != nullptr && bufferSize != 0) {
        ResetToBorrowed(buffer, bufferSize);
    }
    if (text != nullptr && length != 0) {
        SetRange(text, length, 0, 0);
    }
}

BasicString::~BasicString() { FreeOwned(); }

void BasicString::FreeOwned() {
    if (OwnsBuffer() && allocator_ != nullptr) {
        allocator_->Free(text_);
    }
}

void BasicString::ResetToBorrowed(char* buffer, uint32_t bufferSize) {
    FreeOwned();
    const uint32_t capacity = bufferSize - 1 < kCapacityMask ? bufferSize - 1 : kCapacityMask;
    text_ = buffer;
    text_[0] = '\0';
    length_ = 0;
    capacity_ = capacity | kBorrowedBit;
}

bool BasicString::Grow(uint64_t capacity, uint32_t keep) {
    if (capacity > kCapacityMask || allocator_ == nullptr) {
        return false;
    }
    auto* block = static_cast<char*>(allocator_->Alloc(capacity + 1, 1));
    if (block == nullptr) {
        return false;
    }
    if (text_ != nullptr) {
        std::memcpy(block, text_, keep);
    }
    block[keep] = '\0';
    FreeOwned();
    text_ = block;
    capacity_ = static_cast<uint32_t>(capacity);
    return true;
}

uint32_t BasicString::SetRange(const char* source, uint64_t count, uint64_t sourceOffset,
                               uint64_t position) {
    if (text_ == nullptr && count == 0) {
        return 0;
    }
    // Writing past the end would leave unset bytes inside the text.
    if (position > length_ || count > kCapacityMask || position + count > kCapacityMask) {
        return kInvalidLength;
    }
    if (count != 0 && source == nullptr) {
        return kInvalidLength;
    }
    const uint64_t end = position + count;
    if (text_ == nullptr || end > GetCapacity()) {
        // The source may lie inside the old text: copy it before the old block goes away.
        auto* block = allocator_ != nullptr
                          ? static_cast<char*>(allocator_->Alloc(end + 1, 1))
                          : nullptr;
        if (block == nullptr) {
            return kInvalidLength;
        }
        if (text_ != nullptr) {
            std::memcpy(block, text_, position);
        }
        std::memcpy(block + position, source + sourceOffset, count);
        FreeOwned();
        text_ = block;
        capacity_ = static_cast<uint32_t>(end);
    } else {
        std::memmove(text_ + position, source + sourceOffset, count);
    }
    text_[end] = '\0';
    length_ = static_cast<uint32_t>(end);
    return length_;
}

bool BasicString::Assign(const char* text) {
    return Assign(text, text != nullptr ? std::strlen(text) : 0);
}

bool BasicString::Assign(const char* text, uint64_t length) {
    if (text == nullptr || length == 0) {
        Clear();
        return true;
    }
    return SetRange(text, length, 0, 0) != kInvalidLength;
}

bool BasicString::Append(const char* text) {
    return Append(text, text != nullptr ? std::strlen(text) : 0);
}

bool BasicString::Append(const char* text, uint64_t length) {
    if (text == nullptr || length == 0) {
        return true;
    }
    return SetRange(text, length, 0, length_) != kInvalidLength;
}

bool BasicString::Append(char c) { return SetRange(&c, 1, 0, length_) != kInvalidLength; }

void BasicString::Clear() {
    if (text_ != nullptr) {
        text_[0] = '\0';
    }
    length_ = 0;
}

bool BasicString::Reserve(uint64_t capacity) {
    if (text_ != nullptr && capacity <= GetCapacity()) {
        return true;
    }
    return Grow(capacity, length_);
}

int32_t BasicString::FormatV(const char* format, va_list arguments) {
    va_list measure;
    va_copy(measure, arguments);
    const int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n < 0 || static_cast<uint64_t>(n) > kCapacityMask) {
        return -1;
    }
    if (text_ == nullptr || static_cast<uint32_t>(n) > GetCapacity()) {
        auto* block = allocator_ != nullptr
                          ? static_cast<char*>(allocator_->Alloc(static_cast<uint64_t>(n) + 1, 1))
                          : nullptr;
        if (block == nullptr) {
            return -1;
        }
        std::vsnprintf(block, static_cast<size_t>(n) + 1, format, arguments);
        FreeOwned();
        text_ = block;
        capacity_ = static_cast<uint32_t>(n);
    } else {
        std::vsnprintf(text_, static_cast<size_t>(GetCapacity()) + 1, format, arguments);
    }
    length_ = static_cast<uint32_t>(n);
    return n;
}

int32_t BasicString::Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int32_t result = FormatV(format, arguments);
    va_end(arguments);
    return result;
}

int32_t BasicString::Compare(const char* other) const {
    if (other == nullptr) {
        return 1;
    }
    const int result = std::strcmp(GetCString(), other);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace qel::ut
