#include "engine/render/gfx/resource/res_renderer_animation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gfx/resource/res_model_instance_info.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_resolver.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "tests/support/counting_allocator.h"
#include "tools/model_writer/animation_writer.h"

namespace {

using namespace rk::gfnd;
using modelwriter::AnimationDesc;
using modelwriter::AnimationEntryDesc;
using modelwriter::AnimationKind;
using modelwriter::AnimationTrackDesc;
using Bytes = std::vector<uint8_t>;

AnimationEntryDesc AnimEntry(std::string name, std::vector<AnimationTrackDesc> tracks) {
    AnimationEntryDesc entry;
    entry.name = std::move(name);
    entry.tracks = std::move(tracks);
    return entry;
}

AnimationTrackDesc AnimTrack(uint8_t channel, std::vector<std::pair<float, float>> keys) {
    AnimationTrackDesc track;
    track.channel = channel;
    track.keys = std::move(keys);
    return track;
}

AnimationDesc PatternDesc(std::vector<std::string> textures) {
    AnimationDesc desc;
    desc.kind = AnimationKind::TexturePattern;
    desc.version = 2;
    desc.name = "ra_mat_face";
    desc.textures = std::move(textures);
    desc.entries = {AnimEntry("ra_param_diffuse", {AnimTrack(0, {{0, 0}, {10, 1}})})};
    return desc;
}

AnimationDesc DescOf(AnimationKind kind) {
    AnimationDesc desc;
    desc.kind = kind;
    switch (kind) {
        case AnimationKind::Material:
            desc.name = "ra_mat";
            desc.entries = {AnimEntry("", {AnimTrack(0, {{0, 1}, {10, 0}})})};
            break;
        case AnimationKind::Uv:
            desc.version = 3;
            desc.name = "ra_uv";
            desc.entries = {AnimEntry("ra_uv_a", {AnimTrack(0, {{0, 1}, {5, 2}})})};
            break;
        case AnimationKind::TexturePattern: return PatternDesc({"ra_tex_0", "ra_tex_1"});
        case AnimationKind::Visibility: desc.entries = {AnimEntry("ra_mesh", {AnimTrack(0, {{0, 1}})})}; break;
        case AnimationKind::Camera:
            desc.entries = {AnimEntry("ra_cam", {AnimTrack(0, {{0, 1}})})};
            desc.entries[0].settings.assign(14, 1.0f);
            break;
        case AnimationKind::Light:
            desc.entries = {AnimEntry("ra_light", {AnimTrack(19, {{0, 1}})})};
            desc.entries[0].settings.assign(28, 1.0f);
            break;
        case AnimationKind::Morph: break;
    }
    return desc;
}

// One animation resource type seen through what every one of them offers.
struct AnimationType {
    const char* className;
    const char* extension;
    AnimationKind kind;
    bool reloads;
    const rk::fnd::ResourceTypeInfo* (*type)();
    std::function<const void*(rk::fnd::ManagedResource*)> animation;
};

template <class T>
AnimationType TypeRow(const char* className, const char* extension, AnimationKind kind, bool reloads) {
    return {className, extension, kind, reloads, &T::GetTypeInfo,
            [](rk::fnd::ManagedResource* r) -> const void* { return static_cast<T*>(r)->GetAnimation(); }};
}

std::vector<AnimationType> AnimationTypes() {
    return {TypeRow<ResAnimMaterial>("ResAnimMaterial", "mat-anim", AnimationKind::Material, true),
            TypeRow<ResAnimTexPat>("ResAnimTexPat", "pt-anim", AnimationKind::TexturePattern, true),
            TypeRow<ResAnimTexSrt>("ResAnimTexSrt", "uv-anim", AnimationKind::Uv, true),
            TypeRow<ResAnimVis>("ResAnimVis", "vis-anim", AnimationKind::Visibility, true),
            TypeRow<ResAnimCameraContainer>("ResAnimCameraContainer", "cam-anim", AnimationKind::Camera, false),
            TypeRow<ResAnimLightContainer>("ResAnimLightContainer", "lit-anim", AnimationKind::Light, false)};
}

class ResRendererAnimationTest : public ::testing::Test {
protected:
    rk::fnd::ManagedResource* Make(const AnimationType& row) {
        rk::fnd::ManagedResource* resource = row.type()->create(&heap_);
        resource->AddRef();
        resource->SetTypeInfo(row.type());
        return resource;
    }
    test_support::CountingAllocator heap_;
};

TEST_F(ResRendererAnimationTest, TypesAreRegisteredUnderTheirClassNamesAndExtensions) {
    rk::fnd::ResourceTypeRegistry registry(&heap_);
    ASSERT_TRUE(registry.Fill());
    for (const AnimationType& row : AnimationTypes()) {
        const rk::fnd::ResourceTypeInfo* type = row.type();
        EXPECT_STREQ(type->typeName, row.className);
        EXPECT_STREQ(type->className, row.className);
        EXPECT_FALSE(type->IsBina()) << row.className;
        EXPECT_EQ(registry.FindTypeByName(row.className), type);
        EXPECT_EQ(registry.FindTypeByExtension(row.extension), type) << row.extension;
        EXPECT_STREQ(registry.FindExtensionOfType(type), row.extension);
    }
    EXPECT_EQ(registry.FindTypeByName("ResVantelTerrainInstanceInfo"), ResVantelTerrainInstanceInfo::GetTypeInfo());
    EXPECT_FALSE(ResVantelTerrainInstanceInfo::GetTypeInfo()->IsBina());
    EXPECT_EQ(registry.FindExtensionOfType(ResVantelTerrainInstanceInfo::GetTypeInfo()), nullptr);
}

TEST_F(ResRendererAnimationTest, LoadBuildsTheObjectAndRefusedBytesLeaveNone) {
    for (const AnimationType& row : AnimationTypes()) {
        SCOPED_TRACE(row.className);
        Bytes block = modelwriter::WriteAnimation(DescOf(row.kind));
        rk::fnd::ManagedResource* resource = Make(row);
        resource->Load(block.data(), block.size(), nullptr);
        const void* first = row.animation(resource);
        EXPECT_NE(first, nullptr);

        // New bytes replace the object where the type reloads and change nothing elsewhere.
        Bytes again = block;
        resource->OnReload(again.data(), again.size());
        const void* second = row.animation(resource);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second != first, row.reloads);

        // A cut file: where the type reloads, the object goes; a fresh load of it has none.
        Bytes cut(block.begin(), block.begin() + 12);
        resource->OnReload(cut.data(), cut.size());
        EXPECT_EQ(row.animation(resource) == nullptr, row.reloads);
        resource->Load(cut.data(), cut.size(), nullptr);
        EXPECT_EQ(row.animation(resource), nullptr);
        resource->Load(nullptr, 0, nullptr);
        EXPECT_EQ(row.animation(resource), nullptr);

        resource->Load(block.data(), block.size(), nullptr);
        EXPECT_NE(row.animation(resource), nullptr);
        resource->OnUnload(block.data(), block.size());
        EXPECT_EQ(row.animation(resource), nullptr);
        resource->Release();
    }
    EXPECT_EQ(heap_.LiveBlocks(), 0u);
}

