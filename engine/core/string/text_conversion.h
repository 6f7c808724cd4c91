#pragma once
#include <cstdint>

namespace qel::ut {

// Result of DetectTextEncoding.
inline constexpr int32_t kTextEncodingUtf8 = 1;
inline constexpr int32_t kTextEncodingShiftJis = 2;

// UTF-16 to UTF-8. With a null destination returns the bytes needed including the
// terminator. Otherwise converts while whole characters fit and returns the bytes written;
// the count includes the terminator only when the whole source was converted and the
// terminator fit. A high surrogate without its low half stops the conversion. Whenever it
// stops early a terminator is still written if there is room (not counted).
uint64_t ConvertUtf16ToUtf8(char* destination, const char16_t* source, uint64_t destinationSize);
inline uint64_t WideToUtf8(char* destination, const char16_t* source, uint64_t destinationSize) {
    return ConvertUtf16ToUtf8(destination, source, destinationSize);
}

// UTF-8 to UTF-16; sizes and results in bytes. With a null destination returns the bytes
// needed including the terminator. An invalid lead byte, or a sequence cut short by the
// terminator, ends the text like its terminator. A unit that does not fit stops the
// conversion and the bytes written are returned without the terminator.
uint64_t ConvertUtf8ToUtf16(char16_t* destination, const char* source, uint64_t destinationSize);
inline uint64_t Utf8ToWide(char16_t* destination, const char* source, uint64_t destinationSize) {
    return ConvertUtf8ToUtf16(destination, source, destinationSize);
}

// Shift_JIS to UTF-16. Codes missing from the table become U+FF1F FULLWIDTH QUESTION MARK,
// and so does a lead byte cut short by the terminator. Returns (characters + 1) * 2 bytes;
// with a destination it must hold that many (count first with a null destination).
uint64_t ConvertShiftJisToUtf16(char16_t* destination, const char* source);

// UTF-16 to Shift_JIS. A unit missing from the table ends the conversion. Returns the bytes
// of the text + 1; with a destination, a character that does not fit with a terminator
// after it stops the conversion. The destination is always terminated when size >= 1.
uint64_t ConvertUtf16ToShiftJis(char* destination, const char16_t* source,
                                uint64_t destinationSize);

// Tells a Shift_JIS text from a UTF-8 one: kTextEncodingShiftJis when the bytes cannot be
// UTF-8, kTextEncodingUtf8 otherwise (also for plain ASCII and a null text).
[[nodiscard]] int32_t DetectTextEncoding(const char* text);

}  // namespace qel::ut
