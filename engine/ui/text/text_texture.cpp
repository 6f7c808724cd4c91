#include "engine/ui/text/text_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/text/scalable_font.h"
#include "engine/text/text_layout_object.h"
#include "engine/ui/text/glyph_warm_up.h"
#include "engine/ui/text/line_boxes.h"
#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"
#include "engine/ui/text/ui_text_interface.h"

namespace rk::ui {

namespace {

constexpr float kFeedEpsilon = 1e-6f;
// Interval per character of a layout with no feed.
constexpr float kIdleFeedInterval = 0.05f;
// Where a started feed begins.
constexpr float kFeedStart = 0.25f;

// The text database's global variables, asked after the text object's own.
class GlobalVariables final : public TextVariableSource {
public:
    TextVariableSource* Find(std::string_view name) override {
        TextVariableChain* globals = GetGlobalTextVariables();
        return globals != nullptr ? globals->Find(name) : nullptr;
    }
    bool GetValue(std::string_view name, std::u16string* out) override {
        TextVariableChain* globals = GetGlobalTextVariables();
        return globals != nullptr && globals->GetValue(name, out);
    }
};

bool IsScalable(const font::Font* font) {
    return font != nullptr && font->GetClassInfo() == font::ScalableFont::GetStaticClassInfo();
}

}  // namespace

TextTexture::TextTexture(std::u16string_view text)
    : text_(text),
      variableChain_(std::make_shared<TextVariableChain>()),
      resolverChain_(std::make_unique<TextVariableChain>()) {
    resolverChain_->Add(variableChain_);
    resolverChain_->Add(std::make_shared<GlobalVariables>());
}

TextTexture::~TextTexture() { ReleaseGlyphs(); }

bool TextTexture::SetFormat(const TextFormat& format) {
    format_ = format;
    scrolled_ = format.fitting == TextFormat::kFitScroll;
    areaOffset_ = format.areaOffset;
    state_ = State::kFormatSet;
    textSize_ = {format.areaWidth, format.areaHeight};
    layout_.reset();
    if (format_.fonts.empty() || !IsScalable(format_.fonts.front())) {
        return false;
    }
    auto* first = static_cast<font::ScalableFont*>(format_.fonts.front());
    if (format_.fontSize == TextFormat::kOwnFontSize) {
        format_.fontSize = first->GetPixelSize(-1);
    }
    rubyRatio_ = EffectiveRubyRatio(format_.fontSize, format_.rubyRatio);
    layout_ = std::make_unique<font::TextLayoutObject>(first);
    for (size_t i = 1; i < format_.fonts.size(); ++i) {
        layout_->AddFont(format_.fonts[i]);
    }
    layout_->SetListener(this);
    laidOut_ = false;
    layoutFinal_ = false;
    quadWork_ = {};
    quadWork_[1].u = 1.0f;
    quadWork_[2].v = 1.0f;
    quadWork_[3].u = 1.0f;
    quadWork_[3].v = 1.0f;
    return true;
}

void TextTexture::SetText(std::u16string_view text) {
    text_ = text;
    textSet_ = true;
    layoutFinal_ = false;
    if (format_.fitting == TextFormat::kFitScale) {
        RequestGlyphs(GetRasterFontSize(), true);
        state_ = State::kFittingGlyphs;
        return;
    }
    RequestGlyphs(GetRasterFontSize(), false);
    state_ = State::kFinalGlyphs;
    if (format_.fitting == TextFormat::kFitScroll) {
        laidOut_ = false;
    }
}

bool TextTexture::SetRasterScale(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0.0f) || pixelsPerUnit == rasterScale_) {
        return false;
    }
    rasterScale_ = pixelsPerUnit;
    if (layout_ == nullptr || !textSet_) {
        return false;
    }
    // Laid out again from the start: the glyphs, the fitting and the quads all change size.
    laidOut_ = false;
    const std::u16string text = text_;
    SetText(text);
    return true;
}

