#include "engine/ui/text/text_size_follower.h"

#include "engine/text/text_layout_object.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/transform.h"
#include "engine/ui/text/text_texture.h"

namespace rk::ui {

namespace {

FrameRect CurrentRect(const Orvanite::Cast& frame) {
    const Orvanite::Transform& transform = frame.GetTransform();
    return {transform.position[0], transform.position[1], frame.GetWidth(), frame.GetHeight()};
}

}  // namespace

TextSizeFollower::TextSizeFollower(Orvanite::Cast* frame, TextObject& text, const TextSizeRef& ref)
    : frame_(frame), text_(text), ref_(ref) {
    if (frame_ != nullptr) layout_ = CurrentRect(*frame_);
    text_.AddListener(this);
    Apply();
}

TextSizeFollower::~TextSizeFollower() { text_.RemoveListener(this); }

void TextSizeFollower::OnTextReady(TextObject& object) {
    (void)object;
    Apply();
}

void TextSizeFollower::Apply() {
    const TextTexture* texture = text_.GetTexture();
    if (frame_ == nullptr || texture == nullptr || !texture->IsReady() || texture->GetLayout() == nullptr) {
        return;
    }
    const uint32_t kind = frame_->GetKind();
    if (kind != Orvanite::kCastKindImage && kind != Orvanite::kCastKindSlice) {
        return;
    }
    const auto& lines = texture->GetLayout()->GetBlock().GetLines();
    if (lines.empty()) {
        return;
    }
    const font::TextLine& first = *lines.front();
    TextFitInput input;
    input.layout = layout_;
    input.current = CurrentRect(*frame_);
    input.anchor = frame_->GetPivotType();
    // The layout is in rasterised pixels; the frame is in its scene's units.
    const float units = 1.0f / texture->GetRasterScale();
    input.firstLine = {first.x * units, first.y * units, first.GetWidth() * units, (first.ascent + first.descent) * units};
    input.textureWidth = static_cast<float>(texture->GetTextSize()[0]);
    input.textureHeight = static_cast<float>(texture->GetTextSize()[1]);
    const FrameRect fitted = FitFrameToText(input, ref_);
    Orvanite::Transform& transform = frame_->GetTransform();
    transform.SetPosition(fitted.x, fitted.y, transform.position[2]);
    frame_->SetSize(fitted.width, fitted.height);
}

}  // namespace rk::ui
