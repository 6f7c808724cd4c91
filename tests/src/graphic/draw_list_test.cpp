#include "src/graphic/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/src/graphic/graphic_test_fixture.h"

namespace {

using graphic_test::GraphicTest;

std::vector<std::string> drawLog;

class NamedObj final : public DrawList::Obj {
public:
    explicit NamedObj(std::string name) : DrawList::Obj(nullptr, DualScreen::GetCurrentScreen()), name_(std::move(name)) {}
    void Draw(void* context) override {
        (void)context;
        drawLog.push_back(name_);
    }

private:
    std::string name_;
};

class DrawListTest : public GraphicTest {
protected:
    void SetUp() override {
        GraphicTest::SetUp();
        drawLog.clear();
    }
    void TearDown() override {
        DrawList::SetListsRendered(true);
        GraphicTest::TearDown();
    }
};

TEST_F(DrawListTest, ObjectsDrawByPriorityAndNewestFirstAmongEqualOnes) {
    NamedObj a("a");
    NamedObj b("b");
    NamedObj c("c");
    c.SetPriority(0);
    RenderFrame();
    EXPECT_EQ(drawLog, (std::vector<std::string>{"c", "b", "a"}));

    // Raising and lowering a priority moves the object in front of its new equals.
    drawLog.clear();
    a.SetPriority(5);
    a.SetPriority(1);
    b.SetVisible(false);
    RenderFrame();
    EXPECT_EQ(drawLog, (std::vector<std::string>{"c", "a"}));
}

TEST_F(DrawListTest, SettingTheSamePriorityLeavesTheRenderableAlone) {
    NamedObj a("a");
    a.SetPriority(1);
    EXPECT_EQ(bridge_.orderChanges, 0);
    a.SetPriority(2);
    EXPECT_EQ(bridge_.orderChanges, 1);
}

TEST_F(DrawListTest, RegistrationListsHoldTheFramesObjectsUntilCleared) {
    NamedObj a("a");
    NamedObj b("b");
    a.Exec();
    b.Exec();
    a.Exec();  // a second registration before the lists are cleared does not loop
    EXPECT_EQ(DrawList::GetListHead(1), &a);
    EXPECT_EQ(a.GetNext(), &b);
    EXPECT_EQ(b.GetNext(), nullptr);
    EXPECT_EQ(a.GetRegistrationState(), 1u);
    b.Unregister();
    EXPECT_EQ(a.GetNext(), nullptr);
    DrawList::ClearLists();
    EXPECT_EQ(DrawList::GetListHead(1), nullptr);
    a.Unregister();  // after the lists were cleared: nothing
    EXPECT_EQ(DrawList::GetListHead(1), nullptr);
}

TEST_F(DrawListTest, AnUnregisteredObjectReadsAsUnregisteredAndStaysOffTheLists) {
    NamedObj a("a");
    NamedObj b("b");
    a.Exec();
    b.Exec();
    b.Unregister();
    EXPECT_EQ(b.GetRegistrationState(), 0u);
    EXPECT_EQ(b.GetNext(), nullptr);
    EXPECT_EQ(DrawList::GetListHead(1), &a);
    // A new priority moves only a registered object onto its new list.
    b.SetPriority(3);
    EXPECT_EQ(DrawList::GetListHead(3), nullptr);
    b.Unregister();  // a second time: nothing
    EXPECT_EQ(DrawList::GetListHead(1), &a);
    EXPECT_EQ(a.GetRegistrationState(), 1u);
}

// Frames whose lists are not cleared in between (a run's set-up frames): each registration,
// again or for the first time, puts the object at the front of its priority's list, and one
// leaving from the front, the middle or the end leaves the others in their order.
TEST_F(DrawListTest, RegisteringAgainAndLeavingKeepTheOthersInOrder) {
    constexpr size_t kCount = 9;
    std::vector<std::unique_ptr<NamedObj>> objects;
    for (size_t i = 0; i < kCount; ++i) objects.push_back(std::make_unique<NamedObj>(std::to_string(i)));
    std::vector<const DrawList::Obj*> expected;  // newest first
    const auto registerObj = [&](size_t i) {
        std::erase(expected, objects[i].get());
        expected.insert(expected.begin(), objects[i].get());
        objects[i]->Register();
    };
    const auto unregisterObj = [&](size_t i) {
        std::erase(expected, objects[i].get());
        objects[i]->Unregister();
    };
    const auto listed = [] {
        std::vector<const DrawList::Obj*> walk;
        for (const DrawList::Obj* obj = DrawList::GetListHead(1); obj != nullptr && walk.size() <= kCount;
             obj = obj->GetNext()) {
            walk.push_back(obj);
        }
        return walk;
    };
    for (size_t frame = 0; frame < 3; ++frame) {
        for (size_t i = 0; i < kCount; ++i) {
            registerObj((i * 4 + frame) % kCount);
            ASSERT_EQ(listed(), expected) << "frame " << frame << ", registration " << i;
        }
    }
    const auto indexOf = [&](const DrawList::Obj* obj) {
        return static_cast<size_t>(
            std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == obj; }) - objects.begin());
    };
    for (size_t place : {expected.size() / 2, expected.size() - 2, size_t{0}}) {
        unregisterObj(indexOf(expected[place]));
        ASSERT_EQ(listed(), expected) << "after leaving from place " << place;
    }
    // A new priority moves a listed object to the front of its new list only.
    NamedObj* moving = objects[indexOf(expected[1])].get();
    moving->SetPriority(4);
    std::erase(expected, moving);
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(DrawList::GetListHead(4), moving);
    EXPECT_EQ(moving->GetNext(), nullptr);
    // Cleared lists start again from nothing, whatever the objects' old neighbours were.
    DrawList::ClearLists();
    expected.clear();
    registerObj(5);
    registerObj(7);
    unregisterObj(5);
    EXPECT_EQ(listed(), expected);
}

