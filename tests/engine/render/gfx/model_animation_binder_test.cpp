// The animation binders and their players on a visual model with an instance: what the
// players answer, what the instance's slots play as binders are set, filled, cleared and
// detached, and the binders surviving a reload of the model.
#include "engine/render/gfx/model_animation_binder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/res_material.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/gfx/resource/res_renderer_animation.h"
#include "engine/render/gfx/visual/background_visual_updater.h"
#include "engine/render/gfx/visual/visual_manager.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "tests/engine/framework/game/game_test_support.h"
#include "tests/engine/render/gfx/graphics_world_test.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/engine/render/gfx/written_model.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"
#include "engine/resource/resource/resource_resolver.h"
#include "tools/model_writer/animation_writer.h"
#include "tools/model_writer/material_writer.h"
#include "tools/model_writer/model_writer.h"

namespace {

using namespace rk;
using gfx::GOCVisualModel;
using gfx::MaterialAnimationBinder;
using gfx::VisibilityAnimationBinder;
using gfx::VisualModelDescription;
using modelwriter::AnimationDesc;
using modelwriter::AnimationKind;

constexpr float kBinderRate = 30.0f;

// A triangle with the material "mab_skin" in the group "mab_body".
std::vector<uint8_t> BinderTriangleModel() {
    modelwriter::ModelDesc model;
    modelwriter::Node root;
    root.name = "root";
    model.nodes = {root};
    return picture_test::WrittenOpaqueModel(model, "mab_body", picture_test::TriangleMesh("mab_skin"));
}

modelwriter::AnimationEntryDesc BinderEntry(const std::string& name, float value) {
    modelwriter::AnimationEntryDesc entry;
    entry.name = name;
    entry.frameRate = kBinderRate;
    entry.startFrame = 0;
    entry.endFrame = 60;
    modelwriter::AnimationTrackDesc track;
    track.keys = {{0, value}, {60, value}};
    entry.tracks = {track};
    return entry;
}

// The side of the window the world's graphics object draws; nothing drawn is looked at.
constexpr uint32_t kBinderWorldSize = 16;

class ModelAnimationBinderWorld : public picture_test::GraphicsWorldTest {
protected:
    void SetUp() override {
        SetUpGraphicsWorld(kBinderWorldSize, kBinderWorldSize, false);
        if (HasFatalFailure()) return;
        updater_ = static_cast<gfx::BackgroundVisualUpdater*>(
            game::GameServiceClass::Instantiate(gfx::BackgroundVisualUpdater::GetStaticClass(), &heap));
        updater_->AddRef();
        manager->AddService(updater_);
        LoadModel(BinderTriangleModel(), "mab_model");
        if (HasFatalFailure()) return;
        object_ = MakeObject("animated");
        object_->AddRef();
        manager->AddGameObject(object_);
        visual_ = static_cast<GOCVisualModel*>(object_->CreateComponent(GOCVisualModel::GetStaticClass()));
        VisualModelDescription description;
        description.model = model_;
        visual_->Setup(&description);
        ASSERT_TRUE(object_->AddComponent(visual_));
        ASSERT_NE(visual_->GetModelInstance(), nullptr);
    }
    void TearDown() override {
        manager->KillAllGameObjects();
        manager->RemoveKilledObjects();
        manager->RemoveService(updater_);
        for (fnd::ManagedResource* resource : resources_) resource->Release();
        object_->Release();
        updater_->Release();
        GraphicsWorldTest::TearDown();
    }

