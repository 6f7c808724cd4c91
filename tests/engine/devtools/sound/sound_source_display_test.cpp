#include "engine/devtools/sound/sound_source_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/dev/debug_drawer.h"
#include "engine/devtools/sound/cue_sheet_panel.h"
#include "engine/devtools/sound/sound_dev_registration.h"
#include "engine/devtools/sound/sound_viewer_context.h"
#include "engine/devtools/tool/registration_lists.h"
#include "tests/engine/sound/sound_test_world.h"

namespace {

using qel::math::Vector4;

// Keeps the texts drawn; every other shape is ignored.
class TextRecorder final : public rk::dbg::DebugDrawer {
public:
    struct Text {
        Vector4 position;
        std::string text;
        float size;
        uint32_t color;
    };
    void DrawLine(const Vector4&, const Vector4&, uint32_t, float, const rk::dbg::DebugDrawFilter&) override {}
    void DrawSphere(const rk::dbg::DebugDrawMatrix&, float, uint32_t, float, const rk::dbg::DebugDrawFilter&) override {}
    void DrawBoxMinMax(const Vector4&, const Vector4&, uint32_t, float, const rk::dbg::DebugDrawFilter&) override {}
    void DrawBox(const rk::dbg::DebugDrawMatrix&, float, float, float, uint32_t, float,
                 const rk::dbg::DebugDrawFilter&) override {}
    void DrawCapsule(const rk::dbg::DebugDrawMatrix&, float, float, uint32_t, float,
                     const rk::dbg::DebugDrawFilter&) override {}
    void DrawLines2D(std::span<const rk::dbg::DebugScreenPoint>, uint32_t, float,
                     const rk::dbg::DebugDrawFilter&) override {}
    void DrawTriangles2D(std::span<const rk::dbg::DebugScreenPoint>, uint32_t, float,
                         const rk::dbg::DebugDrawFilter&) override {}
    void DrawText(const Vector4& position, const char* text, uint32_t color, float,
                  const rk::dbg::DebugDrawFilter&) override {
        texts.push_back({position, text, 0.0f, color});
    }
    void DrawSizedText(const Vector4& position, const char* text, float size, uint32_t color, float,
                       const rk::dbg::DebugDrawFilter& filter) override {
        texts.push_back({position, text, size, color});
        viewMasks.push_back(filter.viewMask);
    }
    std::vector<Text> texts;
    std::vector<uint32_t> viewMasks;
};

constexpr uint32_t kCategorySe = 2;
constexpr float kDefaultMaxDistance = 20.0f;  // the attenuation of a cue that gives none

class SoundSourceDisplayTest : public test::SoundWorld {
protected:
    void SetUp() override {
        SoundWorld::SetUp();
        rk::dev::ViewerManager::SetInstance(&viewers_);
        context_ = new (&heap_) rk::dbg::SoundViewerContext(&heap_);
        context_->AddRef();
        viewers_.AddContext(context_);
        context_->AddSoundManager(manager_);
        display_ = static_cast<rk::dbg::SoundSourceDisplay*>(rk::dbg::SoundSourceDisplay::Create(&heap_));
        ASSERT_NE(display_, nullptr);
        display_->AddRef();
        display_->SetDrawer(&drawer_);
        LoadTestSheet();
    }
    void TearDown() override {
        if (display_ != nullptr) display_->Release();
        viewers_.RemoveContext(context_);
        context_->Release();
        rk::dev::ViewerManager::SetInstance(nullptr);
        SoundWorld::TearDown();
    }

    rk::snd::SoundHandle PlayAt(float x) {
        const Vector4 at{x, 0.0f, 0.0f, 0.0f};
        const rk::snd::SoundHandle handle = backend_->Play3D(kCategorySe, "blip", &at, nullptr);
        manager_->AddHandle(handle);
        return handle;
    }