int32_t TextTexture::GetRasterFontSize() const {
    if (format_.fontSize <= 0) return format_.fontSize;
    return std::max(1, static_cast<int32_t>(std::lround(ToRaster(static_cast<float>(format_.fontSize)))));
}

std::vector<font::ScalableFont*> TextTexture::ScalableFonts() const {
    std::vector<font::ScalableFont*> fonts;
    for (font::Font* f : format_.fonts) {
        if (IsScalable(f)) fonts.push_back(static_cast<font::ScalableFont*>(f));
    }
    return fonts;
}

std::u16string TextTexture::ExpandedText() {
    std::u16string expanded;
    resolverChain_->Expand(text_, &expanded);
    return expanded.empty() ? text_ : expanded;
}

void TextTexture::ReleaseGlyphs() {
    for (const GlyphUse& use : glyphUses_) {
        use.font->ReleaseGlyph(use.size, use.code);
    }
    glyphUses_.clear();
    glyphWaits_.clear();
}

void TextTexture::RequestGlyphs(int32_t size, bool metricsOnly) {
    ReleaseGlyphs();
    requestedSize_ = size;
    requestedText_ = ExpandedText();
    const std::vector<font::ScalableFont*> fonts = ScalableFonts();
    if (fonts.empty() || size <= 0) {
        return;
    }
    const std::u16string& text = requestedText_;
    std::vector<font::GlyphSet> sets;
    for (font::ScalableFont* f : fonts) {
        sets.push_back(f->CreateGlyphSet());
        sets.back().SetMetricsOnly(metricsOnly);
    }
    CollectDrawnGlyphs(text, static_cast<uint16_t>(size), sets);
    SubmitGlyphRequests(sets, size);

    if (format_.rubyEnabled == 0) {
        return;
    }
    const int32_t rubySize = RubyGlyphSize(size, rubyRatio_, rasterScale_);
    std::vector<font::GlyphSet> rubySets;
    if (IsScalable(format_.rubyFont)) {
        rubySets.push_back(static_cast<font::ScalableFont*>(format_.rubyFont)->CreateGlyphSet());
    } else {
        for (font::ScalableFont* f : fonts) rubySets.push_back(f->CreateGlyphSet());
    }
    std::u16string ruby;
    CollectRubyCharacters(text, &ruby);
    for (const char16_t unit : ruby) {
        for (font::GlyphSet& set : rubySets) {
            if (set.GetFont()->HasGlyph(unit)) {
                set.Insert(static_cast<uint16_t>(rubySize), unit);
                break;
            }
        }
    }
    for (font::GlyphSet& set : rubySets) set.SetMetricsOnly(metricsOnly);
    SubmitGlyphRequests(rubySets, rubySize);
}

void TextTexture::SubmitGlyphRequests(std::vector<font::GlyphSet>& sets, int32_t size) {
    for (const font::GlyphSet& set : sets) {
        const auto codes = set.GetCodes().find(static_cast<uint16_t>(size));
        if (codes == set.GetCodes().end() || codes->second.empty()) {
            continue;
        }
        font::ScalableFont* f = set.GetFont();
        for (const uint16_t code : codes->second) {
            f->AddGlyph(static_cast<uint16_t>(size), code);
            glyphUses_.push_back({f, static_cast<uint16_t>(size), code});
        }
        if (waitForGlyphs_) {
            glyphWaits_.push_back({f, f->RequestGlyphs(set)});
        } else {
            f->BuildGlyphs(set);
        }
    }
}

bool TextTexture::GlyphsArrived() {
    return std::all_of(glyphWaits_.begin(), glyphWaits_.end(), [](const font::GlyphRequestHandle& wait) { return wait.IsReady(); });
}

bool TextTexture::GlyphsMatchText() {
    if (!GlyphsArrived()) return false;
    if (ExpandedText() == requestedText_) return true;
    // A variable set after the text changes the characters the layout will draw: the text
    // starts over as if it had been set now, so that their glyphs are requested before it is
    // laid out (they would be drawn as the default glyph) and a fitted text is fitted anew.
    const State awaited = state_;
    const std::u16string text = text_;
    SetText(text);
    return state_ == awaited && GlyphsArrived();
}

