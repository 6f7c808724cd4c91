#include "engine/framework/game/game_manager.h"

#include <utility>

#include "engine/core/message/message.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/game_object_layer.h"
#include "engine/framework/game/game_object_listener.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/game_update_queue.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/goc_transform.h"

namespace rk::game {
namespace {

GameManager* gGameManagerInstance = nullptr;

// Walks a plain listener array by index, skipping entries a callback nulled.
template <class T, class Call>
void ForEachListener(qel::ut::Array<T*>& listeners, Call&& call) {
    for (uint64_t i = 0; i < listeners.Count(); ++i) {
        if (T* listener = listeners[i]; listener != nullptr) {
            call(listener);
        }
    }
}

template <class T>
void RemoveNullEntries(qel::ut::Array<T*>& listeners) {
    for (uint64_t i = listeners.Count(); i-- > 0;) {
        if (listeners[i] == nullptr) {
            listeners.RemoveAtSwap(i);
        }
    }
}

}  // namespace

GameManager::GameManager(qel::fnd::IAllocator* allocator, GameApplication* application)
    : ReferencedObject(allocator),
      objects_(allocator),
      services_(allocator),
      killed_(allocator),
      managerListeners_(allocator),
      layerChangeListeners_(allocator),
      componentListeners_(allocator),
      sectionListeners_(allocator),
      phaseListeners_(allocator),
      pausedStepListeners_(allocator),
      stepListeners_(allocator),
      updateListeners_(allocator),
      frozenStepListeners_(allocator),
      extensions_(allocator),
      application_(application) {
    (void)messageQueue_.Initialize(allocator, kMessageQueueCapacity);
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
        layers_[layer] = new (allocator) GameObjectLayer(allocator, layer);
        if (layers_[layer] != nullptr) {
            layers_[layer]->AddRef();
        }
        jobBatchSizes_[layer] = kDefaultJobBatchSize;
    }
    (void)objects_.Reserve(2048);
    (void)services_.Reserve(100);
    (void)killed_.Reserve(2048);
    (void)managerListeners_.Reserve(30);
    (void)layerChangeListeners_.Reserve(10);
    (void)componentListeners_.Reserve(10);
    (void)sectionListeners_.Reserve(10);
    (void)phaseListeners_.Reserve(10);
    (void)pausedStepListeners_.Reserve(10);
    (void)stepListeners_.Reserve(30);
    (void)updateListeners_.Reserve(50);
    (void)frozenStepListeners_.Reserve(10);
    (void)extensions_.Reserve(10);
    pending_ = new (allocator) PendingOperationQueue(allocator, this);
    if (pending_ != nullptr) {
        pending_->AddRef();
    }
    gGameManagerInstance = this;
}

GameManager::~GameManager() {
    if (gGameManagerInstance == this) {
        gGameManagerInstance = nullptr;
    }
    // Objects are killed and removed while the layers still exist: removal takes each
    // object out of its layer.
    KillAllGameObjects();
    for (GameObjectLayer*& layer : layers_) {
        if (layer != nullptr) {
            layer->Release();
            layer = nullptr;
        }
    }
    RemoveAllServices();
    NotifyManagerListeners([this](GameManagerListener* l) { l->OnGameManagerDestroyed(this); });
    while (!extensions_.IsEmpty()) {
        RemoveExtension(extensions_.Back());
    }
    if (pending_ != nullptr) {
        pending_->Release();
        pending_ = nullptr;
    }
    messageQueue_.Clear();
}

GameManager* GameManager::GetInstance() { return gGameManagerInstance; }

GameObjectLayer* GameManager::GetLayer(int32_t layer) const {
    return IsValidLayer(layer) ? layers_[layer] : nullptr;
}

// ---------------------------------------------------------------------------------------
// Objects

