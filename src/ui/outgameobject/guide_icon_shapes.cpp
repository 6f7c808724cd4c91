#include "src/ui/outgameobject/guide_icon_shapes.h"

#include "engine/framework/game/game_object.h"
#include "engine/text/scalable_font.h"
#include "engine/text/text_layout_object.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/text/text_texture.h"

namespace app::ui {
namespace {

constexpr char16_t kSpace = u' ';

const rk::font::TextStyle* FirstRunStyle(const rk::font::TextLayoutObject& layout) {
    for (const rk::font::TaggedElement& element : layout.GetElements()) {
        if (element.kind == rk::font::TextElementKind::kTextRun) return &element.style;
    }
    return nullptr;
}

rk::font::ScalableFont* MeasuringFont(const rk::ui::TextTexture& texture) {
    const std::vector<rk::font::Font*>& fonts = texture.GetFormat().fonts;
    if (fonts.empty() || fonts.front() == nullptr) return nullptr;
    if (fonts.front()->GetClassInfo() != rk::font::ScalableFont::GetStaticClassInfo()) return nullptr;
    return static_cast<rk::font::ScalableFont*>(fonts.front());
}

}  // namespace

std::vector<GuideIconSpan> FindGuideIcons(std::u16string_view text) {
    struct Word {
        uint32_t begin;
        uint32_t end;
        uint32_t gapBefore;
    };
    std::vector<Word> words;
    const auto size = static_cast<uint32_t>(text.size());
    uint32_t i = 0;
    while (i < size) {
        const uint32_t gapStart = i;
        while (i < size && text[i] == kSpace) ++i;
        if (i == size) break;
        const uint32_t begin = i;
        while (i < size && text[i] != kSpace) ++i;
        words.push_back({begin, i, begin - gapStart});
    }
    std::vector<GuideIconSpan> icons;
    if (words.empty()) return icons;
    // The gap after the first name parts a name from its action; wider gaps part guides.
    const uint32_t nameGap = words.size() > 1 ? words[1].gapBefore : 0;
    icons.push_back({words[0].begin, words[0].end});
    for (size_t w = 1; w < words.size(); ++w) {
        if (words[w].gapBefore > nameGap) icons.push_back({words[w].begin, words[w].end});
    }
    return icons;
}

std::u16string LaidOutText(rk::ui::UITextElement& element) {
    const rk::ui::TextTexture* texture = element.GetTextObject().GetTexture();
    const rk::font::TextLayoutObject* layout = texture != nullptr ? texture->GetLayout() : nullptr;
    if (layout == nullptr || !texture->IsReady()) return {};
    std::u16string text;
    for (const rk::font::TaggedElement& run : layout->GetElements()) {
        if (run.kind == rk::font::TextElementKind::kTextRun) text += run.text;
    }
    return text;
}

bool GetTextSpanQuad(rk::ui::UITextElement& element, uint32_t begin, uint32_t end,
                     std::array<rk::ui::UIPoint, 4>* corners) {
    const rk::ui::TextTexture* texture = element.GetTextObject().GetTexture();
    Orvanite::Cast* cast = element.GetTextObject().GetCast();
    const rk::font::TextLayoutObject* layout = texture != nullptr ? texture->GetLayout() : nullptr;
    if (layout == nullptr || cast == nullptr || !texture->IsReady() || layout->GetLineCount() != 1) return false;
    const Orvanite::Layer* layer = cast->GetLayer();
    const Orvanite::Scene* scene = layer != nullptr ? layer->GetScene() : nullptr;
    if (scene == nullptr || layer->Is3D() || scene->GetWidth() <= 0.0f || scene->GetHeight() <= 0.0f) return false;
    const std::u16string text = LaidOutText(element);
    const rk::font::TextStyle* style = FirstRunStyle(*layout);
    rk::font::ScalableFont* font = MeasuringFont(*texture);
    if (begin >= end || end > text.size() || style == nullptr || font == nullptr) return false;

    // The layout measured its run with the first font; the same measure places a span in the
    // laid-out line, whatever fitting scaled it by.
    rk::font::FontTextMeasure measure(font);
    const float whole = measure.MeasureRun(text, *style);
    if (whole <= 0.0f) return false;
    const float left = measure.MeasureRun(text.substr(0, begin), *style) / whole;
    const float right = measure.MeasureRun(text.substr(0, end), *style) / whole;

    // Drawn as the text's draw hook draws it: from the cast's corner, moved by the area offset.
    const rk::font::TextRect bounds = texture->GetPageBounds(0);
    const std::array<float, 3> at = cast->GetWorldPositionCached();
    const std::array<float, 2> pivot = cast->GetPivotPoint();
    float px = 0.0f;
    float py = 0.0f;
    Orvanite::GetPivotOffset(cast->GetPivotType(), cast->GetWidth(), cast->GetHeight(), pivot[0], pivot[1], &px, &py);
    const std::array<float, 2> area = texture->GetAreaOffset();
    const float x = at[0] - px + area[0] + bounds.x;
    const float y = at[1] - py + area[1] + bounds.y;
    const float x0 = (x + bounds.width * left) / scene->GetWidth();
    const float x1 = (x + bounds.width * right) / scene->GetWidth();
    const float y0 = y / scene->GetHeight();
    const float y1 = (y + bounds.height) / scene->GetHeight();
    *corners = {rk::ui::UIPoint{x0, y0}, rk::ui::UIPoint{x0, y1}, rk::ui::UIPoint{x1, y1}, rk::ui::UIPoint{x1, y0}};
    return true;
}

rk::ui::UIShape* AddTextSpanShape(rk::ui::GOCUICollider& collider, rk::ui::UITextElement& text, const GuideIconSpan& span,
                                  uint32_t priority) {
    std::array<rk::ui::UIPoint, 4> corners{};
    if (!GetTextSpanQuad(text, span.begin, span.end, &corners)) return nullptr;
    return collider.AddPolygonShape(priority, corners.data(), static_cast<uint32_t>(corners.size()));
}

void SetShapeDebugColour(rk::ui::UIShape* shape, bool active) {
    if (shape != nullptr) shape->SetDebugColour(active ? kActiveShapeDebugColour : kInactiveShapeDebugColour);
}

bool AddTextHitShape(rk::game::GameObject* object, std::vector<rk::ui::UIShape*>* shapes, std::span<const uint32_t> ids,
                     std::string_view group, std::string_view name, uint32_t priority, bool numbered,
                     const rk::ui::GOCUIComposition* composition) {
    if (object == nullptr || shapes == nullptr) return false;
    auto* collider = static_cast<rk::ui::GOCUICollider*>(object->GetComponent(rk::ui::GOCUICollider::GetStaticClass()));
    if (composition == nullptr) {
        composition = static_cast<const rk::ui::GOCUIComposition*>(
            object->GetComponent(rk::ui::GOCUIComposition::GetStaticClass()));
    }
    if (collider == nullptr || composition == nullptr) return false;
    auto* text = dynamic_cast<rk::ui::UITextElement*>(composition->FindElementIn(group, name));
    if (text == nullptr) return false;
    const std::u16string laidOut = LaidOutText(*text);
    if (laidOut.empty()) return false;
    uint32_t made = 0;
    for (const GuideIconSpan& span : FindGuideIcons(laidOut)) {
        rk::ui::UIShape* shape = AddTextSpanShape(*collider, *text, span, priority);
        if (shape == nullptr) continue;
        if (numbered) shape->SetKindId(made);
        else if (made < ids.size()) shape->SetKindId(ids[made]);
        shapes->push_back(shape);
        ++made;
    }
    return true;
}

}  // namespace app::ui