    template <class Resource>
    Resource* LoadAnimation(const AnimationDesc& desc) {
        auto* resource = new (&allocator_) Resource(&allocator_);
        resource->AddRef();
        resources_.push_back(resource);
        blocks_.push_back(modelwriter::WriteAnimation(desc));
        resource->Load(blocks_.back().data(), blocks_.back().size(), nullptr);
        EXPECT_NE(resource->GetAnimation(), nullptr);
        return resource;
    }
    gfnd::ResAnimMaterial* RedAnimation(float red) {
        AnimationDesc desc;
        desc.kind = AnimationKind::Material;
        desc.name = "mab_skin";
        desc.entries = {BinderEntry("", red)};
        return LoadAnimation<gfnd::ResAnimMaterial>(desc);
    }
    // Hides (or shows) the model's one mesh.
    gfnd::ResAnimVis* ShowAnimation(float shown) {
        AnimationDesc desc;
        desc.kind = AnimationKind::Visibility;
        desc.entries = {BinderEntry(model_->GetModelData()->GetMesh(0)->name->GetText(), shown)};
        return LoadAnimation<gfnd::ResAnimVis>(desc);
    }
    template <class Binder>
    Binder* MakeBinder(int32_t count) {
        auto* binder = new (&allocator_) Binder(&allocator_, visual_);
        binder->AddRef();
        EXPECT_TRUE(binder->Initialize(count));
        return binder;
    }

    gfx::BackgroundVisualUpdater* updater_ = nullptr;
    std::vector<fnd::ManagedResource*> resources_;
    std::vector<std::vector<uint8_t>> blocks_;
    game::GameObject* object_ = nullptr;
    GOCVisualModel* visual_ = nullptr;
};

TEST_F(ModelAnimationBinderWorld, APlayerDrivesItsClockInFramesAndAnswersMinusOneWithoutABinding) {
    MaterialAnimationBinder* binder = MakeBinder<MaterialAnimationBinder>(1);
    gfx::MaterialAnimationPlayer* player = binder->AddAnimation({RedAnimation(1.0f), 1, nullptr, 0});
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetBinding(), nullptr);
    EXPECT_NE(static_cast<vadrel::MaterialAnimationBinding*>(player->GetBinding())->GetFlags() &
                  vadrel::AnimationBinding::kFlagBound,
              0u)
        << "bound to the model's material";
    EXPECT_EQ(binder->GetSet()->GetEntry(0), player->GetBinding()) << "the first player plays in entry 0";
    EXPECT_FLOAT_EQ(player->GetInverseFrameCount(), 1.0f / kBinderRate);
    player->SetFrame(15.0f);
    EXPECT_FLOAT_EQ(player->GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(player->GetFrame(), 15.0f);
    EXPECT_FLOAT_EQ(player->GetEndFrame(), 60.0f);
    EXPECT_FLOAT_EQ(player->GetEnd(), 2.0f);
    EXPECT_EQ(player->GetBinding()->Playback().GetMode(), 1u);
    player->SetWeight(0.25f);
    player->SetSpeed(2.0f);
    EXPECT_FLOAT_EQ(player->GetWeight(), 0.25f);
    EXPECT_FLOAT_EQ(player->GetSpeed(), 2.0f);

    // The set has one entry: a second animation has no place.
    EXPECT_EQ(binder->AddAnimation({RedAnimation(0.0f), 0, nullptr, 0}), nullptr);
    EXPECT_EQ(binder->GetPlayerCount(), 1u);

    player->AddRef();
    binder->Clear();
    EXPECT_EQ(binder->GetSet()->GetEntry(0), nullptr);
    EXPECT_EQ(binder->GetPlayerCount(), 0u);
    for (const float value : {player->GetFrame(), player->GetTime(), player->GetEndFrame(), player->GetEnd(),
                              player->GetSpeed(), player->GetWeight()}) {
        EXPECT_EQ(value, -1.0f);
    }
    player->SetFrame(3.0f);  // nothing to set
    player->Release();
    binder->Release();
}

TEST_F(ModelAnimationBinderWorld, APlayerWhoseOwnerIsGoneOrHasNoInstanceStaysEmpty) {
    gfnd::ResAnimMaterial* red = RedAnimation(1.0f);
    MaterialAnimationBinder* binder = MakeBinder<MaterialAnimationBinder>(3);
    ASSERT_NE(binder->AddAnimation({nullptr, 0, nullptr, 0}), nullptr);
    EXPECT_EQ(binder->GetPlayer(0)->GetBinding(), nullptr) << "no resource";

    // Without an instance (the component left its object) the request is not played.
    EXPECT_TRUE(object_->RemoveComponent(visual_));
    gfx::MaterialAnimationPlayer* detached = binder->AddAnimation({red, 0, nullptr, 0});
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->GetBinding(), nullptr);
    EXPECT_EQ(detached->GetFrame(), -1.0f);
    binder->Release();
}

