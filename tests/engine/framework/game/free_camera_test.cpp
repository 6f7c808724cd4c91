#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/camera/camera.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/input_manager.h"
#include "engine/framework/game/render_texture_free_camera_manager.h"
#include "engine/framework/game/rk_free_camera.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game {
namespace {

class FreeCameraTestListener final : public FreeCameraListener {
public:
    explicit FreeCameraTestListener(test::EventLog* log) : log_(log) {}
    void OnFreeCameraDestroyed(RKFreeCamera* camera) override {
        log_->Add(std::string("destroyed ") + (camera->IsActive() ? "active" : "inactive"));
    }
    void OnFreeCameraViewChanged(RKFreeCamera*) override { log_->Add("view"); }
    void OnFreeCameraPerspectiveChanged(RKFreeCamera*) override { log_->Add("perspective"); }

private:
    test::EventLog* log_;
};

class FreeCameraTestInputListener final : public InputManagerListener {
public:
    explicit FreeCameraTestInputListener(test::EventLog* log) : log_(log) {}
    void OnReceiverUnregistered(InputManager*, InputReceiver*) override { log_->Add("receiver unregistered"); }

private:
    test::EventLog* log_;
};

class FreeCameraTestController final : public FreeCameraController {
public:
    FreeCameraTestController(qel::fnd::IAllocator* allocator, test::EventLog* log)
        : FreeCameraController(allocator), log_(log) {}
    ~FreeCameraTestController() override { log_->Add("controller gone"); }
    void ResetView() override { log_->Add("reset"); }
    void SetMoveSpeed(float speed) override { log_->Add("speed " + std::to_string(static_cast<int>(speed))); }

private:
    test::EventLog* log_;
};

class FreeCameraTestWindow final : public FreeCameraWindow {
public:
    void Close() override { ++closes; }
    int closes = 0;
};

class FreeCameraTestWriter final : public RenderTextureViewWriter {
public:
    bool WriteRenderTextureView(GameObject* object, const Camera& camera) override {
        lastObject = object;
        lastNear = camera.GetPerspective().nearClip;
        ++writes;
        return true;
    }
    GameObject* lastObject = nullptr;
    float lastNear = 0.0f;
    int writes = 0;
};

class FreeCameraTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        test::GameWorldTest::SetUp();
        input = new (&heap) InputManager(&heap);
        input->AddRef();
        input->AddListener(&inputListener);
        InputReceiverDesc desc;
        desc.actionSlotCount = 1;
        receiver = InputReceiver::Create(&heap, desc, input);
        receiver->AddRef();
        input->RegisterReceiver(receiver);
    }
    void TearDown() override {
        receiver->Release();
        input->Release();
        test::GameWorldTest::TearDown();
    }
    // A free camera holding the only references to its camera and controller.
    RKFreeCamera* MakeFreeCamera() {
        auto* camera = new (&heap) Camera(&heap);
        auto* controller = new (&heap) FreeCameraTestController(&heap, &log);
        RKFreeCamera::Parts parts;
        parts.manager = manager;
        parts.camera = camera;
        parts.receiver = receiver;
        parts.inputManager = input;
        parts.controller = controller;
        auto* freeCamera = new (&heap) RKFreeCamera(&heap, parts);
        freeCamera->AddRef();
        return freeCamera;
    }

    InputManager* input = nullptr;
    InputReceiver* receiver = nullptr;
    FreeCameraTestInputListener inputListener{&log};
};

TEST_F(FreeCameraTest, ChangesReachTheCameraAndDestroyLetsEverythingGo) {
    RKFreeCamera* freeCamera = MakeFreeCamera();
    FreeCameraTestListener listener(&log);
    freeCamera->AddListener(&listener);
    EXPECT_TRUE(freeCamera->IsActive());
    freeCamera->SetPerspective(1.0f, 2.0f, 0.5f, 100.0f);
    freeCamera->SetViewMatrix(qel::math::IdentityMatrix());
    freeCamera->SetTargetPosition(qel::math::Vector4{1.0f, 2.0f, 3.0f, 1.0f});
    EXPECT_EQ(freeCamera->GetCamera()->GetPerspective().nearClip, 0.5f);
    EXPECT_EQ(freeCamera->GetCamera()->GetTargetPosition().y, 2.0f);
    freeCamera->ResetView();
    freeCamera->SetMoveSpeed(4.0f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"perspective", "view", "reset", "speed 4"}));

    freeCamera->Destroy();
    EXPECT_FALSE(freeCamera->IsActive());
    EXPECT_EQ(freeCamera->GetGameManager(), nullptr);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"controller gone", "receiver unregistered", "destroyed inactive"}));
    // Nothing reaches a destroyed camera.
    freeCamera->SetPerspective(1.0f, 1.0f, 1.0f, 2.0f);
    EXPECT_TRUE(log.Take().empty());
    freeCamera->Release();
}

TEST_F(FreeCameraTest, TheBindingDrivesTheObjectsTextureUntilItStops) {
    auto* service = new (&heap) RenderTextureFreeCameraManager(&heap);
    service->AddRef();
    manager->AddService(service);
    RenderTextureFreeCameraBinding* binding = service->GetBinding();
    FreeCameraTestWriter writer;
    binding->SetViewWriter(&writer);
    test::TestObject* object = MakeObject("screen");
    manager->AddGameObject(object);

    RKFreeCamera* freeCamera = MakeFreeCamera();
    freeCamera->SetPerspective(1.0f, 1.0f, 0.25f, 10.0f);
    FreeCameraTestWindow window;
    binding->Bind(GameObjectHandle(object), freeCamera, &window);
    StepTiming timing;
    binding->PostUpdate(manager, timing);
    EXPECT_EQ(writer.writes, 1);
    EXPECT_EQ(writer.lastObject, object);
    EXPECT_EQ(writer.lastNear, 0.25f);

    service->Stop();
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(freeCamera->IsActive());
    EXPECT_TRUE(binding->GetObject().IsNull());
    binding->PostUpdate(manager, timing);
    EXPECT_EQ(writer.writes, 1);
    freeCamera->Release();

    // A window the user closed is not closed again; its camera stops.
    RKFreeCamera* second = MakeFreeCamera();
    binding->Bind(GameObjectHandle(object), second, &window);
    binding->OnWindowClosed();
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(binding->GetWindow(), nullptr);
    second->Release();

    manager->RemoveService(service);
    service->Release();
}

TEST(RenderTextureFreeCameraManagerTest, ClassRecordNamesTheService) {
    EXPECT_STREQ(RenderTextureFreeCameraManager::GetStaticClass()->GetName(), "RenderTextureFreeCameraManager");
}

}  // namespace
}  // namespace rk::game
