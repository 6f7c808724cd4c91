#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/text/tagged_text.h"

namespace {

// Answers every variable with the text being parsed, so that values refer to themselves.
class EchoListener final : public rk::font::TextListener {
public:
    explicit EchoListener(std::u16string text) : text_(std::move(text)) {}
    bool ResolveVariable(const std::string&, const rk::font::TextStyle&, VariableAnswer* answer) override {
        answer->text = text_;
        answer->keepTagState = (text_.size() & 1) != 0;
        return true;
    }
    bool ResolveObject(const std::string& name, const rk::font::TextStyle& style, float* w, float* h) override {
        *w = style.characterSize * static_cast<float>(name.size() % 3);
        *h = style.characterSize;
        return true;
    }

private:
    std::u16string text_;
};

class Measure final : public rk::font::TextMeasure {
public:
    float MeasureRun(const std::u16string& text, const rk::font::TextStyle& style) override {
        return static_cast<float>(text.size()) * style.characterSize * 0.5f;
    }
    int32_t FindBreakIndex(const std::u16string& text, const rk::font::TextStyle& style, float width) override {
        const float step = style.characterSize * 0.5f;
        if (step <= 0.0f) return -1;
        const auto fit = static_cast<int64_t>(width / step);
        return fit < static_cast<int64_t>(text.size()) ? static_cast<int32_t>(fit < 0 ? 0 : fit) : -1;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text(size / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
    rk::font::TextStyle style;
    std::vector<rk::font::TaggedElement> elements;
    rk::font::TagContext context(style);
    rk::font::ParseTaggedText(text.c_str(), static_cast<uint32_t>(text.size()), &elements, &context);
    std::vector<rk::font::TaggedElement> plain;
    rk::font::ParseTaggedText(text.c_str(), static_cast<uint32_t>(text.size()), &plain, nullptr);
    EchoListener listener(text);
    rk::font::ApplyStyles(&elements, style, &listener);
    std::vector<rk::font::TaggedElement> flat;
    rk::font::FlattenElements(elements, true, &flat);
    Measure measure;
    rk::font::BreakLines(&flat, 100.0f, static_cast<uint8_t>(size % 2), measure);
    return 0;
}
