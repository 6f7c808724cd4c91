#include "engine/render/resource/mesh_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/render/resource/material.h"
#include "platform/os/message_box.h"

namespace rk::vadrel {
namespace {

NameSymbol gStone("mesh_stone");
NameSymbol gGlass("mesh_glass");

// Answers materials by name; the default material for a null name.
class Resolver final : public IObjectResolver {
public:
    IRenderResource* Resolve(uint64_t tag, const NameSymbolEntry* name) override {
        asked.push_back(name != nullptr ? name->GetText() : "<default>");
        if (tag != kTagMaterial) return nullptr;
        auto it = objects.find(name);
        return it != objects.end() ? it->second : nullptr;
    }
    std::map<const NameSymbolEntry*, IRenderResource*> objects;
    std::vector<std::string> asked;
};

struct Held {
    explicit Held(RefCountObject* o) : object(o) { object->AddRef(); }
    ~Held() { object->Release(); }
    RefCountObject* object;
};

int32_t CaptureMessage(void* user, const char* text, const char*, uint32_t) {
    static_cast<std::vector<std::string>*>(user)->emplace_back(text);
    return platform::os::kMessageBoxAnswerOk;
}

class MeshResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::os::SetMessageBoxPresenter({&CaptureMessage, &messages_});
        resource_ = MeshResource::Create(3, 2, 2, 1, 1, nullptr);
        resource_->AddRef();
        resource_->SetMaterialName(0, gStone.GetEntry());
        resource_->SetMaterialName(1, gGlass.GetEntry());
        fallback_ = Material::CreateWithStream(0, 0);
        real_ = Material::CreateWithStream(0, 0);
        fallback_->AddRef();
        real_->AddRef();
        resolver_.objects[nullptr] = fallback_;
    }
    void TearDown() override {
        resource_->Release();
        fallback_->Release();
        real_->Release();
        (void)platform::os::SetMessageBoxPresenter(previous_);
    }
    platform::os::MessageBoxPresenter previous_;
    std::vector<std::string> messages_;
    MeshResource* resource_ = nullptr;
    Material* fallback_ = nullptr;
    Material* real_ = nullptr;
    Resolver resolver_;
};

TEST_F(MeshResourceTest, CreationLaysOutEveryArray) {
    EXPECT_EQ(resource_->GetDrawItemCount(), 3u);
    EXPECT_EQ(resource_->GetMeshCount(), 2u);
    EXPECT_EQ(resource_->GetMeshGroupCount(), 1u);
    ASSERT_NE(resource_->GetMesh(1), nullptr);
    EXPECT_EQ(resource_->GetMesh(2), nullptr);
    EXPECT_LT(resource_->GetBoundingBox()[0], -1e38f);  // contains everything until computed
    EXPECT_GT(resource_->GetBoundingBox()[5], 1e38f);
    EXPECT_EQ(MeshResource::Create(70000, 1, 1, 1, 1, nullptr), nullptr);
    EXPECT_EQ(MeshResource::Create(1, 1, 0, 256, 1, real_), nullptr);
    EXPECT_EQ(MeshResource::Create(1, 1, 0, 1, 256, real_), nullptr);
    Held many(MeshResource::Create(1, 1, 0, 255, 1, real_));
    auto* resource = static_cast<MeshResource*>(many.object);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetMeshGroupCount(), 255u);
    EXPECT_EQ(resource->GetOwner(0), real_);
    EXPECT_EQ(real_->GetRefCount(), 2u);
}

TEST_F(MeshResourceTest, UnboundMaterialsAreReportedAndCounted) {
    resolver_.objects[gStone.GetEntry()] = real_;
    EXPECT_EQ(resource_->BindMaterials(resolver_, MeshResource::kReportFailures), 1u);
    EXPECT_EQ(resource_->GetMaterial(0), real_);
    EXPECT_EQ(resource_->GetMaterial(1), nullptr);
    EXPECT_EQ(messages_, std::vector<std::string>{"mesh_glass"});
}

TEST_F(MeshResourceTest, TheDefaultNeverReplacesARealMaterial) {
    resolver_.objects[gStone.GetEntry()] = real_;
    resolver_.objects[gGlass.GetEntry()] = fallback_;
    const uint32_t flags = MeshResource::kUseDefault | MeshResource::kKeepBound;
    EXPECT_EQ(resource_->BindMaterials(resolver_, flags), 0u);
    EXPECT_EQ(resource_->GetMaterial(1), fallback_);
    // The slot holding the default is looked up again; the real one stays bound.
    resolver_.objects[gGlass.GetEntry()] = real_;
    resolver_.asked.clear();
    EXPECT_EQ(resource_->BindMaterials(resolver_, flags), 0u);
    EXPECT_EQ(resolver_.asked, (std::vector<std::string>{"<default>", "mesh_glass"}));
    EXPECT_EQ(resource_->GetMaterial(1), real_);
    // Without keep, a lookup giving only the default leaves the real material in place.
    resolver_.objects[gStone.GetEntry()] = fallback_;
    EXPECT_EQ(resource_->BindMaterials(resolver_, MeshResource::kUseDefault), 0u);
    EXPECT_EQ(resource_->GetMaterial(0), real_);
}

