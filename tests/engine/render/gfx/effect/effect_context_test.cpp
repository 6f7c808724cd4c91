// What the effect system's context keeps beside the runtime: the manager's listeners, the
// tables of named renderer objects, its buffer, its place among the resource manager's
// listeners, and how effect resources find what they name through the manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/render/base/blob_object.h"
#include "engine/render/base/ref_count_object.h"
#include "engine/render/gfx/effect/effect_name_tables.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "tests/engine/render/gfx/effect/effect_world.h"

namespace rk::eff {
namespace {

// Writes each thing it hears into a shared log, with the game or manager it was told of.
class RecordingListener final : public EffectManagerListener {
public:
    RecordingListener(qel::fnd::IAllocator* heap, std::vector<std::string>* log, std::string tag)
        : EffectManagerListener(heap), log_(log), tag_(std::move(tag)) {}
    void OnManagerAddedToGame(rk::game::GameManager* game) override { Write("added", game); }
    void OnManagerRemovedFromGame(rk::game::GameManager* game) override { Write("removed", game); }
    void OnRemovedFromManager(EffectManager* manager) override {
        Write(manager == GetEffectManager() ? "let go" : "let go by another", manager);
    }

private:
    void Write(const char* what, const void* by) {
        log_->push_back(tag_ + " " + what + (by != nullptr ? "" : " (null)"));
    }
    std::vector<std::string>* log_;
    std::string tag_;
};

class EffectContextTest : public test::EffectWorld {
protected:
    EffectManager* NewManager() {
        return static_cast<EffectManager*>(
            rk::game::GameServiceClass::Instantiate(EffectManager::GetStaticClass(), &heap));
    }
};

TEST_F(EffectContextTest, ManagerListenersFollowTheManagerIntoAndOutOfTheGameAndAreLetGoWithIt) {
    std::vector<std::string> log;
    EffectManager* effects = NewManager();
    effects->AddRef();  // kept past its removal from the game, to see it go
    auto* first = new (&heap) RecordingListener(&heap, &log, "first");
    auto* second = new (&heap) RecordingListener(&heap, &log, "second");
    first->AddRef();
    second->AddRef();
    EXPECT_TRUE(effects->AddManagerListener(first));
    EXPECT_TRUE(effects->AddManagerListener(second));
    EXPECT_FALSE(effects->AddManagerListener(nullptr));
    EXPECT_FALSE(manager_->AddManagerListener(first)) << "a listener has one manager";
    EXPECT_EQ(first->GetEffectManager(), effects);
    EXPECT_EQ(first->GetReferenceCount(), 2u) << "the manager holds one reference";

    game_->AddService(effects);
    game_->RemoveService(effects);
    EXPECT_EQ(log, (std::vector<std::string>{"first added", "second added", "first removed", "second removed"}));

    log.clear();
    effects->Release();  // the last reference: the manager goes
    EXPECT_EQ(log, (std::vector<std::string>{"first let go", "second let go"}))
        << "out of the game, leaving it is not told again";
    EXPECT_EQ(first->GetEffectManager(), nullptr);
    EXPECT_EQ(first->GetReferenceCount(), 1u);
    EXPECT_EQ(second->GetReferenceCount(), 1u);
    first->Release();
    second->Release();
}

TEST_F(EffectContextTest, EffectResourcesResolveEffectsByTypeAndOtherResourcesAsTheResourceManagerAnswers) {
    rk::fnd::ResourceManager* resources = library_->GetResources();
    auto* texture = static_cast<rk::fnd::ManagedResource*>(
        rk::fnd::ManagedResource::CreateSimple(rk::gfnd::ResTexture::GetTypeInfo(), "glow", &heap));
    texture->AddRef();
    resources->NotifyResourceAdded(texture);
    const rk::fnd::ResourceTypeInfo* textureType = rk::gfnd::ResTexture::GetTypeInfo();
    rk::fnd::ResourceResolver* resolver = manager_;

    EXPECT_EQ(resolver->GetResource(&heap, "spark", ResEffect::GetTypeInfo()), nullptr) << "no system yet";
    StartEffectSystem();
    EXPECT_EQ(resolver->GetResource(&heap, "spark", ResEffect::GetTypeInfo()), library_->Get(0));
    EXPECT_EQ(resolver->GetResource(nullptr, "smoke", ResEffect::GetTypeInfo()), library_->Get(1))
        << "the allocator is not needed";
    EXPECT_EQ(resolver->GetResource(&heap, "glow", ResEffect::GetTypeInfo()), nullptr)
        << "a texture is no effect";
    EXPECT_EQ(resolver->GetResource(&heap, "glow", textureType), texture);
    EXPECT_EQ(resolver->GetResource(&heap, "spark", textureType), nullptr);
    EXPECT_EQ(resolver->GetResource(&heap, "fog", ResEffect::GetTypeInfo()), nullptr);

    resources->NotifyResourceRemoved(texture);
    texture->Release();
}

TEST_F(EffectContextTest, NameTablesHoldOneReferencePerEntryAndReleaseThemAll) {
    vadrel::RefPtr<vadrel::BlobObject> red(vadrel::BlobObject::Create(16));
    vadrel::RefPtr<vadrel::BlobObject> blue(vadrel::BlobObject::Create(16));
    {
        EffectNameTables tables(&heap, 2);
        std::string name = "ember";
        EXPECT_TRUE(tables.Set(0, name.c_str(), red.Get()));
        name = "changed";  // the table keeps its own copy of the name
        EXPECT_EQ(tables.Find(0, "ember"), red.Get());
        EXPECT_EQ(tables.Find(1, "ember"), nullptr) << "each table has its own names";
        EXPECT_EQ(red->GetRefCount(), 2u);

        EXPECT_TRUE(tables.Set(0, "ember", blue.Get()));
        EXPECT_EQ(red->GetRefCount(), 1u) << "the replaced object is released";
        EXPECT_EQ(blue->GetRefCount(), 2u);
        EXPECT_TRUE(tables.Set(1, "ash", red.Get()));
        EXPECT_FALSE(tables.Set(2, "ash", red.Get())) << "past the last table";
        EXPECT_FALSE(tables.Set(0, "", red.Get()));
        EXPECT_FALSE(tables.Set(0, nullptr, red.Get()));
        EXPECT_EQ(red->GetRefCount(), 2u);

        EXPECT_TRUE(tables.Set(1, "ash", nullptr));
        EXPECT_EQ(tables.Find(1, "ash"), nullptr);
        EXPECT_EQ(red->GetRefCount(), 1u) << "a removed entry lets its object go";
        EXPECT_TRUE(tables.Set(1, "soot", red.Get()));

        tables.ReleaseValues();
        EXPECT_EQ(red->GetRefCount(), 1u);
        EXPECT_EQ(blue->GetRefCount(), 1u);
        EXPECT_EQ(tables.GetEntryCount(0), 0u);
        EXPECT_EQ(tables.GetCount(), 2u) << "the tables stay";
        EXPECT_TRUE(tables.Set(0, "ember", red.Get()));
    }
    EXPECT_EQ(red->GetRefCount(), 1u) << "the tables' end lets every object go";
}

TEST_F(EffectContextTest, TheContextLetsGoOfItsNamedObjectsBufferAndResourceListenerWithTheManager) {
    vadrel::RefPtr<vadrel::BlobObject> ember(vadrel::BlobObject::Create(16));
    EffectManager* effects = NewManager();
    effects->AddRef();
    ASSERT_TRUE(effects->InitializeContext(std::make_unique<EffectRuntime>(), library_->GetResources()));
    EffectContext* context = effects->GetContext();
    EXPECT_EQ(context->nameTables.GetCount(), EffectContext::kNameTableCount);
    EXPECT_TRUE(context->nameTables.Set(0, "ember", ember.Get()));
    EXPECT_TRUE(context->ReserveBuffer(&heap, 256));
    ASSERT_NE(context->buffer.data, nullptr);
    EXPECT_EQ(context->buffer.size, 256u);

    ClearNameTables(*context);
    EXPECT_EQ(ember->GetRefCount(), 1u);
    EXPECT_TRUE(context->nameTables.Set(0, "ember", ember.Get()));
    effects->Release();
    EXPECT_EQ(ember->GetRefCount(), 1u);
    // The counting heap finds the buffer given back at the end of the test; an effect
    // arriving now must not reach the listener of the context that went.
    library_->Add("flare");
}

TEST(EffectCreateInfo, AnEffectOnAModelIsToldItsInstanceAndSkinningNodesFromTwoOn) {
    struct Case {
        uint32_t nodes;
        uint32_t told;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{40, 40}}) {
        SCOPED_TRACE(c.nodes);
        vadrel::RefPtr<vadrel::VisualModelInstance> instance(new vadrel::VisualModelInstance());
        instance->SetupHistories(c.nodes);
        const EffectCreateInfo info = MakeEffectCreateInfo(nullptr, instance.Get());
        EXPECT_EQ(info.modelInstance, instance.Get());
        EXPECT_EQ(info.modelData, instance->GetFirstMaterialProgramData());
        EXPECT_EQ(info.modelValue, c.told);
    }
    const EffectCreateInfo none = MakeEffectCreateInfo(nullptr, nullptr);
    EXPECT_EQ(none.modelInstance, nullptr);
    EXPECT_EQ(none.modelData, nullptr);
    EXPECT_EQ(none.modelValue, 0u);
}

TEST_F(EffectContextTest, AnEffectOnAModelWithoutAnInstanceIsToldOfNone) {
    EffectRuntime* runtime = StartEffectSystem();
    rk::game::GameObject* object = NewObject();
    auto* visual = static_cast<gfx::GOCVisualModel*>(object->CreateComponent(gfx::GOCVisualModel::GetStaticClass()));
    ASSERT_TRUE(object->AddComponent(visual));
    ASSERT_EQ(visual->GetModelInstance(), nullptr);
    EffectHandle handle;
    manager_->CreateEffect(&handle, "spark", qel::math::IdentityMatrix(), nullptr, 0, 0, 0, 0.0f, visual);
    EXPECT_TRUE(handle.IsValid());
    EXPECT_EQ(runtime->GetLastCreateInfo().resource, library_->Get(0));
    EXPECT_EQ(runtime->GetLastCreateInfo().modelInstance, nullptr);
}

}  // namespace
}  // namespace rk::eff
