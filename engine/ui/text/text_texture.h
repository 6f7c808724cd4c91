#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/glyph_request_handle.h"
#include "engine/text/tagged_text.h"
#include "engine/ui/render/text_glyph_snapshot.h"
#include "engine/ui/text/text_format.h"

namespace rk::font {
class GlyphSet;
class ScalableFont;
class TextLayoutObject;
}  // namespace rk::font

namespace rk::ui {

class OrvaniteRenderer;
class TextListenerObject;
class TextVariableChain;
class TextVariableSource;

// One vertex of a text's quad: top-left, top-right, bottom-left, bottom-right.
struct TextQuadVertex {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t color = 0xFFFFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
};
using TextQuad = std::array<TextQuadVertex, 4>;

// Turns one text and one format into glyph quads the layout renderer draws. Every glyph the
// text needs is requested from the fonts before the text is laid out; a small state machine,
// stepped once a frame, lays the text out when the glyphs are there, fits it and records its
// quads. The quads are published as a snapshot: the render pass draws what was published
// last, so a text set on the main thread never changes a frame being drawn, and the quads
// are rebuilt only when the text, its format or its letter feed changes.
class TextTexture final : private font::TextListener {
public:
    enum class State : uint32_t {
        kMade = 0,
        kFormatSet = 1,
        kFittingGlyphs = 2,  // waiting for the metrics the fitting search needs
        kFinalGlyphs = 3,  // waiting for the glyphs of the final size
        kBuilt = 4,
        kShown = 5,
    };
    // Feed modes as the layout takes them.
    static constexpr uint32_t kFeedNone = 0;
    static constexpr uint32_t kFeedFade = 1;
    static constexpr uint32_t kFeedLetter = 2;
    static constexpr uint32_t kFeedLayer = 3;

    explicit TextTexture(std::u16string_view text);
    ~TextTexture() override;
    TextTexture(const TextTexture&) = delete;
    TextTexture& operator=(const TextTexture&) = delete;

    // Copies the format and makes a new layout for it; false when the format has no
    // scalable first font (nothing can then be laid out).
    bool SetFormat(const TextFormat& format);
    // Takes a new text and requests its glyphs; a texture already shown starts again.
    void SetText(std::u16string_view text);
    // How many drawn pixels one unit of the text's scene covers once the scene is fitted to
    // the screen. The glyphs are rasterised and the text laid out at that size, so that text
    // stays sharp at any screen size; sizes, quads and positions handed out stay in the
    // scene's units. A change lays a text that was set out again (true); the same scale
    // changes nothing.
    bool SetRasterScale(float pixelsPerUnit);
    [[nodiscard]] float GetRasterScale() const { return rasterScale_; }
    // The pixel size the glyphs of the format's size are rasterised at.
    [[nodiscard]] int32_t GetRasterFontSize() const;
    // The per-frame state machine.
    void Update(float seconds);
    [[nodiscard]] bool IsReady() const;
    void MarkShown();

    void SetFeedSpeed(uint32_t mode, float charactersPerSecond);
    void SetFeedTime(uint32_t mode, float totalSeconds);
    [[nodiscard]] bool IsFeedIdle() const;
    [[nodiscard]] bool IsFeedActive() const;

    // Records the built text's glyph quads again, with the glyph pages as they stand now
    // (a page that took more glyphs since was uploaded anew), and publishes them. Before the
    // text is built nothing changes: the quads published last stay.
    void RefreshMesh();
    // Where the laid-out text of page n lies in its area, in the scene's units. A text is one
    // page: any other page, or a text not laid out yet, gives an empty rectangle at 0, 0.
    [[nodiscard]] font::TextRect GetPageBounds(int32_t page) const;

    // Draws the published quads at the position plus the area offset; returns how many
    // quads were drawn. A scrolled text draws nothing before it is shown.
    uint32_t DrawGlyphs(OrvaniteRenderer& renderer, float x, float y, uint8_t alpha = 255) const;
    // The published text's line boxes (each line's merged character rectangles, then its
    // ruby rectangles) where DrawGlyphs at (x, y) puts them, in the scene's units.
    void GetLineBoxes(float x, float y, std::vector<font::TextRect>* out) const;

    // The quad's texture coordinates become the sub-rectangle (fractions of each side) of
    // the region between two corners.
    void SetQuadTexCoords(const std::array<float, 4>& region, const std::array<float, 4>& fractions);
    void SetQuadColors(const std::array<uint32_t, 4>& colors);
    [[nodiscard]] const TextQuad& GetShownQuad() const { return quadShown_; }

