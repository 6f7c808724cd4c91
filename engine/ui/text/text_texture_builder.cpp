#include "engine/ui/text/text_texture_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/render/gfx/resource/res_texture.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/text/deco_manager.h"
#include "engine/ui/text/line_boxes.h"
#include "engine/ui/text/text_texture.h"
#include "platform/gpu/gpu_device.h"

namespace rk::ui {
namespace {

constexpr uint32_t Even(uint32_t n) { return (n + 1) & ~1u; }
constexpr std::array<float, 4> kWhiteClear = {1.0f, 1.0f, 1.0f, 0.0f};

std::string DecoratedResourceName(std::string_view decorationName) {
    // A preset's name fills its field without a terminating zero when it is that long.
    const std::string_view name = decorationName.substr(0, decorationName.find('\0'));
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), TextTextureBuilder::kDecoratedResourceFormat, std::string(name).c_str());
    return buffer;
}

// The text's rectangle grown by the decoration (the text's own size without one).
std::array<uint32_t, 2> GrownSize(const TextTextureSizeRequest& request) {
    const int32_t width = static_cast<int32_t>(request.textWidth);
    const int32_t height = static_cast<int32_t>(request.textHeight);
    if (request.decoration == nullptr) return {request.textWidth, request.textHeight};
    const DecoRect grown = DecoManager::GetDecoratedRect(*request.decoration, DecoRect{0, 0, width, height});
    return {static_cast<uint32_t>(std::max(grown.width, 0)), static_cast<uint32_t>(std::max(grown.height, 0))};
}

float AlignmentShift(uint32_t alignment, float slack, bool horizontal) {
    using Request = TextTextureSizeRequest;
    const bool centered = alignment == Request::kAlignCenter ||
                          (horizontal && (alignment == Request::kAlignCenterLeft || alignment == Request::kAlignCenterRight));
    if (centered) return std::floor(-0.5f * slack);
    if (alignment == Request::kAlignRight) return std::floor(-slack);
    return 0.0f;
}

void SetCorners(TextQuad* out, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    (*out)[0].x = x0, (*out)[0].y = y0, (*out)[0].u = u0, (*out)[0].v = v0;
    (*out)[1].x = x1, (*out)[1].y = y0, (*out)[1].u = u1, (*out)[1].v = v0;
    (*out)[2].x = x0, (*out)[2].y = y1, (*out)[2].u = u0, (*out)[2].v = v1;
    (*out)[3].x = x1, (*out)[3].y = y1, (*out)[3].u = u1, (*out)[3].v = v1;
}

// One axis of a scroll: moves the offset while the text is still in view, then wraps or ends.
void ScrollAxis(float speed, float seconds, uint32_t text, uint32_t view, bool loop, float* offset, uint8_t* finished) {
    if (Even(view) >= text) return;
    const auto textSize = static_cast<float>(text);
    const auto viewSize = static_cast<float>(view);
    if (speed < 0.0f) {
        if (textSize >= -*offset) {
            *offset += speed * seconds;
        } else if (loop) {
            *offset = viewSize;
        } else {
            *finished = 1;
        }
        return;
    }
    if (*offset <= viewSize) {
        *offset += speed * seconds;
    } else if (loop) {
        *offset = -textSize;
    } else {
        *finished = 1;
    }
}

// One axis of the scroll quad: the span of the view the text covers and its texture span.
std::array<float, 4> ScrollSpan(float offset, uint32_t text, uint32_t view) {
    const auto textSize = static_cast<float>(text);
    const auto viewSize = static_cast<float>(view);
    if (textSize <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    if (offset < 0.0f) {
        const float end = std::max(offset + textSize, 0.0f);
        const float x1 = std::min(end, viewSize);
        const float u0 = std::fabs(offset) / textSize;
        return {0.0f, x1, u0, u0 + x1 / textSize};
    }
    if (offset > 0.0f) return {offset, viewSize, 0.0f, (viewSize - offset) / textSize};
    return {0.0f, viewSize, 0.0f, viewSize / textSize};
}

}  // namespace

std::array<uint32_t, 2> GetTextTextureSize(const TextTextureSizeRequest& request) {
    const std::array<uint32_t, 2> grown = GrownSize(request);
    return {Even(grown[0]), Even(grown[1])};
}

std::array<float, 2> GetTextTextureOffset(const TextTextureSizeRequest& request) {
    if (request.decoration == nullptr) return {0.0f, 0.0f};
    const std::array<uint32_t, 2> size = GetTextTextureSize(request);
    return {(static_cast<float>(size[0]) - static_cast<float>(request.textWidth)) * 0.5f,
            (static_cast<float>(size[1]) - static_cast<float>(request.textHeight)) * 0.5f};
}

