#include "src/game/state/camera_service.h"

#include <gtest/gtest.h>

#include "engine/framework/game/camera/camera.h"
#include "engine/framework/game/camera/camera_messages.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"
#include "tests/src/game/state/service_fixture.h"

namespace app::camera {
namespace {

class CountingCamera final : public rk::game::GameObject {
public:
    explicit CountingCamera(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}
    bool OnMessage(rk::fnd::Message& message) override {
        if (message.GetId() == app_cmn::camera::MsgResetCamera::kId) ++resets;
        return true;
    }
    int resets = 0;
};

class CameraServiceTest : public test::ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        service = static_cast<CameraService*>(
            rk::game::GameServiceClass::Instantiate(CameraService::GetClassRecordStatic(), &heap));
        manager->AddService(service);
        for (CountingCamera*& camera : cameras) {
            camera = new (&heap) CountingCamera(&heap);
            manager->AddGameObject(camera);
        }
        service->AttachCamera(0, cameras[0], nullptr, nullptr);
        service->AttachCamera(2, cameras[1], nullptr, nullptr);
    }

    CameraService* service = nullptr;
    CountingCamera* cameras[2] = {};
};

TEST_F(CameraServiceTest, TheResetMessageResetsEverySlotsCamera) {
    MsgResetCameraSlots reset(2);
    EXPECT_TRUE(service->ProcessMessage(reset));
    EXPECT_EQ(cameras[0]->resets, 1);
    EXPECT_EQ(cameras[1]->resets, 1);
}

TEST_F(CameraServiceTest, AnArgumentAboveTwoIsHandledWithoutAReset) {
    MsgResetCameraSlots reset(3);
    EXPECT_TRUE(service->ProcessMessage(reset));
    EXPECT_EQ(cameras[0]->resets, 0);
    EXPECT_EQ(cameras[1]->resets, 0);
}

TEST_F(CameraServiceTest, LeavingTheGameKillsTheAttachedCameras) {
    manager->RemoveService(service);
    EXPECT_TRUE(cameras[0]->IsKilled());
    EXPECT_TRUE(cameras[1]->IsKilled());
}

TEST_F(CameraServiceTest, TheBridgeCopiesTheFramesChangesToTheCamera) {
    auto* frame = new (&heap) app_cmn::camera::CameraFrame(&heap);
    rk::game::Camera camera;
    service->AttachCamera(1, nullptr, frame, &camera);
    EXPECT_EQ(service->GetBridge(1).index, 1);
    EXPECT_EQ(service->GetBridge(0).target, nullptr);

    qel::math::Matrix44 view = qel::math::IdentityMatrix();
    view.m[3][0] = 5.0f;
    const app_cmn::camera::CameraProjection projection{0.5f, 300.0f, 1.2f};
    frame->SetStartProjection(projection);
    const_cast<CameraBridge&>(service->GetBridge(1)).OnUpdate(view, projection);
    EXPECT_EQ(camera.GetViewMatrix().m[3][0], 5.0f);
    EXPECT_EQ(camera.GetPerspective().fovy, 1.2f);
    EXPECT_EQ(camera.GetPerspective().aspect, 1.7777778f);
    EXPECT_EQ(camera.GetPerspective().nearClip, 0.5f);
    EXPECT_EQ(camera.GetPerspective().farClip, 300.0f);
    EXPECT_EQ(camera.GetTargetPosition().x, frame->GetView().target.x);
}

TEST(CameraBridgeTest, StartsUnattached) {
    const CameraBridge bridge;
    EXPECT_EQ(bridge.index, -1);
    EXPECT_EQ(bridge.frameData, nullptr);
    EXPECT_EQ(bridge.target, nullptr);
}

}  // namespace
}  // namespace app::camera
