#include "engine/render/vadrel/frame/hooked_draw_item_builder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "platform/gpu/recording/recording_device.h"

namespace {

using namespace rk::vadrel;

// Appends one item whose first input word is its tag.
class TaggedHook final : public DrawItemHook {
public:
    explicit TaggedHook(uint64_t tag) : tag_(tag) {}
    uint32_t AppendDrawItems(const DrawItemMaterial&, const MaterialDrawItemOutput* out,
                             MaterialDrawItemCounts* counts) const override {
        if (out != nullptr) {
            out->items[0] = MaterialDrawItem{};
            out->items[0].inputsA[0] = tag_;
        }
        *counts = {1, 1, 1};
        return 1;
    }
    uint64_t tag_;
};

class KeySet final : public ModelKeyTable {
public:
    bool IsKeySet(const char* key) const override { return keys.count(key) != 0; }
    std::set<std::string> keys;
};

std::vector<uint64_t> TagsOf(const HookedDrawItemBuilder& builder) {
    std::vector<uint64_t> tags;
    for (DrawItemHook* hook : builder.GetHooks()) tags.push_back(static_cast<TaggedHook*>(hook)->tag_);
    return tags;
}

class HookedBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto* hook : {&shadow_, &heightMap_, &colorMask_}) hook->AddRef();
        hooks_.SetHeightMapHook(&heightMap_);
        hooks_.SetColorMaskHook(&colorMask_);
    }
    TaggedHook shadow_{1};
    TaggedHook heightMap_{2};
    TaggedHook colorMask_{3};
    ModelInstanceHooks hooks_;
    KeySet keys_;
};

TEST_F(HookedBuilderTest, FlagsAndModelKeysChooseTheHooks) {
    using F = InstanceHookFlags;
    struct Case {
        uint32_t flags;
        std::set<std::string> keys;
        std::vector<uint64_t> tags;
        bool ownItemsOff;
    };
    const Case cases[] = {
        {0, {}, {}, false},
        {0, {"ShadowCa"}, {1}, false},
        {F::kNotShadowCaster, {"ShadowCa"}, {}, false},
        {F::kShadowCaster | F::kNotShadowCaster, {}, {1}, false},
        {F::kHeightMapReactor, {}, {2}, false},
        {0, {"ColorMas"}, {3}, false},
        {F::kColorMask | F::kShadowCaster | F::kHeightMapReactor, {}, {1, 2, 3}, false},
        {F::kDisableColorDraw, {}, {}, true},
        {0, {"DisableC"}, {}, true},
    };
    for (const Case& c : cases) {
        keys_.keys = c.keys;
        HookedDrawItemBuilder builder(hooks_, &shadow_, c.flags, &keys_);
        EXPECT_EQ(TagsOf(builder), c.tags) << std::hex << c.flags;
        EXPECT_EQ(builder.DropsOwnItems(), c.ownItemsOff) << std::hex << c.flags;
    }
    HookedDrawItemBuilder noKeys(hooks_, &shadow_, 0, nullptr);
    EXPECT_TRUE(noKeys.GetHooks().empty());
}

TEST_F(HookedBuilderTest, OnlyTheFirstSixteenMatchingRegisteredHooksAttachAfterTheOthers) {
    std::vector<TaggedHook*> registered;
    for (uint64_t i = 0; i < 20; ++i) {
        auto* hook = new TaggedHook(100 + i);
        hook->AddRef();
        // Every other hook asks for a flag the instance lacks.
        hooks_.RegisterHook(hook, i == 3 ? 0x1u : 0x10000000u);
        registered.push_back(hook);
    }
    hooks_.SetHookFactory([](void*) -> DrawItemHook* {
        auto* made = new TaggedHook(999);
        made->AddRef();
        return made;
    }, nullptr);
    HookedDrawItemBuilder builder(hooks_, &shadow_, 0x10000000u | InstanceHookFlags::kShadowCaster, nullptr);
    std::vector<uint64_t> expected = {1};
    for (uint64_t i = 0, taken = 0; i < 20 && taken < 16; ++i) {
        if (i == 3) continue;
        expected.push_back(100 + i);
        ++taken;
    }
    expected.push_back(999);
    EXPECT_EQ(TagsOf(builder), expected);
    for (TaggedHook* hook : registered) hook->Release();
}

