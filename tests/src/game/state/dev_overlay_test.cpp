#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "src/game/state/chart_view_service.h"
#include "src/game/state/dev_processing_manager.h"
#include "src/game/state/dev_text_line.h"
#include "src/game/state/dev_text_manager.h"
#include "tests/src/game/state/service_fixture.h"

namespace app::dbg {
namespace {

std::vector<std::string> g_drawLog;

class RecordingDraw final : public DevDrawContext {
public:
    explicit RecordingDraw(qel::fnd::IAllocator* allocator) : DevDrawContext(allocator) {}
    void DrawRectangle(const float first[2], const float second[2], uint32_t color) override {
        g_drawLog.push_back("rect " + std::to_string(static_cast<int>(first[0])) + "," +
                            std::to_string(static_cast<int>(second[1])) + " " + std::to_string(color));
    }
    void Render(void*) override { g_drawLog.push_back("render"); }
    void Step(int32_t frame) override { g_drawLog.push_back("step " + std::to_string(frame)); }
    void SetVisible(bool visible) override { g_drawLog.push_back(visible ? "visible" : "hidden"); }
};

uint32_t g_held = 0;
uint32_t g_repeat = 0;

class DevOverlayTest : public test::ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        g_drawLog.clear();
        g_held = 0;
        g_repeat = 0;
        DevOverlayLinks links;
        links.createDrawContext = [](qel::fnd::IAllocator* a) -> DevDrawContext* { return new (a) RecordingDraw(a); };
        links.inputInitialized = [] { return true; };
        links.currentPlayer = [] { return 0u; };
        links.heldButtons = [](uint32_t) { return g_held; };
        links.repeatButtons = [](uint32_t) { return g_repeat; };
        SetDevOverlayLinks(links);
        texts = static_cast<DevTextManager*>(
            rk::game::GameServiceClass::Instantiate(DevTextManager::GetClassRecordStatic(), &heap));
        manager->AddService(texts);
    }
    void TearDown() override {
        SetDevOverlayLinks(DevOverlayLinks{});
        DevProcessingSwitch() = 0;
        ServiceWorld::TearDown();
        EXPECT_EQ(heap.LiveBlocks(), 0u);
    }

    std::string LineText(uint32_t line) const {
        auto* writer = static_cast<DevTextLine*>(texts->GetTexts()->GetLine(line));
        return writer != nullptr ? writer->GetText() : "<none>";
    }
    DevTextLine* Line(uint32_t line) const { return static_cast<DevTextLine*>(texts->GetTexts()->GetLine(line)); }

    DevTextManager* texts = nullptr;
};

TEST_F(DevOverlayTest, WithoutAnOverlayEveryOperationIsSkipped) {
    texts->PrintLine(0, "hello");
    texts->ClearTexts();
    texts->SetLineColor(0, 1);
    texts->AddBox(DevTexts::Box{});
    EXPECT_EQ(texts->GetTexts(), nullptr);
    EXPECT_EQ(texts->IsVisible(), 1);
}

TEST_F(DevOverlayTest, TheDefaultOverlayHas256LinesInItsColour) {
    texts->CreateDefaultTexts(1);
    DevTexts* overlay = texts->GetTexts();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetLineCount(), 256u);
    EXPECT_EQ(Line(255)->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(Line(255)->GetFontSize(), 16.0f);
    EXPECT_TRUE(Line(0)->IsVisible());
    texts->PrintLine(255, "last %d", 255);
    EXPECT_EQ(LineText(255), "last 255");
    texts->PrintLine(256, "past the end");
    EXPECT_EQ(overlay->GetLine(256), nullptr);
    // A new debug-drawing context starts hidden.
    EXPECT_EQ(g_drawLog, (std::vector<std::string>{"hidden"}));
}

TEST_F(DevOverlayTest, PrintBelowPlacesALineUnderThePreviousOne) {
    texts->CreateTexts(4, 0xFFFFFFFF, 1);
    const float origin[2] = {10.0f, 20.0f};
    texts->SetLinePosition(0, origin);
    texts->SetLineSpacing(0, 30.0f);
    texts->PrintBelow(0, "first");
    EXPECT_EQ(Line(0)->GetCursor().y, 20.0f);
    texts->PrintBelow(1, "second %s", "line");
    EXPECT_EQ(Line(1)->GetCursor().x, 10.0f);
    EXPECT_EQ(Line(1)->GetCursor().y, 50.0f);
    EXPECT_EQ(LineText(1), "second line");
}

TEST_F(DevOverlayTest, ClearingKeepsEachLinesColour) {
    texts->CreateTexts(2, 0xFFFFFFFF, 1);
    texts->SetLineColor(1, 0x12345678);
    texts->PrintLine(1, "text");
    texts->ClearTexts();
    EXPECT_EQ(LineText(1), "");
    EXPECT_EQ(Line(1)->GetColor(), 0x12345678u);
}

