#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace qel::ut {

// A converted text that owns its buffer; the buffer goes back to the allocator with it.
struct ConvertedString {
    fnd::IAllocator* allocator = nullptr;
    char* text = nullptr;

    ConvertedString() = default;
    ConvertedString(const ConvertedString&) = delete;
    ConvertedString& operator=(const ConvertedString&) = delete;
    ~ConvertedString() { Reset(); }

    // Frees the text; the string becomes empty.
    void Reset();
};

// Converts a Shift_JIS text into a new UTF-8 text through UTF-16. out.text is null when
// the text is null or an allocation fails.
void ShiftJisToUtf8String(ConvertedString& out, const char* text, fnd::IAllocator* allocator);

// Converts a UTF-8 text into a new Shift_JIS text through UTF-16; it ends at the first
// character Shift_JIS cannot hold. out.text is null when the text is null or an allocation
// fails.
void Utf8ToShiftJisString(ConvertedString& out, const char* text, fnd::IAllocator* allocator);

}  // namespace qel::ut