std::array<uint32_t, 2> FitTextTextureSize(const TextTextureSizeRequest& request, const TextTextureFit& fit) {
    std::array<uint32_t, 2> size = GetTextTextureSize(request);
    if (fit.mode != TextTextureFit::kScale && fit.mode != TextTextureFit::kWidth) return size;
    const float growX = static_cast<float>(size[0]) - static_cast<float>(request.textWidth);
    const float growY = static_cast<float>(size[1]) - static_cast<float>(request.textHeight);
    const bool overflowsX = growX + fit.textWidth > fit.boundsWidth;
    const bool overflowsY = growY + fit.textHeight > fit.boundsHeight;
    if (fit.mode == TextTextureFit::kWidth) {
        if (overflowsX) size[0] = request.textWidth;
        return size;
    }
    if (size[0] == 0 || size[1] == 0) return size;
    const float scaleX = overflowsX ? static_cast<float>(request.textWidth) / static_cast<float>(size[0]) : 1.0f;
    const float scaleY = overflowsY ? static_cast<float>(request.textHeight) / static_cast<float>(size[1]) : 1.0f;
    const float scale = std::min(scaleX, scaleY);
    if (scale != 1.0f) {
        size = {static_cast<uint32_t>(static_cast<float>(size[0]) * scale), static_cast<uint32_t>(static_cast<float>(size[1]) * scale)};
    }
    return size;
}

void PlaceTextQuad(const TextTextureSizeRequest& request, const TextTextureFit& fit, TextQuad* out) {
    const std::array<uint32_t, 2> size = FitTextTextureSize(request, fit);
    const auto width = static_cast<float>(size[0]);
    const auto height = static_cast<float>(size[1]);
    const float x = AlignmentShift(request.horizontalAlignment, width - static_cast<float>(request.textWidth), true);
    const float y = AlignmentShift(request.verticalAlignment, height - static_cast<float>(request.textHeight), false);
    SetCorners(out, x, y, x + width, y + height, 0.0f, 0.0f, 1.0f, 1.0f);
}

void TextScroll::Update(TextScroll& state, float seconds) {
    if (state.enabled == 0) return;
    const bool loop = state.loop != 0;
    ScrollAxis(state.speedX, seconds, state.textWidth, state.viewWidth, loop, &state.offsetX, &state.finished);
    ScrollAxis(state.speedY, seconds, state.textHeight, state.viewHeight, loop, &state.offsetY, &state.finished);
}

