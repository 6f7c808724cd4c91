#include "engine/ui/text/line_boxes.h"

#include <algorithm>
#include <cmath>

#include "engine/text/text_element.h"
#include "engine/text/text_layout_object.h"
#include "engine/ui/text/deco_manager.h"

namespace rk::ui {
namespace {

constexpr uint8_t kVerticalGradient = 2;
// Laid-out positions are sums of scaled advances: edges that meet may differ by rounding.
constexpr float kTouchTolerance = 1.0e-3f;

bool Near(float a, float b) { return std::fabs(a - b) <= kTouchTolerance; }

bool Touch(const font::TextRect& a, const font::TextRect& b) {
    const bool sameBand = Near(a.y, b.y) && Near(a.height, b.height);
    return sameBand && (Near(a.x + a.width, b.x) || Near(b.x + b.width, a.x));
}

void AddMerged(const font::TextRect& box, std::vector<font::TextRect>* list, size_t lineStart) {
    if (box.width <= 0.0f || box.height <= 0.0f) return;
    for (size_t i = lineStart; i < list->size(); ++i) {
        font::TextRect& merged = (*list)[i];
        if (!Touch(merged, box)) continue;
        const float left = std::min(merged.x, box.x);
        const float right = std::max(merged.x + merged.width, box.x + box.width);
        merged.x = left;
        merged.width = right - left;
        return;
    }
    list->push_back(box);
}

}  // namespace

bool IsDecoratedByLine(const DecoTechParam& record) {
    if (record.fontGradParam.orientation == kVerticalGradient) return true;
    const int32_t passes = std::clamp(record.numPasses, 0, static_cast<int32_t>(DecoTechParam::kMaxPasses));
    for (int32_t i = 0; i < passes; ++i) {
        if (record.passParams[i].gradation.orientation == kVerticalGradient) return true;
    }
    return false;
}

void AppendLineBoxes(const font::LineRecord& line, std::vector<font::TextRect>* out) {
    const size_t characterStart = out->size();
    for (const font::CharacterRecord& record : line.records) AddMerged(record.boxA, out, characterStart);
    const size_t rubyStart = out->size();
    for (const font::CharacterRecord& record : line.records) {
        if (record.kind == font::TextElementKind::kRuby) AddMerged(record.boxB, out, rubyStart);
    }
}

void CollectLineBoxes(const font::TextLayoutObject& layout, std::vector<font::TextRect>* out) {
    out->clear();
    for (uint32_t index = 0; index < layout.GetLineCount(); ++index) AppendLineBoxes(*layout.GetLine(index), out);
}

}  // namespace rk::ui