// A run that never renders the lists keeps its draw objects off them, however often the
// frames run them; one that renders them again lists the objects made from then on.
TEST_F(DrawListTest, ObjectsOfListsNobodyRendersStayOffThem) {
    DrawList::SetListsRendered(false);
    NamedObj a("a");
    NamedObj b("b");
    for (int frame = 0; frame < 2; ++frame) {
        a.Exec();
        b.Exec();
    }
    EXPECT_EQ(DrawList::GetListHead(1), nullptr);
    EXPECT_EQ(a.GetRegistrationState(), 0u);
    EXPECT_EQ(b.GetRegistrationState(), 0u);

    DrawList::SetListsRendered(true);
    NamedObj c("c");
    c.Exec();
    EXPECT_EQ(DrawList::GetListHead(1), &c);
    EXPECT_EQ(c.GetNext(), nullptr);
}

TEST_F(DrawListTest, PriorityDepthsFollowTheirBands) {
    DrawList::InitPriorityDepths(100.0f);
    EXPECT_EQ(DrawList::GetPriorityDepth(0), 0.0f);
    EXPECT_EQ(DrawList::GetPriorityDepth(20), 100.0f);
    EXPECT_EQ(DrawList::GetPriorityDepth(21), 105.0f);
    EXPECT_EQ(DrawList::GetPriorityDepth(80), 110.0f);
    EXPECT_EQ(DrawList::GetPriorityDepth(120), 140.0f);
    EXPECT_EQ(DrawList::GetPriorityDepth(127), 150.0f);
    DrawList::SetPriorityDepthRange(5, 5, 1.0f);
    EXPECT_EQ(DrawList::GetPriorityDepth(5), 100.0f);
}

TEST_F(DrawListTest, OneScreenIsShownAndSwappingStaysOff) {
    EXPECT_EQ(GetScreenCount(), 1u);
    EXPECT_EQ(DualScreen::GetDisplayedScreen(), DualScreen::GetCurrentScreen());
    EXPECT_TRUE(DualScreen::IsRequestCurrent());
    DualScreen::RequestScreen(1);
    EXPECT_TRUE(DualScreen::IsRequestCurrent());
    EXPECT_FALSE(DualScreen::IsSwappedFrom(1));
    EXPECT_EQ(DualScreen::GetOtherScreen(), 1u);
}