void GameManager::AddGameObject(GameObject* object, const InitialTransform* transform,
                                GameObject* parent) {
    if (object == nullptr || object->IsAdded()) {
        return;
    }
    if (iterationDepth_ != 0) {
        if (pending_ == nullptr) {
            return;
        }
        PendingOperation entry;
        entry.kind = PendingOperation::kAddObject;
        object->AddRef();
        entry.object = object;
        entry.transform = pending_->CopyTransform(transform);
        if (parent != nullptr) {
            parent->AddRef();
            entry.parent = parent;
        }
        pending_->PushAdd(entry);
        ++pendingCount_;
        return;
    }
    iterationDepth_ = 1;
    object->manager_ = this;
    object->AddRef();
    objects_.PushBack(object);
    if (transform != nullptr) {
        AttachInitialTransform(object, *transform, parent);
    }
    object->OnAddedToGame(this);
    object->status_ |= GameObject::kStatusAdded;
    if (GameObjectLayer* layer = GetLayer(object->GetLayer()); layer != nullptr) {
        layer->Add(object);
    }
    NotifyManagerListeners([this, object](GameManagerListener* l) { l->OnGameObjectAdded(this, object); });
    EndIteration();
}

void GameManager::AddGameObjectWithName(GameObject* object, const char* name, bool copyName,
                                        const InitialTransform* transform, GameObject* parent) {
    if (object != nullptr && name != nullptr) {
        qel::ut::DynamicString& text = object->GetNameString();
        if (copyName) {
            if (text.GetAllocator() == nullptr) {
                text.AssignWithAllocator(object->ListAllocator(), name,
                                         qel::ut::DynamicString::kWholeText);
            } else {
                text.Assign(name);
            }
        } else {
            // Bound, not copied: the caller's text has to outlive the object's use of it.
            text.Free();
            text.Attach(reinterpret_cast<uintptr_t>(object->ListAllocator()), const_cast<char*>(name));
        }
    }
    AddGameObject(object, transform, parent);
}

void GameManager::EndIteration() {
    if (iterationDepth_ > 0) {
        --iterationDepth_;
    }
    if (iterationDepth_ == 0 && pendingCount_ != 0) {
        pendingCount_ = 0;
        ApplyAddQueue();
    }
}

void GameManager::ApplyAddQueue() {
    if (pending_ == nullptr || applyingAdds_) {
        // The loop that is already applying the queue takes the new entries in its next
        // pass, after the ones requested before them.
        return;
    }
    applyingAdds_ = true;
    qel::ut::Array<PendingOperation> batch(GetAllocator());
    while (pending_->HasAdds()) {
        pending_->TakeAdds(batch);
        for (PendingOperation& entry : batch) {
            GameObject* object = entry.object;
            if (object != nullptr && !object->IsKilled()) {
                if (entry.kind == PendingOperation::kAddObject) {
                    AddGameObject(object, entry.transform, entry.parent);
                } else if (entry.kind == PendingOperation::kRefreshPhases && object->IsAdded()) {
                    if (GameObjectLayer* layer = GetLayer(object->GetLayer()); layer != nullptr) {
                        layer->Refresh(object);
                    }
                }
            }
            pending_->ReleaseEntry(entry);
        }
        batch.Clear();
    }
    pendingCount_ = 0;
    applyingAdds_ = false;
}

void GameManager::KillAllGameObjects() {
    for (GameObject* object : objects_) {
        object->Kill();
    }
    while (!objects_.IsEmpty()) {
        RemoveKilledObjects();
        for (GameObject* object : objects_) {
            object->Kill();
        }
    }
}

void GameManager::KillLayer(int32_t layer) {
    if (GameObjectLayer* record = GetLayer(layer); record != nullptr) {
        for (GameObject* object : record->GetObjects()) {
            object->Kill();
        }
    }
}

void GameManager::KillChildren(GameObject* object) {
    for (uint64_t i = 0; i < object->children_.Count(); ++i) {
        GameObject* child = GameObjectHandle(object->children_[i]).Get();
        if (child == nullptr) {
            continue;
        }
        // A child killed before has been or will be walked itself; recursing only into
        // children this walk kills ends every walk, even over a cycle of handles.
        const bool wasKilled = child->IsKilled();
        child->Kill();
        if (!wasKilled) {
            KillChildren(child);
        }
    }
}

void GameManager::KillChildrenRecursive(GameObject* object) {
    if (object != nullptr) {
        KillChildren(object);
    }
}