void TextTexture::Update(float seconds) {
    if (layout_ == nullptr) {
        return;
    }
    if (state_ == State::kFittingGlyphs) {
        if (!GlyphsMatchText()) return;
        if (!laidOut_) {
            FirstLayout();
        } else {
            Relayout();
        }
        layoutFinal_ = true;
        RequestGlyphs(layout_->GetCharacterSize(), false);
        state_ = State::kFinalGlyphs;
        return;
    }
    if (state_ == State::kFinalGlyphs) {
        if (!GlyphsMatchText()) return;
        if (!laidOut_) {
            FirstLayout();
            Build(false);
        } else if (!layoutFinal_) {
            Relayout();
            Build(true);
        } else if (const int32_t fitted = layout_->GetCharacterSize(); fitted != requestedSize_) {
            // The fitting search settled on another size: its glyphs come first.
            RequestGlyphs(fitted, false);
            layout_->SetFontSize(static_cast<float>(fitted));
        } else {
            Build(true);
        }
        return;
    }
    if (state_ == State::kShown) {
        if (feedRunning_) {
            if (!layout_->IsFeedComplete()) {
                layout_->UpdateFeed(seconds);
                RebuildQuads();
            } else {
                feedRunning_ = false;
            }
        }
        quadShown_ = quadWork_;
    }
}

void TextTexture::FirstLayout() {
    const font::TextRect area{0.0f, 0.0f, ToRaster(static_cast<float>(format_.areaWidth)),
                              ToRaster(static_cast<float>(format_.areaHeight))};
    if (format_.fitting != TextFormat::kFitScroll) {
        layoutRect_ = area;
        ApplyFormatToLayout(layoutRect_);
        MeasureText();
    } else {
        // A scrolled text is measured first and laid out in a rectangle of its own size.
        ApplyFormatToLayout(area);
        const font::TextRect measured = layout_->GetBounds();
        const auto width = static_cast<int32_t>(measured.width);
        const auto height = static_cast<int32_t>(measured.height);
        layoutRect_ = {0.0f, 0.0f, width == 0 || height == 0 ? area.width : static_cast<float>(width),
                       width == 0 || height == 0 ? area.height : static_cast<float>(height)};
        const uint8_t alignV = format_.alignV;
        format_.alignV = 0;
        ApplyFormatToLayout(layoutRect_);
        format_.alignV = alignV;
        textSize_ = {format_.areaWidth, format_.areaHeight};
    }
    laidOut_ = true;
}

void TextTexture::Relayout() { ApplyFormatToLayout(layoutRect_); }

void TextTexture::ApplyFormatToLayout(const font::TextRect& rect) {
    font::TextLayoutObject& layout = *layout_;
    layout.Reset();
    layout.SetAlignment(format_.alignH, format_.alignV);
    layout.SetLayoutRect(&rect);
    layout.SetMargins(ToRaster(format_.margin[0]), ToRaster(format_.margin[1]), ToRaster(format_.margin[2]),
                      ToRaster(format_.margin[3]));
    layout.SetFitting(format_.fitting);
    layout.SetAutoLineBreak(format_.autoLineBreak != 0);
    layout.SetLineSpacing(ToRaster(format_.lineSpacing));
    layout.SetCharacterSpacing(ToRaster(format_.charSpacing));
    layout.SetLineIntervalMode(format_.lineInterval);
    layout.SetRubyEnabled(format_.rubyEnabled != 0);
    if (format_.rubyFont != nullptr) layout.SetRubyFont(format_.rubyFont);
    layout.SetRubyRatio(rubyRatio_);
    layout.SetRubyValueA(ToRaster(format_.rubyValue1));
    layout.SetRubyValueB(ToRaster(format_.rubyValue2));
    layout.SetRubyAlignmentFree(format_.useRubyAlignmentV == 0 ? 1 : 0);
    ApplyFeedToLayout();
    // The format keeps red in the top byte; the layout takes alpha there.
    layout.SetColor((format_.color >> 8) | (format_.color << 24));
    layout.SetKerningEnabled(format_.kerningSet);
    layout.SetKerningMode(format_.kerningMode);
    layout.SetOblique(format_.oblique);
    layout.SetBaseFontSize(static_cast<float>(GetRasterFontSize()));
    ApplyTextToLayout();
}

