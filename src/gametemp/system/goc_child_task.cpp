#include "src/gametemp/system/goc_child_task.h"

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component_class.h"

namespace app {
namespace {

const rk::game::GOComponentFamily kChildTaskFamily{"GOCChildTask"};

const rk::game::GOComponentClass kChildTaskClass{
    "GOCChildTask", &GOCChildTask::kClassNode, nullptr, &kChildTaskFamily,
    sizeof(GOCChildTask), &GOCChildTask::Create, 16, nullptr};

}  // namespace

const rk::game::ClassNode GOCChildTask::kClassNode{&rk::game::GOComponent::kClassNode};

const rk::game::GOComponentClass* GOCChildTask::GetClassRecordStatic() { return &kChildTaskClass; }

rk::game::GOComponent* GOCChildTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) GOCChildTask(allocator);
}

GOCChildTask::GOCChildTask(qel::fnd::IAllocator* allocator)
    : GOComponent(allocator),
      tasks_(reinterpret_cast<TaskRef*>(inline_), 0, kInlineTasks, allocator) {
    SetFlags(kFlagDetachEvent);
    SetClassRecord(&kChildTaskClass);
}

GOCChildTask::~GOCChildTask() {
    for (uint64_t i = tasks_.Count(); i-- > 0;) tasks_[i].Reset();
}

void GOCChildTask::OnGOCEvent(uint32_t event, rk::game::GameObject* /*object*/, void* /*argument*/) {
    if (event != kEventDetached) return;
    for (TaskRef& ref : tasks_) {
        TaskRef copy(ref);
        copy.KillTask();
        copy.Reset();
    }
    if (TaskBase* parent = parentTask_.Get()) {
        parentTask_.Reset();
        TaskBase::Kill(parent);
    }
}

TaskRef* GOCChildTask::AddTask(TaskBase* task) {
    TaskRef* ref = tasks_.EmplaceBack();
    if (ref != nullptr) ref->Set(task);
    return ref;
}

GOCChildTask* GOCChildTask::FindOrAttach(rk::game::GameObject* object) {
    if (object == nullptr) return nullptr;
    auto* component = static_cast<GOCChildTask*>(object->GetComponent(&kChildTaskClass));
    if (component == nullptr) {
        component = static_cast<GOCChildTask*>(object->CreateComponent(&kChildTaskClass));
        if (component == nullptr) return nullptr;
        if (!object->AddComponent(component)) {
            component->AddRef();  // made without a reference: this deletes it
            component->Release();
            return nullptr;
        }
    }
    return component;
}

TaskRef* GOCChildTask::AddTaskTo(rk::game::GameObject* object, TaskBase* task) {
    GOCChildTask* component = FindOrAttach(object);
    return component != nullptr ? component->AddTask(task) : nullptr;
}

TaskBase* GOCChildTask::GetParentTask(rk::game::GameObject* object) {
    GOCChildTask* component = FindOrAttach(object);
    return component != nullptr ? component->GetTask() : nullptr;
}

TaskBase* GOCChildTask::GetTask() {
    if (parentTask_.Get() == nullptr) {
        TaskBase* task = new TaskBase(1, nullptr);
        if (task != nullptr) parentTask_.Set(task);
    }
    return parentTask_.Get();
}

}  // namespace app