TEST_F(MeshResourceTest, WithoutMaterialsOnlyTheDefaultIsAskedFor) {
    Held empty(MeshResource::Create(0, 0, 0, 0, 0, nullptr));
    auto* resource = static_cast<MeshResource*>(empty.object);
    EXPECT_EQ(resource->BindMaterials(resolver_, MeshResource::kUseDefault | MeshResource::kReportFailures), 0u);
    EXPECT_EQ(resolver_.asked, std::vector<std::string>{"<default>"});
}


// Builds empty materials whose parent is the material copied in.
class MeshInstanceBuilder final : public IMaterialBuilder {
public:
    void BindShaders(const NameSymbolEntry*, IRenderResource*, IRenderResource*, IRenderResource*) override {}
    void BindEffectPass(const NameSymbolEntry*, const EffectPassRecord&) override {}
    void BindTexture(const NameSymbolEntry*, IRenderResource*) override {}
    uint32_t CountBindingRecords(const Material&) override { return 0; }
    void FillBindingRecords(const Material&, MaterialBindingRecord*, uint32_t) override {}
    void CopyMaterial(const Material* material) override { copied = material; }
    Material* Finish() override {
        Material* material = Material::CreateWithStream(0, 0);
        material->AddRef();
        material->SetParent(const_cast<Material*>(copied));
        return material;
    }
    const Material* copied = nullptr;
};

TEST_F(MeshResourceTest, InstantiatingBindsASharedCopyMadeForTheModel) {
    resolver_.objects[gStone.GetEntry()] = real_;
    resolver_.objects[gGlass.GetEntry()] = real_;
    MeshInstanceBuilder builder;
    EXPECT_EQ(resource_->BindMaterials(resolver_, MeshResource::kInstantiate, &builder), 0u);
    Material* stone = resource_->GetMaterial(0);
    ASSERT_NE(stone, nullptr);
    EXPECT_NE(stone, real_);
    EXPECT_EQ(stone->GetStream()->parent, real_);
    EXPECT_EQ(resource_->GetMaterial(1), stone) << "copies of one material are shared";
    EXPECT_EQ(stone->GetRefCount(), 2u);
    // Without a builder the found material is bound as it stands.
    EXPECT_EQ(resource_->BindMaterials(resolver_, MeshResource::kInstantiate), 0u);
    EXPECT_EQ(resource_->GetMaterial(0), real_);
}


NameSymbol gMeshNodeRoot("mesh_node_root");

TEST_F(MeshResourceTest, NodeTablesStartUnsetAndHoldWhatTheyAreGiven) {
    EXPECT_EQ(resource_->GetNodeMatrix(0), nullptr) << "no nodes yet";
    ASSERT_TRUE(resource_->CreateNodeTables(2, true));
    EXPECT_FALSE(resource_->CreateNodeTables(3, false)) << "the tables are made once";
    EXPECT_EQ(resource_->GetNodeCount(), 2u);
    EXPECT_EQ(resource_->GetNodeParent(1), MeshResource::kNoParent);
    const float* identity = resource_->GetNodeMatrix(1);
    ASSERT_NE(identity, nullptr);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(identity[k], k % 5 == 0 ? 1.0f : 0.0f) << k;

    const uint32_t nameRefs = gMeshNodeRoot.GetEntry()->GetRefCount();
    resource_->SetNodeName(0, gMeshNodeRoot.GetEntry());
    resource_->SetNodeParent(1, 0);
    float matrix[16] = {};
    matrix[12] = 5.0f;
    resource_->SetNodeMatrix(1, matrix);
    resource_->SetNodeMaterial(1, real_);
    resource_->SetNodeMaterial(2, real_);  // past the count: ignored
    EXPECT_STREQ(resource_->GetNodeName(0), "mesh_node_root");
    EXPECT_EQ(resource_->GetNodeName(1), nullptr);
    EXPECT_EQ(resource_->GetNodeParent(1), 0u);
    EXPECT_EQ(resource_->GetNodeMatrix(1)[12], 5.0f);
    EXPECT_EQ(resource_->GetNodeMaterial(1), real_);
    EXPECT_EQ(resource_->GetNodeMaterial(0), nullptr);
    EXPECT_EQ(real_->GetRefCount(), 2u);
    EXPECT_EQ(gMeshNodeRoot.GetEntry()->GetRefCount(), nameRefs + 1);
    resource_->Release();  // the tables' references go with the resource
    resource_ = MeshResource::Create(0, 0, 0, 0, 0, nullptr);
    resource_->AddRef();
    EXPECT_EQ(real_->GetRefCount(), 1u);
    EXPECT_EQ(gMeshNodeRoot.GetEntry()->GetRefCount(), nameRefs);
    EXPECT_FALSE(resource_->CreateNodeTables(0x10000, false));
    EXPECT_TRUE(resource_->CreateNodeTables(1, false));
    resource_->SetNodeMaterial(0, real_);
    EXPECT_EQ(resource_->GetNodeMaterial(0), nullptr) << "no node materials were asked for";
}