TEST_F(ModelAnimationBinderWorld, TheInstancePlaysTheFirstAnimationOfTheBinderSetOnIt) {
    vadrel::VisualModelInstance* instance = visual_->GetModelInstance();
    MaterialAnimationBinder* binder = MakeBinder<MaterialAnimationBinder>(2);
    visual_->SetMaterialAnimation(binder);
    EXPECT_EQ(visual_->GetMaterialAnimation(), binder);
    EXPECT_TRUE(visual_->IsInBackgroundUpdater()) << "a binder makes the visual one the updater advances";
    EXPECT_EQ(instance->GetMaterialColorPlayer(), nullptr) << "nothing added yet";

    // Animations added after the binder was set reach the instance.
    gfx::MaterialAnimationPlayer* first = binder->AddAnimation({RedAnimation(1.0f), 0, nullptr, 0});
    gfx::MaterialAnimationPlayer* second = binder->AddAnimation({RedAnimation(0.0f), 0, nullptr, 0});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(instance->GetMaterialColorPlayer(), first->GetBinding());

    // The background step advances both: the instance its own, the set the other.
    visual_->BackgroundUpdate(0.25f);
    EXPECT_FLOAT_EQ(first->GetTime(), 0.25f);
    EXPECT_FLOAT_EQ(second->GetTime(), 0.25f);

    // Clearing the binder's animations empties the instance's slot; a new first one fills it.
    binder->Clear();
    EXPECT_EQ(instance->GetMaterialColorPlayer(), nullptr);
    gfx::MaterialAnimationPlayer* again = binder->AddAnimation({RedAnimation(1.0f), 0, nullptr, 0});
    EXPECT_EQ(instance->GetMaterialColorPlayer(), again->GetBinding());

    // Detaching drops the binder from the component and the instance.
    binder->Detach();
    EXPECT_EQ(visual_->GetMaterialAnimation(), nullptr);
    EXPECT_EQ(instance->GetMaterialColorPlayer(), nullptr);
    EXPECT_EQ(binder->GetPlayerCount(), 0u);
    binder->Release();
}

TEST_F(ModelAnimationBinderWorld, ReplacingOrClearingABinderLetsTheOldOneGo) {
    vadrel::VisualModelInstance* instance = visual_->GetModelInstance();
    VisibilityAnimationBinder* first = MakeBinder<VisibilityAnimationBinder>(1);
    VisibilityAnimationBinder* second = MakeBinder<VisibilityAnimationBinder>(1);
    ASSERT_NE(first->AddAnimation({ShowAnimation(1.0f), 0, 0}), nullptr);
    ASSERT_NE(second->AddAnimation({ShowAnimation(0.0f), 0, 0}), nullptr);
    visual_->SetVisibilityAnimation(first);
    EXPECT_EQ(first->GetReferenceCount(), 2u);
    visual_->SetVisibilityAnimation(second);
    EXPECT_EQ(first->GetReferenceCount(), 1u);
    EXPECT_EQ(instance->GetVisibilityPlayer(), second->GetPrimaryBinding());
    // The old binder's changes no longer reach the instance.
    first->Clear();
    EXPECT_EQ(instance->GetVisibilityPlayer(), second->GetPrimaryBinding());
    visual_->ClearVisibilityAnimation();
    EXPECT_EQ(visual_->GetVisibilityAnimation(), nullptr);
    EXPECT_EQ(instance->GetVisibilityPlayer(), nullptr);
    EXPECT_EQ(second->GetReferenceCount(), 1u);
    first->Release();
    second->Release();
}