TEST_F(DrawListTest, FadesReachTheirTargetInTheGivenFrames) {
    ScreenFade::SetBrightness(0, ScreenFade::kBlack);
    int steps = 0;
    while (!ScreenFade::StepToNormal(0, 16)) ++steps;
    EXPECT_EQ(steps + 1, 16);
    EXPECT_TRUE(ScreenFade::StepToNormal(0, 0));
    EXPECT_FALSE(ScreenFade::StepToWhite(0, 4));
    EXPECT_FALSE(ScreenFade::StepToWhite(0, 4));
    EXPECT_FALSE(ScreenFade::StepToWhite(0, 4));
    EXPECT_TRUE(ScreenFade::StepToWhite(0, 4));
    EXPECT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kWhite);
    EXPECT_TRUE(ScreenFade::StepToBlack(1, 0));
    EXPECT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kBlack);
}

TEST_F(DrawListTest, TheFadeOverlayIsAHalfWhiteRectangleAtPlusEight) {
    DrawList::RenderScreen(0, kContext);
    graphic_->Flush();
    EXPECT_TRUE(bridge_.draws.empty());  // brightness 0 draws nothing

    ScreenFade::SetBrightness(0, 8.0f);
    DrawList::RenderScreen(0, kContext);
    graphic_->Flush();
    ASSERT_EQ(bridge_.draws.size(), 1u);
    const auto& corners = bridge_.draws[0].plain;
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[0].x, -960.0f);
    EXPECT_EQ(corners[3].x, 2880.0f);
    EXPECT_EQ(corners[3].y, -1080.0f);
    uint8_t colour[4];
    std::memcpy(colour, &corners[0].colour, 4);
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[3], 127);
}

TEST_F(DrawListTest, TheFadeColourBecomesTheScreenColour) {
    ScreenFade::SetFadeColor(0, 0x7C1F);  // red and blue full, green off
    EXPECT_EQ(bridge_.screenColour[0], 1.0f);
    EXPECT_EQ(bridge_.screenColour[1], 0.0f);
    EXPECT_EQ(bridge_.screenColour[2], 1.0f);
    EXPECT_EQ(bridge_.screenColour[3], 1.0f);
}

struct FilterCase {
    uint32_t type;
    int32_t strength;
    float factor;
    float row[6];
};
class ColorFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ColorFilterTest, StrengthAndChannelRowFollowTheType) {
    const FilterCase& c = GetParam();
    DrawParam param;
    param.flags = DrawParam::kFlagOn;
    param.type = c.type;
    param.strength = c.strength;
    ColorFilterValues values;
    DrawParam::ToRenderState(&values, param);
    EXPECT_NEAR(values.strength, c.factor, 1e-6f);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(values.channelRow[i], c.row[i], 1e-6f) << i;
    EXPECT_EQ(values.texture, nullptr);
}
INSTANTIATE_TEST_SUITE_P(Table, ColorFilterTest,
                         ::testing::Values(FilterCase{2, 5, 0.6f, {0, 1, 0, 0.6f, 0, 0}},
                                           FilterCase{1, 0, 0.0f, {1, 0, 0, 0, 0, 0}},
                                           FilterCase{3, 10, 1.0f, {0, 0, 1, 1, 0, 0}},
                                           FilterCase{0, 10, 0.0f, {0, 0, 0, 0, 0, 0}},
                                           FilterCase{7, 1, 0.28f, {1, 0, 0, 0.28f, 0, 0}}));

TEST(ColorFilterParamTest, WithATextureOnlyTheFlaggedValuesPass) {
    int mask = 0;
    DrawParam param;
    param.flags = DrawParam::kFlagOn | DrawParam::kFlagValue | (1u << 5);
    param.type = 1;
    param.value = 0.25f;
    param.components[1] = 0.5f;
    param.texture = &mask;
    ColorFilterValues values;
    DrawParam::ToRenderState(&values, param);
    EXPECT_EQ(values.texture, &mask);
    EXPECT_EQ(values.value, 0.25f);
    EXPECT_EQ(values.components[0], 0.0f);
    EXPECT_EQ(values.components[1], 0.5f);
}

}  // namespace
