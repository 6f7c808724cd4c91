#include "engine/text/text_block_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rk::font {

void TextLine::AddChar(TextCharBox* box) {
    box->line = this;
    boxes_.push_back(box);
}

float TextLine::GetWidth() const {
    float width = 0.0f;
    for (const TextCharBox* box : boxes_) {
        width += box->advance;
    }
    if (!boxes_.empty() && boxes_.back()->hasTrailingExtra) {
        width += boxes_.back()->trailingExtra;
    }
    return width;
}

void TextLine::ComputeMetrics() {
    rubyBand = 0.0f;
    ascent = 0.0f;
    for (const TextCharBox* box : boxes_) {
        rubyBand = std::max(rubyBand, box->rubyHeight);
        ascent = std::max(ascent, box->characterSize);
    }
    inkTop = ascent;
    inkBottom = 0.0f;
    glyphTop = 0.0f;
    glyphBottom = 0.0f;
    for (TextCharBox* box : boxes_) {
        inkTop = std::min(inkTop, box->inkTop);
        inkBottom = std::max(inkBottom, box->inkBottom);
        box->y = ascent - box->characterSize;
        const float top = box->y + box->verticalOffset;
        glyphTop = std::min(glyphTop, top);
        glyphBottom = std::max(glyphBottom, top + box->height);
    }
    topOverhang = glyphTop < 0.0f ? glyphTop : 0.0f;
    descent = std::max(ascent, glyphBottom);
}

void TextLine::AlignLeft(float rubyStart) {
    float pen = 0.0f;
    float previousRight = rubyStart;
    for (TextCharBox* box : boxes_) {
        box->x = pen;
        if (box->rubyWidth > 0.0f) {
            float offset = (box->advance - box->rubyWidth) / 2.0f;
            if (pen + offset < previousRight) {
                offset += previousRight - (pen + offset);
            }
            box->rubyOffsetX = offset;
            box->rubyOffsetY = 0.0f;
            previousRight = pen + offset + box->rubyWidth;
            rubyLeft = std::min(rubyLeft, pen + offset);
            rubyRight = std::max(rubyRight, previousRight);
        }
        pen += box->advance;
    }
}

void TextLine::AlignRight(float scaleX) {
    float pen = 0.0f;
    for (TextCharBox* box : boxes_) {
        box->x = pen;
        pen += box->advance;
    }
    float limit = GetWidth() * scaleX;
    for (auto at = boxes_.rbegin(); at != boxes_.rend(); ++at) {
        TextCharBox* box = *at;
        if (box->rubyWidth <= 0.0f) {
            continue;
        }
        float offset = (box->advance - box->rubyWidth) / 2.0f;
        const float excess = box->x + offset + box->rubyWidth - limit;
        if (excess > 0.0f) {
            offset -= excess;
        }
        box->rubyOffsetX = offset;
        limit = box->x + offset;
        rubyLeft = std::min(rubyLeft, box->x + offset);
        rubyRight = std::max(rubyRight, box->x + offset + box->rubyWidth);
    }
}

void TextLine::Align(uint32_t mode, float areaWidth, float widest, float left, float right, float scaleX) {
    rubyLeft = 0.0f;
    rubyRight = 0.0f;
    const float firstScale = boxes_.empty() ? 1.0f : boxes_.front()->scaleX;
    const float width = GetWidth() * firstScale;
    switch (mode) {
        case 1:
            x = (areaWidth - (left + right) - width) / 2.0f + left;
            AlignLeft(std::numeric_limits<float>::lowest());
            if ((rubyRight - rubyLeft) * scaleX > width) {
                x = std::fabs(std::min(rubyLeft, 0.0f)) + left + (areaWidth - (left + right) - (rubyRight - rubyLeft)) / 2.0f;
            }
            break;
        case 2:
            x = areaWidth - width - right;
            AlignRight(scaleX);
            break;
        case 3:
            AlignLeft(0.0f);
            x = ((areaWidth - (left + right)) - widest * scaleX) / 2.0f + left;
            break;
        case 4:
            x = areaWidth - width;
            AlignRight(scaleX);
            x = (x - right) - ((areaWidth - (right + left)) - widest * scaleX) / 2.0f;
            break;
        default:
            x = left;
            AlignLeft(0.0f);
            break;
    }
}

