#include "src/system/child_object_holder.h"

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/system/app_alloc.h"
#include "src/system/task_base.h"

ChildObjectHolder* ChildObjectHolder::Create() {
    qel::fnd::IAllocator* allocator = GetAppAllocator();
    auto* holder = new (allocator) ChildObjectHolder(allocator);
    if (holder != nullptr) holder->AddRef();
    return holder;
}

ChildObjectHolder::ChildObjectHolder(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), handles_(inline_, 0, kInlineHandles, allocator) {}

ChildObjectHolder::~ChildObjectHolder() {
    for (uint32_t handle : handles_) {
        if (rk::game::GameObject* object = rk::game::GameObjectHandle(handle).Get()) {
            object->Kill();
        }
    }
}

void ChildObjectHolder::Add(rk::game::GameObject* object) {
    const uint32_t handle = rk::game::GameObjectHandle(object).GetValue();
    for (uint32_t& slot : handles_) {
        if (rk::game::GameObjectHandle(slot).Get() == nullptr) {
            slot = handle;
            return;
        }
    }
    handles_.PushBack(handle);
}

void TaskBase::AddChildObject(TaskBase* task, rk::game::GameObject* object) {
    if (task->childObjects_ == nullptr) {
        task->childObjects_ = ChildObjectHolder::Create();
        if (task->childObjects_ == nullptr) return;
    }
    task->childObjects_->Add(object);
}
