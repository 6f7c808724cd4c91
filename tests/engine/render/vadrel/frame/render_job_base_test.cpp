#include "engine/render/vadrel/frame/render_job_base.h"

#include <gtest/gtest.h>

namespace rk::vadrel {
namespace {

class ProbeRenderJob final : public RenderJobBase {
public:
    uint32_t GetTypeId() const override { return ClassNameHash("ProbeRenderJob"); }
    const char* GetName() const override { return "ProbeRenderJob"; }
    uint32_t GetSize() const override { return sizeof(ProbeRenderJob); }
};

TEST(RenderJobBaseTest, ClassIdsHashNamesAsSignedBytesInto31Bits) {
    struct Case {
        const char* name;
        uint32_t id;
    };
    const Case cases[] = {
        {"", 0u},
        {"ShadowMapRenderJob", 0x60AC0DABu},
        {"CallbackJob", 0x52DA0918u},
        {"IBLGGXSamplingJob", 0x39463CD1u},
        {"ColorContrastJob", 0x06866A18u},
        {"CopyColorJob", 0x6580B80Fu},
        // A byte above 0x7F counts negative: unsigned bytes would give 0xCA8.
        {"a\xE9", 0xBA8u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassNameHash(c.name), c.id) << c.name;
    }
    static_assert(ClassNameHash("CallbackJob") == 0x52DA0918u, "ids are known before the program runs");
}

TEST(RenderJobBaseTest, StartsAsAnUnfilteredJobOfEveryView) {
    ProbeRenderJob job;
    EXPECT_EQ(job.GetKind(), 0u);
    EXPECT_EQ(job.GetViewMask(), CurrentViewMask::kAllViews);
    EXPECT_EQ(job.GetUserData(), 0u);
    job.SetKind(0x4000000u);
    EXPECT_EQ(job.GetKind(), 0x4000000u);
}

TEST(RenderJobBaseTest, PerViewEnablingTouchesOnlyTheCurrentViewsBits) {
    ProbeRenderJob job;
    const uint32_t view2 = CurrentViewMask::ForView(2);
    EXPECT_EQ(CurrentViewMask::ForView(34), view2);

    job.SetEnabledForCurrentView(false, view2);
    EXPECT_EQ(job.GetViewMask(), ~view2);
    EXPECT_FALSE(job.IsEnabledForCurrentView(view2));
    EXPECT_TRUE(job.IsEnabledForCurrentView(CurrentViewMask::ForView(0)));
    // Between views nothing is current, so no job runs.
    EXPECT_FALSE(job.IsEnabledForCurrentView(CurrentViewMask::kNoView));
    // Outside view rendering every view is current.
    EXPECT_TRUE(job.IsEnabledForCurrentView(CurrentViewMask::kAllViews));

    job.SetEnabledForCurrentView(false, CurrentViewMask::kAllViews);
    EXPECT_EQ(job.GetViewMask(), 0u);
    job.SetEnabledForCurrentView(true, view2);
    EXPECT_EQ(job.GetViewMask(), view2);
    EXPECT_TRUE(job.HasFlags(view2 | 1u));
    EXPECT_FALSE(job.HasFlags(1u));
}

TEST(RenderJobBaseTest, FilteredExecutionComparesSharedBitsWithTheRequestedFlag) {
    ProbeRenderJob job;
    job.SetUserData(0x1'0000'0004ull);
    EXPECT_TRUE(job.PassesFilter(0x4, true));
    EXPECT_TRUE(job.PassesFilter(0x1'0000'0000ull, true));
    EXPECT_FALSE(job.PassesFilter(0x4, false));
    EXPECT_TRUE(job.PassesFilter(0x2, false));
    EXPECT_FALSE(job.PassesFilter(0x2, true));
}

}  // namespace
}  // namespace rk::vadrel
