#include "engine/ui/text/text_list.h"

#include "engine/core/string/text_conversion.h"

namespace rk::ui {

namespace {

constexpr int32_t kEncodingShiftJis = 2;

std::u16string ShiftJisToTextList(const char* text) {
    if (text == nullptr) return {};
    const uint64_t bytes = qel::ut::ConvertShiftJisToUtf16(nullptr, text);
    std::u16string out(bytes / sizeof(char16_t), u'\0');
    if (!out.empty()) {
        (void)qel::ut::ConvertShiftJisToUtf16(out.data(), text);
        out.pop_back();
    }
    return out;
}

}  // namespace

std::u16string MakeTextListUtf8(const char* text) {
    if (text == nullptr) return {};
    const uint64_t bytes = qel::ut::ConvertUtf8ToUtf16(nullptr, text, 0);
    std::u16string out(bytes / sizeof(char16_t), u'\0');
    if (!out.empty()) {
        (void)qel::ut::ConvertUtf8ToUtf16(out.data(), text, out.size() * sizeof(char16_t));
        out.pop_back();
    }
    return out;
}

std::u16string MakeTextListEncoded(const char* text, int32_t encoding) {
    return encoding == kEncodingShiftJis ? ShiftJisToTextList(text) : MakeTextListUtf8(text);
}

std::u16string MakeTextListUtf16(const char16_t* text, size_t length) {
    return text != nullptr ? std::u16string(text, length) : std::u16string();
}

}  // namespace rk::ui
