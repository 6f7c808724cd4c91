#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace qel::ut {

// An owning text with its allocator. The allocator word holds the allocator pointer with
// bit 0 set when the text was allocated through it and is owned; every assignment releases
// owned text first. A null text reads as "".
class DynamicString {
public:
    static constexpr uint64_t kOwnedBit = 1;
    // Passed as length to AssignWithAllocator to duplicate the whole text.
    static constexpr int64_t kWholeText = -1;

    DynamicString() = default;
    // Null text: {null, allocator}; otherwise an owned copy through the allocator.
    DynamicString(const char* text, fnd::IAllocator* allocator);
    DynamicString(const DynamicString& other) { CopyFrom(other); }
    DynamicString(DynamicString&& other) noexcept { MoveFrom(other); }
    // A string that has no allocator yet takes the other's.
    DynamicString& operator=(const DynamicString& other) {
        if (GetAllocator() == nullptr) {
            allocatorWord_ = other.allocatorWord_ & ~kOwnedBit;
        }
        AssignString(other);
        return *this;
    }
    DynamicString& operator=(DynamicString&& other) noexcept {
        MoveAssign(other);
        return *this;
    }
    ~DynamicString() { Free(); }

    // Builds the string in UTF-8 from a text that may be Shift_JIS (legacy data).
    static void FromMultiByte(DynamicString& out, const char* text, fnd::IAllocator* allocator);

    // Duplicates the other's text ("" when null) with the other's allocator; the copy owns it.
    // Meant for a string that holds nothing yet (owned text is not released).
    void CopyFrom(const DynamicString& other);
    // Takes both fields; the other becomes {null, 0}.
    void MoveFrom(DynamicString& other);
    // Frees owned text; text and allocator both become null.
    void Free();
    void MoveAssign(DynamicString& other);
    // Duplicates the other's text ("" when null) with this string's own allocator.
    void AssignString(const DynamicString& other);
    // Duplicates text with this string's allocator; null leaves {null, allocator}.
    void Assign(const char* text);
    // Duplicates `length` bytes of text (all of it when the low 32 bits of length are all
    // ones) with a new allocator; null leaves {null, allocator}.
    void AssignWithAllocator(fnd::IAllocator* allocator, const char* text, int64_t length);
    void Set(fnd::IAllocator* allocator, const char* text, int64_t length) {
        AssignWithAllocator(allocator, text, length);
    }
    // Stores both as given, copying nothing. Any text held before is not released.
    void Attach(uint64_t allocatorWord, char* text);

    [[nodiscard]] const char* GetCString() const { return text_ != nullptr ? text_ : ""; }
    [[nodiscard]] const char* GetRawText() const { return text_; }
    [[nodiscard]] fnd::IAllocator* GetAllocator() const;
    [[nodiscard]] uint64_t GetAllocatorWord() const { return allocatorWord_; }
    [[nodiscard]] bool OwnsText() const { return (allocatorWord_ & kOwnedBit) != 0; }
    [[nodiscard]] bool IsEmpty() const { return text_ == nullptr || text_[0] == '\0'; }

    // Byte-wise unsigned comparison of GetCString with text: -1, 0 or 1; null text gives 1.
    [[nodiscard]] int32_t Compare(const char* text) const;

private:
    void ReleaseOwned();

    char* text_ = nullptr;
    uint64_t allocatorWord_ = 0;
};

static_assert(sizeof(DynamicString) == 16);

}  // namespace qel::ut
