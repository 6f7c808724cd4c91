#include "engine/render/resource/animation_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/base/name_symbol_table.h"
#include "tools/model_writer/animation_writer.h"

namespace rk::vadrel {
namespace {

using modelwriter::AnimationDesc;
using modelwriter::AnimationEntryDesc;
using modelwriter::AnimationKind;
using modelwriter::AnimationTrackDesc;

// A model of named materials, each with named texture parameters, and meshes whose
// sub-meshes use materials by name. Names are interned for the model's life.
class FakeAnimatedModel final : public AnimatedModelData {
public:
    struct Material {
        std::string name;
        std::vector<std::string> textureParameters;
    };
    struct Mesh {
        std::string name;
        std::vector<std::string> subMeshMaterials;
    };
    FakeAnimatedModel(std::vector<Material> materials, std::vector<Mesh> meshes)
        : materials_(std::move(materials)), meshes_(std::move(meshes)) {}
    ~FakeAnimatedModel() override {
        for (NameSymbolEntry* name : held_) name->Release();
    }

    uint32_t GetMaterialCount() const override { return static_cast<uint32_t>(materials_.size()); }
    NameSymbolEntry* GetMaterialName(uint32_t m) const override { return Name(materials_[m].name); }
    uint32_t FindParameters(uint32_t m, const NameSymbolEntry* kind, const NameSymbolEntry* name,
                            MaterialParameterHandle* out, uint32_t capacity) const override {
        if (kind != GetTextureNameParameterKind() || name == nullptr) return 0;
        uint32_t count = 0;
        const auto& parameters = materials_[m].textureParameters;
        for (size_t p = 0; p < parameters.size() && count < capacity; ++p) {
            if (parameters[p] == name->GetText()) out[count++] = &parameters[p];
        }
        return count;
    }
    uint32_t GetMeshCount() const override { return static_cast<uint32_t>(meshes_.size()); }
    NameSymbolEntry* GetMeshName(uint32_t m) const override { return Name(meshes_[m].name); }
    uint32_t GetSubMeshCount(uint32_t m) const override {
        return static_cast<uint32_t>(meshes_[m].subMeshMaterials.size());
    }
    NameSymbolEntry* GetSubMeshMaterialName(uint32_t m, uint32_t s) const override {
        return Name(meshes_[m].subMeshMaterials[s]);
    }
    const void* Parameter(uint32_t m, uint32_t p) const { return &materials_[m].textureParameters[p]; }

private:
    NameSymbolEntry* Name(const std::string& text) const {
        NameSymbolEntry* entry = NameSymbolTable::Intern(text.c_str());
        held_.push_back(entry);
        return entry;
    }
    std::vector<Material> materials_;
    std::vector<Mesh> meshes_;
    mutable std::vector<NameSymbolEntry*> held_;
};

// An interned name, released with the holder.
struct HeldName {
    explicit HeldName(const char* text) : entry(NameSymbolTable::Intern(text)) {}
    ~HeldName() { entry->Release(); }
    NameSymbolEntry* entry;
};

AnimationEntryDesc Entry(std::string name, std::vector<AnimationTrackDesc> tracks) {
    AnimationEntryDesc entry;
    entry.name = std::move(name);
    entry.frameRate = 30;
    entry.startFrame = 0;
    entry.endFrame = 60;
    entry.tracks = std::move(tracks);
    return entry;
}

AnimationTrackDesc Keys(uint8_t channel, std::vector<std::pair<float, float>> keys) {
    AnimationTrackDesc track;
    track.channel = channel;
    track.keys = std::move(keys);
    return track;
}

template <typename Object>
RefPtr<Object> ReadBlock(Object* (*read)(ImplGpu::RenderingDeviceGpu*, const void*, uint64_t, const char**),
                         const AnimationDesc& desc) {
    const std::vector<uint8_t> block = modelwriter::WriteAnimation(desc);
    return RefPtr<Object>(read(nullptr, block.data(), block.size(), nullptr));
}

RefPtr<MaterialAnimation> MaterialOf(const char* name) {
    AnimationDesc desc;
    desc.kind = AnimationKind::Material;
    desc.name = name;
    desc.entries = {Entry("", {Keys(0, {{0, 0}, {60, 1}})})};
    return ReadBlock<MaterialAnimation>(&ReadMaterialAnimation, desc);
}

TEST(MaterialAnimationBindingTest, BindsByNameSubMeshOrEveryMaterial) {
    RefPtr<FakeAnimatedModel> model(new FakeAnimatedModel({}, {{"ab_mesh", {"ab_skin", "ab_cloth"}}}));
    const HeldName cloth("ab_cloth");
    const HeldName other("ab_other");
    struct Case {
        const char* animated;
        const NameSymbolEntry* given;
        bool bound;
        bool answersOther;
    };
    const Case cases[] = {
        {"ab_cloth", nullptr, true, false},     {"ab_metal", nullptr, false, false},
        {"ab_cloth", other.entry, false, false}, {"ab_other", other.entry, true, true},
        {"ab_allmat_tint", nullptr, true, true},
    };
    for (const Case& c : cases) {
        RefPtr<MaterialAnimation> animation = MaterialOf(c.animated);
        ASSERT_NE(animation.Get(), nullptr);
        RefPtr<MaterialAnimationBinding> binding(MaterialAnimationBinding::Create(animation.Get()));
        ASSERT_NE(binding.Get(), nullptr);
        EXPECT_FLOAT_EQ(binding->Playback().GetEndTime(), 2.0f);
        EXPECT_FLOAT_EQ(binding->Playback().GetFrameRate(), 30.0f);
        EXPECT_EQ(binding->Bind(model.Get(), c.given), c.bound) << c.animated;
        EXPECT_EQ((binding->GetFlags() & AnimationBinding::kFlagBound) != 0, c.bound) << c.animated;
        MaterialAnimationBinding::Output out{};
        EXPECT_EQ(binding->Evaluate(other.entry, &out), c.answersOther) << c.animated;
    }
    EXPECT_EQ(MaterialAnimationBinding::Create(nullptr), nullptr);
}

TEST(MaterialAnimationBindingTest, EvaluateSamplesAtTheClockOnlyWhenDirty) {
    RefPtr<FakeAnimatedModel> model(new FakeAnimatedModel({}, {{"ab_mesh", {"ab_cloth"}}}));
    RefPtr<MaterialAnimation> animation = MaterialOf("ab_cloth");
    RefPtr<MaterialAnimationBinding> binding(MaterialAnimationBinding::Create(animation.Get()));
    ASSERT_TRUE(binding->BindModel(model.Get()));
    const HeldName cloth("ab_cloth");
    binding->Update(1.0f);  // frame 30 of 60
    MaterialAnimationBinding::Output out{};
    ASSERT_TRUE(binding->Evaluate(cloth.entry, &out));
    EXPECT_EQ(out.mask, 1u);
    EXPECT_FLOAT_EQ(out.values[0], 0.5f);
    EXPECT_FALSE(binding->Playback().IsDirty());
    binding->Playback().SetTime(1.5f);  // marks dirty
    ASSERT_TRUE(binding->Evaluate(cloth.entry, &out));
    EXPECT_FLOAT_EQ(out.values[0], 0.75f);
    binding->Unbind();
    EXPECT_EQ(binding->GetFlags() & AnimationBinding::kFlagBound, 0u);
}

TEST(VisibilityAnimationBindingTest, AnswersTheMeshesItDrives) {
    AnimationDesc desc;
    desc.kind = AnimationKind::Visibility;
    desc.entries = {Entry("ab_hat", {Keys(0, {{0, 1}, {30, 0}, {60, 0}})}),
                    Entry("ab_cape", {Keys(0, {{0, 0}, {30, 1}, {60, 1}})}), Entry("ab_missing", {})};
    RefPtr<VisibilityAnimation> animation = ReadBlock<VisibilityAnimation>(&ReadVisibilityAnimation, desc);
    ASSERT_NE(animation.Get(), nullptr);
    RefPtr<VisibilityAnimationBinding> binding(VisibilityAnimationBinding::Create(animation.Get()));
    ASSERT_NE(binding.Get(), nullptr);
    const HeldName hat("ab_hat");
    const HeldName cape("ab_cape");
    const HeldName boots("ab_boots");
    uint8_t visible = 9;
    EXPECT_FALSE(binding->Evaluate(hat.entry, &visible));  // not bound yet

    RefPtr<FakeAnimatedModel> nothing(new FakeAnimatedModel({}, {{"ab_boots", {}}}));
    EXPECT_FALSE(binding->Bind(nothing.Get()));
    RefPtr<FakeAnimatedModel> model(new FakeAnimatedModel({}, {{"ab_cape", {}}, {"ab_hat", {}}, {"ab_boots", {}}}));
    ASSERT_TRUE(binding->Bind(model.Get()));
    EXPECT_EQ(binding->GetRecord(0)->meshName, hat.entry);
    EXPECT_EQ(binding->GetRecord(2)->meshName, nullptr);
    EXPECT_EQ(binding->GetRecord(3), nullptr);

    binding->Update(1.5f);  // frame 45
    ASSERT_TRUE(binding->Evaluate(hat.entry, &visible));
    EXPECT_EQ(visible, 0);
    // The clock is clean now; the other mesh still answers for the same time.
    ASSERT_TRUE(binding->Evaluate(cape.entry, &visible));
    EXPECT_EQ(visible, 1);
    EXPECT_FALSE(binding->Evaluate(boots.entry, &visible));
    binding->Unbind();
    EXPECT_EQ(binding->GetRecord(0)->meshName, nullptr);
    EXPECT_FALSE(binding->Evaluate(hat.entry, &visible));
}

TEST(TexturePatternAnimationBindingTest, SwapsTexturesOfTheNamedParameters) {
    AnimationDesc desc;
    desc.kind = AnimationKind::TexturePattern;
    desc.version = 1;
    desc.name = "ab_face";
    desc.shared = "ab_eyes";
    desc.textures = {"ab_eye_open", "ab_eye_shut"};
    desc.entries = {Entry("", {Keys(0, {{0, 0}, {30, 1}, {60, 1}})})};
    RefPtr<TexturePatternAnimation> animation =
        ReadBlock<TexturePatternAnimation>(&ReadTexturePatternAnimation, desc);
    ASSERT_NE(animation.Get(), nullptr);
    RefPtr<MaterialAnimation> stand = MaterialOf("ab_texture_stand_in");
    IRenderResource* textures[] = {stand.Get(), nullptr};
    EXPECT_EQ(TexturePatternAnimationBinding::Create({animation.Get(), textures, 1}), nullptr);
    EXPECT_EQ(TexturePatternAnimationBinding::Create({nullptr, textures, 2}), nullptr);

    RefPtr<TexturePatternAnimationBinding> unmatched(
        TexturePatternAnimationBinding::Create({animation.Get(), textures, 2}));
    ASSERT_NE(unmatched.Get(), nullptr);
    EXPECT_EQ(stand->GetRefCount(), 2u);
    RefPtr<FakeAnimatedModel> other(new FakeAnimatedModel({{"ab_body", {"ab_eyes"}}}, {}));
    EXPECT_FALSE(unmatched->Bind(other.Get()));
    RefPtr<FakeAnimatedModel> model(new FakeAnimatedModel({{"ab_body", {}}, {"ab_face", {"ab_mask", "ab_eyes"}}}, {}));
    EXPECT_FALSE(unmatched->Bind(model.Get())) << "a second bind is refused";

    RefPtr<TexturePatternAnimationBinding> binding(
        TexturePatternAnimationBinding::Create({animation.Get(), textures, 2}));
    ASSERT_TRUE(binding->Bind(model.Get()));
    EXPECT_EQ(binding->GetRecordCount(), 1u);
    TexturePatternAnimationBinding::Assignment room[4] = {};
    TexturePatternAnimationBinding::Output out{0, room};
    EXPECT_FALSE(binding->Evaluate(0, &out));
    ASSERT_TRUE(binding->Evaluate(1, &out));
    ASSERT_EQ(out.count, 1u);
    EXPECT_EQ(room[0].parameter, model->Parameter(1, 1));
    EXPECT_EQ(room[0].texture, stand.Get());
    binding->Update(1.5f);  // frame 45: the second texture
    out.count = 0;
    ASSERT_TRUE(binding->Evaluate(1, &out));
    EXPECT_EQ(room[0].texture, nullptr);
    binding->Unbind();
    unmatched->Unbind();
    EXPECT_EQ(stand->GetRefCount(), 1u);

    // A key naming a texture past the list leaves the parameter's texture as it was.
    desc.entries = {Entry("", {Keys(0, {{0, 7}, {60, 7}})})};
    RefPtr<TexturePatternAnimation> past = ReadBlock<TexturePatternAnimation>(&ReadTexturePatternAnimation, desc);
    RefPtr<TexturePatternAnimationBinding> pastBinding(
        TexturePatternAnimationBinding::Create({past.Get(), textures, 2}));
    ASSERT_TRUE(pastBinding->Bind(model.Get()));
    out.count = 0;
    ASSERT_TRUE(pastBinding->Evaluate(1, &out));
    EXPECT_EQ(room[0].texture, nullptr);
}

RefPtr<UvAnimation> UvOf(const char* name, std::vector<std::string> entryNames) {
    AnimationDesc desc;
    desc.kind = AnimationKind::Uv;
    desc.version = 3;
    desc.name = name;
    for (std::string& entryName : entryNames) {
        desc.entries.push_back(Entry(entryName, {Keys(0, {{0, 0}, {60, 1}}), Keys(3, {{0, 2}, {60, 2}})}));
    }
    return ReadBlock<UvAnimation>(&ReadUvAnimation, desc);
}

TEST(UvAnimationBindingTest, BindsNamedParametersAndRenamesForAGivenMaterial) {
    RefPtr<FakeAnimatedModel> model(new FakeAnimatedModel(
        {{"ab_water", {"ab_water_ripple", "ab_water_foam"}}, {"ab_lava", {"ab_lava_ripple", "ab_lava_foam"}}}, {}));
    RefPtr<UvAnimation> animation = UvOf("ab_water", {"ab_water_ripple/ab_water_foam", "ab_water_none"});
    ASSERT_NE(animation.Get(), nullptr);

    RefPtr<UvAnimationBinding> own(UvAnimationBinding::Create(animation.Get()));
    ASSERT_TRUE(own->Bind(model.Get(), nullptr));
    EXPECT_EQ(own->GetRecordCount(), 1u);  // the entry that finds nothing does not count
    EXPECT_FALSE(own->Bind(model.Get(), nullptr)) << "a second bind is refused";
    UvAnimationBinding::Transform room[4] = {};
    UvAnimationBinding::Output out{0, room};
    EXPECT_FALSE(own->Evaluate(1, &out));
    own->Update(1.0f);  // frame 30
    ASSERT_TRUE(own->Evaluate(0, &out));
    ASSERT_EQ(out.count, 1u);
    ASSERT_EQ(room[0].parameterCount, 2u);
    EXPECT_EQ(room[0].parameters[0], model->Parameter(0, 0));
    EXPECT_EQ(room[0].parameters[1], model->Parameter(0, 1));
    EXPECT_FLOAT_EQ(room[0].transform[0], 2.0f);
    EXPECT_FLOAT_EQ(room[0].transform[4], 0.5f);

    // Given another material, "ab_water_ripple" is looked up as "ab_lava_ripple".
    const HeldName lava("ab_lava");
    RefPtr<UvAnimationBinding> renamed(UvAnimationBinding::Create(animation.Get()));
    ASSERT_TRUE(renamed->Bind(model.Get(), lava.entry));
    out.count = 0;
    ASSERT_TRUE(renamed->Evaluate(1, &out));
    ASSERT_EQ(room[0].parameterCount, 2u);
    EXPECT_EQ(room[0].parameters[0], model->Parameter(1, 0));
    EXPECT_EQ(room[0].parameters[1], model->Parameter(1, 1));
    // The scale-offset table applies to what is sampled next.
    renamed->ScaleOffset()[6] = 0.5f;  // scale u × 0.5
    renamed->Playback().MarkDirty();
    out.count = 0;
    ASSERT_TRUE(renamed->Evaluate(1, &out));
    EXPECT_FLOAT_EQ(room[0].transform[0], 1.0f);

    RefPtr<UvAnimation> nowhere = UvOf("ab_ice", {"ab_ice_ripple"});
    RefPtr<UvAnimationBinding> unmatched(UvAnimationBinding::Create(nowhere.Get()));
    EXPECT_FALSE(unmatched->Bind(model.Get(), nullptr));
    EXPECT_FALSE(unmatched->Evaluate(0, &out));
    EXPECT_EQ(UvAnimationBinding::Create(nullptr), nullptr);
}

}  // namespace
}  // namespace rk::vadrel