void GameManager::SendMessageToLayer(int32_t layer, rk::fnd::Message& message) {
    GameObjectLayer* record = GetLayer(layer);
    if (record == nullptr || !record->AcceptsMessage(message)) {
        return;
    }
    // Receivers may add objects to this layer; they are not part of this delivery.
    const uint64_t count = record->GetObjects().Count();
    for (uint64_t i = 0; i < count && i < record->GetObjects().Count(); ++i) {
        GameObject* object = record->GetObjects()[i];
        if (!object->IsKilled()) {
            (void)object->ProcessMessage(message);
        }
    }
}

void GameManager::AppendKilledSubtree(GameObject* object) {
    if ((object->status_ & GameObject::kStatusCollecting) != 0) {
        return;
    }
    object->status_ |= GameObject::kStatusCollecting;
    for (uint64_t i = 0; i < object->children_.Count(); ++i) {
        GameObject* child = GameObjectHandle(object->children_[i]).Get();
        // Only objects this manager holds a reference on may go into the killed list.
        if (child != nullptr && child->manager_ == this && child->IsAdded() && child->IsKilled()) {
            AppendKilledSubtree(child);
        }
    }
    killed_.PushBack(object);
}

void GameManager::CollectKilledObjects() {
    NotifyManagerListeners([this](GameManagerListener* l) { l->PreCollectKilledObjects(this); });
    ProcessLayerQueue();
    if (objects_.IsEmpty()) {
        return;
    }
    for (GameObject* object : killed_) {
        object->status_ &= static_cast<uint8_t>(~GameObject::kStatusCollecting);
    }
    killed_.Clear();
    for (uint64_t i = 0; i < objects_.Count(); ++i) {
        if (objects_[i]->IsKilled()) {
            KillChildren(objects_[i]);
        }
    }
    for (uint64_t i = 0; i < objects_.Count(); ++i) {
        if (objects_[i]->IsKilled()) {
            AppendKilledSubtree(objects_[i]);
        }
    }
    for (uint64_t i = 0; i < killed_.Count(); ++i) {
        GameObject* object = killed_[i];
        if (GameObjectLayer* layer = GetLayer(object->GetLayer()); layer != nullptr) {
            layer->Remove(object);
        }
        NotifyManagerListeners([this, object](GameManagerListener* l) { l->OnGameObjectRemoved(this, object); });
        object->ShutdownComponents();
    }
}

void GameManager::ReleaseKilledObjects() {
    ProcessLayerQueue();
    NotifyManagerListeners([this](GameManagerListener* l) { l->PreReleaseKilledObjects(this); });
    for (uint64_t i = 0; i < killed_.Count(); ++i) {
        GameObject* object = killed_[i];
        objects_.RemoveSwap(object);
        object->status_ &= static_cast<uint8_t>(~(GameObject::kStatusAdded | GameObject::kStatusCollecting));
        object->OnRemovedFromGame(this);
        object->Release();
    }
    killed_.Clear();
}

void GameManager::RemoveKilledObjects() {
    CollectKilledObjects();
    ReleaseKilledObjects();
}

void GameManager::UpdateLayer(int32_t layer, uint32_t phase, const StepTiming& timing,
                              GameUpdateQueue& queue) {
    GameObjectLayer* record = GetLayer(layer);
    queue.Reset();
    if (record == nullptr || phase >= kPhaseCount) {
        return;
    }
    // The depth is held over the scheduling too, so the phase list cannot change while it
    // is walked: whatever the objects ask for is applied after the queue has run.
    BeginIteration();
    GameUpdatePass pass{&queue, &timing, phase, 0};
    const qel::ut::Array<GameObject*>& list = record->GetPhaseList(phase);
    for (uint64_t i = 0; i < list.Count(); ++i) {
        list[i]->UpdatePhase(phase, timing, pass);
        ++pass.ordinal;
    }
    queue.Sort();
    queue.Execute();
    EndIteration();
}

// ---------------------------------------------------------------------------------------
// Layers

