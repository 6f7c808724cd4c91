#include "engine/render/gfx/visual/goc_visual_user_model.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/transform/transform_frame.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/goc_transform.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace {

using rk::gfx::GOCVisual;
using rk::gfx::GOCVisualUserModel;

class UserModelWorld : public rk::game::test::GameWorldTest {
protected:
    void TearDown() override {
        manager->KillAllGameObjects();
        manager->RemoveKilledObjects();
        rk::game::test::GameWorldTest::TearDown();
    }
    rk::game::GameObject* NewPlacedObject(const qel::math::Vector4& position) {
        auto* object = new (&heap) rk::game::GameObject(&heap);
        manager->AddGameObject(object);
        auto* transform = static_cast<rk::game::GOCTransform*>(rk::game::GOCTransform::Create(&heap));
        object->AddComponent(transform);
        transform->GetFrame()->SetLocalPosition(position);
        transform->GetFrame()->UpdateAndNotify();
        return object;
    }
};

TEST_F(UserModelWorld, ForwardsVisibilityPlacementAndBoundsToItsInstance) {
    rk::game::GameObject* object = NewPlacedObject({10.0f, 0.0f, 0.0f, 0.0f});
    auto* visual = static_cast<GOCVisualUserModel*>(GOCVisualUserModel::Create(&heap));
    EXPECT_EQ(visual->GetClassRecord(), GOCVisualUserModel::GetStaticClass());
    EXPECT_EQ(visual->GetFlags(), rk::gfx::GOCVisualTransformed::kEventSubscription | GOCVisualUserModel::kExtraEvents);
    auto* instance = new rk::vadrel::VisualModelInstance();
    instance->AddRef();
    visual->SetModelInstance(instance);
    visual->SetLocalBounds({{-1.0f, -1.0f, -1.0f, 0.0f}, {1.0f, 2.0f, 1.0f, 0.0f}});
    visual->SetLocalScale({3.0f, 3.0f, 3.0f, 0.0f});  // not applied to the bounds
    object->AddComponent(visual);

    // Attach places the instance and its bounds at once; the bounds are already in the world.
    ASSERT_EQ(instance->bounds, visual->GetBounds());
    EXPECT_NE(instance->flags & rk::vadrel::ModelInstance::kBoundsInViewSpace, 0);
    EXPECT_EQ(visual->GetBounds()[0], 9.0f);
    EXPECT_EQ(visual->GetBounds()[3], 11.0f);
    EXPECT_EQ(visual->GetBounds()[4], 2.0f);
    uint32_t stamps[4];
    instance->GetStamps(stamps);
    float world[16];
    std::memcpy(world, instance->GetWorldHistory().GetCurrent(), sizeof(world));
    EXPECT_EQ(world[12], 10.0f);

    visual->SetVisible(false);
    EXPECT_FALSE(instance->IsVisible());
    visual->SetVisible(true);
    EXPECT_TRUE(instance->IsVisible());

    const float origin[6] = {0, 0, 0, 5, 5, 5};
    visual->OnVisualChanged(GOCVisual::kBoundsOriginChanged, 0, origin);
    EXPECT_EQ(visual->GetBounds()[5], 5.0f);
    EXPECT_EQ(instance->flags & rk::vadrel::ModelInstance::kBoundsInViewSpace, 0) << "given bounds are the model's own";

    EXPECT_EQ(instance->GetRefCount(), 2u);
    manager->KillAllGameObjects();
    manager->RemoveKilledObjects();
    EXPECT_EQ(instance->GetRefCount(), 1u);  // the component's reference went with it
    EXPECT_EQ(instance->bounds, nullptr);
    instance->Release();
}

TEST_F(UserModelWorld, WithoutAnInstanceNothingIsForwarded) {
    rk::game::GameObject* object = NewPlacedObject({1.0f, 0.0f, 0.0f, 0.0f});
    auto* visual = static_cast<GOCVisualUserModel*>(GOCVisualUserModel::Create(&heap));
    object->AddComponent(visual);
    EXPECT_EQ(visual->GetModelInstance(), nullptr);
    visual->SetVisible(false);
    EXPECT_EQ(visual->GetBounds()[0], 0.0f);
    EXPECT_EQ(visual->GetWorldMatrix()(3, 0), 1.0f);
}

}  // namespace