void TextTexture::ApplyFeedToLayout() {
    if (!FeedIsSet()) {
        layout_->SetFeed(kFeedNone, 0, kIdleFeedInterval);
    } else if (feedByTime_) {
        layout_->SetFeed(feedMode_, 1, 0.0f);
    } else {
        layout_->SetFeed(feedMode_, 1, 1.0f / feedSpeed_);
    }
}

void TextTexture::SetLayoutText() {
    const std::u16string text = ExpandedText();
    size_t length = text.size();
    while (length > 0 && text[length - 1] == 0) --length;
    layout_->SetText(text.c_str(), static_cast<uint32_t>(length));
}

void TextTexture::ApplyTextToLayout() {
    SetLayoutText();
    if (FeedIsSet()) {
        if (feedByTime_) layout_->SetFeedTime(feedTime_);
        layout_->StartFeed(kFeedStart);
        feedPending_ = false;
        feedRunning_ = true;
    }
}

void TextTexture::MeasureText() {
    const font::TextRect raster = layout_->GetBounds();
    const font::TextRect bounds{ToUnits(raster.x), ToUnits(raster.y), ToUnits(raster.width), ToUnits(raster.height)};
    quadWork_[0].x = quadWork_[2].x = bounds.x;
    quadWork_[1].x = quadWork_[3].x = bounds.x + bounds.width;
    quadWork_[0].y = quadWork_[1].y = bounds.y;
    quadWork_[2].y = quadWork_[3].y = bounds.y + bounds.height;
    textSize_ = {static_cast<int32_t>(bounds.width), static_cast<int32_t>(bounds.height)};
}

void TextTexture::Build(bool refit) {
    const bool fitted = format_.fitting == TextFormat::kFitScale || format_.fitting == TextFormat::kFitWidth;
    if (refit && fitted) {
        MeasureText();
    }
    layoutFinal_ = true;
    RebuildQuads();
    state_ = State::kBuilt;
}

void TextTexture::RebuildQuads() {
    layout_->RecordText();
    snapshot_.BeginRecording();
    CollectLineBoxes(*layout_, &lineBoxes_);
    snapshot_.RecordBoxes(lineBoxes_);
    layout_->SetVertexSink(&snapshot_);
    (void)layout_->Draw(0);
    layout_->SetVertexSink(nullptr);
    snapshot_.Publish(rasterScale_);
}

void TextTexture::GetLineBoxes(float x, float y, std::vector<font::TextRect>* out) const {
    snapshot_.CopyPublishedBoxes(x + areaOffset_[0], y + areaOffset_[1], out);
}

void TextTexture::RefreshMesh() {
    if (layout_ == nullptr || (state_ != State::kBuilt && state_ != State::kShown)) return;
    RebuildQuads();
}

font::TextRect TextTexture::GetPageBounds(int32_t page) const {
    if (page != 0 || layout_ == nullptr || !laidOut_) return {};
    const font::TextRect raster = layout_->GetBounds();
    return {ToUnits(raster.x), ToUnits(raster.y), ToUnits(raster.width), ToUnits(raster.height)};
}

bool TextTexture::IsReady() const {
    return (state_ == State::kBuilt || state_ == State::kShown) && GetBuildCount() > 0;
}

void TextTexture::MarkShown() {
    state_ = State::kShown;
    shownOnce_ = true;
    quadShown_ = quadWork_;
}

