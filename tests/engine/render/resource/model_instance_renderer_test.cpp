#include "engine/render/resource/model_instance_renderer.h"

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/rendering_pass_gatherer.h"
#include "platform/gpu/recording/recording_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rk::vadrel {
namespace {

// A source model of one group and one mesh whose draw items are `geometries`.
struct RendererModelFixture {
    explicit RendererModelFixture(uint32_t drawItems, uint16_t groupBit = 5) {
        model = MeshResource::Create(drawItems, 1, 1, 1, 0, nullptr);
        model->AddRef();
        *model->GetMeshGroup(0) = {0, 1, static_cast<uint16_t>(drawItems), groupBit};
        *model->GetMesh(0) = {nullptr, nullptr, 7, drawItems, 0, 0};
        geometries.resize(drawItems);
        materialIndices.assign(drawItems, ModelInstanceDescription::kNoMaterial);
        for (uint32_t i = 0; i < drawItems; ++i) geometries[i] = &items[i % 2];
    }
    ~RendererModelFixture() { model->Release(); }

    ModelInstanceDescription Describe() const {
        ModelInstanceDescription d{};
        d.sourceModel = model;
        d.geometries = geometries.data();
        d.materialIndices = materialIndices.data();
        d.materialLists = lists.data();
        d.materialCount = static_cast<uint32_t>(lists.size());
        return d;
    }