TextLine* TextBlockLayout::AddLine() {
    lines_.push_back(std::make_unique<TextLine>());
    return lines_.back().get();
}

TextCharBox* TextBlockLayout::AddBox(const TextCharBox& box) {
    boxStore_.push_back(std::make_unique<TextCharBox>(box));
    return boxStore_.back().get();
}

void TextBlockLayout::Clear() {
    lines_.clear();
    boxStore_.clear();
    scaleX_ = scaleY_ = 1.0f;
    bounds_ = {};
}

float TextBlockLayout::Band(const TextLine& line) const { return std::max(line.rubyBand, minimumRubyBand) * scaleY_; }

void TextBlockLayout::PushPastImages(size_t index) {
    TextLine& line = *lines_[index];
    const TextLine& previous = *lines_[index - 1];
    if (!(line.glyphTop < 0.0f && previous.glyphBottom > 0.0f)) {
        return;
    }
    auto images = [this](const TextLine& l) {
        std::vector<TextRect> rects;
        for (const TextCharBox* box : l.GetBoxes()) {
            if (box->isImage) {
                rects.push_back({box->scaleX * box->x + l.x, (box->verticalOffset + box->y) * scaleY_ + l.y,
                                 box->scaleX * box->advance, box->scaleY * box->height});
            }
        }
        return rects;
    };
    float push = 0.0f;
    for (const TextRect& a : images(previous)) {
        for (const TextRect& b : images(line)) {
            if (b.y <= a.y + a.height && a.x <= b.x + b.width && a.y <= b.y + b.height && b.x <= a.x + a.width) {
                push = std::max(push, a.y + a.height - b.y);
            }
        }
    }
    line.y += push;
}

void TextBlockLayout::PlaceLines() {
    const float sy = scaleY_;
    const float s = lineSpacing;
    float y = 0.0f;
    if (placementMode == 0 || placementMode == 1) {
        float t = 0.0f;
        float b = 0.0f;
        for (const auto& line : lines_) {
            t = std::max(t, -line->glyphTop);
            b = std::max(b, line->glyphBottom);
        }
        for (const auto& line : lines_) {
            const float band = Band(*line);
            const float top = placementMode == 0 ? t : std::max(0.0f, -line->glyphTop);
            const float extra = std::max(std::max(0.0f, -line->inkTop) * sy, top * sy - band);
            y += band + extra;
            line->y = y;
            const float d = (placementMode == 0 ? std::max(line->descent, b) : line->descent) * sy;
            y += d + s * sy;
            line->boxes[0] = line->boxes[1] = {-(extra + band), d};
        }
        return;
    }
    const bool noFirstBand = verticalAlignment != 0 && firstLineRuby;
    float push = 0.0f;
    for (size_t i = 0; i < lines_.size(); ++i) {
        TextLine& line = *lines_[i];
        const float band = Band(line);
        const float use = noFirstBand && i == 0 ? 0.0f : band;
        line.y = y + use + push;
        if (i == 0) {
            firstTopOverhang_ = std::max(std::max(0.0f, -line.glyphTop) * sy - use, std::max(0.0f, -line.inkTop) * sy);
        }
        y += use + sy * line.ascent + sy * s;
        if (line.inkBottom - line.inkTop == 0.0f) {
            line.boxes[0] = line.boxes[1] = {sy * line.glyphTop, sy * line.glyphBottom};
        } else {
            line.boxes[0] = {noFirstBand ? 0.0f : -band, sy * line.ascent};
            line.boxes[1] = {-std::max(std::max(0.0f, -line.inkTop) * sy + band, std::max(0.0f, -line.glyphTop) * sy),
                             sy * std::max({line.inkBottom, line.glyphBottom, line.ascent})};
        }
        if (i > 0) {
            const float before = line.y;
            PushPastImages(i);
            push += line.y - before;
        }
    }
}