bool TextTexture::FeedIsSet() const {
    if (feedMode_ == kFeedNone) return false;
    return feedByTime_ ? std::fabs(feedTime_) > kFeedEpsilon : std::fabs(feedSpeed_) > kFeedEpsilon;
}

bool TextTexture::IsFeedIdle() const { return !FeedIsSet() || (!feedPending_ && !feedRunning_); }

bool TextTexture::IsFeedActive() const {
    return shownOnce_ || (layout_ != nullptr && layout_->GetCharacterList().IsFeeding());
}

void TextTexture::SetFeedSpeed(uint32_t mode, float charactersPerSecond) {
    ChangeFeed(mode, charactersPerSecond, false);
}

void TextTexture::SetFeedTime(uint32_t mode, float totalSeconds) { ChangeFeed(mode, totalSeconds, true); }

void TextTexture::ChangeFeed(uint32_t mode, float value, bool byTime) {
    const bool restart = !feedRunning_ || mode != feedMode_;
    feedMode_ = mode;
    feedByTime_ = byTime;
    (byTime ? feedTime_ : feedSpeed_) = value;
    if (state_ != State::kShown || layout_ == nullptr) {
        feedPending_ = true;
        return;
    }
    const float interval = byTime ? 0.0f : (std::fabs(value) <= kFeedEpsilon ? 1.0f : 1.0f / value);
    if (restart) {
        // The layout keeps its characters for a feed only when the feed is on as the text
        // is set, so the text is set again under the new feed.
        layout_->SetFeed(mode, 1, interval);
        SetLayoutText();
        if (byTime) layout_->SetFeedTime(value);
        layout_->StartFeed(kFeedStart);
        RebuildQuads();
    } else if (byTime) {
        layout_->SetFeedTime(value);
    } else {
        layout_->SetFeedSpeed(interval);
    }
    feedRunning_ = true;
}

uint32_t TextTexture::DrawGlyphs(OrvaniteRenderer& renderer, float x, float y, uint8_t alpha) const {
    if (scrolled_ && state_ != State::kShown) {
        return 0;
    }
    return snapshot_.DrawPublished(renderer, x + areaOffset_[0], y + areaOffset_[1], alpha);
}

void TextTexture::SetQuadTexCoords(const std::array<float, 4>& region, const std::array<float, 4>& fractions) {
    const float width = region[2] - region[0];
    const float height = region[3] - region[1];
    const float u0 = region[0] + width * fractions[0];
    const float v0 = region[1] + height * fractions[1];
    const float u1 = region[0] + width * fractions[2];
    const float v1 = region[1] + height * fractions[3];
    quadWork_[0].u = u0, quadWork_[0].v = v0;
    quadWork_[1].u = u1, quadWork_[1].v = v0;
    quadWork_[2].u = u0, quadWork_[2].v = v1;
    quadWork_[3].u = u1, quadWork_[3].v = v1;
}

void TextTexture::SetQuadColors(const std::array<uint32_t, 4>& colors) {
    for (size_t i = 0; i < 4; ++i) quadWork_[i].color = colors[i];
}

void TextTexture::SetTextListener(std::shared_ptr<TextListenerObject> listener) { listener_ = std::move(listener); }

bool TextTexture::ResolveColor(const std::string& name, const font::TextStyle& style, uint32_t* color) {
    return listener_ != nullptr && listener_->ResolveColor(name, style, color);
}

bool TextTexture::ResolveObject(const std::string& name, const font::TextStyle& style, float* width, float* height) {
    return listener_ != nullptr && listener_->ResolveObject(name, style, width, height);
}

bool TextTexture::ResolveVariable(const std::string& name, const font::TextStyle& style, VariableAnswer* answer) {
    if (resolverChain_->GetValue(name, &answer->text)) {
        return true;
    }
    return listener_ != nullptr && listener_->ResolveVariable(name, style, answer);
}

uint32_t TextTexture::ChooseFont(char16_t c) { return listener_ != nullptr ? listener_->ChooseFont(c) : 0xFFFFFFFFu; }

}  // namespace rk::ui
