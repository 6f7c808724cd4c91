#include "engine/render/vadrel/scene/sh_light_field.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using rk::gfnd::RenderViewInfo;
using rk::vadrel::LightFieldProbeRecord;
using rk::vadrel::SHLightField;
namespace vr = rk::vadrel;

class LightFieldTestTexture final : public vr::IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

// At the origin looking down -z, 1 to 100 units deep.
RenderViewInfo LightFieldTestCamera() {
    RenderViewInfo camera{};
    camera.view = qel::math::IdentityMatrix();
    camera.projection = {};
    camera.projection.m[0][0] = 1.0f;
    camera.projection.m[1][1] = 1.0f;
    camera.projection.m[2][2] = 100.0f / (1.0f - 100.0f);
    camera.projection.m[2][3] = -1.0f;
    camera.projection.m[3][2] = 100.0f / (1.0f - 100.0f);
    return camera;
}

LightFieldProbeRecord LightFieldTestProbe(float x, float y, float z, vr::IRenderResource* texture, uint64_t tag) {
    LightFieldProbeRecord probe = SHLightField::MakeDefaultRecord();
    probe.boxTransform.m[0][3] = x;
    probe.boxTransform.m[1][3] = y;
    probe.boxTransform.m[2][3] = z;
    probe.values[0] = tag;
    if (texture != nullptr) texture->AddRef();
    probe.texture = texture;
    return probe;
}

TEST(SHLightField, ViewsTakeTheGlobalThenTheTwoNearestVisibleProbes) {
    LightFieldTestTexture texture;
    texture.AddRef();
    {
        SHLightField field;
        field.Resize(9, 2);
        auto& candidates = field.Candidates();
        candidates.push_back(LightFieldTestProbe(0, 0, 0, &texture, 100));  // the global probe
        candidates.push_back(LightFieldTestProbe(0, 0, -10, nullptr, 1));
        candidates.push_back(LightFieldTestProbe(0, 0, 20, nullptr, 2));  // behind the camera
        candidates.push_back(LightFieldTestProbe(0, 0, -5, nullptr, 3));
        candidates.push_back(LightFieldTestProbe(3, 0, -20, nullptr, 4));
        const RenderViewInfo camera = LightFieldTestCamera();
        const RenderViewInfo* cameras[2] = {&camera, &camera};
        field.UpdateAllViews(2, cameras);
        for (uint32_t view = 0; view < 2; ++view) {
            EXPECT_EQ(field.GetViewProbeRecord(view, 0)->values[0], 100u);
            EXPECT_EQ(field.GetViewProbeRecord(view, 1)->values[0], 3u);
            EXPECT_EQ(field.GetViewProbeRecord(view, 2)->values[0], 1u);
            EXPECT_EQ(field.GetViewProbeTexture(view, 0), &texture);
        }
        EXPECT_FLOAT_EQ(field.GetViewProbeRecord(0, 1)->sortKey, 25.0f);
        EXPECT_EQ(candidates.back().values[0], 2u);
        EXPECT_EQ(candidates.back().visible, 0u);
        EXPECT_EQ(candidates.back().sortKey, std::numeric_limits<float>::max());
        EXPECT_EQ(texture.GetRefCount(), 4u);  // the candidate and both views' slot 0
        EXPECT_EQ(field.GetViewProbeRecord(2, 0), nullptr);
        EXPECT_EQ(field.GetViewProbeTexture(2, 0), nullptr);

        field.Resize(9, 1);
        EXPECT_EQ(texture.GetRefCount(), 3u);
    }
    EXPECT_EQ(texture.GetRefCount(), 1u);
}

TEST(SHLightField, FewCandidatesFillTheSlotsFromSlotZero) {
    struct Case {
        const char* name;
        std::vector<std::array<float, 3>> probes;  // the first is the global probe
        std::array<uint64_t, 3> slotTags;
    };
    const Case cases[] = {
        {"no candidates", {}, {0, 0, 0}},
        {"only the global probe", {{0, 0, 0}}, {1, 1, 1}},
        {"one probe, behind", {{0, 0, 0}, {0, 0, 30}}, {1, 2, 1}},
        {"the invisible probe comes last", {{0, 0, 0}, {0, 0, 30}, {0, 0, -50}}, {1, 3, 2}},
    };
    for (const Case& c : cases) {
        SHLightField field;
        field.Resize(0, 1);
        uint64_t tag = 1;
        for (const auto& p : c.probes) field.Candidates().push_back(LightFieldTestProbe(p[0], p[1], p[2], nullptr, tag++));
        field.UpdateView(0, LightFieldTestCamera());
        for (uint32_t slot = 0; slot < 3; ++slot) {
            const LightFieldProbeRecord* record = field.GetViewProbeRecord(0, slot);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->values[0], c.slotTags[slot]) << c.name << " slot " << slot;
            EXPECT_EQ(record->boxTransform.m[3][3], 1.0f) << c.name;
        }
    }
}

TEST(SHLightField, ViewsBeyondTheArrayAreLeftAlone) {
    SHLightField field;
    field.Resize(0, 1);
    field.Candidates().push_back(LightFieldTestProbe(0, 0, 0, nullptr, 5));
    field.UpdateView(1, LightFieldTestCamera());
    EXPECT_EQ(field.GetViewProbeRecord(0, 0)->values[0], 0u);
    EXPECT_EQ(field.GetViewProbeRecord(1, 0), nullptr);
}

TEST(SHLightField, ShaderConstantsHoldTheCountColoursAndTheSlots) {
    SHLightField field;
    field.Resize(0, 1);
    field.Candidates().push_back(LightFieldTestProbe(0, 0, 0, nullptr, 7));
    field.Candidates().push_back(LightFieldTestProbe(0, 0, -5, nullptr, 8));
    field.UpdateView(0, LightFieldTestCamera());
    EXPECT_EQ(field.BuildShaderConstants(nullptr, 0, nullptr), 480u);

    vr::frame_test::FxParameterValues fx;
    fx.hasLightField = true;
    fx.lightField.up[0] = 0.5f;
    fx.lightField.down[2] = 0.25f;
    std::vector<uint8_t> block(480 + 16, 0xCD);
    EXPECT_EQ(field.BuildShaderConstants(block.data(), 0, &fx), 480u);
    float fixed[12];
    std::memcpy(fixed, block.data(), sizeof(fixed));
    const float expected[12] = {0, 0, 0, 2.0f, 0.5f, 0, 0, 1.0f, 0, 0, 0.25f, 1.0f};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(fixed[i], expected[i]) << i;
    EXPECT_EQ(std::memcmp(block.data() + 48, field.GetViewProbeRecord(0, 0), 160), 0);
    EXPECT_EQ(std::memcmp(block.data() + 208, field.GetViewProbeRecord(0, 1), 160), 0);
    EXPECT_EQ(std::memcmp(block.data() + 368, field.GetViewProbeRecord(0, 2), 112), 0);
    EXPECT_EQ(block[480], 0xCD);  // nothing past the block
}

}  // namespace
