#include "engine/render/vadrel/frame/visual_model_instance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"

namespace {

using namespace rk::vadrel;

TEST(MaterialColorRecord, AmbientChannelsMarkAmbientAlphaAndClearComponentsDefaultToOne) {
    MaterialColorRecord record;
    record.mask = 1u << 4;  // ambient red only
    record.values[4] = 0.25f;
    FillMaterialColorDefaults(record);
    EXPECT_EQ(record.mask, (1u << 4) | (1u << 7));
    EXPECT_EQ(record.values[4], 0.25f);
    EXPECT_EQ(record.values[7], 1.0f);
    for (uint32_t f : {0u, 5u, 15u, 16u, 17u, 18u, 20u}) EXPECT_EQ(record.values[f], 1.0f) << f;
    EXPECT_EQ(record.values[19], 0.0f) << "no mask bit governs float 19";
    const uint32_t fifth[4] = {16, 17, 18, 20};
    for (uint32_t bit = 16; bit < 20; ++bit) EXPECT_EQ(MaterialColorFloatOfBit(bit), fifth[bit - 16]);
}

// A material slot's parameters with two of the five colour groups.
struct ColorSlot {
    ColorSlot() {
        diffuse = NameSymbolTable::Intern("diffuse_color");
        fifth = NameSymbolTable::Intern("opacity_reflection_refraction_spectype");
        names[2] = constantNames;
        constantNames[0] = diffuse;
        constantNames[1] = fifth;
        defaults[2] = slots;
        counts[2] = 2;
        object = ParameterValueSet::Create({names, defaults, counts}, 0);
        if (object != nullptr) object->AddRef();
    }
    ~ColorSlot() {
        if (object != nullptr) object->Release();
        diffuse->Release();
        fifth->Release();
    }
    const float* Values(uint32_t i) { return object->Set().GetFloat4ArrayData(i); }
    NameSymbolEntry* diffuse;
    NameSymbolEntry* fifth;
    NameSymbolEntry* constantNames[2] = {};
    NameSymbolEntry* const* names[kParameterKindCount] = {};
    float start[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    Float4ArraySlot slots[2] = {{start, 1, 0}, {start, 1, 0}};
    const void* defaults[kParameterKindCount] = {};
    uint32_t counts[kParameterKindCount] = {};
    ParameterValueSetObject* object = nullptr;
};

TEST(MaterialColorRecord, AnimatedComponentsReplaceOnlyTheirChannels) {
    ColorSlot slot;
    ASSERT_NE(slot.object, nullptr);
    MaterialColorRecord record;
    record.mask = 0x1u | (1u << 16) | (1u << 19) | (1u << 8);  // diffuse red, opacity, spec type, specular red
    record.values[0] = 0.1f;
    record.values[16] = 0.2f;
    record.values[20] = 0.3f;
    EXPECT_EQ(ApplyMaterialColorRecord(record, slot.object->Set()), 2u) << "the slot has no specular colour";
    EXPECT_FLOAT_EQ(slot.Values(0)[0], 0.1f);
    EXPECT_FLOAT_EQ(slot.Values(0)[1], 0.5f);
    EXPECT_FLOAT_EQ(slot.Values(1)[0], 0.2f);
    EXPECT_FLOAT_EQ(slot.Values(1)[1], 0.5f);
    EXPECT_FLOAT_EQ(slot.Values(1)[3], 0.3f);
}

TEST(VisualModelInstance, HistoriesFlipOnTheFirstWriteOfAFrame) {
    RefPtr<VisualModelInstance> instance(new VisualModelInstance());
    uint32_t frame = 1;
    instance->SetFrameCounterReference(&frame);
    float m[16] = {};
    m[0] = 2.0f;
    instance->SetWorldMatrix(m);
    const uint32_t first = instance->GetWorldHistory().GetCurrentIndex();
    m[0] = 3.0f;
    instance->SetWorldMatrix(m);
    EXPECT_EQ(instance->GetWorldHistory().GetCurrentIndex(), first) << "same frame, same buffer";
    frame = 2;
    m[0] = 4.0f;
    instance->SetWorldMatrix(m);
    EXPECT_NE(instance->GetWorldHistory().GetCurrentIndex(), first);
    float current[16];
    float previous[16];
    std::memcpy(current, instance->GetWorldHistory().GetCurrent(), sizeof(current));
    std::memcpy(previous, instance->GetWorldHistory().GetPrevious(), sizeof(previous));
    EXPECT_EQ(current[0], 4.0f);
    EXPECT_EQ(previous[0], 3.0f);
    uint32_t stamps[4];
    instance->GetStamps(stamps);
    EXPECT_EQ(stamps[0], 2u);
    EXPECT_EQ(stamps[1], 1u);
}

TEST(VisualModelInstance, NodeMatricesAreKeptOnlyForSkinnedModelsAndCarriedForward) {
    RefPtr<VisualModelInstance> instance(new VisualModelInstance());
    uint32_t frame = 1;
    instance->SetFrameCounterReference(&frame);
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};  // a translation
    instance->SetNodeMatrix(0, m);
    EXPECT_EQ(instance->GetNodeHistory().GetSize(), 0u) << "one node: no skinning";
    instance->SetupHistories(3);
    ASSERT_TRUE(instance->IsSkinned());
    ASSERT_EQ(instance->GetNodeHistory().GetSize(), 3u * 48u);
    instance->SetNodeMatrix(1, m);
    instance->SetNodeMatrix(3, m);  // past the last node: ignored
    float rows[12];
    std::memcpy(rows, instance->GetNodeHistory().GetCurrent() + 48, sizeof(rows));
    // The columns become rows: the translation is each row's last value.
    EXPECT_EQ(rows[3], 5.0f);
    EXPECT_EQ(rows[7], 6.0f);
    EXPECT_EQ(rows[11], 7.0f);
    // The next frame starts from the last one's nodes.
    frame = 2;
    m[12] = 9.0f;
    instance->SetNodeMatrix(2, m);
    std::memcpy(rows, instance->GetNodeHistory().GetCurrent() + 48, sizeof(rows));
    EXPECT_EQ(rows[3], 5.0f);
}

TEST(VisualModelInstance, VisibilityGatesTheViewMask) {
    RefPtr<VisualModelInstance> instance(new VisualModelInstance());
    instance->SetViewMask(0x6);
    EXPECT_EQ(instance->viewMask, 0x6u);
    instance->SetVisible(false);
    EXPECT_EQ(instance->viewMask, 0u);
    instance->SetViewMask(0x3);
    EXPECT_EQ(instance->viewMask, 0u);
    instance->SetVisible(true);
    EXPECT_EQ(instance->viewMask, 0x3u);
    int mode = 0;
    instance->SetModePointer(&mode, 1);
    EXPECT_EQ(instance->flags & VisualModelInstance::kModeFlag, VisualModelInstance::kModeFlag);
    instance->SetModePointer(&mode, 2);
    EXPECT_EQ(instance->flags & VisualModelInstance::kModeFlag, 0);
}

TEST(VisualModelInstance, SettingsBecomeRenderFlags) {
    struct Case {
        uint32_t settings;
        uint16_t instances;
        uint16_t flags;
    };
    const Case cases[] = {
        {0, 1, 0},
        {0x1, 1, 0x14},
        {1u << 31, 1, 0x14},
        {1u << 28, 1, 0x2},
        {1u << 29, 1, 0x20 | 0x2},
        {0, 2, 0x20},
        {1u << 28, 2, 0x20 | 0x2},
    };
    for (const Case& c : cases) {
        RefPtr<VisualModelInstance> instance(new VisualModelInstance());
        instance->instanceCount = c.instances;
        instance->flags = 0x26;  // bits 1, 2 and 5 are recomputed
        instance->SetSettings(c.settings);
        instance->UpdateRenderFlags();
        EXPECT_EQ(instance->flags, c.flags) << std::hex << c.settings << " " << c.instances;
    }
}

}  // namespace