void GameManager::ProcessLayerQueue() {
    if (pending_ == nullptr) {
        return;
    }
    qel::ut::Array<PendingOperation> batch(GetAllocator());
    while (pending_->HasLayers()) {
        pending_->TakeLayers(batch);
        for (PendingOperation& entry : batch) {
            if (entry.kind == PendingOperation::kSetLayer && entry.object != nullptr &&
                !entry.object->IsKilled()) {
                ApplyLayerChange(entry.object, entry.layer);
            }
            pending_->ReleaseEntry(entry);
        }
        batch.Clear();
    }
}

void GameManager::ApplyLayerChange(GameObject* object, int32_t layer) {
    const int32_t old = object->GetLayer();
    const bool inLayer = object->IsAdded() && object->manager_ == this;
    if (inLayer) {
        if (GameObjectLayer* from = GetLayer(old); from != nullptr) {
            from->Remove(object);
        }
    }
    object->layer_ = static_cast<int8_t>(layer);
    if (inLayer) {
        if (GameObjectLayer* to = GetLayer(layer); to != nullptr) {
            to->Add(object);
        }
    }
    for (uint64_t i = 0; i < object->components_.Count(); ++i) {
        object->components_[i]->OnGOCEvent(GOComponent::kEventLayerChanged, object,
                                           GOComponent::MakeLayerArgument(old));
    }
    object->NotifyLayerChanged();
    ForEachListener(layerChangeListeners_, [object](GameObjectListener* l) { l->OnLayerChanged(object); });
}

uint32_t GameManager::GetLayerMessageMask(int32_t layer) const {
    const GameObjectLayer* record = GetLayer(layer);
    return record != nullptr ? record->GetMessageMask() : 0;
}

void GameManager::SetLayerMessageMask(int32_t layer, uint32_t mask) {
    if (GameObjectLayer* record = GetLayer(layer); record != nullptr) {
        record->SetMessageMask(mask);
    }
}

bool GameManager::LayerAcceptsMessage(const GameObjectLayer& layer, const rk::fnd::Message& message) {
    return layer.AcceptsMessage(message);
}

// ---------------------------------------------------------------------------------------
// Services

void GameManager::AddService(GameService* service) {
    if (service == nullptr) {
        return;
    }
    service->AddRef();
    services_.PushBack(service);
    service->manager_ = this;
    service->OnAddedToGame();
    NotifyManagerListeners([service](GameManagerListener* l) { l->OnServiceAdded(service); });
}

void GameManager::RemoveService(GameService* service) {
    if (service == nullptr || !services_.Contains(service)) {
        return;
    }
    NotifyManagerListeners([service](GameManagerListener* l) { l->OnServiceRemoved(service); });
    service->OnRemovedFromGame();
    service->manager_ = nullptr;
    services_.Remove(service);
    service->Release();
}

void GameManager::RemoveAllServices() {
    for (uint64_t i = services_.Count(); i-- > 0;) {
        GameService* service = services_[i];
        NotifyManagerListeners([service](GameManagerListener* l) { l->OnServiceRemoved(service); });
        service->OnRemovedFromGame();
        service->manager_ = nullptr;
    }
    qel::ut::Array<GameService*> released(GetAllocator());
    std::swap(released, services_);
    for (GameService* service : released) {
        service->Release();
    }
}

GameService* GameManager::GetService(const GameServiceClass* record) const {
    if (record == nullptr) {
        return nullptr;
    }
    for (GameService* service : services_) {
        if (service->classRecord_ != nullptr && service->classRecord_->IsA(record)) {
            return service;
        }
    }
    return nullptr;
}

void GameManager::UpdateServices(const StepTiming& timing) {
    for (uint64_t i = 0; i < services_.Count(); ++i) {
        services_[i]->UpdateService(timing);
    }
}

// ---------------------------------------------------------------------------------------
// Messages

void GameManager::PostMessage(const rk::fnd::Message& message) { (void)messageQueue_.Push(message); }

void GameManager::DispatchMessages() {
    messageQueue_.Flush(
        [](rk::fnd::Message& message, void* context) {
            auto* self = static_cast<GameManager*>(context);
            self->NotifyManagerListeners([self, &message](GameManagerListener* l) { l->OnMessage(self, message); });
            return true;
        },
        this);
}

