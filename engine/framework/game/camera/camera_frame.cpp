#include "engine/framework/game/camera/camera_frame.h"

#include <new>

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/camera/camera_controller.h"
#include "engine/framework/game/camera/camera_messages.h"

namespace app_cmn::camera {
namespace {

constexpr float kViewportAspect = 16.0f / 9.0f;

qel::fnd::IAllocator* PickAllocator(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? allocator : rk::fnd::GetGlobalAllocator();
}

}  // namespace

const rk::game::ClassNode CameraFrame::kClassNode{&rk::game::GameObject::kClassNode};

CameraFrame::CameraFrame(qel::fnd::IAllocator* allocator)
    : GameObject(allocator),
      entries_(PickAllocator(GetAllocator())),
      tree_(PickAllocator(GetAllocator())),
      modifiers_(PickAllocator(GetAllocator())),
      viewMatrix_(qel::math::IdentityMatrix()) {
    SetOwnPhaseMask(0x1);
}

CameraFrame::~CameraFrame() {
    ReleaseEverything();
    if (viewportRecord_ != nullptr) {
        entries_.GetAllocator()->Free(viewportRecord_);
    }
}

const void* CameraFrame::GetClass() const { return &kClassNode; }

bool CameraFrame::OnMessage(rk::fnd::Message& message) {
    for (uint64_t i = entries_.Count(); i-- > 0;) {
        if (entries_[i].controller->OnMessage(message)) {
            return true;
        }
    }
    return false;
}

bool CameraFrame::DispatchMessage(rk::fnd::Message& message) {
    if (OnMessage(message)) {
        return true;
    }
    switch (message.GetId()) {
        case MsgPushCamera::kId: {
            const auto& push = static_cast<const MsgPushCamera&>(message);
            PushCamera(push.controller, push.priority, push.blend);
            return true;
        }
        case MsgPopCamera::kId: {
            const auto& pop = static_cast<const MsgPopCamera&>(message);
            PopCamera(pop.controller, pop.blend);
            return true;
        }
        case MsgFinishCameraBlend::kId:
            FinishBlend();
            return true;
        case MsgResetCamera::kId:
            ResetControllers();
            return true;
        default:
            return HandleKillRequest(message);
    }
}

void CameraFrame::OnAddedToGame(rk::game::GameManager* /*manager*/) {
    current_.projection = startProjection_;
    (void)entries_.Reserve(10);
    (void)modifiers_.Reserve(10);
    if (listener_ != nullptr) {
        listener_->OnStart(outProjection_);
    }
    if ((flags_ & kFlagMakeViewportRecord) != 0 && viewportRecord_ == nullptr) {
        void* storage = entries_.GetAllocator()->Alloc(sizeof(ViewportRecord), alignof(ViewportRecord));
        if (storage != nullptr) {
            viewportRecord_ = new (storage) ViewportRecord{GetHandle(), nullptr, kViewportAspect};
        }
    }
}

void CameraFrame::OnRemovedFromGame(rk::game::GameManager* /*manager*/) { ReleaseEverything(); }

void CameraFrame::ReleaseEverything() {
    tree_.Clear();
    for (Entry& entry : entries_) {
        if (entry.controller->IsActivated()) {
            entry.controller->Deactivate();
        }
        entry.controller->frame_ = nullptr;
        entry.controller->Release();
    }
    entries_.Clear();
    modifiers_.Clear();
}

void CameraFrame::PushCamera(CameraController* controller, uint32_t priority, CameraInterpolator* blend) {
    if (controller == nullptr) {
        return;
    }
    uint64_t index = 0;
    while (index < entries_.Count() && entries_[index].priority > priority) {
        ++index;
    }
    if (!entries_.Insert(index, Entry{controller, priority})) {
        return;
    }
    controller->frame_ = this;
    controller->AddRef();
    if (index == 0) {
        tree_.Show(controller, blend, current_);
    }
}

void CameraFrame::PopCamera(CameraController* controller, CameraInterpolator* blend) {
    if (controller == nullptr) {
        return;
    }
    uint64_t index = 0;
    while (index < entries_.Count() && entries_[index].controller != controller) {
        ++index;
    }
    if (index == entries_.Count()) {
        return;
    }
    tree_.Forget(controller);
    if (index == 0) {
        if (entries_.Count() > 1) {
            tree_.Show(entries_[1].controller, blend, current_);
        } else {
            tree_.Clear();
        }
    }
    if (controller->IsActivated()) {
        controller->Deactivate();
    }
    controller->frame_ = nullptr;
    entries_.RemoveAt(index);
    controller->Release();
}

void CameraFrame::ResetControllers() {
    for (uint64_t i = 0; i < entries_.Count(); ++i) {
        entries_[i].controller->Reset();
    }
}

qel::math::Matrix44 CameraFrame::GetViewMatrix(const CameraView& view) {
    return qel::math::MakeLookAtMatrix(view.eye, view.up, view.target);
}

void CameraFrame::Update(const rk::game::StepTiming& timing, uint32_t phase) {
    if (phase != 0) {
        return;
    }
    const float dt = timing.deltaTime * timeScale_;
    if ((flags_ & kFlagEnabled) != 0 && !entries_.IsEmpty() && tree_.GetRoot() != nullptr) {
        tree_.Evaluate(dt);
        if (tree_.GetRoot() != nullptr) {
            current_ = tree_.GetRoot()->parameter;
        }
        flags_ |= kFlagTreeEvaluated;
    }
    output_ = current_;
    for (uint64_t i = 0; i < modifiers_.Count(); ++i) {
        modifiers_[i]->Apply(dt, &output_);
    }
    outProjection_ = output_.projection;
    view_ = ComputeCameraView(output_);
    viewMatrix_ = GetViewMatrix(view_);
    flags_ |= kFlagViewComputed;
    if (listener_ != nullptr) {
        listener_->OnUpdate(viewMatrix_, outProjection_);
    }
}

}  // namespace app_cmn::camera
