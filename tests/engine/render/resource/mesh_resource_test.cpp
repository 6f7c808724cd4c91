#include "engine/render/resource/mesh_resource.h"

#include <gtest/gtest.h>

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
    Held many(MeshResource::Create(1, 1, 0, 300, 1, real_));
    auto* resource = static_cast<MeshResource*>(many.object);
    EXPECT_EQ(resource->GetMeshGroupCount(), 300u & 0xFF);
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

}  // namespace
}  // namespace rk::vadrel