TEST_F(ModelAnimationBinderWorld, AHiddenMeshIsShownAgainByTheVisibilityPlayersReset) {
    vadrel::VisualModelInstance* instance = visual_->GetModelInstance();
    VisibilityAnimationBinder* binder = MakeBinder<VisibilityAnimationBinder>(1);
    visual_->SetVisibilityAnimation(binder);
    gfx::VisibilityAnimationPlayer* hide = binder->AddAnimation({ShowAnimation(0.0f), 0, 0});
    ASSERT_NE(hide, nullptr);
    ASSERT_NE(hide->GetBinding(), nullptr);
    visual_->BackgroundUpdate(0.1f);
    EXPECT_EQ(instance->GetDrawFlags(0), 0u) << "the animation hides the mesh";
    hide->Reset();
    EXPECT_EQ(instance->GetDrawFlags(0), vadrel::VisualModelInstance::kVisibleDrawItem);
    binder->Release();
}

// The instance's first material slot given a grey "diffuse_color" of its own. The value set
// reads its layout from here, so the slot lets go of it when this goes.
class GreyDiffuseSlot {
public:
    static constexpr float kGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};

    explicit GreyDiffuseSlot(vadrel::VisualModelInstance& instance) : instance_(instance) {
        names_[vadrel::kParameterConstants] = constantNames_;
        defaults_[vadrel::kParameterConstants] = slots_;
        counts_[vadrel::kParameterConstants] = 1;
        if (instance_.GetMaterialSlots() == nullptr) return;
        parameters_ = vadrel::ParameterValueSet::Create({names_, defaults_, counts_}, 0);
        if (parameters_ == nullptr) return;
        parameters_->AddRef();
        instance_.GetMaterialSlots()->SetParameters(0, parameters_);
    }
    ~GreyDiffuseSlot() {
        if (parameters_ != nullptr) {
            instance_.GetMaterialSlots()->SetParameters(0, nullptr);
            parameters_->Release();
        }
        diffuse_->Release();
    }
    GreyDiffuseSlot(const GreyDiffuseSlot&) = delete;
    GreyDiffuseSlot& operator=(const GreyDiffuseSlot&) = delete;

    [[nodiscard]] bool IsGiven() const { return parameters_ != nullptr; }
    [[nodiscard]] const float* Colour() const { return parameters_->Set().GetFloat4ArrayData(0); }

private:
    vadrel::VisualModelInstance& instance_;
    vadrel::NameSymbolEntry* diffuse_ = vadrel::NameSymbolTable::Intern("diffuse_color");
    vadrel::NameSymbolEntry* const constantNames_[1] = {diffuse_};
    vadrel::NameSymbolEntry* const* names_[vadrel::kParameterKindCount] = {};
    float grey_[4] = {kGrey[0], kGrey[1], kGrey[2], kGrey[3]};
    vadrel::Float4ArraySlot slots_[1] = {{grey_, 1, 0}};
    const void* defaults_[vadrel::kParameterKindCount] = {};
    uint32_t counts_[vadrel::kParameterKindCount] = {};
    vadrel::ParameterValueSetObject* parameters_ = nullptr;
};

