#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/message/message_queue.h"
#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_step_context.h"
#include "engine/framework/game/pending_operation_queue.h"
#include "engine/framework/game/step_timing.h"

namespace rk::fnd {
class Message;
}

namespace rk::game {

class GameApplication;
class GameObject;
class GameObjectLayer;
class GameObjectListener;
class GameService;
class GameServiceClass;
class GameUpdateQueue;

// The one owner of every game object and service while the game world exists. Objects live
// in 32 layers; every structural change requested while the manager iterates is deferred,
// and killed objects are collected once a step. Exactly one manager exists at a time and is
// reachable through GetInstance.
class GameManager final : public rk::fnd::ReferencedObject {
public:
    static constexpr int32_t kLayerCount = 32;
    static constexpr uint32_t kPhaseCount = 3;
    static constexpr uint32_t kMessageQueueCapacity = 100;
    static constexpr uint32_t kDefaultJobBatchSize = 16;

    GameManager(qel::fnd::IAllocator* allocator, GameApplication* application);
    ~GameManager() override;

    [[nodiscard]] static GameManager* GetInstance();

    // Objects.
    // Adds the object (one reference taken). While the manager iterates, the add is queued
    // and made, in request order, once the iteration ends. With a transform the object gets
    // a transform component placed there, under the parent's transform component.
    void AddGameObject(GameObject* object, const InitialTransform* transform = nullptr,
                       GameObject* parent = nullptr);
    // copyName false: the object's name is bound to the caller's text; true: it is copied.
    void AddGameObjectWithName(GameObject* object, const char* name, bool copyName,
                               const InitialTransform* transform = nullptr,
                               GameObject* parent = nullptr);
    void KillAllGameObjects();
    void KillLayer(int32_t layer);
    void KillChildrenRecursive(GameObject* object);
    void SendMessageToLayer(int32_t layer, rk::fnd::Message& message);
    void CollectKilledObjects();
    void ReleaseKilledObjects();
    void RemoveKilledObjects();
    // Schedules, sorts and runs one phase of one layer through the queue.
    void UpdateLayer(int32_t layer, uint32_t phase, const StepTiming& timing,
                     GameUpdateQueue& queue);

    // Services.
    void AddService(GameService* service);
    void AddServiceFromMode(GameService* service) { AddService(service); }
    void RemoveService(GameService* service);
    void RemoveAllServices();
    // The first registered service whose class, or a class above it, is the record.
    [[nodiscard]] GameService* GetService(const GameServiceClass* record) const;
    void UpdateServices(const StepTiming& timing);

    // The manager's own message queue, delivered to the manager listeners.
    void PostMessage(const rk::fnd::Message& message);
    void DispatchMessages();

    // Listeners and extensions.
    void AddGameManagerListener(GameManagerListener* listener);
    void RemoveGameManagerListener(GameManagerListener* listener);
    void AddGameStepListener(GameStepListener* listener) { stepListeners_.PushBack(listener); }
    void RemoveGameStepListener(GameStepListener* listener) { stepListeners_.Remove(listener); }
    void AddUpdateListener(GameUpdateListener* listener) { updateListeners_.PushBack(listener); }
    void RemoveUpdateListener(GameUpdateListener* listener) { updateListeners_.Remove(listener); }
    void AddPhaseListener(GamePhaseListener* listener) { phaseListeners_.PushBack(listener); }
    void RemovePhaseListener(GamePhaseListener* listener) { phaseListeners_.Remove(listener); }
    void AddPausedStepListener(GameStepListener* listener) { pausedStepListeners_.PushBack(listener); }
    void RemovePausedStepListener(GameStepListener* listener) { pausedStepListeners_.Remove(listener); }
    void AddComponentListener(GOComponentListener* listener) { componentListeners_.PushBack(listener); }
    void RemoveComponentListener(GOComponentListener* listener) { componentListeners_.Remove(listener); }
    void AddLayerChangeListener(GameObjectListener* listener) { layerChangeListeners_.PushBack(listener); }
    void RemoveLayerChangeListener(GameObjectListener* listener) { layerChangeListeners_.Remove(listener); }
    void AddSectionListener(UpdateSectionListener* listener) { sectionListeners_.PushBack(listener); }
    void RemoveSectionListener(UpdateSectionListener* listener) { sectionListeners_.Remove(listener); }
    void AddFrozenStepListener(FrozenStepListener* listener) { frozenStepListeners_.PushBack(listener); }
    void RemoveFrozenStepListener(FrozenStepListener* listener) { frozenStepListeners_.Remove(listener); }
    void AddExtension(GameManagerExtension* extension);
    void RemoveExtension(GameManagerExtension* extension);

    // Layer message masks.
    [[nodiscard]] uint32_t GetLayerMessageMask(int32_t layer) const;
    void SetLayerMessageMask(int32_t layer, uint32_t mask);
    [[nodiscard]] static bool LayerAcceptsMessage(const GameObjectLayer& layer,
                                                  const rk::fnd::Message& message);

