#include "engine/render/gfx/pipeline/main_pipeline_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gfx/pipeline/callback_job.h"

namespace rk::gfx {
namespace {

std::vector<std::string> PipelineJobClasses() {
    std::vector<std::string> classes;
    for (const MainPipelineJobSlot& slot : MainPipelineLayout::Jobs()) {
        classes.emplace_back(slot.jobClass);
    }
    return classes;
}

TEST(MainPipelineLayoutTest, JobsRunInTheirFixedOrder) {
    const std::vector<std::string> classes = PipelineJobClasses();
    ASSERT_EQ(classes.size(), 35u);
    EXPECT_EQ(classes.front(), "DebugDrawJob");
    EXPECT_EQ(classes[2], "ShadowMapRenderJob");
    EXPECT_EQ(classes[6], "DefaultDeferredRenderJob");
    EXPECT_EQ(classes[18], "PostEffectPipelineJob");
    EXPECT_EQ(classes[22], "TemporalUpscalerJob");
    EXPECT_EQ(classes[28], "RenderDebugScreenJob");
    EXPECT_EQ(classes[33], "ColorAccessibilityFiltereJob");
    EXPECT_EQ(classes.back(), "OcclusionCullingViewJob");
    const std::vector<std::string> callbacks = {"ClearFrameTargets", "DrawTerrain", "ResetViewport",
                                                "BeginOverlayTargets"};
    std::vector<std::string> foundCallbacks;
    for (const MainPipelineJobSlot& slot : MainPipelineLayout::Jobs()) {
        if (std::string(slot.jobClass) == "CallbackJob") {
            foundCallbacks.emplace_back(slot.label);
        }
    }
    EXPECT_EQ(foundCallbacks, callbacks);
}

TEST(MainPipelineLayoutTest, RenderablesLandAtTheirGroupsPlace) {
    struct Case {
        uint32_t group;
        bool currentView;
        int32_t position;
        const char* after;
    };
    const Case cases[] = {
        {1, true, 3, "ShadowMapRenderJob"},
        {2, true, 5, "CallbackJob"},  // after the terrain, before deferred shading
        {3, true, 9, "DefaultModelRenderJob"},
        {4, true, 17, "ScatteringSky"},
        {5, true, 21, "DefaultModelRenderJob"},
        {6, true, 24, "CallbackJob"},
        {9, true, 27, "RenderableRenderJob"},
        {6, false, 29, "RenderDebugScreenJob"},
        {9, false, 32, "RenderableRenderJob"},
        {0, true, MainPipelineLayout::kNoJob, nullptr},
        {5, false, MainPipelineLayout::kNoJob, nullptr},
        {10, true, MainPipelineLayout::kNoJob, nullptr},
    };
    const auto jobs = MainPipelineLayout::Jobs();
    for (const Case& c : cases) {
        const int32_t position = MainPipelineLayout::FindRenderableJob(c.group, c.currentView);
        EXPECT_EQ(position, c.position) << c.group;
        if (c.after != nullptr && position > 0) {
            EXPECT_STREQ(jobs[static_cast<size_t>(position) - 1].jobClass, c.after) << c.group;
            EXPECT_STREQ(jobs[static_cast<size_t>(position)].label,
                         MainPipelineLayout::InsertionPoints()[c.group - 1].name)
                << c.group;
        }
    }
}

TEST(CallbackJobTest, RunsForItsViewOrAnyView) {
    struct CallbackCapture {
        int calls = 0;
        uint32_t viewIndex = 0;
        void* context = nullptr;
    };
    const auto record = [](void* context, uint32_t viewIndex, void* user) {
        auto* capture = static_cast<CallbackCapture*>(user);
        ++capture->calls;
        capture->viewIndex = viewIndex;
        capture->context = context;
    };
    CallbackCapture capture;
    int viewContext = 0;
    const vadrel::CallbackJob second(record, &capture, 1);
    second.Run(&viewContext, 1);
    EXPECT_EQ(capture.calls, 0);
    second.Run(&viewContext, 2);
    EXPECT_EQ(capture.calls, 1);
    EXPECT_EQ(capture.viewIndex, 1u);
    EXPECT_EQ(capture.context, &viewContext);

    const vadrel::CallbackJob any(record, &capture, vadrel::CallbackJob::kAnyView);
    any.Run(&viewContext, 0);
    EXPECT_EQ(capture.calls, 2);
    EXPECT_EQ(capture.viewIndex, vadrel::CallbackJob::kAnyView);
    EXPECT_EQ(any.GetTypeId(), 0x52DA0918u);
    EXPECT_STREQ(any.GetName(), "CallbackJob");
    EXPECT_EQ(any.GetViewMask(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace rk::gfx
