// The effect resource: its own relocated copy of the image, the child effect names it
// collects, and the effects and textures it resolves.
#include "engine/render/gfx/effect/res_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_resolver.h"
#include "tests/support/counting_allocator.h"
#include "tools/effect_image_writer/effect_image_writer.h"

namespace rk::eff {
namespace {

using Layout = EffectImageLayout;
using effimagewriter::EffectDesc;
using effimagewriter::EmitterDesc;

const uint64_t kLoadedRecord = effimagewriter::EmitterRecordOffset(0);

// Answers the resources it holds by name and type and notes every request.
class NamedResolver final : public rk::fnd::ResourceResolver {
public:
    rk::fnd::ManagedResource* GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                          const rk::fnd::ResourceTypeInfo* type) override {
        requests.push_back(std::string(type->typeName) + ":" + name);
        allocators.push_back(allocator);
        const auto it = resources.find(name);
        return it != resources.end() && it->second->GetTypeInfo() == type ? it->second : nullptr;
    }
    std::map<std::string, rk::fnd::ManagedResource*> resources;
    std::vector<std::string> requests;
    std::vector<qel::fnd::IAllocator*> allocators;
};

class ResEffectTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (rk::fnd::ManagedResource* resource : made_) resource->Release();
        made_.clear();
        EXPECT_EQ(heap_.LiveBlocks(), 0u) << "something was not given back";
    }

    template <class T>
    T* Make(const char* name) {
        auto* resource = static_cast<T*>(rk::fnd::ManagedResource::CreateSimple(T::GetTypeInfo(), name, &heap_));
        resource->AddRef();
        made_.push_back(resource);
        return resource;
    }
    ResEffect* Load(const char* name, const EffectDesc& effect) {
        ResEffect* resource = Make<ResEffect>(name);
        std::vector<uint8_t> bytes = effimagewriter::WriteEffectImage(effect);
        resource->OnLoad(bytes.data(), bytes.size(), nullptr);
        return resource;
    }
    static std::vector<std::string> Names(const qel::ut::StringHashMap& table) {
        std::vector<std::string> names;
        for (auto it = table.begin(); it != table.end(); ++it) names.emplace_back(it.GetKey());
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::CountingAllocator heap_;
    std::vector<rk::fnd::ManagedResource*> made_;
};

TEST_F(ResEffectTest, LoadingRelocatesAnAlignedCopyAndLeavesTheGivenBytesAlone) {
    EmitterDesc emitter;
    emitter.blocks[2160] = {{{true, {{5, 1.0f, 2.0f}}}}};
    std::vector<uint8_t> bytes = effimagewriter::WriteEffectImage({.emitters = {emitter}});
    const std::vector<uint8_t> given = bytes;
    ResEffect* effect = Make<ResEffect>("spark");
    effect->OnLoad(bytes.data(), bytes.size(), nullptr);
    EXPECT_EQ(bytes, given);
    const auto* image = static_cast<const uint8_t*>(effect->GetEffectData());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, bytes.data());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image) % ResEffect::kImageAlignment, 0u);
    EXPECT_EQ(image[Layout::kRelocatedByte], 1);
    uint64_t block = 0;
    std::memcpy(&block, image + kLoadedRecord + 2160, 8);
    uint64_t stored = 0;
    std::memcpy(&stored, given.data() + kLoadedRecord + 2160, 8);
    EXPECT_EQ(block, reinterpret_cast<uintptr_t>(image) + stored);

    // A reload takes the new image in place of the old one.
    effect->OnReload(bytes.data(), bytes.size());
    EXPECT_NE(effect->GetEffectData(), nullptr);
    effect->OnUnload(nullptr, 0);
    EXPECT_EQ(effect->GetEffectData(), nullptr);
}

TEST_F(ResEffectTest, RefusedBytesLeaveNoImageAndResolveToNothing) {
    std::vector<uint8_t> unknown = effimagewriter::WriteEffectImage({.version = 11, .revisionDigit = 0, .emitters = {{}}});
    std::vector<uint8_t> addresses = effimagewriter::WriteEffectImage({.emitters = {{}}});
    addresses[Layout::kRelocatedByte] = 1;  // a file that claims to hold addresses already
    std::vector<uint8_t> tiny(8, 0);
    for (std::vector<uint8_t>* bytes : {&unknown, &addresses, &tiny}) {
        ResEffect* effect = Make<ResEffect>("bad");
        effect->OnLoad(bytes->data(), bytes->size(), nullptr);
        EXPECT_EQ(effect->GetEffectData(), nullptr);
        NamedResolver resolver;
        effect->ResolveReferences(&resolver);
        EXPECT_TRUE(effect->IsResolved());
        EXPECT_TRUE(resolver.requests.empty());
    }
}