    rk::dev::ViewerManager viewers_;
    rk::dbg::SoundViewerContext* context_ = nullptr;
    rk::dbg::SoundSourceDisplay* display_ = nullptr;
    TextRecorder drawer_;
};

TEST_F(SoundSourceDisplayTest, SoundsAtTheirReachAreYellowAndInsideItInTheViewersColour) {
    PlayAt(kDefaultMaxDistance);
    PlayAt(kDefaultMaxDistance - 0.1f);
    Play(kCategorySe, "blip");  // a 2D sound
    backend_->Update(0.0f);
    display_->Draw(0.0f);
    EXPECT_TRUE(drawer_.texts.empty()) << "switched off, it draws nothing";

    display_->SetOn(true);
    display_->Draw(0.0f);
    ASSERT_EQ(drawer_.texts.size(), 3u);
    EXPECT_EQ(drawer_.texts[0].color, rk::dbg::SoundSourceDisplay::kOutOfReachColor);
    EXPECT_EQ(drawer_.texts[1].color, rk::dbg::SoundViewerContext::kDefaultDrawColor);
    EXPECT_EQ(drawer_.texts[2].color, rk::dbg::SoundViewerContext::kDefaultDrawColor);
    EXPECT_FLOAT_EQ(drawer_.texts[0].position.x, kDefaultMaxDistance);
    EXPECT_FLOAT_EQ(drawer_.texts[2].position.x, 0.0f);
    for (const auto& text : drawer_.texts) {
        EXPECT_EQ(text.text, "blip");
        EXPECT_FLOAT_EQ(text.size, 24.0f);
    }
    EXPECT_EQ(drawer_.viewMasks.front(), 0xFFFFFFFFu);
}

TEST_F(SoundSourceDisplayTest, TheFilterAndEndedSoundsKeepTextsAway) {
    display_->SetOn(true);
    Play(kCategorySe, "blip");
    Play(0, "hum");
    context_->GetFilter().cueNamePart = "hu";
    display_->Draw(0.0f);
    ASSERT_EQ(drawer_.texts.size(), 1u);
    EXPECT_EQ(drawer_.texts[0].text, "hum");

    drawer_.texts.clear();
    context_->GetFilter() = {};
    context_->GetFilter().loop = rk::dbg::SoundViewerFilter::Loop::kOnlyOneShot;
    display_->Draw(0.0f);
    ASSERT_EQ(drawer_.texts.size(), 1u);
    EXPECT_EQ(drawer_.texts[0].text, "blip");

    drawer_.texts.clear();
    context_->GetFilter() = {};
    for (const rk::snd::SoundHandle handle : manager_->GetHandles()) handle.Stop();
    Step(0.5f);
    display_->Draw(0.0f);
    EXPECT_TRUE(drawer_.texts.empty());
}

TEST_F(SoundSourceDisplayTest, TheCueSheetPanelListsOnlyCueSheets) {
    std::unique_ptr<panekol::Control> page(rk::dbg::CueSheetPanel::Create());
    auto* panel = static_cast<rk::dbg::CueSheetPanel*>(page.get());
    EXPECT_EQ(panel->GetCueList()->GetDock(), panekol::Dock::kFill);
    rk::snd::ResCueSheet* sheet = LoadTestSheet("listed");
    panel->ShowResource(sheet);
    ASSERT_EQ(panel->GetCueList()->GetItemCount(), 3u);
    EXPECT_EQ(panel->GetCueList()->GetItem(1)->GetText(0), "hum");
    EXPECT_EQ(panel->GetCueList()->GetItem(1)->GetText(1), "loop");
    EXPECT_EQ(panel->GetCueList()->GetItem(0)->GetText(1), "100");

    auto* settings = rk::fnd::ManagedResource::CreateSimple(rk::snd::ResSoundSettings::GetTypeInfo(), "other", &heap_);
    panel->ShowResource(settings);
    EXPECT_EQ(panel->GetCueList()->GetItemCount(), 0u);
    panel->ShowResource(sheet);
    panel->ShowResource(nullptr);
    EXPECT_EQ(panel->GetCueList()->GetItemCount(), 0u);
    settings->Release();
}

TEST(SoundDevTools, RegistersTheDisplayAndBothCueSheetViews) {
    rk::dev::RegistrationLists lists;
    rk::dbg::RegisterSoundDevTools(&lists);
    ASSERT_EQ(lists.viewers.size(), 1u);
    EXPECT_STREQ(lists.viewers[0].name, "SoundSource");
    ASSERT_EQ(lists.resourcePages.size(), 2u);
    for (const auto& page : lists.resourcePages) {
        EXPECT_STREQ(page.name, "AtomCueSheet");
        EXPECT_EQ(page.type(), rk::snd::ResCueSheet::GetTypeInfo());
        std::unique_ptr<panekol::Control> made(page.create());
        EXPECT_NE(made, nullptr);
    }
}

}  // namespace
