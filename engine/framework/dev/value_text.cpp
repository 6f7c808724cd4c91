#include "engine/framework/dev/value_text.h"

#include <algorithm>

namespace rk::game::dmenu {

uint32_t ValueText::GetPackedColor() const {
    return static_cast<uint32_t>(color[0]) << 24 | static_cast<uint32_t>(color[3]) << 16 |
           static_cast<uint32_t>(color[2]) << 8 | static_cast<uint32_t>(color[1]);
}

void ValueText::Layout() {
    if (writer == nullptr) {
        return;
    }
    writer->Clear();
    writer->SetPen(x, y);
    writer->SetColor(GetPackedColor());
    writer->Print(text.c_str());
    const float measuredWidth = writer->MeasureText(text.c_str(), 0);
    const float spacing = writer->GetLineSpacing();
    if (width > 0.0f || height > 0.0f) {
        width = std::max(width, measuredWidth);
        height = std::max(height, spacing);
    } else {
        width = measuredWidth;
        height = spacing;
    }
    layoutDirty = 0;
}

}  // namespace rk::game::dmenu