// ---------------------------------------------------------------------------------------
// Listeners and extensions

template <class Call>
void GameManager::NotifyManagerListeners(Call&& call) {
    ++managerNotifyDepth_;
    for (uint64_t i = 0; i < managerListeners_.Count(); ++i) {
        if (GameManagerListener* listener = managerListeners_[i]; listener != nullptr) {
            call(listener);
        }
    }
    --managerNotifyDepth_;
    if (managerNotifyDepth_ == 0 && removedManagerListeners_ != 0) {
        CompactManagerListeners();
    }
}

void GameManager::CompactManagerListeners() {
    removedManagerListeners_ = 0;
    for (uint64_t i = managerListeners_.Count(); i-- > 0;) {
        if (managerListeners_[i] == nullptr) {
            managerListeners_.RemoveAtSwap(i);
        }
    }
}

void GameManager::AddGameManagerListener(GameManagerListener* listener) {
    managerListeners_.PushBack(listener);
}

void GameManager::RemoveGameManagerListener(GameManagerListener* listener) {
    const int64_t index = managerListeners_.IndexOf(listener);
    if (index < 0 || listener == nullptr) {
        return;
    }
    managerListeners_[static_cast<uint64_t>(index)] = nullptr;
    ++removedManagerListeners_;
    if (managerNotifyDepth_ == 0) {
        CompactManagerListeners();
    }
}

void GameManager::AddExtension(GameManagerExtension* extension) {
    if (extension == nullptr) {
        return;
    }
    extension->AddRef();
    extensions_.PushBack(extension);
    extension->manager_ = this;
    extension->OnAttach(this);
}

void GameManager::RemoveExtension(GameManagerExtension* extension) {
    if (extension == nullptr || !extensions_.Contains(extension)) {
        return;
    }
    extension->OnDetach(this);
    extension->manager_ = nullptr;
    extensions_.Remove(extension);
    extension->Release();
}

void GameManager::NotifyComponentAdded(GOComponent* component) {
    ForEachListener(componentListeners_, [component](GOComponentListener* l) { l->OnComponentAdded(component); });
    RemoveNullEntries(componentListeners_);
}

void GameManager::NotifyComponentRemoved(GOComponent* component) {
    ForEachListener(componentListeners_, [component](GOComponentListener* l) { l->OnComponentRemoved(component); });
    RemoveNullEntries(componentListeners_);
}

void GameManager::NotifyPreGameStep(const GameStepContext& context) {
    ForEachListener(stepListeners_, [this, &context](GameStepListener* l) { l->PreGameStep(this, context); });
}

void GameManager::NotifyPostGameStep(const GameStepContext& context) {
    ForEachListener(stepListeners_, [this, &context](GameStepListener* l) { l->PostGameStep(this, context); });
}

void GameManager::NotifyPostServiceUpdate(const GameStepContext& context) {
    ForEachListener(stepListeners_, [this, &context](GameStepListener* l) { l->PostServiceUpdate(this, context); });
}

void GameManager::NotifyPausedStep(const GameStepContext& context) {
    ForEachListener(pausedStepListeners_, [this, &context](GameStepListener* l) { l->PostGameStep(this, context); });
}

void GameManager::NotifyPreUpdate(const StepTiming& timing) {
    ForEachListener(updateListeners_, [this, &timing](GameUpdateListener* l) { l->PreUpdate(this, timing); });
}

void GameManager::NotifyPostUpdate(const StepTiming& timing) {
    ForEachListener(updateListeners_, [this, &timing](GameUpdateListener* l) { l->PostUpdate(this, timing); });
}

void GameManager::NotifyBeforePhase(uint32_t phase, const GameGroupContext& context) {
    ForEachListener(phaseListeners_, [this, phase, &context](GamePhaseListener* l) { l->BeforePhase(this, phase, context); });
}

void GameManager::NotifyAfterPhase(uint32_t phase, const GameGroupContext& context) {
    ForEachListener(phaseListeners_, [this, phase, &context](GamePhaseListener* l) { l->AfterPhase(this, phase, context); });
}