TEST_F(ResEffectTest, ChildNamesComeFromTheListOrElseFromFlaggedChildRecords) {
    struct Case {
        const char* name;
        EmitterDesc emitter;
        std::vector<std::string> expected;
    };
    EmitterDesc listed;
    listed.listedChildren = {"ember", "", "smoke", "ember"};
    listed.effectFlags = Layout::kChildrenFromRecords;
    listed.childRecords = {{.flags = 1, .times = {}, .name = "ignored"}};
    EmitterDesc fromRecords;
    fromRecords.effectFlags = Layout::kChildrenFromRecords;
    fromRecords.childRecords = {{.flags = 1, .times = {}, .name = "flash"}, {.flags = 0, .times = {}, .name = "unflagged"},
                                {.flags = 1, .times = {}, .name = "ring"}};
    EmitterDesc unflagged = fromRecords;
    unflagged.effectFlags = 0;
    const std::vector<Case> cases = {
        {"listed names, empty skipped, twice kept once", listed, {"ember", "smoke"}},
        {"flagged child records", fromRecords, {"flash", "ring"}},
        {"no list and no flag", unflagged, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResEffect* effect = Load("parent", {.emitters = {c.emitter}});
        EXPECT_EQ(Names(effect->GetChildEffects()), c.expected);
        for (const std::string& name : c.expected) EXPECT_EQ(effect->FindChildEffect(name.c_str()), nullptr);
    }
}

TEST_F(ResEffectTest, ResolvingTakesChildEffectsTexturesAndWritesChildImages) {
    EmitterDesc emitter;
    emitter.listedChildren = {"ember", "missing"};
    emitter.referenceFlags = Layout::kReferencesTextures;
    emitter.textures = {"tex_a", "tex_gone"};
    ResEffect* effect = Load("parent", {.emitters = {emitter}});
    ResEffect* ember = Load("ember", {.emitters = {{}}});
    auto* texture = Make<rk::gfnd::ResTexture>("tex_a");
    NamedResolver resolver;
    resolver.resources = {{"ember", ember}, {"tex_a", texture}};

    effect->ResolveReferences(&resolver);
    EXPECT_TRUE(effect->IsResolved());
    EXPECT_EQ(effect->FindChildEffect("ember"), ember);
    EXPECT_EQ(effect->FindChildEffect("missing"), nullptr);
    EXPECT_EQ(effect->FindTexture("tex_a"), texture);
    EXPECT_EQ(effect->FindTexture("tex_gone"), nullptr);
    EXPECT_EQ(Names(effect->GetTextures()), (std::vector<std::string>{"tex_a", "tex_gone"}));
    EXPECT_EQ(ember->GetReferenceCount(), 2u);
    EXPECT_EQ(texture->GetReferenceCount(), 2u);
    for (qel::fnd::IAllocator* allocator : resolver.allocators) EXPECT_EQ(allocator, &heap_);

    const auto* image = static_cast<const uint8_t*>(effect->GetEffectData());
    uint64_t childImage = 0;
    std::memcpy(&childImage, image + kLoadedRecord + Layout::kChildRecords + Layout::kChildImage, 8);
    EXPECT_EQ(childImage, reinterpret_cast<uintptr_t>(ember->GetEffectData()));

    // Resolving again replaces rather than adds references; unloading gives them all back.
    effect->ResolveReferences(&resolver);
    EXPECT_EQ(ember->GetReferenceCount(), 2u);
    effect->OnUnload(nullptr, 0);
    EXPECT_EQ(ember->GetReferenceCount(), 1u);
    EXPECT_EQ(texture->GetReferenceCount(), 1u);
    EXPECT_TRUE(effect->IsResolved());
}

TEST_F(ResEffectTest, TexturesAreAskedForOnlyWhenListedAndNotSkipped) {
    struct Case {
        const char* name;
        uint32_t referenceFlags;
        uint32_t effectFlags;
        std::vector<std::string> requests;
        uint32_t gpuFlags = 0;
    };
    const std::vector<Case> cases = {
        {"listed", Layout::kReferencesTextures, 0, {"ResEffect:ember", "ResTexture:tex_a"}},
        {"not listed", 0, 0, {"ResEffect:ember"}},
        {"skipped: child effects only", Layout::kReferencesTextures, Layout::kSkipResourceReferences,
         {"ResEffect:ember"}},
        // No graphics device here: no GPU buffers, but the GPU particles' texture is asked for.
        {"GPU particles", Layout::kReferencesTextures, 0,
         {"ResEffect:ember", "ResTexture:tex_a", "ResTexture:tex_gpu"}, Layout::kHasGpuParticles},
        {"GPU particles skipped", Layout::kReferencesTextures, Layout::kSkipResourceReferences,
         {"ResEffect:ember"}, Layout::kHasGpuParticles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmitterDesc emitter;
        emitter.listedChildren = {"ember"};
        emitter.textures = {"tex_a"};
        emitter.referenceFlags = c.referenceFlags;
        emitter.effectFlags = c.effectFlags;
        emitter.gpuFlags = c.gpuFlags;
        emitter.gpuTexture = "tex_gpu";
        ResEffect* effect = Load("parent", {.emitters = {emitter}});
        NamedResolver resolver;
        effect->ResolveReferences(&resolver);
        EXPECT_EQ(resolver.requests, c.requests);
        EXPECT_EQ(effect->GetGpuConstantBuffer(), nullptr);
    }
}

}  // namespace
}  // namespace rk::eff
