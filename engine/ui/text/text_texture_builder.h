#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/text_block_layout.h"

#include "engine/ui/render/deco_renderer.h"
#include "engine/ui/text/text_texture.h"

namespace platform::gpu {
class Device;
class DeviceContext;
}  // namespace platform::gpu

namespace rk::gfnd {
class ResTexture;
}

namespace rk::ui {

class DecoRenderer;
class OrvaniteRenderer;
class TextTexture;
struct DecoTechParam;

// What sizes and places a text's texture: the laid-out text's size in pixels, the decoration
// that grows it (null for none) and the text's alignment.
struct TextTextureSizeRequest {
    static constexpr uint32_t kAlignLeft = 0;
    static constexpr uint32_t kAlignCenter = 1;
    static constexpr uint32_t kAlignRight = 2;
    static constexpr uint32_t kAlignCenterLeft = 3;
    static constexpr uint32_t kAlignCenterRight = 4;
    static constexpr uint32_t kAlignTop = 0;
    static constexpr uint32_t kAlignMiddle = 1;
    static constexpr uint32_t kAlignBottom = 2;

    uint32_t textWidth = 0;
    uint32_t textHeight = 0;
    const DecoTechParam* decoration = nullptr;
    uint32_t horizontalAlignment = kAlignLeft;
    uint32_t verticalAlignment = kAlignTop;
};

// What the fitting reads of a text's layout: its fitting mode, the laid-out text's size and
// the bounds it must stay within.
struct TextTextureFit {
    static constexpr uint32_t kNone = 0;
    static constexpr uint32_t kScale = 1;
    static constexpr uint32_t kWidth = 2;
    static constexpr uint32_t kScroll = 3;

    uint32_t mode = kNone;
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    float boundsWidth = 0.0f;
    float boundsHeight = 0.0f;
};

// The texture's size: the text's size grown by the decoration, taken up to even numbers.
[[nodiscard]] std::array<uint32_t, 2> GetTextTextureSize(const TextTextureSizeRequest& request);
// Where the text stands inside that texture: half of the decoration's growth each way.
[[nodiscard]] std::array<float, 2> GetTextTextureOffset(const TextTextureSizeRequest& request);
// The texture's size once the fitting mode keeps a grown text within its layout's bounds.
[[nodiscard]] std::array<uint32_t, 2> FitTextTextureSize(const TextTextureSizeRequest& request, const TextTextureFit& fit);
// The quad that shows the fitted texture, moved by the alignment and snapped to whole pixels;
// its texture coordinates cover the whole texture.
void PlaceTextQuad(const TextTextureSizeRequest& request, const TextTextureFit& fit, TextQuad* out);

// A text that scrolls through the area that shows it, wider (or taller) than that area.
struct TextScroll {
    uint8_t enabled = 0;
    uint8_t loop = 0;
    uint8_t finished = 0;
    float speedX = 0.0f;
    float speedY = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    uint32_t textWidth = 0;
    uint32_t textHeight = 0;
    uint32_t viewWidth = 0;
    uint32_t viewHeight = 0;

    // Moves the text by the speeds; a text that has left the view comes in again from the
    // other side when looping, else the scroll is finished.
    static void Update(TextScroll& state, float seconds);
    // The part of the view the text covers and the part of the texture that shows there.
    static void GetQuad(const TextScroll& state, TextQuad* out);
};

// The images a text is rendered into: image 0 the plain text, image 1 (only for a decorated
// text) the decoration built from it. The images are remade only when the size changes; the
// text is rendered again only after Invalidate. While the resource manager exists each image
// is listed with it as a texture resource, "Text" and "DecoText[<preset name>]", until the
// builder goes.
class TextTextureBuilder {
public:
    static constexpr uint32_t kPlain = 0;
    static constexpr uint32_t kDecorated = 1;
    static constexpr const char* kPlainResourceName = "Text";
    static constexpr const char* kDecoratedResourceFormat = "DecoText[%s]";
    // White, R in the most significant byte, as text colours are given.
    static constexpr uint32_t kWhiteText = 0xFFFFFFFFu;