TEST_F(HookedBuilderTest, HooksAppendTheirItemsAfterTheMaterialsOwn) {
    MaterialPassRecord passes[3] = {};
    DrawItemMaterial material;
    material.passes = passes;
    material.passCount = 3;  // two own items
    MaterialDrawItem items[8] = {};
    uint64_t names[4] = {};
    uint32_t codes[4] = {};
    uint16_t indices[16] = {};
    const MaterialDrawItemOutput out{items, names, codes, indices};
    HookedDrawItemBuilder builder(hooks_, &shadow_, InstanceHookFlags::kShadowCaster | InstanceHookFlags::kColorMask,
                                  nullptr);
    MaterialDrawItemCounts counts{};
    EXPECT_EQ(builder.BuildMaterialItems(material, &out, &counts), 4u);
    EXPECT_EQ(counts.itemCount, 4u);
    EXPECT_EQ(counts.indexCount, 6u);
    EXPECT_EQ(counts.parameterCount, 3u);
    EXPECT_EQ(items[2].inputsA[0], 1u);
    EXPECT_EQ(items[3].inputsA[0], 3u);
    MaterialDrawItemCounts counted{};
    EXPECT_EQ(builder.BuildMaterialItems(material, nullptr, &counted), 4u);
    // With the colour draw off the hooks' items come first; the parameters stay.
    HookedDrawItemBuilder dark(hooks_, &shadow_, InstanceHookFlags::kShadowCaster | InstanceHookFlags::kDisableColorDraw,
                               nullptr);
    EXPECT_EQ(dark.BuildMaterialItems(material, &out, &counts), 1u);
    EXPECT_EQ(items[0].inputsA[0], 1u);
    EXPECT_EQ(counts.parameterCount, 3u);
}

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new RenderManager();
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
        ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
        directory_ = std::filesystem::temp_directory_path() / ("capture_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override {
        std::filesystem::remove_all(directory_);
        delete manager_;
        EXPECT_EQ(native_->GetLiveObjectCount(), 0u);
        native_->Release();
    }
    platform::gpu::RecordingDevice* native_ = nullptr;
    RenderManager* manager_ = nullptr;
    std::filesystem::path directory_;
};

TEST_F(CaptureTest, CaptureIsWrittenAsADdsFileOfItsName) {
    TextureDesc desc;
    desc.surfaceFormat = 1;
    desc.width = 4;
    desc.height = 4;
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    RefPtr<IRenderResource> target(manager_->GetRenderingDevice()->CreateRenderTarget(desc));
    ASSERT_TRUE(target);
    ImplGpu::RenderingContextGpu* context = manager_->GetImmediateContext();
    const std::string name = (directory_ / "shot").string();
    ASSERT_TRUE(RenderManager::SaveCapture(context, target.Get(), name.c_str()));
    std::ifstream file(name + ".dds", std::ios::binary);
    char magic[4] = {};
    file.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "DDS ");
    EXPECT_FALSE(RenderManager::SaveCapture(context, target.Get(), nullptr));
    EXPECT_FALSE(RenderManager::SaveCapture(context, nullptr, name.c_str()));
}

// A capture that makes a square colour texture of the asked size, or fails as told.
class SquareCapture final : public SceneCapture {
public:
    enum class Outcome { kTexture, kFails, kSucceedsWithout };
    explicit SquareCapture(Outcome outcome) : outcome_(outcome) {}
    bool Capture(RefPtr<IRenderResource>* out, RenderManagerBase& manager, uint32_t size) override {
        sizes.push_back(size);
        if (outcome_ == Outcome::kFails) return false;
        if (outcome_ == Outcome::kSucceedsWithout) return true;
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = size;
        desc.height = size;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        *out = RefPtr<IRenderResource>(manager.GetRenderingDevice()->CreateRenderTarget(desc));
        return static_cast<bool>(*out);
    }
    std::vector<uint32_t> sizes;

private:
    Outcome outcome_;
};

std::string ReadCaptureFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(CaptureTest, CaptureToFileRendersAsTallAsTheRenderSizeAndWritesTheCapture) {
    ASSERT_TRUE(manager_->SetResolution(16, 16, 12, 8));
    SquareCapture capture(SquareCapture::Outcome::kTexture);
    RefPtr<IRenderResource> out;
    const std::string name = (directory_ / "view").string();
    ASSERT_TRUE(manager_->CaptureToFile(&out, capture, name.c_str()));
    EXPECT_TRUE(out);
    ASSERT_EQ(capture.sizes, std::vector<uint32_t>{8u});
    EXPECT_EQ(ReadCaptureFile(name + ".dds").substr(0, 4), "DDS ");
}

// Nothing captured, or a capture that comes back without a texture, writes no file.
TEST_F(CaptureTest, CaptureToFileWithoutACaptureWritesNothing) {
    for (const auto outcome : {SquareCapture::Outcome::kFails, SquareCapture::Outcome::kSucceedsWithout}) {
        SquareCapture capture(outcome);
        RefPtr<IRenderResource> out;
        const std::string name = (directory_ / "none").string();
        EXPECT_FALSE(manager_->CaptureToFile(&out, capture, name.c_str()));
        EXPECT_FALSE(std::filesystem::exists(name + ".dds"));
    }
    SquareCapture capture(SquareCapture::Outcome::kTexture);
    EXPECT_FALSE(manager_->CaptureToFile(nullptr, capture, "unused"));
    RefPtr<IRenderResource> out;
    EXPECT_FALSE(manager_->CaptureToFile(&out, capture, nullptr)) << "a capture without a name is not saved";
}

// A write cut short by the file size limit is reported as a failure, and the capture file
// written before stays whole.
TEST_F(CaptureTest, CaptureToFileReportsAShortWriteAndKeepsTheOldFile) {
    SquareCapture capture(SquareCapture::Outcome::kTexture);
    RefPtr<IRenderResource> out;
    const std::string name = (directory_ / "kept").string();
    ASSERT_TRUE(manager_->CaptureToFile(&out, capture, name.c_str()));
    const std::string before = ReadCaptureFile(name + ".dds");
    ASSERT_GT(before.size(), 512u);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = manager_->CaptureToFile(&out, capture, name.c_str());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadCaptureFile(name + ".dds"), before);
}

}  // namespace