TEST_F(DevOverlayTest, AnOverlayWithoutLinesStillDrawsItsBoxes) {
    texts->CreateTexts(0, 0, 1);
    DevTexts* overlay = texts->GetTexts();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetLineCount(), 0u);
    texts->AddBox(DevTexts::Box{{1.0f, 2.0f}, {3.0f, 4.0f}, 7});
    overlay->Draw(nullptr);
    EXPECT_EQ(g_drawLog, (std::vector<std::string>{"hidden", "rect 1,4 7", "render", "step 0"}));
}

TEST_F(DevOverlayTest, TheToggleNeedsAllFourHeldButtons) {
    texts->CreateTexts(1, 0, 1);
    g_held = 0x4000 | 0x8000 | 0x0100;
    g_repeat = 0x0040;
    texts->UpdateService({});
    EXPECT_EQ(texts->IsVisible(), 1);
    g_held |= 0x0200;
    texts->UpdateService({});
    EXPECT_EQ(texts->IsVisible(), 0);
    EXPECT_FALSE(Line(0)->IsVisible());
    g_repeat = 0;
    texts->UpdateService({});
    EXPECT_EQ(texts->IsVisible(), 0);
}

TEST_F(DevOverlayTest, ANewOverlayReplacesTheOldOne) {
    texts->CreateTexts(3, 0, 1);
    DevTexts* first = texts->GetTexts();
    texts->CreateTexts(5, 0, 0);
    EXPECT_TRUE(first->IsKilled());
    EXPECT_EQ(texts->GetTexts()->GetLineCount(), 5u);
    EXPECT_EQ(texts->IsVisible(), 0);
    texts->DestroyTexts();
    EXPECT_EQ(texts->GetTexts(), nullptr);
}

class GpuWarningTest : public DevOverlayTest {
protected:
    void SetUp() override {
        DevOverlayTest::SetUp();
        processing = static_cast<DevProcessingManager*>(
            rk::game::GameServiceClass::Instantiate(DevProcessingManager::GetClassRecordStatic(), &heap));
        manager->AddService(processing);
    }
    DevProcessingManager* processing = nullptr;
};

TEST_F(GpuWarningTest, AFrameWithinTheBudgetShowsNothing) {
    processing->ReportGpuTime(16.7f);
    EXPECT_EQ(texts->GetTexts(), nullptr);
    EXPECT_EQ(processing->IsShown(), 0);
}

TEST_F(GpuWarningTest, ASlowFrameIsReportedOnLineFiftyOne) {
    processing->ReportGpuTime(16.8f);
    ASSERT_NE(texts->GetTexts(), nullptr);
    EXPECT_EQ(LineText(51), "GPU OVER 16.800 ms");
    EXPECT_EQ(Line(51)->GetColor(), 0xFF00FF00u);
    EXPECT_EQ(Line(51)->GetLineSpacing(), 48.0f);
    EXPECT_EQ(Line(51)->GetCursor().x, 300.0f);
    EXPECT_EQ(Line(51)->GetCursor().y, 150.0f);
    processing->ReportGpuTime(5.0f);
    EXPECT_EQ(LineText(51), "");
    EXPECT_EQ(processing->IsShown(), 1);
}

TEST_F(GpuWarningTest, ALongTimeIsCutToNineCharacters) {
    processing->ReportGpuTime(123.456f);
    EXPECT_EQ(LineText(51), "GPU OVER 123.456 m");
}

TEST_F(GpuWarningTest, TheSwitchReportsAnEmptyFrame) {
    DevProcessingSwitch() = 1;
    processing->UpdateService({});
    EXPECT_EQ(texts->GetTexts(), nullptr);
}

class CountingChart final : public DevChart {
public:
    CountingChart(qel::fnd::IAllocator* allocator, int* removals) : DevChart(allocator), removals_(removals) {}
    void OnServiceRemoved() override { ++*removals_; }

private:
    int* removals_;
};

TEST_F(DevOverlayTest, ChartsHearOfTheServiceLeavingAndAreReleasedWithIt) {
    auto* charts = new (&heap) ChartViewService(&heap);
    manager->AddService(charts);
    int removals = 0;
    charts->AddChart(1, new (&heap) CountingChart(&heap, &removals));
    charts->AddChart(2, new (&heap) CountingChart(&heap, &removals));
    charts->AddChart(1, new (&heap) CountingChart(&heap, &removals));
    EXPECT_EQ(charts->GetChartCount(), 2u);
    manager->RemoveService(charts);
    EXPECT_EQ(removals, 2);
}

}  // namespace
}  // namespace app::dbg