// The textures of a load by name, each with a texture object of its own.
class PatternTextureLoad final : public rk::fnd::ResourceResolver {
public:
    explicit PatternTextureLoad(qel::fnd::IAllocator* heap) : heap_(heap) {}
    ~PatternTextureLoad() {
        for (auto& [name, texture] : textures_) texture->Release();
    }
    ResTexture* Add(const std::string& name) {
        auto* texture = static_cast<ResTexture*>(rk::fnd::CreateResourceObject<ResTexture>(heap_));
        texture->AddRef();
        texture->SetTypeInfo(ResTexture::GetTypeInfo());
        texture->SetTexture(MakeEmptyTexture(4, 4));
        textures_[name] = texture;
        return texture;
    }
    rk::fnd::ManagedResource* GetResource(qel::fnd::IAllocator*, const char* name,
                                          const rk::fnd::ResourceTypeInfo* type) override {
        const auto found = textures_.find(name);
        return found == textures_.end() || type != ResTexture::GetTypeInfo() ? nullptr : found->second;
    }

private:
    qel::fnd::IAllocator* heap_;
    std::map<std::string, ResTexture*> textures_;
};

TEST_F(ResRendererAnimationTest, PatternTexturesAreFoundByNameAndEachHeldOnce) {
    {
        PatternTextureLoad load(&heap_);
        ResTexture* first = load.Add("ra_tex_0");
        ResTexture* third = load.Add("ra_tex_2");
        ResAnimTexPat pattern(&heap_);
        Bytes block = modelwriter::WriteAnimation(PatternDesc({"ra_tex_0", "ra_tex_1", "ra_tex_2", "ra_tex_0"}));
        pattern.Load(block.data(), block.size(), nullptr);
        ASSERT_NE(pattern.GetAnimation(), nullptr);
        ASSERT_EQ(pattern.GetTextures().GetCount(), 4u);
        pattern.ResolveReferences(&load);
        // The second name is missing: its slot stays empty and nothing is recorded for it; the
        // first texture, named twice, is held once.
        EXPECT_EQ(pattern.GetTextures().Get(0), first->GetTexture());
        EXPECT_EQ(pattern.GetTextures().Get(1), nullptr);
        EXPECT_EQ(pattern.GetTextures().Get(2), third->GetTexture());
        EXPECT_EQ(pattern.GetTextures().Get(3), first->GetTexture());
        EXPECT_EQ(pattern.GetTextures().Dependencies().GetCount(), 2u);

        // A texture that arrives later fills its slot at the next resolution; the others stay.
        load.Add("ra_tex_1");
        pattern.ResolveReferences(&load);
        EXPECT_NE(pattern.GetTextures().Get(1), nullptr);
        EXPECT_EQ(pattern.GetTextures().Dependencies().GetCount(), 3u);

        // Refused bytes leave no animation and no texture slots.
        Bytes cut(block.begin(), block.begin() + 16);
        pattern.OnReload(cut.data(), cut.size());
        EXPECT_EQ(pattern.GetAnimation(), nullptr);
        EXPECT_EQ(pattern.GetTextures().GetCount(), 0u);
        pattern.ResolveReferences(&load);
    }
    EXPECT_EQ(heap_.LiveBlocks(), 0u);
}

}  // namespace
