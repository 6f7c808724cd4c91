#include "engine/render/vadrel/frame/model_instance_factory.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/base/binding_key_table.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/vadrel/frame/render_manager.h"

namespace rk::vadrel {
namespace {

using F = InstanceFactoryFlags;

NameSymbol gFactoryOpaque("opaque");
NameSymbol gFactoryPunchThrough("punchthrough");
NameSymbol gFactoryShadowPass("shadowpass");
NameSymbol gFactoryMaterial("mif_material");

class FactoryKeys final : public ModelKeyTable {
public:
    explicit FactoryKeys(std::set<std::string> set) : keys(std::move(set)) {}
    bool IsKeySet(const char* key) const override { return keys.count(key) != 0; }
    std::set<std::string> keys;
};

class FactoryResolver final : public IObjectResolver {
public:
    IRenderResource* Resolve(uint64_t tag, const NameSymbolEntry* name) override {
        return tag == kTagMaterial && name == gFactoryMaterial.GetEntry() ? material : nullptr;
    }
    IRenderResource* material = nullptr;
};

// Draws every material once more in the shadow pass.
class ShadowPassHook final : public DrawItemHook {
public:
    uint32_t AppendDrawItems(const DrawItemMaterial&, const MaterialDrawItemOutput* out,
                             MaterialDrawItemCounts* counts) const override {
        if (out != nullptr) {
            out->items[0] = MaterialDrawItem{};
            out->items[0].inputsA[1] = reinterpret_cast<uint64_t>(gFactoryShadowPass.GetEntry());
        }
        *counts = {0, 0, 1};
        return 1;
    }
};

// A model of one group with an "opaque" and a "punchthrough" mesh, one draw item each,
// both drawn with one bound material of one pass; `nodes` nodes.
class ModelInstanceFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { model_ = MakeModel(1); }
    void TearDown() override {
        for (MeshResource* model : models_) model->Release();
    }

    MeshResource* MakeModel(uint32_t nodes) {
        MeshResource* model = MeshResource::Create(2, 2, 1, 1, 0, nullptr);
        model->AddRef();
        models_.push_back(model);
        *model->GetMeshGroup(0) = {0, 2, 2, 0};
        // The records hold their names.
        gFactoryOpaque.GetEntry()->AddRef();
        gFactoryPunchThrough.GetEntry()->AddRef();
        model->GetMesh(0)->name = gFactoryOpaque.GetEntry();
        model->GetMesh(0)->drawItemCount = 1;
        model->GetMesh(1)->name = gFactoryPunchThrough.GetEntry();
        model->GetMesh(1)->drawItemCount = 1;
        model->GetMesh(1)->firstDrawItem = 1;
        model->SetMaterialName(0, gFactoryMaterial.GetEntry());
        model->SetDrawItem(0, &items_[0], 0);
        model->SetDrawItem(1, &items_[1], 0);
        if (nodes != 0) {
            EXPECT_TRUE(model->CreateNodeTables(nodes, false));
        }
        if (!material_) {
            ScratchAllocator scratch;
            MaterialBuilder builder(&scratch);
            EXPECT_TRUE(builder.EndMeasure(nullptr));
            Material* made = builder.Finish(false);
            material_.Reset(made);
            made->Release();
            resolver_.material = made;
        }
        (void)model->BindMaterials(resolver_, 0);
        return model;
    }

    static std::vector<bool> NamedSwitches(const InstanceParameterLayouts& layouts) {
        std::vector<bool> named;
        for (uint32_t i = 0; i < InstanceParameterLayouts::kSwitchCount; ++i) {
            named.push_back(layouts.GetSwitchName(i) != nullptr);
        }
        return named;
    }

    ModelData* Create(RenderManager& manager, const InstanceDescription& description, const ModelKeyTable* keys,
                      bool privateData = false, IBindingFactory* device = nullptr) {
        ModelData* out = nullptr;
        EXPECT_TRUE(manager.CreateModelInstance(&out, description, model_, keys, device, privateData));
        EXPECT_NE(out, nullptr);
        return out;
    }

