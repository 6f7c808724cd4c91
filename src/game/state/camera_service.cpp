#include "src/game/state/camera_service.h"

#include "engine/framework/game/camera/camera.h"
#include "engine/framework/game/camera/camera_messages.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"

namespace app::camera {
namespace {

const rk::game::GameServiceClass kCameraServiceClass{"CameraService", &CameraService::Create};

constexpr uint32_t kLastResettableSlot = 2;

}  // namespace

void CameraBridge::OnProjectionChanged(const app_cmn::camera::CameraProjection& projection) {
    if (target == nullptr) return;
    target->SetPerspective(projection.fovy, kAspect, projection.nearClip, projection.farClip);
}

void CameraBridge::OnViewChanged(const qel::math::Matrix44& view, const app_cmn::camera::CameraProjection& projection) {
    if (target == nullptr) return;
    target->SetViewMatrix(view);
    OnProjectionChanged(projection);
    if (frameData != nullptr) target->SetTargetPosition(frameData->GetView().target);
}

const rk::game::GameServiceClass* CameraService::GetClassRecordStatic() { return &kCameraServiceClass; }

rk::game::GameService* CameraService::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) CameraService(allocator);
}

CameraService::~CameraService() {
    for (uint32_t i = kSlotCount; i-- > 0;) {
        if (slots_[i].frame != nullptr) slots_[i].frame->Release();
        slots_[i].frame = nullptr;
    }
}

bool CameraService::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() != MsgResetCameraSlots::kId) return GameService::DispatchMessage(message);
    if (static_cast<MsgResetCameraSlots&>(message).argument <= kLastResettableSlot) {
        for (Slot& slot : slots_) {
            app_cmn::camera::MsgResetCamera reset;
            SendMessageImm(rk::fnd::Handle{slot.camera.GetValue()}, reset);
        }
    }
    return true;
}

void CameraService::OnRemovedFromGame() {
    for (Slot& slot : slots_) {
        if (rk::game::GameObject* camera = slot.camera.Get()) camera->Kill();
    }
}

void CameraService::AttachCamera(uint32_t slot, rk::game::GameObject* camera, app_cmn::camera::CameraFrame* frame,
                                 rk::game::Camera* target) {
    if (slot >= kSlotCount) return;
    Slot& s = slots_[slot];
    s.camera = rk::game::GameObjectHandle(camera);
    if (frame != nullptr) frame->AddRef();
    if (s.frame != nullptr) s.frame->Release();
    s.frame = frame;
    s.bridge.index = static_cast<int32_t>(slot);
    s.bridge.frameData = frame;
    s.bridge.target = target;
    if (frame != nullptr) frame->SetListener(&s.bridge);
}

}  // namespace app::camera