TEST_F(ModelAnimationBinderWorld, TheMaterialPlayersResetGivesTheMaterialItsOwnColourAgain) {
    // The instance's material slot with a grey diffuse colour.
    vadrel::VisualModelInstance* instance = visual_->GetModelInstance();
    GreyDiffuseSlot slot(*instance);
    ASSERT_TRUE(slot.IsGiven());
    const float* grey = GreyDiffuseSlot::kGrey;
    const float* colour = slot.Colour();

    MaterialAnimationBinder* binder = MakeBinder<MaterialAnimationBinder>(1);
    visual_->SetMaterialAnimation(binder);
    gfx::MaterialAnimationPlayer* red = binder->AddAnimation({RedAnimation(1.0f), 0, nullptr, 0});
    ASSERT_NE(red, nullptr);
    visual_->BackgroundUpdate(0.1f);
    EXPECT_FLOAT_EQ(colour[0], 1.0f) << "the animation colours the material";
    red->Reset();
    for (uint32_t c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(colour[c], grey[c]) << c;

    // A player that plays nothing resets nothing.
    visual_->BackgroundUpdate(0.1f);
    red->ReleaseAnimation();
    red->Reset();
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    // The instance holder's reset restores every material, whoever coloured it.
    visual_->GetInstanceHolder()->ResetMaterialAnimation();
    EXPECT_FLOAT_EQ(colour[0], grey[0]);
    binder->Release();
}

// The instance plays every animation of a binder: the material animations blend by their
// weights (red 1 at weight 1, then red 0 at weight 0.5, give 0.5), and of two visibility
// animations that both answer the second decides; undoing shows what either hid.
TEST_F(ModelAnimationBinderWorld, EveryAnimationOfABinderReachesTheInstance) {
    vadrel::VisualModelInstance* instance = visual_->GetModelInstance();
    GreyDiffuseSlot slot(*instance);
    ASSERT_TRUE(slot.IsGiven());
    const float* grey = GreyDiffuseSlot::kGrey;
    const float* colour = slot.Colour();

    MaterialAnimationBinder* colours = MakeBinder<MaterialAnimationBinder>(2);
    visual_->SetMaterialAnimation(colours);
    gfx::MaterialAnimationPlayer* red = colours->AddAnimation({RedAnimation(1.0f), 0, nullptr, 0});
    gfx::MaterialAnimationPlayer* black = colours->AddAnimation({RedAnimation(0.0f), 0, nullptr, 0});
    ASSERT_NE(red, nullptr);
    ASSERT_NE(black, nullptr);
    black->SetWeight(0.5f);
    EXPECT_EQ(instance->GetAnimationSet(vadrel::VisualAnimationKind::kMaterial), colours->GetSet());

    VisibilityAnimationBinder* shows = MakeBinder<VisibilityAnimationBinder>(2);
    visual_->SetVisibilityAnimation(shows);
    ASSERT_NE(shows->AddAnimation({ShowAnimation(1.0f), 0, 0}), nullptr);
    ASSERT_NE(shows->AddAnimation({ShowAnimation(0.0f), 0, 0}), nullptr);

    visual_->BackgroundUpdate(0.1f);
    EXPECT_FLOAT_EQ(red->GetTime(), 0.1f) << "each animation is stepped once";
    EXPECT_FLOAT_EQ(black->GetTime(), 0.1f);
    EXPECT_FLOAT_EQ(colour[0], 0.5f);
    EXPECT_EQ(instance->GetDrawFlags(0), 0u) << "the second visibility animation hides the mesh";
    instance->ResetVisibility();
    EXPECT_EQ(instance->GetDrawFlags(0), vadrel::VisualModelInstance::kVisibleDrawItem);

    // Without animations the slot no longer plays the set.
    colours->Clear();
    EXPECT_EQ(instance->GetAnimationSet(vadrel::VisualAnimationKind::kMaterial), nullptr);
    colours->Release();
    shows->Release();
}

TEST_F(ModelAnimationBinderWorld, AReloadedModelRebuildsTheInstanceAndKeepsTheBinders) {
    MaterialAnimationBinder* colours = MakeBinder<MaterialAnimationBinder>(1);
    VisibilityAnimationBinder* shows = MakeBinder<VisibilityAnimationBinder>(1);
    visual_->SetMaterialAnimation(colours);
    visual_->SetVisibilityAnimation(shows);
    ASSERT_NE(colours->AddAnimation({RedAnimation(1.0f), 0, nullptr, 0}), nullptr);
    ASSERT_NE(shows->AddAnimation({ShowAnimation(1.0f), 0, 0}), nullptr);
    // A mark on the instance tells it from a new one (which may take its memory).
    constexpr uint32_t kOldInstance = 0x5151;
    visual_->GetModelInstance()->SetValue(kOldInstance);

    // A resource of another name, or of another type, changes nothing.
    gfnd::ResAnimMaterial* unrelated = RedAnimation(0.5f);
    unrelated->SetTypeInfo(gfnd::ResAnimMaterial::GetTypeInfo());
    unrelated->SetName("mab_model");
    visual_->OnGOCEvent(game::GOComponent::kEventResourceRemoved, object_, unrelated);
    EXPECT_EQ(visual_->GetModelInstance()->GetValue(), kOldInstance);
    auto* other = new (&allocator_) gfnd::ResModel(&allocator_);
    other->AddRef();
    other->SetTypeInfo(gfnd::ResModel::GetTypeInfo());
    other->SetName("mab_other");
    visual_->OnGOCEvent(game::GOComponent::kEventResourceRemoved, object_, other);
    EXPECT_EQ(visual_->GetModelInstance()->GetValue(), kOldInstance);
    other->Release();

    visual_->OnGOCEvent(game::GOComponent::kEventResourceRemoved, object_, model_);
    vadrel::VisualModelInstance* after = visual_->GetModelInstance();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->GetValue(), kOldInstance);
    after->SetValue(kOldInstance);
    EXPECT_NE(after->GetMaterialColorPlayer(), nullptr);
    EXPECT_EQ(after->GetMaterialColorPlayer(), colours->GetPrimaryBinding());
    EXPECT_EQ(after->GetVisibilityPlayer(), shows->GetPrimaryBinding());
    EXPECT_EQ(visual_->GetMaterialAnimation(), colours);

    // So does a reloaded material of the model's, and only of the model's.
    gfnd::ResMaterial material(&allocator_);
    material.SetTypeInfo(gfnd::ResMaterial::GetTypeInfo());
    material.SetName("mab_elsewhere");
    visual_->OnGOCEvent(game::GOComponent::kEventResourceRemoved, object_, &material);
    EXPECT_EQ(visual_->GetModelInstance()->GetValue(), kOldInstance);
    material.SetName("mab_skin");
    visual_->OnGOCEvent(game::GOComponent::kEventResourceRemoved, object_, &material);
    ASSERT_NE(visual_->GetModelInstance(), nullptr);
    EXPECT_NE(visual_->GetModelInstance()->GetValue(), kOldInstance);
    EXPECT_EQ(visual_->GetModelInstance()->GetVisibilityPlayer(), shows->GetPrimaryBinding());
    colours->Release();
    shows->Release();
}

