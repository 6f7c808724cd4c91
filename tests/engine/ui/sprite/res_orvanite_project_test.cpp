#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_resolver.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "tests/support/counting_allocator.h"
#include "tools/layout_writer/layout_model.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

// Finds no texture (as every lookup of a run without a device ends) and keeps the names
// it was asked for.
class RecordingResolver final : public fnd::ResourceResolver {
public:
    fnd::ManagedResource* GetResource(qel::fnd::IAllocator* /*allocator*/, const char* name,
                                      const fnd::ResourceTypeInfo* /*type*/) override {
        asked.emplace_back(name);
        return nullptr;
    }

    std::vector<std::string> asked;
};

// Answers the names it holds with texture resources that, made without a device, have no view.
class TextureResolver final : public fnd::ResourceResolver {
public:
    TextureResolver(qel::fnd::IAllocator* heap, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            auto* texture = fnd::ManagedResource::CreateSimple(gfnd::ResTexture::GetTypeInfo(), name.c_str(), heap);
            texture->AddRef();
            textures_.push_back(texture);
        }
    }
    ~TextureResolver() {
        for (fnd::ManagedResource* texture : textures_) texture->Release();
    }
    fnd::ManagedResource* GetResource(qel::fnd::IAllocator* /*allocator*/, const char* name,
                                      const fnd::ResourceTypeInfo* /*type*/) override {
        for (fnd::ManagedResource* texture : textures_) {
            if (std::string(texture->GetName()) == name) return texture;
        }
        return nullptr;
    }

private:
    std::vector<fnd::ManagedResource*> textures_;
};

layout_writer::TextureModel Texture(const char* fileName, uint32_t flags) {
    layout_writer::TextureModel texture;
    texture.label = fileName;
    texture.fileName = fileName;
    texture.width = 4;
    texture.height = 4;
    texture.flags = flags;
    return texture;
}

std::vector<uint8_t> Layout(std::vector<layout_writer::TextureListModel> lists) {
    layout_writer::LayoutModel model;
    model.textureLists = std::move(lists);
    return layout_writer::WriteLayout(model);
}

class ResOrvaniteProjectTest : public testing::Test {
protected:
    void SetUp() override {
        resource_ = static_cast<ResOrvaniteProject*>(
            fnd::ManagedResource::CreateSimple(ResOrvaniteProject::GetTypeInfo(), "project", &heap_));
        resource_->AddRef();
    }
    void TearDown() override { resource_->Release(); }

    test_support::CountingAllocator heap_;
    ResOrvaniteProject* resource_ = nullptr;
};

TEST_F(ResOrvaniteProjectTest, EveryResolveAsksForEachEmptySlotByItsFilesStemUntilTheDataChanges) {
    std::vector<uint8_t> first =
        Layout({{"main", {Texture("panel.dds", 3), Texture("frame", 5)}}, {"extra", {Texture("a.b.png", 7)}}});
    resource_->OnLoad(first.data(), first.size(), nullptr);
    ASSERT_NE(resource_->GetLayoutData(), nullptr);
    const std::vector<std::string> names = {"panel", "frame", "a.b"};
    for (int resolve = 0; resolve < 2; ++resolve) {
        RecordingResolver resolver;
        resource_->ResolveDependencies(&resolver);
        EXPECT_EQ(resolver.asked, names) << "resolve " << resolve;
        EXPECT_FALSE(resource_->AreTexturesResolved());
    }
    ASSERT_NE(resource_->GetTextureTable(1), nullptr);
    EXPECT_EQ(resource_->GetTextureTable(0)->GetFlags(0), 3u);
    EXPECT_EQ(resource_->GetTextureTable(0)->GetFlags(1), 5u);
    EXPECT_EQ(resource_->GetTextureTable(1)->GetFlags(0), 7u);

    std::vector<uint8_t> second = Layout({{"main", {Texture("window.dds", 9)}}});
    resource_->OnReload(second.data(), second.size());
    second.assign(second.size(), 0);  // a reload copies the bytes
    RecordingResolver resolver;
    resource_->ResolveDependencies(&resolver);
    EXPECT_EQ(resolver.asked, std::vector<std::string>{"window"});
    EXPECT_EQ(resource_->GetTextureTable(0)->GetFlags(0), 9u);
    EXPECT_EQ(resource_->GetTextureTable(1), nullptr);

    resource_->OnUnload(nullptr, 0);
    RecordingResolver unloaded;
    resource_->ResolveDependencies(&unloaded);
    EXPECT_TRUE(unloaded.asked.empty());
}

// Only a project whose every texture was found may stop looking until a device comes: a
// missing one may come with a pack loaded later.
TEST_F(ResOrvaniteProjectTest, FoundTexturesWithoutADeviceWaitForOneAndAMissingOneIsLookedForAgain) {
    std::vector<uint8_t> layout = Layout({{"main", {Texture("panel.dds", 0), Texture("frame", 0)}}});
    resource_->OnLoad(layout.data(), layout.size(), nullptr);
    ASSERT_NE(resource_->GetLayoutData(), nullptr);
    EXPECT_FALSE(resource_->AreTexturesWaitingForDevice());

    TextureResolver oneMissing(&heap_, {"panel"});
    resource_->ResolveDependencies(&oneMissing);
    EXPECT_FALSE(resource_->AreTexturesResolved());
    EXPECT_FALSE(resource_->AreTexturesWaitingForDevice());

    TextureResolver bothFound(&heap_, {"panel", "frame"});
    resource_->ResolveDependencies(&bothFound);
    EXPECT_FALSE(resource_->AreTexturesResolved());
    EXPECT_TRUE(resource_->AreTexturesWaitingForDevice());

    resource_->OnReload(layout.data(), layout.size());
    EXPECT_FALSE(resource_->AreTexturesWaitingForDevice());
    resource_->ResolveDependencies(&bothFound);
    resource_->OnUnload(nullptr, 0);
    EXPECT_FALSE(resource_->AreTexturesWaitingForDevice());
}

}  // namespace
}  // namespace rk::ui
