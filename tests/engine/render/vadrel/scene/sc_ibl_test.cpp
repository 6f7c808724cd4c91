#include "engine/render/vadrel/scene/sc_ibl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using namespace rk::vadrel;

// A probe whose box is the unit cube around `centre`.
IBLProbe ProbeAt(float x, float y, float z, float priority) {
    IBLProbe probe;
    const float box[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
    std::memcpy(probe.box, box, sizeof(box));
    probe.priority = priority;
    probe.position[0] = x;
    return probe;
}

ProbeTreeNode NodeOf(int32_t left, int32_t right, int32_t probe, float lo, float hi) {
    ProbeTreeNode node;
    node.left = left;
    node.right = right;
    node.probe = probe;
    for (int a = 0; a < 3; ++a) {
        node.minimum[a] = lo;
        node.maximum[a] = hi;
    }
    return node;
}

ProbeBox BoxOf(float lo, float hi) {
    ProbeBox box;
    for (int a = 0; a < 3; ++a) {
        box.minimum[a] = lo;
        box.maximum[a] = hi;
    }
    return box;
}

// A chain of nodes covering everything, node i holding probe i at x = 10 i.
RefPtr<ProbeTree> ChainOf(uint32_t count, float (*priority)(uint32_t)) {
    RefPtr<ProbeTree> tree(new ProbeTree());
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t next = i + 1 < count ? static_cast<int32_t>(i + 1) : kNoProbeNode;
        tree->AddNode(NodeOf(next, kNoProbeNode, static_cast<int32_t>(i), -1e6f, 1e6f));
        tree->AddProbe(ProbeAt(10.0f * static_cast<float>(i), 0, 0, priority(i)));
    }
    return tree;
}

struct ScratchScope {
    ~ScratchScope() {
        scratch.reset();
        (void)ScratchPagePool::FreeLargePages(1000);
        (void)ScratchPagePool::FreeSmallPages(1000);
    }
    std::unique_ptr<ScratchAllocator> scratch = std::make_unique<ScratchAllocator>();
};

TEST(ProbeTree, MaximumNeverPassesTheViewsSlots) {
    RefPtr<ProbeTree> tree(new ProbeTree());
    EXPECT_EQ(tree->GetMaxProbes(), 24u);
    for (uint32_t n : {0u, 5u, 24u, 25u, 0xFFFFFFFFu}) {
        tree->SetMaxProbes(n);
        EXPECT_EQ(tree->GetMaxProbes(), std::min(n, 24u)) << n;
    }
}

TEST(ProbeTree, QueryTakesEveryVisitedNodesProbeAndDescendsOnlyWhereTheBoxMeets) {
    RefPtr<ProbeTree> tree(new ProbeTree());
    for (uint32_t i = 0; i < 4; ++i) tree->AddProbe(ProbeAt(0, 0, 0, 0));
    // Root over 0..10 with two leaves: the left leaf's box lies far away but its parent
    // meets the query; node 2's subtree lies outside the query, so node 3 is not visited.
    tree->AddNode(NodeOf(1, 2, kNoProbeNode, 0, 10));
    tree->AddNode(NodeOf(kNoProbeNode, kNoProbeNode, 0, 100, 110));
    tree->AddNode(NodeOf(3, kNoProbeNode, 1, 50, 60));
    tree->AddNode(NodeOf(kNoProbeNode, kNoProbeNode, 2, 0, 10));
    uint32_t out[8] = {};
    const uint32_t* end = tree->Query(out, out + 8, BoxOf(1, 2), 0);
    EXPECT_EQ(std::vector<uint32_t>(out, const_cast<uint32_t*>(end)), (std::vector<uint32_t>{0, 1}));
    // A full output stops the walk.
    EXPECT_EQ(tree->Query(out, out + 1, BoxOf(1, 2), 0), out + 1);
    EXPECT_EQ(tree->Query(out, out + 8, BoxOf(1, 2), kNoProbeNode), out);
}

TEST(ProbeTree, QueryOfABadTreeEndsAndSkipsWhatLiesOutsideIt) {
    RefPtr<ProbeTree> tree(new ProbeTree());
    tree->AddProbe(ProbeAt(0, 0, 0, 0));
    // The root's children point back at the root and past the last node; its probe index
    // lies past the last probe.
    tree->AddNode(NodeOf(0, 7, 5, 0, 10));
    tree->AddNode(NodeOf(0, 1, 0, 0, 10));
    uint32_t out[64] = {};
    const uint32_t* end = tree->Query(out, out + 64, BoxOf(0, 10), 0);
    EXPECT_LE(end - out, 2);
    for (const uint32_t* p = out; p < end; ++p) EXPECT_LT(*p, tree->GetProbeCount());
    EXPECT_EQ(tree->Query(out, out + 64, BoxOf(0, 10), 9), out);
}

