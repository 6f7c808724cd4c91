#pragma once
#include <cstdarg>
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace qel::ut {

// The engine's growable byte string. The text may live in a buffer the string does not own
// (an inline buffer of a derived string, or a caller's buffer); bit 31 of the capacity word
// marks that, and such a buffer is never freed. Once the text outgrows it, the string moves
// to a block from its allocator and owns that block from then on.
//
// Capacities count characters without the terminator. A null text reads as "".
class BasicString {
public:
    static constexpr uint32_t kBorrowedBit = 0x80000000u;
    static constexpr uint32_t kCapacityMask = 0x7FFFFFFFu;
    // Returned by the operations that yield a length when they could not do their work.
    static constexpr uint32_t kInvalidLength = 0xFFFFFFFFu;

    BasicString() = default;
    explicit BasicString(fnd::IAllocator* allocator) : allocator_(allocator) {}
    // Text over a caller buffer of bufferSize bytes (capacity bufferSize - 1, not owned),
    // starting with the first `length` characters of `text` (null or 0: empty). Text that
    // does not fit moves to the allocator.
    BasicString(char* buffer, uint32_t bufferSize, const char* text, uint64_t length,
                fnd::IAllocator* allocator);
    ~BasicString();

    BasicString(const BasicString&) = delete;
    BasicString& operator=(const BasicString&) = delete;

    [[nodiscard]] const char* GetCString() const { return text_ != nullptr ? text_ : ""; }
    [[nodiscard]] char* GetBuffer() { return text_; }
    [[nodiscard]] uint32_t GetLength() const { return length_; }
    [[nodiscard]] bool IsEmpty() const { return length_ == 0; }
    [[nodiscard]] uint32_t GetCapacity() const { return capacity_ & kCapacityMask; }
    [[nodiscard]] uint32_t GetCapacityWord() const { return capacity_; }
    [[nodiscard]] bool OwnsBuffer() const {
        return text_ != nullptr && (capacity_ & kBorrowedBit) == 0;
    }
    [[nodiscard]] fnd::IAllocator* GetAllocator() const { return allocator_; }
    void SetAllocator(fnd::IAllocator* allocator) { allocator_ = allocator; }

    // Copies `count` characters of source, starting at sourceOffset, into the text at
    // `position` and ends the text after them. Grows to exactly position + count characters
    // when the capacity is smaller. Returns the new length; kInvalidLength (string unchanged)
    // when the size cannot be represented or the allocation fails.
    uint32_t SetRange(const char* source, uint64_t count, uint64_t sourceOffset,
                      uint64_t position);

    // Replace or extend the text; false (string unchanged) when it cannot grow.
    bool Assign(const char* text);
    bool Assign(const char* text, uint64_t length);
    bool Append(const char* text);
    bool Append(const char* text, uint64_t length);
    bool Append(char c);

    // Empties the text, keeping the buffer.
    void Clear();

    // Makes room for `capacity` characters, keeping the text. False when it cannot.
    bool Reserve(uint64_t capacity);

    // Formats like printf into the text, growing it to the formatted length when needed.
    // Returns the new length, or -1 (string unchanged) when formatting or growing fails.
    // Arguments must not point into this string's own text.
    int32_t Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int32_t FormatV(const char* format, va_list arguments);

    [[nodiscard]] int32_t Compare(const char* other) const;
    [[nodiscard]] bool Equals(const char* other) const { return Compare(other) == 0; }

protected:
    // Replaces the buffer by `buffer` of bufferSize bytes, not owned; the text becomes empty.
    // Any owned buffer is freed first.
    void ResetToBorrowed(char* buffer, uint32_t bufferSize);

private:
    bool Grow(uint64_t capacity, uint32_t keep);
    void FreeOwned();

    char* text_ = nullptr;
    uint32_t length_ = 0;
    uint32_t capacity_ = 0;
    fnd::IAllocator* allocator_ = nullptr;
};

// The engine's 8-bit string under its everyday name.
using String = BasicString;

}  // namespace qel::ut
