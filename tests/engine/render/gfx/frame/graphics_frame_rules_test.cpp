#include "engine/render/gfx/frame/graphics_frame_rules.h"

#include <gtest/gtest.h>

#include "engine/render/gfx/frame/model_render_flags.h"
#include "engine/render/gfx/frame/resize_listener_list.h"

namespace rk::gfx {
namespace {

TEST(GraphicsFrameRulesTest, PauseBitsStopTimeAndPauseTheRenderer) {
    struct Case {
        uint8_t pause;
        float delta;
        uint32_t renderPause;
    };
    const Case cases[] = {
        {0x00, 0.5f, 0u}, {0x01, 0.0f, 0u}, {0x02, 0.0f, 0u}, {0x04, 0.5f, 0u},
        {0x80, 0.5f, 0xFFFFFFFFu}, {0x83, 0.0f, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GraphicsFrameRules::FrameDeltaTime(c.pause, 0.25f, 2.0f), c.delta) << int{c.pause};
        EXPECT_EQ(GraphicsFrameRules::RenderPauseFlags(c.pause), c.renderPause) << int{c.pause};
    }
}

TEST(GraphicsFrameRulesTest, DebugViewStepsStayInsideTheRange) {
    struct Case {
        int32_t command;
        int32_t before;
        int32_t after;
        bool changed;
    };
    const Case cases[] = {
        {1, 12, 0, true},  {1, 0, 0, false},  {2, 4, 5, true},    {3, 4, 3, true},
        {3, 0, 0, false},  {2, 35, 35, false}, {0, 4, 4, false},  {4, 4, 4, false},
    };
    for (const Case& c : cases) {
        int32_t view = c.before;
        EXPECT_EQ(GraphicsFrameRules::StepDebugView(c.command, &view), c.changed) << c.command << " " << c.before;
        EXPECT_EQ(view, c.after) << c.command << " " << c.before;
    }
}

TEST(GraphicsFrameRulesTest, NearAndFarComeFromTheProjectionOrZeroWhereUndefined) {
    qel::math::Matrix44 projection{};
    projection(2, 2) = -2.0f;
    projection(3, 2) = 3.0f;
    float nearZ = -1.0f;
    float farZ = -1.0f;
    GraphicsFrameRules::NearFarFromProjection(projection, &nearZ, &farZ);
    EXPECT_FLOAT_EQ(nearZ, -1.5f);
    EXPECT_FLOAT_EQ(farZ, -3.0f);

    projection(2, 2) = 0.0f;
    GraphicsFrameRules::NearFarFromProjection(projection, &nearZ, &farZ);
    EXPECT_EQ(nearZ, 0.0f);
    EXPECT_FLOAT_EQ(farZ, 3.0f);

    projection(2, 2) = -1.0f;
    GraphicsFrameRules::NearFarFromProjection(projection, &nearZ, &farZ);
    EXPECT_FLOAT_EQ(nearZ, -3.0f);
    EXPECT_EQ(farZ, 0.0f);
}

TEST(ModelRenderFlagsTest, PropertiesSetTheirBitsAndShadowPropertiesAlwaysSetOne) {
    struct Case {
        ModelPropertyMap properties;
        uint32_t flags;
    };
    const Case cases[] = {
        {{}, 0u},
        {{{"IsShadowReceive", 0}}, 0x02000000u},
        {{{"IsShadowReceive", 5}}, 0x08000000u},
        {{{"IsShadowCaster", 0}}, 0x01000000u},
        {{{"IsShadowCaster", 1}, {"UseSkeltalAnim", 1}}, 0x84000000u},
        {{{"UseGI", 0}, {"SceneEditorRender", 0}}, 0u},
        {{{"UseGIPRT", 1}, {"UseGISG", 1}, {"NoMaterialOptimize", 1}, {"DisableColorDraw", 1}}, 0x30C00000u},
        {{{"IsOccluder", 1}, {"IsHeightmapReactor", 1}, {"RenderColorMask", 1},
          {"NoControlRenderOption", 1}, {"SceneEditorRender", 1}, {"UnknownProperty", 1}},
         0x003E0000u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildModelRenderFlags(c.properties), c.flags);
    }
}

class FrameResizeProbe final : public ResizeListener {
public:
    void OnResize(uint32_t ow, uint32_t oh, uint32_t rw, uint32_t rh) override {
        ++calls;
        sizes[0] = ow;
        sizes[1] = oh;
        sizes[2] = rw;
        sizes[3] = rh;
    }
    int calls = 0;
    uint32_t sizes[4] = {};
};

TEST(ResizeListenerListTest, RemovalMovesTheLastIntoTheGapAndUnknownsChangeNothing) {
    FrameResizeProbe first;
    FrameResizeProbe second;
    FrameResizeProbe third;
    FrameResizeProbe stranger;
    ResizeListenerList list;
    list.Add(&first);
    list.Add(&second);
    list.Add(&third);

    list.Remove(&stranger);
    EXPECT_EQ(list.Listeners(), (std::vector<ResizeListener*>{&first, &second, &third}));
    list.Remove(&first);
    EXPECT_EQ(list.Listeners(), (std::vector<ResizeListener*>{&third, &second}));

    list.Notify(1600, 900, 1600, 900);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(third.calls, 1);
    EXPECT_EQ(third.sizes[0], 1600u);
    EXPECT_EQ(third.sizes[3], 900u);
}

}  // namespace
}  // namespace rk::gfx
