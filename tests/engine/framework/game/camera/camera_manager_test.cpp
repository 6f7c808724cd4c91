#include "engine/framework/game/camera/camera_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/framework/game/camera/camera.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

using ::testing::ElementsAre;

class RecordingSink : public CameraViewSink {
public:
    void SetViewMatrix(int32_t viewport, const qel::math::Matrix44&) override { lines.push_back("matrix " + std::to_string(viewport)); }
    void SetPerspective(int32_t viewport, float fovy, float, float, float) override {
        lines.push_back("perspective " + std::to_string(viewport) + " " + TestObject::Format(fovy));
    }
    void SetTargetPosition(int32_t viewport, const qel::math::Vector4&) override { lines.push_back("target " + std::to_string(viewport)); }
    std::vector<std::string> lines;
};

class CameraManagerTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        cameras = static_cast<CameraManager*>(GameServiceClass::Instantiate(CameraManager::GetStaticClass(), &heap));
        cameras->SetViewportCount(2);
        cameras->SetViewSink(&sink);
        manager->AddService(cameras);
    }
    Camera* Make(int8_t viewport) {
        auto* camera = new (&heap) Camera(&heap, viewport);
        cameras->RegisterCamera(camera);
        return camera;
    }

    CameraManager* cameras = nullptr;
    RecordingSink sink;
};

TEST_F(CameraManagerTest, OnlyTheTopCameraOfAnActiveViewportReachesTheRenderer) {
    EXPECT_EQ(cameras->GetActiveMask(), 0x3);
    Camera* below = Make(0);
    Camera* top = Make(0);
    ASSERT_TRUE(cameras->PushCamera(below));
    ASSERT_TRUE(cameras->PushCamera(top));
    EXPECT_EQ(cameras->GetTopCamera(0), top);
    below->SetPerspective(1.0f, 1.0f, 0.1f, 10.0f);
    EXPECT_TRUE(sink.lines.empty());
    top->SetPerspective(0.5f, 1.0f, 0.1f, 10.0f);
    top->SetViewMatrix(qel::math::IdentityMatrix());
    top->SetTargetPosition({1, 2, 3, 0});
    EXPECT_THAT(sink.lines, ElementsAre("perspective 0 0.5", "matrix 0", "target 0"));
    sink.lines.clear();
    cameras->SetActiveMask(0x2);
    top->SetViewMatrix(qel::math::IdentityMatrix());
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_FLOAT_EQ(top->GetPerspective().fovy, 0.5f) << "the camera keeps the value either way";
}

TEST_F(CameraManagerTest, TopCameraQueriesOutsideTheStacksAnswerNull) {
    EXPECT_EQ(cameras->GetTopCamera(-1), nullptr);
    EXPECT_EQ(cameras->GetTopCamera(2), nullptr);
    EXPECT_EQ(cameras->GetTopCamera(1), nullptr) << "empty stack";
    Camera* camera = Make(1);
    EXPECT_TRUE(cameras->PushCamera(camera));
    cameras->PopCamera(camera);
    EXPECT_EQ(cameras->GetTopCamera(1), nullptr);
    Camera* outside = Make(5);
    EXPECT_FALSE(cameras->PushCamera(outside));
}

TEST_F(CameraManagerTest, RemovalFromTheGameDisconnectsTheCameras) {
    Camera* camera = Make(0);
    camera->AddRef();  // the manager's reference goes with it
    cameras->PushCamera(camera);
    EXPECT_EQ(camera->GetManager(), cameras);
    manager->RemoveService(cameras);
    EXPECT_EQ(camera->GetManager(), nullptr);
    camera->SetViewMatrix(qel::math::IdentityMatrix());
    EXPECT_TRUE(sink.lines.empty());
    camera->Release();
}

}  // namespace
}  // namespace rk::game::test