TEST_F(ModelAnimationBinderWorld, AReloadedAnimationOfAModelMaterialIsBoundAnew) {
    MaterialAnimationBinder* binder = MakeBinder<MaterialAnimationBinder>(1);
    visual_->SetMaterialAnimation(binder);
    gfnd::ResAnimMaterial* red = RedAnimation(1.0f);
    red->SetTypeInfo(gfnd::ResAnimMaterial::GetTypeInfo());
    red->SetName("mab_elsewhere");
    gfx::MaterialAnimationPlayer* player = binder->AddAnimation({red, 0, nullptr, 0});
    ASSERT_NE(player->GetBinding(), nullptr);
    vadrel::AnimationBinding* first = player->GetBinding();
    first->AddRef();  // kept so that a new binding cannot take its memory

    // New bytes for the resource: the player keeps its binding until the model is told.
    red->OnReload(blocks_.back().data(), blocks_.back().size());
    EXPECT_EQ(player->GetBinding(), first);
    visual_->OnGOCEvent(game::GOComponent::kEventResourceAdded, object_, red);
    EXPECT_EQ(player->GetBinding(), first) << "not named as a material of the model";

    red->SetName("mab_skin");
    visual_->OnGOCEvent(game::GOComponent::kEventResourceAdded, object_, red);
    ASSERT_NE(player->GetBinding(), nullptr);
    EXPECT_NE(player->GetBinding(), first);
    EXPECT_EQ(binder->GetSet()->GetEntry(0), player->GetBinding());
    EXPECT_EQ(visual_->GetModelInstance()->GetMaterialColorPlayer(), player->GetBinding());
    first->Release();
    binder->Release();
}

