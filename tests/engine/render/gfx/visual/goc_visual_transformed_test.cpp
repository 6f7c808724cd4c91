#include "engine/render/gfx/visual/goc_visual_transformed.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/math/frustum.h"
#include "engine/core/transform/transform_frame.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/goc_transform.h"
#include "tests/engine/framework/game/game_test_support.h"
#include "tests/support/counting_allocator.h"

namespace {

using rk::gfx::GOCVisual;
using rk::gfx::GOCVisualTransformed;
using rk::gfx::VisibilityManager;

// A concrete visual that records its notifications.
class RecordingVisual final : public GOCVisualTransformed {
public:
    explicit RecordingVisual(qel::fnd::IAllocator* allocator) : GOCVisualTransformed(allocator) {}
    void OnVisualChanged(uint32_t kind, uint32_t argument, const void* data) override {
        GOCVisualTransformed::OnVisualChanged(kind, argument, data);
        kinds.push_back(kind);
    }
    std::vector<uint32_t> kinds;
};

class VisualWorld : public rk::game::test::GameWorldTest {
protected:
    void SetUp() override {
        rk::game::test::GameWorldTest::SetUp();
        visibility_ = static_cast<VisibilityManager*>(
            rk::game::GameServiceClass::Instantiate(VisibilityManager::GetStaticClass(), &heap));
        ASSERT_NE(visibility_, nullptr);
        manager->AddService(visibility_);
    }
    void TearDown() override {
        manager->KillAllGameObjects();
        manager->RemoveKilledObjects();
        manager->RemoveService(visibility_);
        rk::game::test::GameWorldTest::TearDown();
    }
    // An object with a transform at `position`, its frame's world brought up to date.
    rk::game::GameObject* NewPlacedObject(const qel::math::Vector4& position) {
        auto* object = new (&heap) rk::game::GameObject(&heap);
        manager->AddGameObject(object);
        auto* transform = static_cast<rk::game::GOCTransform*>(rk::game::GOCTransform::Create(&heap));
        rk::game::GOCTransformDesc desc;
        desc.position = position;
        transform->Setup(desc);
        object->AddComponent(transform);
        transform->GetFrame()->SetLocalPosition(position);
        transform->GetFrame()->UpdateAndNotify();
        return object;
    }
    VisibilityManager* visibility_ = nullptr;
};

TEST_F(VisualWorld, AttachPlacesTheVisualUnderItsOwnersFrameAndRegistersIt) {
    rk::game::GameObject* object = NewPlacedObject({1.0f, 2.0f, 3.0f, 0.0f});
    auto* visual = new (&heap) RecordingVisual(&heap);
    EXPECT_TRUE(visual->IsVisible());
    EXPECT_EQ(visual->GetLocalScale().x, 1.0f);
    EXPECT_EQ(visual->GetFlags(), GOCVisualTransformed::kEventSubscription);
    object->AddComponent(visual);

    const qel::math::Matrix44& world = visual->GetWorldMatrix();
    EXPECT_EQ(world(3, 0), 1.0f);
    EXPECT_EQ(world(3, 1), 2.0f);
    EXPECT_EQ(world(3, 2), 3.0f);
    EXPECT_EQ(world(3, 3), 1.0f);
    EXPECT_EQ(visual->GetWorldBounds().min.y, 2.0f);  // the zero box becomes the point
    EXPECT_EQ(visual->GetWorldBounds().max.z, 3.0f);
    ASSERT_EQ(visibility_->GetEntryCount(), 1u);
    EXPECT_EQ(visibility_->GetEntry(0)->worldBox, &visual->GetWorldBounds());

    // Detach unregisters and turns culling off, so a later attach does not register again.
    object->RemoveComponent(visual);
    EXPECT_EQ(visibility_->GetEntryCount(), 0u);
    EXPECT_EQ(visual->GetParentFrame(), nullptr);
    EXPECT_FALSE(visual->IsCullingEnabled());
    visual->AddRef();
    object->AddComponent(visual);
    EXPECT_EQ(visibility_->GetEntryCount(), 0u);
    visual->Release();
}

TEST_F(VisualWorld, DescriptionFrameCountsOnlyWithAParent) {
    rk::game::GameObject* object = NewPlacedObject({5.0f, 0.0f, 0.0f, 0.0f});
    rk::game::TransformFrame* loose = rk::game::TransformFrame::Create(&heap);
    loose->AddRef();
    auto* visual = new (&heap) RecordingVisual(&heap);
    GOCVisualTransformed::Description desc;
    desc.frame = loose;
    desc.cullingEnabled = 0;
    visual->Setup(&desc);
    object->AddComponent(visual);
    auto* transform = static_cast<rk::game::GOCTransform*>(object->GetComponent(rk::game::GOCTransform::GetStaticClass()));
    EXPECT_EQ(visual->GetParentFrame(), transform->GetFrame());
    EXPECT_EQ(visual->GetWorldMatrix()(3, 0), 5.0f);
    EXPECT_EQ(visibility_->GetEntryCount(), 0u);  // culling off

    // Under a parent the description frame is the one used.
    rk::game::TransformFrame* parent = rk::game::TransformFrame::Create(&heap);
    parent->AddRef();
    ASSERT_TRUE(loose->AttachTo(parent));
    auto* second = new (&heap) RecordingVisual(&heap);
    second->Setup(&desc);
    object->AddComponent(second);
    EXPECT_EQ(second->GetParentFrame(), loose);
    object->RemoveComponent(second);
    object->RemoveComponent(visual);
    loose->Release();
    parent->Release();
}

TEST_F(VisualWorld, LocalPlacementScalesThenRotatesThenMoves) {
    rk::game::GameObject* object = NewPlacedObject({0.0f, 0.0f, 0.0f, 0.0f});
    auto* visual = new (&heap) RecordingVisual(&heap);
    visual->SetLocalScale({2.0f, 2.0f, 2.0f, 0.0f});
    visual->SetLocalPosition({1.0f, 0.0f, 0.0f, 0.0f});
    visual->SetLocalBounds({{1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    object->AddComponent(visual);
    EXPECT_FLOAT_EQ(visual->GetWorldBounds().min.x, 3.0f);  // the local point (1, 0, 0)
    EXPECT_FLOAT_EQ(visual->GetWorldBounds().max.x, 3.0f);
}

TEST_F(VisualWorld, NotifiesVisibilityAndFrameChanges) {
    rk::game::GameObject* object = NewPlacedObject({0.0f, 0.0f, 0.0f, 0.0f});
    auto* visual = new (&heap) RecordingVisual(&heap);
    object->AddComponent(visual);
    visual->kinds.clear();

    visual->SetVisible(false);
    visual->SetVisible(false);  // notifies again though nothing changed
    EXPECT_FALSE(visual->IsVisible());
    EXPECT_EQ(visual->GetVisibilityEntry().visible, 0);
    EXPECT_EQ(visual->kinds, (std::vector<uint32_t>{GOCVisual::kVisibilityChanged, GOCVisual::kVisibilityChanged}));

    visual->kinds.clear();
    visual->OnTransformChanged(visual->GetParentFrame(), false);
    EXPECT_TRUE(visual->kinds.empty());  // no refresh pending
    visual->RequestRefresh();
    visual->OnTransformChanged(visual->GetParentFrame(), false);
    EXPECT_EQ(visual->kinds, std::vector<uint32_t>{GOCVisual::kTransformChanged});

    // The frame moving reaches the visual.
    visual->kinds.clear();
    visual->GetParentFrame()->SetLocalPosition({0.0f, 4.0f, 0.0f, 0.0f});
    visual->GetParentFrame()->UpdateAndNotify();
    EXPECT_EQ(visual->GetWorldMatrix()(3, 1), 4.0f);
    EXPECT_FALSE(visual->kinds.empty());
}

TEST(VisibilityManager, RegistersInOrderAndRemovesOnlyWhatIsListed) {
    test_support::CountingAllocator heap;
    {
        VisibilityManager manager(&heap);
        rk::gfx::VisibilityEntry a, b, c, stranger;
        for (auto* entry : {&a, &b, &c}) manager.Register(entry);
        manager.Unregister(&stranger);
        EXPECT_EQ(manager.GetEntryCount(), 3u);
        manager.Unregister(&a);
        ASSERT_EQ(manager.GetEntryCount(), 2u);
        EXPECT_EQ(manager.GetEntry(0), &b);
        EXPECT_EQ(manager.GetEntry(1), &c);
        EXPECT_EQ(manager.GetEntryTest(), &VisibilityManager::TestEntry);
        EXPECT_FALSE(VisibilityManager::TestEntry(stranger, qel::math::Frustum{}));  // no box
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
