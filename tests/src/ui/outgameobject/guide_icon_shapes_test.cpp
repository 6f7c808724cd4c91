#include "src/ui/outgameobject/guide_icon_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/collision/ui_shape.h"

namespace app::ui {
namespace {

// The names the shapes go over: the first word of each guide, guides parted by gaps wider
// than the one between the first name and its action.
TEST(GuideIcons, TheFirstWordOfEachGuideIsItsButtonsName) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> names;
    };
    const Case cases[] = {
        {u"A  Decide      B  Back", {u"A", u"B"}},
        {u"Enter Decide  Esc Back  Space All decide", {u"Enter", u"Esc", u"Space"}},
        // An action of several words stays one guide.
        {u"A Decide  START All decide", {u"A", u"START"}},
        {u"A Decide   B Back", {u"A", u"B"}},
        {u"B Back", {u"B"}},
        {u"START", {u"START"}},
        {u"  B Back  ", {u"B"}},
        {u"A \u6C7A\u5B9A  START \u5168\u54E1\u6C7A\u5B9A", {u"A", u"START"}},
        {u"", {}},
        {u"   ", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> names;
        for (const GuideIconSpan& span : FindGuideIcons(c.text)) names.push_back(c.text.substr(span.begin, span.end - span.begin));
        EXPECT_EQ(names, c.names) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(ShapeDebugColour, OnAndOffShapesAreOutlinedApart) {
    rk::ui::PolygonShape shape(nullptr, 0);
    EXPECT_EQ(shape.GetDebugColour(), 0u) << "the view's colour of its kind until marked";
    SetShapeDebugColour(&shape, true);
    EXPECT_EQ(shape.GetDebugColour(), kActiveShapeDebugColour);
    SetShapeDebugColour(&shape, false);
    EXPECT_EQ(shape.GetDebugColour(), kInactiveShapeDebugColour);
    EXPECT_NE(kActiveShapeDebugColour, kInactiveShapeDebugColour);
    SetShapeDebugColour(nullptr, true);
}

}  // namespace
}  // namespace app::ui