// The one material resource of a load.
class BinderMaterialLoad final : public fnd::ResourceResolver {
public:
    explicit BinderMaterialLoad(gfnd::ResMaterial* material) : material_(material) {}
    fnd::ManagedResource* GetResource(qel::fnd::IAllocator*, const char* name, const fnd::ResourceTypeInfo* type) override {
        return type == gfnd::ResMaterial::GetTypeInfo() && std::string(material_->GetName()) == name ? material_ : nullptr;
    }

private:
    gfnd::ResMaterial* material_;
};

TEST_F(ModelAnimationBinderWorld, TexturePatternsAndTransformsFindTheTextureSlotsOfTheBoundMaterial) {
    // The model's material, with a "diffuse" texture slot, bound from a material resource.
    modelwriter::MaterialDesc skin;
    skin.program = "mab_program";
    skin.textures = {{"mab_tex", "mab_res", "diffuse", 0, 0, 0}};
    std::string error;
    std::optional<std::vector<uint8_t>> skinBytes = modelwriter::WriteMaterial(skin, &error);
    ASSERT_TRUE(skinBytes.has_value()) << error;
    auto* material = static_cast<gfnd::ResMaterial*>(fnd::CreateResourceObject<gfnd::ResMaterial>(&allocator_));
    material->AddRef();
    material->SetTypeInfo(gfnd::ResMaterial::GetTypeInfo());
    material->SetName("mab_skin");
    material->Load(skinBytes->data(), skinBytes->size(), nullptr);
    material->ResolveReferences(nullptr);
    BinderMaterialLoad load(material);
    model_->ResolveReferences(&load);
    ASSERT_NE(model_->GetModelData()->GetMaterial(0), nullptr);

    AnimationDesc pattern;
    pattern.kind = AnimationKind::TexturePattern;
    pattern.version = 2;
    pattern.name = "mab_skin";
    pattern.textures = {"mab_frame_0", "mab_frame_1"};
    pattern.entries = {BinderEntry("diffuse", 1.0f), BinderEntry("normal", 0.0f)};
    auto* patterns = MakeBinder<gfx::TexturePatternAnimationBinder>(1);
    gfx::TexturePatternAnimationPlayer* flips = patterns->AddAnimation({LoadAnimation<gfnd::ResAnimTexPat>(pattern), 0, 0});
    ASSERT_NE(flips, nullptr);
    auto* flipBinding = static_cast<vadrel::TexturePatternAnimationBinding*>(flips->GetBinding());
    ASSERT_NE(flipBinding, nullptr);
    EXPECT_EQ(flipBinding->GetRecordCount(), 1u) << "only the slot the material has";

    AnimationDesc transform;
    transform.kind = AnimationKind::Uv;
    transform.version = 3;
    transform.name = "mab_skin";
    transform.entries = {BinderEntry("diffuse", 0.5f)};
    auto* transforms = MakeBinder<gfx::TextureSrtAnimationBinder>(1);
    gfx::TextureSrtAnimationPlayer* moves =
        transforms->AddAnimation({LoadAnimation<gfnd::ResAnimTexSrt>(transform), 0, nullptr, 0});
    ASSERT_NE(moves, nullptr);
    auto* moveBinding = static_cast<vadrel::UvAnimationBinding*>(moves->GetBinding());
    ASSERT_NE(moveBinding, nullptr);
    EXPECT_EQ(moveBinding->GetRecordCount(), 1u);

    // The instance plays the transform; resetting it through the player is safe whether or not
    // the instance's slot holds the transform parameter.
    visual_->SetTextureTransformAnimation(transforms);
    EXPECT_EQ(visual_->GetModelInstance()->GetTexCoordPlayer(), moveBinding);
    visual_->BackgroundUpdate(0.1f);
    moves->Reset();

    patterns->Release();
    transforms->Release();
    material->Release();
}

}  // namespace