    std::vector<MeshResource*> models_;
    MeshResource* model_ = nullptr;
    GeometryDrawItem items_[2] = {};
    RefPtr<Material> material_;
    FactoryResolver resolver_;
};

TEST(ModelInstanceFactoryShadowTest, FlagsDecideBeforeTheModelKey) {
    const FactoryKeys set({"ShadowRe"});
    const FactoryKeys unset({});
    struct Case {
        uint32_t flags;
        const ModelKeyTable* keys;
        bool receives;
    };
    const Case cases[] = {
        {F::kAlwaysReceiveShadows, &unset, true},
        {F::kNeverReceiveShadows, &set, false},
        {F::kAlwaysReceiveShadows | F::kNeverReceiveShadows, &unset, true},
        {0, &set, true},
        {0, &unset, false},
        {0, nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ComputeShadowReceive(c.flags, c.keys), c.receives) << std::hex << c.flags;
}

TEST_F(ModelInstanceFactoryTest, SwitchesFollowTheFlagsAndOnlyWeighedShadowsAreNamed) {
    const FactoryKeys keys({"ShadowRe"});
    MeshResource* boned = MakeModel(2);
    IRenderResource* gi[3] = {nullptr, nullptr, reinterpret_cast<IRenderResource*>(&items_[0])};
    struct Case {
        uint32_t flags;
        const MeshResource* model;
        bool giShadow;
        std::vector<uint32_t> on;
        bool shadowNames;
    };
    const Case cases[] = {
        {0, model_, false, {}, false},
        // The key alone names nothing: shadow receiving is weighed only with bit 18.
        {F::kAlwaysReceiveShadows, model_, false, {}, false},
        {F::kShadowReceiveConsidered, model_, false, {2}, true},
        {F::kShadowReceiveConsidered | F::kNeverReceiveShadows, model_, false, {}, true},
        {F::kGlobalIllumination | F::kGiRadianceTransfer, model_, false, {0, 4}, false},
        {F::kGiSphericalGaussians | F::kTextureSrtAnimation, model_, true, {5, 6, 7}, false},
        {0, boned, false, {1}, false},
    };
    for (const Case& c : cases) {
        InstanceDescription description;
        description.flags = c.flags;
        if (c.giShadow) description.gi = gi;
        InstanceParameterLayouts layouts;
        const SceneParameterLayoutSet& scene = GetSceneParameterNames(0);
        BuildInstanceParameterLayouts(&layouts, description, scene, c.model, &keys);
        ASSERT_NE(layouts.GetSwitches(), nullptr);
        std::vector<uint32_t> on;
        for (uint32_t i = 0; i < InstanceParameterLayouts::kSwitchCount; ++i) {
            if (layouts.GetSwitch(i) != 0) on.push_back(i);
        }
        EXPECT_EQ(on, c.on) << std::hex << c.flags;
        const bool s = c.shadowNames;
        const std::vector<bool> named = {true, true, s, s, true, true, true, true, s,
                                         s,    false, s, s, false, false, false, false};
        EXPECT_EQ(NamedSwitches(layouts), named) << std::hex << c.flags;
        EXPECT_STREQ(layouts.GetSwitchName(1)->GetText(), "is_has_bone");

        const ParameterLayout& switches = *layouts.GetSwitches();
        EXPECT_EQ(switches.counts[kParameterBool], InstanceParameterLayouts::kSwitchCount);
        for (uint32_t kind = 1; kind < kParameterKindCount; ++kind) EXPECT_EQ(switches.counts[kind], 0u);
        const auto* defaults = static_cast<const uint32_t*>(switches.defaults[kParameterBool]);
        EXPECT_EQ(defaults[2], layouts.GetSwitch(2));
        for (uint32_t i = 0; i < InstanceParameterLayouts::kSwitchLayout; ++i) {
            EXPECT_EQ(layouts.GetSet().layouts[i], scene.layouts[i]);
        }
        EXPECT_EQ(layouts.GetSet().layouts[InstanceParameterLayouts::kSwitchLayout], layouts.GetSwitches());
    }
}

TEST_F(ModelInstanceFactoryTest, EqualSwitchesShareOneLayoutAndDifferentOnesDoNot) {
    const SceneParameterLayoutSet& scene = GetSceneParameterNames(0);
    InstanceDescription plain;
    InstanceDescription gi;
    gi.flags = F::kGlobalIllumination;
    InstanceParameterLayouts a, b, c;
    BuildInstanceParameterLayouts(&a, plain, scene, model_, nullptr);
    BuildInstanceParameterLayouts(&b, plain, scene, model_, nullptr);
    BuildInstanceParameterLayouts(&c, gi, scene, model_, nullptr);
    EXPECT_EQ(a.GetSwitches(), b.GetSwitches());
    EXPECT_NE(a.GetSwitches(), c.GetSwitches());
    // Building again lets go of what the first build held.
    BuildInstanceParameterLayouts(&a, gi, scene, model_, nullptr);
    EXPECT_EQ(a.GetSwitches(), c.GetSwitches());
}

TEST_F(ModelInstanceFactoryTest, InstancesShareModelDataUnlessTheirDescriptionKeepsItPrivate) {
    RenderManager manager;
    InstanceDescription plain;
    ModelData* first = Create(manager, plain, nullptr);
    ModelData* second = Create(manager, plain, nullptr);
    EXPECT_EQ(first, second) << "equal switches and materials share the built data";
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDrawItemCount(), 2u) << "one draw per mesh";

    InstanceDescription srt;
    srt.flags = F::kTextureSrtAnimation;
    InstanceDescription overridden;
    overridden.descriptionOverride = 0x40;
    InstanceDescription gi;
    gi.flags = F::kGlobalIllumination;
    for (const InstanceDescription* description : {&srt, &overridden, &gi}) {
        ModelData* a = Create(manager, *description, nullptr);
        ModelData* b = Create(manager, *description, nullptr);
        EXPECT_NE(a, first);
        if (description != &gi) {
            EXPECT_NE(a, b) << "a flag word or an override keeps the data private";
        } else {
            EXPECT_EQ(a, b);
        }
        for (ModelData* made : {a, b}) {
            if (made != nullptr) made->Release();
        }
    }
    ModelData* own = Create(manager, plain, nullptr, true);
    EXPECT_NE(own, first);
    for (ModelData* made : {first, second, own}) {
        if (made != nullptr) made->Release();
    }
}

// Makes every model's binding object a material map.
class MapBindingFactory final : public IBindingFactory {
public:
    RefCountObject* CreateBindingFromKeyTable(const BindingKeyTable&, uint64_t, uint32_t) override {
        return new MaterialMap();
    }
};

MaterialMap::ShadowReceive ShadowReceiveOf(ModelData& model) {
    auto* binding = dynamic_cast<IRenderResource*>(model.GetBindingObject());
    auto* map = binding != nullptr ? static_cast<MaterialMap*>(binding->QueryInterface(MaterialMap::kTag)) : nullptr;
    return map != nullptr ? map->shadowReceive : MaterialMap::ShadowReceive::kUnset;
}

// The first instance made with a model's data stores its shadow-receive switch in the data's
// map; an instance that shares the data later keeps the switch it finds.
TEST_F(ModelInstanceFactoryTest, TheFirstInstanceOfTheDataStoresItsShadowReceiveSwitch) {
    using R = MaterialMap::ShadowReceive;
    const FactoryKeys receiving({"ShadowRe"});
    struct Case {
        const char* name;
        uint32_t flags;
        const ModelKeyTable* keys;
        R stored;
    };
    const Case cases[] = {
        {"always", F::kAlwaysReceiveShadows, nullptr, R::kReceives},
        {"never", F::kNeverReceiveShadows, &receiving, R::kNotReceives},
        {"by the model's key", 0, &receiving, R::kReceives},
        {"no key", 0, nullptr, R::kNotReceives},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderManager manager;
        MapBindingFactory maps;
        InstanceDescription description;
        description.flags = c.flags;
        ModelData* first = Create(manager, description, c.keys, false, &maps);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(ShadowReceiveOf(*first), c.stored);
        // The opposite wish of an instance sharing the data changes nothing.
        InstanceDescription opposite;
        opposite.flags = c.stored == R::kReceives ? F::kNeverReceiveShadows : F::kAlwaysReceiveShadows;
        ModelData* second = Create(manager, opposite, nullptr, false, &maps);
        EXPECT_EQ(second, first);
        EXPECT_EQ(ShadowReceiveOf(*first), c.stored);
        for (ModelData* made : {first, second}) {
            if (made != nullptr) made->Release();
        }
    }
}

// The slots of the data's instances get the per-model inputs of the first instance's
// variant: with global illumination its textures are among them.
TEST_F(ModelInstanceFactoryTest, TheFirstInstanceOfTheDataStoresTheVariantsSlotLayout) {
    for (const bool gi : {false, true}) {
        SCOPED_TRACE(gi);
        RenderManager manager;
        MapBindingFactory maps;
        InstanceDescription description;
        description.flags = gi ? F::kGlobalIllumination : 0;
        ModelData* first = Create(manager, description, nullptr, false, &maps);
        ASSERT_NE(first, nullptr);
        auto* map = static_cast<MaterialMap*>(
            dynamic_cast<IRenderResource*>(first->GetBindingObject())->QueryInterface(MaterialMap::kTag));
        const SceneParameterLayoutSet& set =
            GetSceneParameterNames(gi ? kSceneParameterVariantWithGi : kSceneParameterVariantWithoutGi);
        EXPECT_EQ(map->slotLayout, set.layouts[SceneParameterLayoutSet::kModelLayout]);
        InstanceDescription other;
        other.flags = gi ? 0 : F::kGlobalIllumination;
        ModelData* second = Create(manager, other, nullptr, false, &maps);
        EXPECT_EQ(map->slotLayout, set.layouts[SceneParameterLayoutSet::kModelLayout]) << "kept by later instances";
        for (ModelData* made : {first, second}) {
            if (made != nullptr) made->Release();
        }
    }
}

TEST_F(ModelInstanceFactoryTest, HookItemsInADepthPassDrawOnlyFromMeshesOfThatSurface) {
    RenderManager manager;
    RefPtr<ShadowPassHook> hook(new ShadowPassHook());
    constexpr uint32_t kHookBit = 1u << 5;
    manager.GetInstanceHooks().RegisterHook(hook.Get(), kHookBit);
    struct Case {
        uint32_t flags;
        uint32_t drawItems;
    };
    // Own items in both meshes; the shadow items of the punch-through mesh are left out.
    const Case cases[] = {{0, 2}, {kHookBit, 3}, {kHookBit | InstanceHookFlags::kDisableColorDraw, 1}};
    for (const Case& c : cases) {
        InstanceDescription description;
        description.flags = c.flags;
        ModelData* made = Create(manager, description, nullptr, true);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetDrawItemCount(), c.drawItems) << std::hex << c.flags;
        uint32_t shadowMeshes = 0;
        for (uint32_t m = 0; m < made->GetMeshCount(); ++m) {
            if (made->GetMesh(m)->key.category == reinterpret_cast<uint64_t>(gFactoryShadowPass.GetEntry())) {
                ++shadowMeshes;
            }
        }
        EXPECT_EQ(shadowMeshes, (c.flags & kHookBit) != 0 ? 1u : 0u);
        made->Release();
    }
}

TEST_F(ModelInstanceFactoryTest, NoModelMakesNoInstance) {
    RenderManager manager;
    ModelData* out = reinterpret_cast<ModelData*>(&items_[0]);
    EXPECT_FALSE(manager.CreateModelInstance(&out, InstanceDescription{}, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(out, nullptr);
    ModelInstanceDataRequest request;
    request.model = model_;
    ModelInstanceRenderer renderer;
    EXPECT_FALSE(CreateModelInstanceData(renderer, &out, request)) << "no description";
    EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace rk::vadrel