void GameManager::NotifyBeginSection() {
    ForEachListener(sectionListeners_, [this](UpdateSectionListener* l) { l->BeginSection(this); });
}

void GameManager::NotifyEndSection() {
    ForEachListener(sectionListeners_, [this](UpdateSectionListener* l) { l->EndSection(this); });
}

void GameManager::NotifyFrozenStep(const GameStepContext& context) {
    ForEachListener(frozenStepListeners_, [this, &context](FrozenStepListener* l) { l->OnFrozenStep(this, context); });
}

// ---------------------------------------------------------------------------------------
// Resources

void GameManager::ForwardResourceEvent(uint32_t event, void* resource) {
    for (uint64_t i = 0; i < objects_.Count(); ++i) {
        GameObject* object = objects_[i];
        for (uint64_t c = 0; c < object->components_.Count(); ++c) {
            GOComponent* component = object->components_[c];
            if ((component->GetFlags() & GOComponent::kFlagResourceEvents) != 0) {
                component->OnGOCEvent(event, object, resource);
            }
        }
    }
}

void GameManager::OnResourceAdded(void* resource) {
    ForwardResourceEvent(GOComponent::kEventResourceAdded, resource);
}

void GameManager::OnResourceRemoved(void* resource) {
    ForwardResourceEvent(GOComponent::kEventResourceRemoved, resource);
}

// ---------------------------------------------------------------------------------------
// Pending operations

void GameManager::PushPendingAdd(const PendingOperation& entry) {
    if (pending_ == nullptr) {
        PendingOperation dropped = entry;
        PendingOperationQueue::ReleaseReferences(dropped);
        return;
    }
    pending_->PushAdd(entry);
    ++pendingCount_;
    if (iterationDepth_ == 0) {
        // Nothing is iterating, so no later moment would apply it sooner.
        pendingCount_ = 0;
        ApplyAddQueue();
    }
}

void GameManager::PushPendingLayerChange(const PendingOperation& entry) {
    if (pending_ == nullptr) {
        PendingOperation dropped = entry;
        PendingOperationQueue::ReleaseReferences(dropped);
        return;
    }
    pending_->PushLayer(entry);
}

void GameManager::PushPendingComponentChange(const PendingOperation& entry) {
    if (pending_ == nullptr) {
        PendingOperation dropped = entry;
        PendingOperationQueue::ReleaseReferences(dropped);
        return;
    }
    pending_->PushComponent(entry);
}

void GameManager::ApplyPendingComponentChanges() {
    if (pending_ == nullptr) {
        return;
    }
    qel::ut::Array<PendingOperation> batch(GetAllocator());
    while (pending_->HasComponents()) {
        pending_->TakeComponents(batch);
        bool progressed = false;
        for (PendingOperation& entry : batch) {
            if (entry.object != nullptr && entry.object->componentDepth_ != 0) {
                // The object is still walking its components: the entry waits for the end
                // of that walk, which applies the queue again.
                pending_->PushComponent(entry);
                entry = PendingOperation{};
                continue;
            }
            if (entry.object != nullptr && entry.component != nullptr) {
                if (entry.kind == PendingOperation::kAddComponent) {
                    (void)entry.object->AddComponent(entry.component);
                } else if (entry.kind == PendingOperation::kRemoveComponent) {
                    (void)entry.object->RemoveComponent(entry.component);
                }
            }
            pending_->ReleaseEntry(entry);
            progressed = true;
        }
        batch.Clear();
        if (!progressed) {
            break;
        }
    }
}

void GameManager::AttachInitialTransform(GameObject* object, const InitialTransform& transform,
                                         GameObject* parent) {
    GOComponent* created = object->CreateComponent(GOCTransform::GetStaticClass());
    if (created == nullptr) {
        return;
    }
    auto* component = static_cast<GOCTransform*>(created);
    GOCTransformDesc desc;
    desc.position = transform.position;
    desc.rotation = transform.rotation;
    if (parent != nullptr) {
        desc.parent = static_cast<GOCTransform*>(parent->GetComponent(GOCTransform::GetStaticClass()));
    }
    component->Setup(desc);
    (void)object->AddComponent(component);
}

}  // namespace rk::game