    void SetWaitForGlyphs(bool wait) { waitForGlyphs_ = wait; }
    void SetTextListener(std::shared_ptr<TextListenerObject> listener);
    [[nodiscard]] const std::shared_ptr<TextListenerObject>& GetTextListener() const { return listener_; }
    // The text object's variables join here; they are asked before the global ones.
    [[nodiscard]] TextVariableChain& GetVariableChain() { return *variableChain_; }

    [[nodiscard]] State GetState() const { return state_.load(); }
    [[nodiscard]] const TextFormat& GetFormat() const { return format_; }
    [[nodiscard]] const std::u16string& GetText() const { return text_; }
    [[nodiscard]] std::array<int32_t, 2> GetTextSize() const { return textSize_; }
    [[nodiscard]] float GetRubyRatio() const { return rubyRatio_; }
    // How many times the quads were built.
    [[nodiscard]] uint32_t GetBuildCount() const { return snapshot_.GetPublishCount(); }
    // Where the text's area starts relative to the point it is drawn at.
    [[nodiscard]] std::array<float, 2> GetAreaOffset() const { return areaOffset_; }
    // How many glyph uses the current text holds in the fonts' caches.
    [[nodiscard]] size_t GetGlyphUseCount() const { return glyphUses_.size(); }
    // The layout works in rasterised pixels: its positions are GetRasterScale() times the
    // scene's units.
    [[nodiscard]] font::TextLayoutObject* GetLayout() const { return layout_.get(); }

private:
    struct GlyphUse {
        font::ScalableFont* font;
        uint16_t size;
        uint16_t code;
    };

    bool ResolveColor(const std::string& name, const font::TextStyle& style, uint32_t* color) override;
    bool ResolveObject(const std::string& name, const font::TextStyle& style, float* width, float* height) override;
    bool ResolveVariable(const std::string& name, const font::TextStyle& style, VariableAnswer* answer) override;
    uint32_t ChooseFont(char16_t c) override;

    void RequestGlyphs(int32_t size, bool metricsOnly);
    void ReleaseGlyphs();
    void SubmitGlyphRequests(std::vector<font::GlyphSet>& sets, int32_t size);
    [[nodiscard]] bool GlyphsArrived();
    // The requested glyphs have arrived and are those of the text as it expands now; a text
    // that expands otherwise than when its glyphs were requested is set again.
    [[nodiscard]] bool GlyphsMatchText();
    [[nodiscard]] std::vector<font::ScalableFont*> ScalableFonts() const;
    [[nodiscard]] std::u16string ExpandedText();

    void FirstLayout();
    void Relayout();
    void ApplyFormatToLayout(const font::TextRect& rect);
    void ApplyTextToLayout();
    void SetLayoutText();
    void ApplyFeedToLayout();
    void Build(bool refit);
    void RebuildQuads();
    void MeasureText();
    [[nodiscard]] float ToRaster(float units) const { return units * rasterScale_; }
    [[nodiscard]] float ToUnits(float pixels) const { return pixels / rasterScale_; }
    [[nodiscard]] bool FeedIsSet() const;
    void ChangeFeed(uint32_t mode, float value, bool byTime);

    TextFormat format_;
    std::u16string text_;
    std::unique_ptr<font::TextLayoutObject> layout_;
    TextGlyphSnapshot snapshot_;
    // Written on the main thread, read by the render pass.
    std::atomic<State> state_ = State::kMade;
    std::atomic<bool> scrolled_ = false;
    // The area offset as the render pass reads it: set with the format, before any quad
    // is published.
    std::array<float, 2> areaOffset_{};
    bool waitForGlyphs_ = true;
    bool laidOut_ = false;
    bool layoutFinal_ = false;
    bool shownOnce_ = false;
    uint32_t feedMode_ = kFeedNone;
    bool feedPending_ = false;
    bool feedRunning_ = false;
    bool feedByTime_ = false;
    float feedTime_ = 0.0f;
    float feedSpeed_ = 0.0f;
    float rubyRatio_ = 0.4f;
    float rasterScale_ = 1.0f;
    bool textSet_ = false;
    int32_t requestedSize_ = 0;
    // The expanded text the glyphs were requested for.
    std::u16string requestedText_;
    font::TextRect layoutRect_{};
    TextQuad quadWork_{};
    TextQuad quadShown_{};
    std::array<int32_t, 2> textSize_{};
    std::vector<GlyphUse> glyphUses_;
    std::vector<font::TextRect> lineBoxes_;
    std::vector<font::GlyphRequestHandle> glyphWaits_;
    std::shared_ptr<TextListenerObject> listener_;
    std::shared_ptr<TextVariableChain> variableChain_;
    std::unique_ptr<TextVariableChain> resolverChain_;
};

}  // namespace rk::ui