    // Resource table events, forwarded to every component that asked for them.
    void OnResourceAdded(void* resource);
    void OnResourceRemoved(void* resource);

    // Deferred changes pushed by game objects (the entry's references pass to the manager).
    void PushPendingAdd(const PendingOperation& entry);
    void PushPendingLayerChange(const PendingOperation& entry);
    void PushPendingComponentChange(const PendingOperation& entry);
    void ApplyPendingComponentChanges();

    // Notifications the step runner and the objects make.
    void NotifyComponentAdded(GOComponent* component);
    void NotifyComponentRemoved(GOComponent* component);
    void NotifyPreGameStep(const GameStepContext& context);
    void NotifyPostGameStep(const GameStepContext& context);
    void NotifyPostServiceUpdate(const GameStepContext& context);
    void NotifyPausedStep(const GameStepContext& context);
    void NotifyPreUpdate(const StepTiming& timing);
    void NotifyPostUpdate(const StepTiming& timing);
    void NotifyBeforePhase(uint32_t phase, const GameGroupContext& context);
    void NotifyAfterPhase(uint32_t phase, const GameGroupContext& context);
    void NotifyBeginSection();
    void NotifyEndSection();
    void NotifyFrozenStep(const GameStepContext& context);

    // The iteration bracket of an update queue run: changes made inside are deferred; the
    // queued adds are applied when the outermost bracket closes.
    void BeginIteration() { ++iterationDepth_; }
    void EndIteration();

    [[nodiscard]] float GetGameTime() const { return gameTime_; }
    void AddGameTime(float seconds) { gameTime_ += seconds; }
    [[nodiscard]] uint32_t GetIterationDepth() const { return iterationDepth_; }
    [[nodiscard]] GameObjectLayer* GetLayer(int32_t layer) const;
    [[nodiscard]] const qel::ut::Array<GameObject*>& GetObjects() const { return objects_; }
    [[nodiscard]] const qel::ut::Array<GameService*>& GetServices() const { return services_; }
    [[nodiscard]] GameApplication* GetApplication() const { return application_; }
    [[nodiscard]] std::atomic<uint32_t>& JobCursor(int32_t layer) { return jobCursors_[layer]; }
    [[nodiscard]] uint32_t GetJobBatchSize(int32_t layer) const { return jobBatchSizes_[layer]; }

private:
    template <class Call>
    void NotifyManagerListeners(Call&& call);
    void CompactManagerListeners();
    void ApplyAddQueue();
    void ProcessLayerQueue();
    void ApplyLayerChange(GameObject* object, int32_t layer);
    void AppendKilledSubtree(GameObject* object);
    void KillChildren(GameObject* object);
    void AttachInitialTransform(GameObject* object, const InitialTransform& transform,
                                GameObject* parent);
    void ForwardResourceEvent(uint32_t event, void* resource);
    [[nodiscard]] bool IsValidLayer(int32_t layer) const { return layer >= 0 && layer < kLayerCount; }

    float gameTime_ = 0.0f;
    uint32_t iterationDepth_ = 0;
    GameObjectLayer* layers_[kLayerCount] = {};
    qel::ut::Array<GameObject*> objects_;
    qel::ut::Array<GameService*> services_;
    qel::ut::Array<GameObject*> killed_;
    qel::ut::Array<GameManagerListener*> managerListeners_;
    qel::ut::Array<GameObjectListener*> layerChangeListeners_;
    qel::ut::Array<GOComponentListener*> componentListeners_;
    qel::ut::Array<UpdateSectionListener*> sectionListeners_;
    qel::ut::Array<GamePhaseListener*> phaseListeners_;
    qel::ut::Array<GameStepListener*> pausedStepListeners_;
    qel::ut::Array<GameStepListener*> stepListeners_;
    qel::ut::Array<GameUpdateListener*> updateListeners_;
    qel::ut::Array<FrozenStepListener*> frozenStepListeners_;
    uint64_t removedManagerListeners_ = 0;
    qel::ut::Array<GameManagerExtension*> extensions_;
    rk::fnd::MessageQueue messageQueue_;
    PendingOperationQueue* pending_ = nullptr;
    uint32_t pendingCount_ = 0;
    GameApplication* application_;
    std::atomic<uint32_t> jobCursors_[kLayerCount] = {};
    uint32_t jobBatchSizes_[kLayerCount] = {};
    // Guards that the implementation adds: a notification walk in progress (compaction
    // waits for the outermost one), and an add queue being applied (adds queued meanwhile
    // wait for the next pass of that loop, which keeps them in request order).
    uint32_t managerNotifyDepth_ = 0;
    bool applyingAdds_ = false;
};

}  // namespace rk::game