    MeshResource* model = nullptr;
    GeometryDrawItem items[2] = {};
    std::vector<const DrawItem*> geometries;
    std::vector<uint16_t> materialIndices;
    std::vector<MaterialDrawItemList> lists;
};

TEST(ModelInstanceRendererTest, CombinesKeysWithLayerOfBAndSequenceUnlessUnchanged) {
    struct Case {
        DrawKey a, b;
        uint32_t sequence;
        DrawKey expected;
    };
    const Case cases[] = {
        {{0, 0x100}, {0, 0}, 3, {0, 0x103}},
        // Only b's layer counts: layer 7 with a low value of 5 adds layer 7 and nothing else.
        {{0, 0x100}, {0, 0x70000005}, 2, {0, 0x70000102}},
        {{DrawKey::kKeyUnchanged, 0x100}, {0, 0}, 9, {DrawKey::kKeyUnchanged, 0x100}},
        {{0, 0x100}, {DrawKey::kKeyUnchanged, 0x30000000}, 9, {DrawKey::kKeyUnchanged, 0x30000100}},
    };
    ModelInstanceRenderer renderer;
    for (const Case& c : cases) {
        DrawKey out{};
        EXPECT_TRUE(renderer.CombineDrawKeys(nullptr, c.a, c.b, out, c.sequence));
        EXPECT_EQ(out.flags, c.expected.flags);
        EXPECT_EQ(out.key, c.expected.key) << std::hex << c.a.key << " " << c.b.key;
        ModelDrawItemRecord record{};
        EXPECT_TRUE(renderer.CombineRecordDrawKeys(nullptr, c.a, c.b, record, c.sequence));
        EXPECT_EQ(record.drawKey.key, c.expected.key);
    }
}

TEST(ModelInstanceRendererTest, BuildsOneItemPerMaterialDrawItemAndOneForItemsWithoutMaterial) {
    RendererModelFixture fixture(2);
    NameSymbolEntry* shadow = NameSymbolTable::Intern("shadowpass");
    MaterialDrawItem passes[3] = {};
    for (uint32_t r = 0; r < 3; ++r) passes[r].hintPriority = 0x10u * (r + 1);
    passes[2].inputsA[1] = reinterpret_cast<uint64_t>(shadow);
    fixture.lists.push_back({passes, 3, 0});
    fixture.materialIndices[1] = 0;
    const ModelInstanceDescription description = fixture.Describe();

    ScratchAllocator scratch(true);
    InstanceDrawItems items;
    items.scratch = &scratch;
    ModelInstanceRenderer renderer;
    ASSERT_EQ(renderer.BuildDrawItems(description, items), 4u);
    EXPECT_EQ(items.itemCount, 4u);
    EXPECT_EQ(items.groupCount, 1u);
    EXPECT_EQ(items.groupMaskBits[0], 5u);

    const MeshDrawItem& bare = items.items[0];
    EXPECT_EQ(bare.materialItem, nullptr);
    EXPECT_EQ(bare.materialIndex, ModelInstanceDescription::kNoMaterial);
    EXPECT_EQ(bare.drawKey.key, 0u);
    EXPECT_EQ(bare.groupIndex, 0u);
    EXPECT_EQ(bare.key.passVariant, 7u);
    for (uint32_t r = 0; r < 3; ++r) {
        const MeshDrawItem& item = items.items[1 + r];
        EXPECT_EQ(item.materialItem, &passes[r]);
        EXPECT_EQ(item.materialIndex, 0u);
        EXPECT_EQ(item.geometry, &fixture.items[1]);
        // The sequence number is the draw item's place in its mesh (1), not the pass's.
        EXPECT_EQ(item.drawKey.key, 0x10u * (r + 1) + 1) << r;
    }
    EXPECT_EQ(items.items[1].key.category, 0u) << "the mesh's own pass";
    EXPECT_EQ(items.items[3].key.category, reinterpret_cast<uint64_t>(shadow)) << "the item's pass wins";
    items.ReleaseResources();
    shadow->Release();
}

TEST(ModelInstanceRendererTest, ModelWithoutGroupsBuildsNothing) {
    MeshResource* empty = MeshResource::Create(0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(empty, nullptr);
    empty->AddRef();
    ModelInstanceDescription description{};
    description.sourceModel = empty;
    ScratchAllocator scratch(true);
    InstanceDrawItems items;
    items.scratch = &scratch;
    ModelInstanceRenderer renderer;
    EXPECT_EQ(renderer.BuildDrawItems(description, items), 0u);
    EXPECT_EQ(items.items, nullptr);
    empty->Release();
}

// Entries over a recording device: how often streams are set and draws issued.
class RendererSubmitTest : public ::testing::Test {
protected:
    static constexpr uint64_t kPass = 0x1234;
    static constexpr uint32_t kVariant = 2;

    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        ASSERT_TRUE(ImplGpu::CreateRenderingDeviceGpu(native_, &device_, &context_));
        for (GeometryDrawItem& g : geometry_) {
            g.kind = DrawItem::kGeometry;
            g.topology = 3;
            g.vertexSlotCount = 1;
            g.vertexSlots[0] = {nullptr, 0, 12, 0};
            g.subDrawCount = 1;
            g.subDraws = &range_;
        }
        mesh_.key = {0, kPass, kVariant, 0};
        otherMesh_.key = {0, kPass + 1, kVariant, 0};
        for (uint32_t i = 0; i < 2; ++i) records_[i] = {&geometry_[i], ModelDrawItemRecord::kNoBinding, {0, 0}};
        items_[0] = {&mesh_, &records_[0], nullptr, 0};
        items_[1] = {&mesh_, &records_[1], nullptr, 0};
        items_[2] = {&otherMesh_, &records_[0], nullptr, 0};
        native_->ClearCalls();
    }
    void TearDown() override {
        if (context_ != nullptr) context_->Release();
        if (device_ != nullptr) device_->Release();
        native_->Release();
    }
    DrawEntry Entry(uint32_t item, uint8_t kind = 0, uint8_t passMask = DrawEntry::kPassMaskDefault) const {
        DrawEntry e;
        e.item = &items_[item];
        e.kind = kind;
        e.passMask = passMask;
        return e;
    }
    uint32_t Calls(const char* name) const { return native_->CountCalls(name); }
    // An entry an instance draws itself, of no instance.
    DrawEntry ObjectDrawEntry() const {
        DrawEntry e;
        e.item = reinterpret_cast<const GatherDrawItem*>(&objectDraw_);
        e.kind = kEntryIndirectWithRecord;
        return e;
    }

    platform::gpu::RecordingDevice* native_ = nullptr;
    ImplGpu::RenderingDeviceGpu* device_ = nullptr;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
    GeometryDrawItem::SubDraw range_{6, 3};
    GeometryDrawItem geometry_[2] = {};
    ModelMeshRecord mesh_{};
    ModelMeshRecord otherMesh_{};
    ModelDrawItemRecord records_[2] = {};
    GatherDrawItem items_[3];
    GatherIndirectItem objectDraw_{&mesh_, nullptr, nullptr, 0, nullptr};
    ModelInstanceRenderer renderer_;
};

TEST_F(RendererSubmitTest, SharedGeometryInOneRunSetsStreamsOnce) {
    struct Case {
        std::vector<DrawEntry> entries;
        uint32_t streamSets;
        uint32_t draws;
    };
    const Case cases[] = {
        {{Entry(0), Entry(0)}, 1, 2},
        // An object draw between them ends the run: the second entry binds again.
        {{Entry(0), ObjectDrawEntry(), Entry(0)}, 2, 2},
        {{Entry(0), Entry(1), Entry(0)}, 3, 3},
        // Another pass, and an entry whose mask lacks the context's pass, draw nothing.
        {{Entry(2), Entry(0, 0, 0x2)}, 0, 0},
    };
    for (const Case& c : cases) {
        native_->ClearCalls();
        renderer_.SubmitDrawEntriesUnfiltered(context_, kPass, kVariant, c.entries.data(),
                                              static_cast<uint32_t>(c.entries.size()));
        EXPECT_EQ(Calls("SetVertexBuffers"), c.streamSets) << c.entries.size();
        EXPECT_EQ(Calls("DrawIndexed"), c.draws) << c.entries.size();
    }
}

TEST_F(RendererSubmitTest, FilterDecidesPerEntry) {
    const DrawEntry entries[] = {Entry(0), Entry(1)};
    DrawEntryFilter rejectAll{[](const DrawEntry&, void*, uint32_t) { return false; }, nullptr};
    renderer_.SubmitDrawEntries(context_, kPass, kVariant, entries, 2, &rejectAll);
    EXPECT_EQ(Calls("DrawIndexed"), 0u);
    const GatherDrawItem* keep = &items_[1];
    DrawEntryFilter onlyOne{[](const DrawEntry& e, void* user, uint32_t passBit) {
                                EXPECT_EQ(passBit, 1u);
                                return e.item == *static_cast<const GatherDrawItem**>(user);
                            },
                            &keep};
    renderer_.SubmitDrawEntries(context_, kPass, kVariant, entries, 2, &onlyOne);
    EXPECT_EQ(Calls("DrawIndexed"), 1u);
}

class FixedQuerySource final : public OcclusionQuerySource {
public:
    explicit FixedQuerySource(ImplGpu::RenderingDeviceGpu* device) : queries(device->CreateQueries(1, 0)) {
        queries->AddRef();
    }
    ~FixedQuerySource() { queries->Release(); }
    platform::gpu::Query* GetQuery(uint32_t number, uint32_t value) override {
        numbers.push_back(number);
        EXPECT_EQ(value, 1u);
        ImplGpu::QueryArrayGpu::Entry entry{};
        return queries->GetQueries(0, 1, &entry) ? entry.query : nullptr;
    }
    ImplGpu::QueryArrayGpu* queries;
    std::vector<uint32_t> numbers;
};

TEST_F(RendererSubmitTest, OcclusionPassesQueryOrPredicateEntriesThatOwnAQuery) {
    FixedQuerySource source(device_);
    // Pass 1 records a query for the entry that owns one; the other draws without.
    OcclusionPassRecord pass1{1, &source, 10};
    const DrawEntry first[] = {Entry(0, 0, 0x2), Entry(1, 0, 0x4)};
    renderer_.SubmitDrawEntries(context_, kPass, kVariant, first, 2, nullptr, &pass1);
    EXPECT_EQ(Calls("Begin"), 1u);
    EXPECT_EQ(Calls("End"), 1u);
    EXPECT_EQ(source.numbers, std::vector<uint32_t>{10u});

    // Pass 2 predicates on the query; an entry without bit 1 draws unpredicated.
    native_->ClearCalls();
    OcclusionPassRecord pass2{2, &source, 0};
    const DrawEntry second[] = {Entry(0, 0, 0x4), Entry(1, 0, 0x6)};
    renderer_.SubmitDrawEntries(context_, kPass, kVariant, second, 2, nullptr, &pass2);
    EXPECT_EQ(Calls("DrawIndexed"), 2u);
    EXPECT_EQ(Calls("SetPredication"), 2u) << "set and cleared around the one entry that owns a query";
}

// A visible instance's gather block of one run, drawn through one entry of kind 2.
struct GatheredRun {
    explicit GatheredRun(const GatherDrawItem* items, uint32_t count) {
        run.items = const_cast<GatherDrawItem*>(items);
        run.count = count;
        block.runCount = 1;
        block.runs = &run;
        record.gatherBlock = &block;
    }
    InstanceDrawRun run{};
    InstanceGatherBlock block{};
    GatherInstanceRecord record{};
};

TEST_F(RendererSubmitTest, ARunDrawnThroughOneEntryDrawsItsItemsOfThePassVariant) {
    ModelMeshRecord otherVariant{};
    otherVariant.key = {0, kPass, kVariant + 1, 0};
    const GatherDrawItem runItems[] = {items_[0], items_[1], items_[2], {&otherVariant, &records_[0], nullptr, 0}};
    const GatherDrawItem sorted[] = {items_[1], items_[0]};
    struct Case {
        const char* what;
        uint8_t runFlags;
        uint64_t entryPass;
        uint32_t draws;
    };
    const Case cases[] = {
        {"every item of the variant, whatever its pass", 0, kPass, 3},
        {"a state-sorted run draws its sorted copy", InstanceDrawRun::kSortByState, kPass, 2},
        {"an entry of another pass draws nothing", 0, kPass + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GatheredRun gathered(runItems, 4);
        gathered.run.flags = c.runFlags;
        GatherRunHeader header{gathered.run.items, 4, 2, const_cast<GatherDrawItem*>(sorted), 0};
        if ((c.runFlags & InstanceDrawRun::kSortByState) != 0) gathered.run.indirect = &header;
        ModelMeshRecord entryMesh{};
        entryMesh.key = {0, c.entryPass, kVariant, 0};
        const GatherIndirectItem indirect{&entryMesh, nullptr, nullptr, 0, &gathered.record};
        DrawEntry entry;
        entry.item = reinterpret_cast<const GatherDrawItem*>(&indirect);
        entry.kind = kEntryIndirect;
        DrawEntry outOfRange = entry;
        outOfRange.runIndex = 1;
        const DrawEntry entries[] = {entry, outOfRange};
        native_->ClearCalls();
        renderer_.SubmitDrawEntriesUnfiltered(context_, kPass, kVariant, entries, 2);
        EXPECT_EQ(Calls("DrawIndexed"), c.draws);
    }
}

// Logs the draws the renderer leaves to it.
class SelfDrawingInstance final : public ModelInstance {
public:
    void DrawRunEntry(const InstanceDrawRequest& request, uint32_t passBit) const override {
        log.push_back("run " + std::to_string(passBit));
        requests.push_back(request);
    }
    void SetupItemDraw(const InstanceDrawRequest& request, const GatherCopiedItem& item, uint32_t mode) const override {
        log.push_back("setup " + std::to_string(mode));
        requests.push_back(request);
        copied = &item;
    }
    void DrawItemEntry(const InstanceDrawRequest& request, const GatherCopiedItem& item) const override {
        log.push_back(&item == copied ? "draw the item set up" : "draw another item");
        requests.push_back(request);
    }
    mutable std::vector<std::string> log;
    mutable std::vector<InstanceDrawRequest> requests;
    mutable const GatherCopiedItem* copied = nullptr;
};

TEST_F(RendererSubmitTest, RecordCarryingEntriesAreDrawnByTheirInstance) {
    RefPtr<SelfDrawingInstance> instance(new SelfDrawingInstance());
    GatherInstanceRecord record{};
    record.instance = instance.Get();
    ModelMeshRecord elsewhere{};
    elsewhere.key = {0, kPass + 1, kVariant, 0};
    const GatherIndirectItem run{&elsewhere, nullptr, nullptr, 0, &record};
    const GatherCopiedItem inPass{items_[0], &record};
    const GatherCopiedItem otherPass{items_[2], &record};
    DrawEntry entries[3];
    entries[0].item = reinterpret_cast<const GatherDrawItem*>(&run);
    entries[0].kind = kEntryIndirectWithRecord;
    entries[1].item = &inPass.item;
    entries[1].kind = kEntryCopied;
    entries[2].item = &otherPass.item;
    entries[2].kind = kEntryCopied;
    renderer_.SubmitDrawEntriesUnfiltered(context_, kPass, kVariant, entries, 3);

    EXPECT_EQ(instance->log, (std::vector<std::string>{"run 1", "setup 0", "draw the item set up"}))
        << "a run entry is not tested against the pass; a copied item of another pass is not drawn";
    ASSERT_EQ(instance->requests.size(), 3u);
    EXPECT_EQ(instance->requests[0].entry, &entries[0]);
    EXPECT_EQ(instance->requests[1].entry, &entries[1]);
    for (const InstanceDrawRequest& request : instance->requests) {
        EXPECT_EQ(request.context, context_);
        EXPECT_EQ(request.passName, kPass);
        EXPECT_EQ(request.passVariant, kVariant);
    }
    EXPECT_EQ(Calls("DrawIndexed"), 0u) << "the renderer itself draws none of them";
}

}  // namespace
}  // namespace rk::vadrel