TextRect TextBlockLayout::GetBounds(int32_t box) const {
    if (lines_.empty()) {
        return {};
    }
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();
    for (const auto& line : lines_) {
        float l = line->x;
        float r = line->x + line->GetWidth() * scaleX_;
        if (!line->GetBoxes().empty()) {
            l = std::min(l, line->x + line->rubyLeft * scaleX_);
            r = std::max(r, line->x + line->rubyRight * scaleX_);
        }
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, line->y + line->boxes[box & 1].top);
        bottom = std::max(bottom, line->y + line->boxes[box & 1].bottom);
    }
    return {left, top, right - left, bottom - top};
}

void TextBlockLayout::Arrange() {
    float widest = 0.0f;
    for (const auto& line : lines_) {
        widest = std::max(widest, line->GetWidth());
    }
    for (const auto& line : lines_) {
        line->Align(horizontalAlignment, areaWidth, widest, marginLeft, marginRight, scaleX_);
    }
    for (const auto& line : lines_) {
        line->ComputeMetrics();
    }
    if (lines_.empty()) {
        return;
    }
    PlaceLines();
    float move = 0.0f;
    if (verticalAlignment == 0) {
        move = std::max(firstTopOverhang_, marginTop);
    } else if (verticalAlignment == 1) {
        const TextRect box = GetBounds(0);
        move = ((areaHeight - (marginTop + marginBottom)) - box.height) / 2.0f + (marginTop - box.y);
    } else {
        const TextRect box = GetBounds(1);
        move = areaHeight - (box.y + box.height) - marginBottom;
    }
    for (const auto& line : lines_) {
        line->y += move;
    }
}

void TextBlockLayout::SetScale(float x, float y) {
    scaleX_ = x;
    scaleY_ = y;
    for (const auto& box : boxStore_) {
        box->scaleX = x;
        box->scaleY = y;
    }
}

void TextBlockLayout::SetScaleX(float scale) { SetScale(scale, scaleY_); }

void TextBlockLayout::ShrinkToFit() {
    const TextRect box = GetBounds(1);
    const float sx = areaWidth != 0.0f && box.width != 0.0f && areaWidth < box.width ? areaWidth / box.width : 1.0f;
    float overflow = std::max(std::fabs(std::min(0.0f, areaHeight - (box.y + box.height))), std::fabs(std::min(0.0f, box.y)));
    if (verticalAlignment == 1) {
        overflow *= 2.0f;
    }
    const float needed = areaHeight + overflow;
    const float sy = areaHeight != 0.0f && needed != 0.0f && needed > areaHeight ? areaHeight / needed : 1.0f;
    if (sx == 1.0f && sy == 1.0f) {
        return;
    }
    fittedSize_ = static_cast<int32_t>(std::min(sx, sy) * static_cast<float>(baseSize_));
    const float scale = baseSize_ != 0 ? static_cast<float>(fittedSize_) / static_cast<float>(baseSize_) : 1.0f;
    SetScale(scale, scale);
    Arrange();
}

void TextBlockLayout::Layout() {
    SetScale(1.0f, 1.0f);
    fittedSize_ = baseSize_;
    Arrange();
    if (fitting == kShrink && !shrinkDisabled) {
        ShrinkToFit();
    } else if (fitting == kSqueeze) {
        const TextRect box = GetBounds(1);
        const float available = areaWidth - marginLeft - marginRight;
        if (available != 0.0f && box.width != 0.0f && available < box.width) {
            SetScaleX(available / box.width);
            Arrange();
        }
    }
    bounds_ = GetBounds(1);
}

}  // namespace rk::font
