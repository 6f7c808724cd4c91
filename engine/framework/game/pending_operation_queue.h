#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"
#include "engine/core/object/referenced_object.h"

namespace rk::game {

class GameManager;
class GameObject;
class GOComponent;

// The placement an object may be added with: position, then rotation.
struct alignas(16) InitialTransform {
    qel::math::Vector4 position;
    qel::math::Quaternion rotation;
};
static_assert(sizeof(InitialTransform) == 32);

// One structural change the manager could not make at once because it was iterating.
// Every entry holds a reference on each object it names.
struct PendingOperation {
    enum Kind : uint8_t {
        kAddObject = 0,
        kSetLayer = 1,
        kRefreshPhases = 2,
        kAddComponent = 3,
        kRemoveComponent = 4,
        kDropReference = 5,  // keeps a detached component alive to the end of the step
        kEmpty = 6,
    };

    uint8_t kind = kEmpty;
    int32_t layer = 0;                       // kSetLayer
    GameObject* object = nullptr;            // every kind but kDropReference
    GOComponent* component = nullptr;        // kAddComponent, kRemoveComponent, kDropReference
    InitialTransform* transform = nullptr;   // kAddObject: the manager's private copy, or null
    GameObject* parent = nullptr;            // kAddObject, may be null
};

// The manager's three queues of deferred changes: adds and phase refreshes, layer changes
// and kept-alive components, component attaches and detaches.
class PendingOperationQueue final : public rk::fnd::ReferencedObject {
public:
    static constexpr uint64_t kReserved = 200;

    PendingOperationQueue(qel::fnd::IAllocator* allocator, GameManager* manager);
    ~PendingOperationQueue() override;

    // Each push takes the entry's references (and the transform copy) from the caller.
    void PushAdd(const PendingOperation& entry) { Push(addQueue_, entry); }
    void PushLayer(const PendingOperation& entry) { Push(layerQueue_, entry); }
    void PushComponent(const PendingOperation& entry) { Push(componentQueue_, entry); }

    // Moves a queue's entries to `out` (which must be empty); the queue is empty afterwards.
    void TakeAdds(qel::ut::Array<PendingOperation>& out) { Take(addQueue_, out); }
    void TakeLayers(qel::ut::Array<PendingOperation>& out) { Take(layerQueue_, out); }
    void TakeComponents(qel::ut::Array<PendingOperation>& out) { Take(componentQueue_, out); }

    [[nodiscard]] bool HasAdds() const { return !addQueue_.IsEmpty(); }
    [[nodiscard]] bool HasLayers() const { return !layerQueue_.IsEmpty(); }
    [[nodiscard]] bool HasComponents() const { return !componentQueue_.IsEmpty(); }
    [[nodiscard]] uint64_t ComponentCount() const { return componentQueue_.Count(); }
    [[nodiscard]] GameManager* GetManager() const { return manager_; }

    // Drops the references an entry holds and frees its transform copy.
    void ReleaseEntry(PendingOperation& entry);
    // Drops the references of an entry that never got a transform copy.
    static void ReleaseReferences(PendingOperation& entry);
    [[nodiscard]] InitialTransform* CopyTransform(const InitialTransform* transform);

private:
    void Push(qel::ut::Array<PendingOperation>& queue, const PendingOperation& entry);
    static void Take(qel::ut::Array<PendingOperation>& queue, qel::ut::Array<PendingOperation>& out);
    void ReleaseAll(qel::ut::Array<PendingOperation>& queue);

    GameManager* manager_;
    qel::fnd::IAllocator* allocator_;
    qel::ut::Array<PendingOperation> addQueue_;
    qel::ut::Array<PendingOperation> layerQueue_;
    qel::ut::Array<PendingOperation> componentQueue_;
};

}  // namespace rk::game