    TextTextureBuilder() = default;
    ~TextTextureBuilder();
    TextTextureBuilder(const TextTextureBuilder&) = delete;
    TextTextureBuilder& operator=(const TextTextureBuilder&) = delete;

    // Images of that size (RGBA, 8 bits a channel); false, holding none, when they cannot be
    // made or the size is empty. The same size and kind keep the images there are.
    // `decorationName` names the decorated image's resource.
    bool Create(platform::gpu::Device* device, uint32_t width, uint32_t height, bool decorated,
                std::string_view decorationName = {});
    void Release();

    // The image to show: the decorated one when there is one.
    [[nodiscard]] const DecoImage& GetTexture() const { return decorated_ ? images_[kDecorated] : images_[kPlain]; }
    [[nodiscard]] const DecoImage& GetImage(uint32_t index) const { return images_[index & 1]; }
    // The image's texture resource; null while it has none or without a resource manager.
    [[nodiscard]] const gfnd::ResTexture* GetResource(uint32_t index) const { return resources_[index & 1]; }
    [[nodiscard]] uint32_t GetWidth() const { return width_; }
    [[nodiscard]] uint32_t GetHeight() const { return height_; }
    [[nodiscard]] bool IsDecorated() const { return decorated_; }

    // The text's colour; its red, green and blue clear the plain image of an undecorated
    // text, so that the glyphs' filtered edges keep the text's colour.
    void SetTextColor(uint32_t rgba) { textColor_ = rgba; }
    // What an image is cleared to: (R, G, B, 0) of the text colour for the plain image of an
    // undecorated text, else white with alpha 0.
    [[nodiscard]] std::array<float, 4> GetClearColor(uint32_t index) const;
    void ClearImages(platform::gpu::DeviceContext* context) const;

    // Clears the images and draws the text's glyphs into image 0 with the text's origin at
    // (x, y); when decorated, `decorator` builds image 1 from the text's rectangle `rect` of
    // image 0, the decoration standing where it covers around the text. A decoration with a
    // vertical gradient is built over each of the text's line boxes instead, so every line
    // shows the whole gradient. Without a decorator only the plain text is drawn (image 1
    // stays clear). Flushes `renderer` first and sets its states again afterwards. False when
    // nothing could be drawn.
    bool Render(OrvaniteRenderer& renderer, const TextTexture& text, float x, float y, DecoRenderer* decorator,
                const DecoTechParam* record, const DecoRect& rect);

    // The text changed: it is rendered again on the next update.
    void Invalidate() { dirty_ = true; }
    // With images: clears them when they are new, and renders the text (as Render) when it
    // changed. True when the images hold the text.
    bool Update(OrvaniteRenderer& renderer, const TextTexture& text, float x, float y, DecoRenderer* decorator,
                const DecoTechParam* record, const DecoRect& rect);
    // Rendered at least once.
    [[nodiscard]] bool IsReady() const { return ready_; }

private:
    // Lists the image with the resource manager under `name`, or gives the listed resource
    // the image.
    void RegisterImage(uint32_t index, const std::string& name);
    void UnregisterImage(uint32_t index);
    bool Decorate(platform::gpu::DeviceContext* context, const TextTexture& text, float x, float y,
                  DecoRenderer& decorator, const DecoTechParam& record, const DecoRect& rect);

    DecoImage images_[2];
    gfnd::ResTexture* resources_[2] = {};
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t textColor_ = kWhiteText;
    bool decorated_ = false;
    bool dirty_ = true;
    bool ready_ = false;
    // New images hold whatever the memory held.
    bool needsClear_ = false;
    std::vector<font::TextRect> lineBoxes_;
};

}  // namespace rk::ui
