#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/game/go_component.h"
#include "src/system/task_ref.h"

namespace rk::game {
class GameObject;
class GOComponentClass;
}  // namespace rk::game

namespace app {

// Ties legacy tasks to a game object: keeps weak references to the tasks the object
// started and a parent task made on demand for the object's child tasks. When the
// component is detached (the object goes away) every referenced task and the parent task
// (with all its children) are killed.
class GOCChildTask final : public rk::game::GOComponent {
public:
    static const rk::game::ClassNode kClassNode;
    [[nodiscard]] static const rk::game::GOComponentClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GOComponent* Create(qel::fnd::IAllocator* allocator);

    explicit GOCChildTask(qel::fnd::IAllocator* allocator);
    // Resets the references, last first; kills nothing itself.
    ~GOCChildTask() override;

    [[nodiscard]] const rk::game::ClassNode* GetClass() const override { return &kClassNode; }
    void OnGOCEvent(uint32_t event, rk::game::GameObject* object, void* argument) override;

    // Finds or attaches the object's component, then adds the task to it. The reference
    // stays valid until the next task is added.
    static TaskRef* AddTaskTo(rk::game::GameObject* object, TaskBase* task);
    TaskRef* AddTask(TaskBase* task);

    // The object's parent task for child tasks (the component is attached on demand).
    [[nodiscard]] static TaskBase* GetParentTask(rk::game::GameObject* object);
    // A plain task of group 1 made on first use; null when it cannot be allocated (tried
    // again on the next call).
    [[nodiscard]] TaskBase* GetTask();

    [[nodiscard]] uint64_t GetTaskCount() const { return tasks_.Count(); }

private:
    static GOCChildTask* FindOrAttach(rk::game::GameObject* object);

    static constexpr uint64_t kInlineTasks = 2;
    // Held weakly as well: a parent task killed by someone else reads as gone instead of
    // leaving a pointer to a deleted task.
    TaskRef parentTask_;
    alignas(TaskRef) unsigned char inline_[kInlineTasks * sizeof(TaskRef)];
    qel::ut::Array<TaskRef> tasks_;
};

}  // namespace app