TEST(ProbeTree, DistanceIsToTheNearestPointOfTheProbesBox) {
    IBLProbe probe = ProbeAt(0, 0, 0, 0);
    // Stretched twice along x and turned 90 degrees about z: x axis (0, 2, 0), y axis (-1, 0, 0).
    const float box[12] = {0, 2, 0, -1, 0, 0, 0, 0, 1, 5, 0, 0};
    std::memcpy(probe.box, box, sizeof(box));
    struct Case {
        float point[3];
        float distance;
    };
    const Case cases[] = {
        {{5, 0, 0}, 0.0f}, {{5.5f, 1.5f, 0.5f}, 0.0f}, {{5, 5, 0}, 3.0f}, {{8, 0, 0}, 2.0f}, {{5, 0, -4}, 3.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ProbeTree::DistanceToBox(probe, c.point), c.distance, 1e-5f)
            << c.point[0] << " " << c.point[1] << " " << c.point[2];
    }
}

TEST(ProbeTree, TooManyCandidatesKeepTheNearestThenSortByPriority) {
    ScratchScope scope;
    RefPtr<ProbeTree> tree = ChainOf(30, [](uint32_t i) { return 30.0f - static_cast<float>(i); });
    ProbeConstants out;
    const float camera[3] = {0, 0, 0};
    tree->SelectProbes(BoxOf(-1, 1), camera, out, *scope.scratch);
    EXPECT_EQ(out.count[0], 24.0f);
    // The six farthest (24 to 29) went; the rest run from the lowest priority up.
    for (uint32_t k = 0; k < 24; ++k) {
        EXPECT_EQ(out.indices[k], 23 - k) << k;
        EXPECT_EQ(out.position[k][0], 10.0f * static_cast<float>(23 - k));
        EXPECT_EQ(out.priorities[k], 30.0f - static_cast<float>(23 - k));
    }
}

TEST(ProbeTree, EqualPrioritiesKeepTheirOrder) {
    ScratchScope scope;
    // Ten candidates and no distance sort: the query order stands among equals.
    RefPtr<ProbeTree> few = ChainOf(10, [](uint32_t i) { return i == 9 ? 0.0f : 1.0f; });
    ProbeConstants out;
    const float camera[3] = {1000, 0, 0};
    few->SelectProbes(BoxOf(-1, 1), camera, out, *scope.scratch);
    EXPECT_EQ(out.count[0], 10.0f);
    EXPECT_EQ(out.indices[0], 9u);
    for (uint32_t k = 1; k < 10; ++k) EXPECT_EQ(out.indices[k], k - 1);
    // With the distance sort (maximum 3 of 4), equals keep their distance order: the camera
    // far along x makes probe 3 the nearest.
    RefPtr<ProbeTree> many = ChainOf(4, [](uint32_t) { return 1.0f; });
    many->SetMaxProbes(3);
    many->SelectProbes(BoxOf(-1, 1), camera, out, *scope.scratch);
    EXPECT_EQ(out.count[0], 3.0f);
    EXPECT_EQ(out.indices[0], 3u);
    EXPECT_EQ(out.indices[1], 2u);
    EXPECT_EQ(out.indices[2], 1u);
    EXPECT_EQ(out.indices[3], 0u) << "slots past the count stay zero";
    // An empty tree selects nothing.
    RefPtr<ProbeTree> empty(new ProbeTree());
    empty->SelectProbes(BoxOf(-1, 1), camera, out, *scope.scratch);
    EXPECT_EQ(out.count[0], 0.0f);
}

TEST(ProbeTree, ViewSelectionTakesTheProbesInsideTheFrustumBox) {
    ScratchScope scope;
    RefPtr<ProbeTree> tree(new ProbeTree());
    tree->AddProbe(ProbeAt(0, 0, 0, 0));
    tree->AddProbe(ProbeAt(0, 0, 0, 0));
    // The root covers the frustum; the right child's box lies far off.
    tree->AddNode(NodeOf(1, 2, kNoProbeNode, -5, 5));
    tree->AddNode(NodeOf(kNoProbeNode, kNoProbeNode, 0, -5, 5));
    tree->AddNode(NodeOf(3, kNoProbeNode, 1, 500, 600));
    tree->AddNode(NodeOf(kNoProbeNode, kNoProbeNode, 1, 500, 600));
    // Identity view and projection: the frustum box spans -1 to 1.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float camera[3] = {0, 0, 0};
    ProbeConstants out;
    tree->SelectProbesForView(identity, identity, camera, out, *scope.scratch);
    EXPECT_EQ(out.count[0], 2.0f) << "node 2's probe is taken, its child is not visited";
}

class IBLTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new RenderManager();
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
        ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
    }
    void TearDown() override {
        scope_.reset();
        delete manager_;
        EXPECT_EQ(native_->GetLiveObjectCount(), 0u);
        native_->Release();
    }
    IRenderResource* MakeArray(uint32_t slices, uint32_t mips) {
        TextureDesc desc;
        desc.dimension = kDimensionTexture2DArray;
        desc.surfaceFormat = 1;
        desc.width = 4;
        desc.height = 4;
        desc.arraySize = slices;
        desc.mipLevels = mips;
        desc.bindFlags = kEngineBindShaderResource;
        return manager_->GetRenderingDevice()->CreateTexture(desc);
    }

    platform::gpu::RecordingDevice* native_ = nullptr;
    RenderManager* manager_ = nullptr;
    std::unique_ptr<ScratchScope> scope_ = std::make_unique<ScratchScope>();
};

TEST_F(IBLTest, DirtyProbesAreCopiedIntoTheirSlicesOnce) {
    RefPtr<ProbeTree> tree(new ProbeTree());
    RefPtr<IRenderResource> array(MakeArray(12, 2));
    RefPtr<IRenderResource> cube(MakeArray(6, 2));
    ASSERT_TRUE(array && cube);
    tree->SetProbeArrayTexture(array.Get());
    for (uint32_t i = 0; i < 3; ++i) {
        IBLProbe probe = ProbeAt(0, 0, 0, 0);
        probe.cubeMap = cube.Get();
        probe.dirty = i != 1;
        tree->AddProbe(probe);
    }
    native_->SetLogging(true);
    native_->ClearCalls();
    tree->CopyDirtyProbes(manager_->GetImmediateContext());
    // Probe 0: six faces of two mips; probe 1 is clean; probe 2's slices lie past the array.
    EXPECT_EQ(native_->CountCalls("CopySubresourceRegion"), 12u);
    EXPECT_FALSE(tree->GetProbe(0)->dirty);
    EXPECT_TRUE(tree->GetProbe(2)->dirty);
    native_->ClearCalls();
    tree->CopyDirtyProbes(manager_->GetImmediateContext());
    EXPECT_EQ(native_->CountCalls("CopySubresourceRegion"), 0u);
    // Without an array texture nothing is copied.
    RefPtr<ProbeTree> bare(new ProbeTree());
    bare->CopyDirtyProbes(manager_->GetImmediateContext());
}

TEST_F(IBLTest, ViewOfAnEmptySceneGetsTheDefaultTexturesAndNoProbes) {
    RefPtr<DefaultRenderScene> scene(new DefaultRenderScene("IblScene", manager_));
    SceneComponentContext context;
    context.manager = manager_;
    scene->Initialize(context);
    SCIBL* ibl = scene->Find<SCIBL>();
    ASSERT_NE(ibl, nullptr);
    ASSERT_NE(ibl->GetProbeTree(), nullptr);
    IBLViewHook* hook = nullptr;
    for (SceneViewHook* h : scene->GetHooks()) {
        if (auto* found = dynamic_cast<IBLViewHook*>(h)) hook = found;
    }
    ASSERT_NE(hook, nullptr);
    ParameterValueSetObject* set = CreateFrameParameterSet();
    ASSERT_NE(set, nullptr);
    set->AddRef();
    frame_test::FxParameterValues fx;
    fx.renderOption.shadowIBLAttenuation = 0.25f;
    RenderView view;
    view.manager = manager_;
    view.fx = &fx;
    view.scratch = scope_->scratch.get();
    view.frame.cameraCount = 1;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(view.frame.cameras[0].view, identity, sizeof(identity));
    std::memcpy(view.frame.cameras[0].projection, identity, sizeof(identity));
    hook->ApplyToView(&set->Set(), &view);
    ParameterValueSet& values = set->Set();
    const auto texture = [&](const char* name) -> IRenderResource* {
        for (uint32_t i = 0; i < values.GetCount(kParameterTexture); ++i) {
            if (std::strcmp(values.GetName(kParameterTexture, i)->GetText(), name) == 0) return values.GetTexture(i);
        }
        return nullptr;
    };
    IRenderResource* cube = manager_->GetBuiltinTexture(RenderManagerBase::kBlackCube);
    EXPECT_EQ(texture("s_IBL"), cube);
    EXPECT_EQ(texture("s_IBLProbeArray"), cube);
    EXPECT_EQ(texture("s_EnvBRDF"), manager_->GetBuiltinTexture(RenderManagerBase::kWhite));
    NameSymbolEntry* name = NameSymbolTable::Intern("u_ibl_param");
    EXPECT_FLOAT_EQ(values.GetFloat4ArrayData(values.FindIndex(name))[0], 0.25f);
    name->Release();
    name = NameSymbolTable::Intern("g_probe_count");
    EXPECT_EQ(values.GetFloat4ArrayData(values.FindIndex(name))[0], 0.0f);
    name->Release();
    // The sky texture, once set, is bound instead.
    ibl->SetIBLTexture(manager_->GetBuiltinTexture(RenderManagerBase::kChecker));
    hook->ApplyToView(&set->Set(), &view);
    EXPECT_EQ(texture("s_IBL"), manager_->GetBuiltinTexture(RenderManagerBase::kChecker));
    set->Release();
}

}  // namespace