NameSymbol gMeshCombineBody("mesh_combine_body");

TEST_F(MeshResourceTest, CombiningSharesDrawItemsAndMergesEqualMaterials) {
    // Source a: materials {stone, glass}; source b: materials {stone (same object), glass
    // bound elsewhere}: three distinct materials.
    Held a(MeshResource::Create(2, 1, 2, 1, 1, nullptr));
    Held b(MeshResource::Create(1, 1, 2, 1, 1, nullptr));
    auto* first = static_cast<MeshResource*>(a.object);
    auto* second = static_cast<MeshResource*>(b.object);
    resolver_.objects[gStone.GetEntry()] = real_;
    resolver_.objects[gGlass.GetEntry()] = real_;
    for (MeshResource* source : {first, second}) {
        source->SetMaterialName(0, gStone.GetEntry());
        source->SetMaterialName(1, gGlass.GetEntry());
        EXPECT_EQ(source->BindMaterials(resolver_, 0), 0u);
        resolver_.objects[gGlass.GetEntry()] = fallback_;
    }
    DrawItem items[3] = {};
    first->SetDrawItem(0, &items[0], 1);
    first->SetDrawItem(1, &items[1], 0);
    second->SetDrawItem(0, &items[2], 1);
    gMeshCombineBody.GetEntry()->AddRef();  // one for each mesh record, which holds its name
    gMeshCombineBody.GetEntry()->AddRef();
    *first->GetMesh(0) = {gMeshCombineBody.GetEntry(), nullptr, 4, 2, 0, 0};
    *second->GetMesh(0) = {gMeshCombineBody.GetEntry(), nullptr, 5, 1, 0, 0};
    ASSERT_TRUE(second->CreateNodeTables(3, false));
    second->SetNodeParent(2, 1);

    MeshResource* const sources[] = {first, second};
    const uint16_t bits[] = {9, 4};
    bool sameNodes = true;
    Held combined(MeshResource::Combine(sources, 2, 1, bits, real_, &sameNodes));
    auto* out = static_cast<MeshResource*>(combined.object);
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(sameNodes);
    ASSERT_EQ(out->GetMaterialCount(), 3u);
    EXPECT_EQ(out->GetMaterialObject(2), fallback_);
    const uint16_t* indices = out->GetDrawItemMaterialIndices();
    EXPECT_EQ(out->GetDrawItem(2), &items[2]) << "draw items are shared, not copied";
    EXPECT_EQ((std::vector<uint16_t>{indices[0], indices[1], indices[2]}), (std::vector<uint16_t>{1, 0, 2}));
    EXPECT_EQ(out->GetMesh(1)->firstDrawItem, 2u);
    EXPECT_EQ(out->GetMesh(1)->key, 5u);
    ASSERT_EQ(out->GetMeshGroupCount(), 2u);
    EXPECT_EQ(out->GetMeshGroup(1)->firstMesh, 1u);
    EXPECT_EQ(out->GetMeshGroup(1)->groupBit, 4u);
    EXPECT_EQ(out->GetOwner(0), real_);
    EXPECT_EQ(out->GetOwner(2), second);
    EXPECT_EQ(second->GetRefCount(), 2u) << "the combination keeps its sources alive";
    EXPECT_EQ(out->GetNodeCount(), 3u);
    EXPECT_EQ(out->GetNodeParent(2), 1u);

    EXPECT_EQ(MeshResource::Combine(sources, 2, 2, nullptr, nullptr, nullptr), nullptr) << "chosen past the sources";
    EXPECT_EQ(MeshResource::Combine(sources, 0, 0, nullptr, nullptr, nullptr), nullptr);
}


TEST_F(MeshResourceTest, TheBoxSpansTheDrawItemsAndWidensToACubeWhenAsked) {
    resource_->ComputeBoundingBox();
    EXPECT_LT(resource_->GetBoundingBox()[0], -1e38f) << "nothing to span: the box stays";
    DrawItem items[2] = {};
    const float boxes[2][6] = {{0, 0, 0, 2, 1, 1}, {-2, 0, 0, 0, 1, 1}};
    for (int i = 0; i < 2; ++i) {
        std::memcpy(items[i].boxMin, boxes[i], sizeof(items[i].boxMin));
        std::memcpy(items[i].boxMax, boxes[i] + 3, sizeof(items[i].boxMax));
        resource_->SetDrawItem(i, &items[i], 0);
    }
    resource_->ComputeBoundingBox();
    const float* box = resource_->GetBoundingBox();
    EXPECT_EQ((std::vector<float>(box, box + 6)), (std::vector<float>{-2, 0, 0, 2, 1, 1}));
    items[1].flags = DrawItem::kWidensBox;
    resource_->ComputeBoundingBox();
    EXPECT_EQ((std::vector<float>(box, box + 6)), (std::vector<float>{-2, -1.5f, -1.5f, 2, 2.5f, 2.5f}));
}

}  // namespace
}  // namespace rk::vadrel