void TextScroll::GetQuad(const TextScroll& state, TextQuad* out) {
    // An axis the text fits in shows it whole at the view's start, as an unscrolled text.
    const bool scrollsX = state.textWidth > state.viewWidth;
    const bool scrollsY = state.textHeight > state.viewHeight;
    const std::array<float, 4> x = ScrollSpan(scrollsX ? state.offsetX : 0.0f, state.textWidth, scrollsX ? state.viewWidth : state.textWidth);
    const std::array<float, 4> y = ScrollSpan(scrollsY ? state.offsetY : 0.0f, state.textHeight, scrollsY ? state.viewHeight : state.textHeight);
    SetCorners(out, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
}

TextTextureBuilder::~TextTextureBuilder() {
    Release();
    UnregisterImage(kPlain);
    UnregisterImage(kDecorated);
}

bool TextTextureBuilder::Create(platform::gpu::Device* device, uint32_t width, uint32_t height, bool decorated,
                                std::string_view decorationName) {
    const std::string decoratedName = DecoratedResourceName(decorationName);
    if (width == width_ && height == height_ && decorated == decorated_ && images_[kPlain].texture != nullptr &&
        (!decorated || resources_[kDecorated] == nullptr || decoratedName == resources_[kDecorated]->GetName())) {
        return true;
    }
    Release();
    if (width == 0 || height == 0) return false;
    if (!images_[kPlain].Create(device, width, height) || (decorated && !images_[kDecorated].Create(device, width, height))) {
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    decorated_ = decorated;
    dirty_ = true;
    needsClear_ = true;
    RegisterImage(kPlain, kPlainResourceName);
    if (decorated) RegisterImage(kDecorated, decoratedName);
    return true;
}

void TextTextureBuilder::Release() {
    images_[kPlain].Release();
    images_[kDecorated].Release();
    // The resources stay listed, without an image, until the builder goes.
    for (gfnd::ResTexture* resource : resources_) {
        if (resource != nullptr) resource->SetTexture(nullptr);
    }
    width_ = 0;
    height_ = 0;
    decorated_ = false;
    ready_ = false;
}

void TextTextureBuilder::RegisterImage(uint32_t index, const std::string& name) {
    if (resources_[index] != nullptr && name != resources_[index]->GetName()) UnregisterImage(index);
    const DecoImage& image = images_[index];
    if (resources_[index] == nullptr) {
        resources_[index] = gfnd::ResTexture::CreateFromTexture(name.c_str(), image.texture, image.surface.view);
    } else {
        resources_[index]->SetRunTimeTexture(image.texture, image.surface.view);
    }
}

// The manager's table lets go of a resource once nothing else holds it.
void TextTextureBuilder::UnregisterImage(uint32_t index) {
    gfnd::ResTexture*& resource = resources_[index];
    if (resource == nullptr) return;
    resource->SetTexture(nullptr);
    resource->Release();
    resource = nullptr;
}

std::array<float, 4> TextTextureBuilder::GetClearColor(uint32_t index) const {
    if (decorated_ || index == kDecorated) return kWhiteClear;
    constexpr float kByte = 255.0f;
    return {static_cast<float>((textColor_ >> 24) & 0xFFu) / kByte, static_cast<float>((textColor_ >> 16) & 0xFFu) / kByte,
            static_cast<float>((textColor_ >> 8) & 0xFFu) / kByte, 0.0f};
}

void TextTextureBuilder::ClearImages(platform::gpu::DeviceContext* context) const {
    for (uint32_t index : {kPlain, kDecorated}) {
        const DecoSurface& surface = images_[index].surface;
        if (context == nullptr || surface.target == nullptr) continue;
        const std::array<float, 4> colour = GetClearColor(index);
        context->ClearRenderTargetView(surface.target, colour.data());
    }
}

bool TextTextureBuilder::Render(OrvaniteRenderer& renderer, const TextTexture& text, float x, float y,
                                DecoRenderer* decorator, const DecoTechParam* record, const DecoRect& rect) {
    platform::gpu::DeviceContext* context = renderer.GetTarget().context;
    const DecoSurface& plain = images_[kPlain].surface;
    if (context == nullptr || plain.target == nullptr) return false;
    renderer.Flush();
    ClearImages(context);
    OrvaniteRenderer glyphs(renderer.GetShaderSet());
    glyphs.SetSizeOverride(width_, height_);
    bool drawn = glyphs.Begin({context, plain.target, width_, height_});
    if (drawn) {
        (void)text.DrawGlyphs(glyphs, x, y);
        glyphs.End();
    }
    if (drawn && decorated_ && decorator != nullptr && record != nullptr) {
        drawn = Decorate(context, text, x, y, *decorator, *record, rect);
    }
    renderer.Resume();
    return drawn;
}

bool TextTextureBuilder::Decorate(platform::gpu::DeviceContext* context, const TextTexture& text, float x, float y,
                                  DecoRenderer& decorator, const DecoTechParam& record, const DecoRect& rect) {
    const DecoSurface& plain = images_[kPlain].surface;
    const DecoSurface& decorated = images_[kDecorated].surface;
    // The decoration stands where it covers around the text, inside the same image.
    if (!IsDecoratedByLine(record)) {
        const DecoRect covered = DecoManager::GetDecoratedRect(record, rect);
        return decorator.Apply(context, plain, rect, decorated, covered.x, covered.y, record);
    }
    text.GetLineBoxes(x, y, &lineBoxes_);
    bool drawn = true;
    for (const font::TextRect& box : lineBoxes_) {
        // Whole pixels that hold the box.
        const auto left = static_cast<int32_t>(std::floor(box.x));
        const auto top = static_cast<int32_t>(std::floor(box.y));
        const auto right = static_cast<int32_t>(std::ceil(box.x + box.width));
        const auto bottom = static_cast<int32_t>(std::ceil(box.y + box.height));
        const DecoRect line{left, top, right - left, bottom - top};
        const DecoRect covered = DecoManager::GetDecoratedRect(record, line);
        drawn = decorator.Apply(context, plain, line, decorated, covered.x, covered.y, record) && drawn;
    }
    return drawn;
}

bool TextTextureBuilder::Update(OrvaniteRenderer& renderer, const TextTexture& text, float x, float y,
                                DecoRenderer* decorator, const DecoTechParam* record, const DecoRect& rect) {
    if (width_ == 0 || height_ == 0) return false;
    if (needsClear_ && renderer.GetTarget().context != nullptr) {
        ClearImages(renderer.GetTarget().context);
        needsClear_ = false;
    }
    if (dirty_) {
        ready_ = Render(renderer, text, x, y, decorator, record, rect);
        dirty_ = false;
    }
    return ready_;
}

}  // namespace rk::ui
