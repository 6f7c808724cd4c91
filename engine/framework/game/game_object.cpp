#include "engine/framework/game/game_object.h"

#include "engine/core/handle/handle_manager.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/message/message.h"
#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_messages.h"
#include "engine/framework/game/game_object_listener.h"
#include "engine/framework/game/game_update_queue.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"

namespace rk::game {

const ClassNode GameObject::kClassNode{&rk::fnd::Messenger::ClassRecord};

namespace {

constexpr uint32_t kStampWrap = 0x10000;

qel::fnd::IAllocator* PickAllocator(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? allocator : rk::fnd::GetGlobalAllocator();
}

}  // namespace

GameObject::GameObject(qel::fnd::IAllocator* allocator)
    : Messenger(allocator),
      components_(inlineComponents_, 0, kInlineComponents, PickAllocator(GetAllocator())),
      listeners_(PickAllocator(GetAllocator())),
      phaseComponents_{qel::ut::Array<GOComponent*>(PickAllocator(GetAllocator())),
                       qel::ut::Array<GOComponent*>(PickAllocator(GetAllocator())),
                       qel::ut::Array<GOComponent*>(PickAllocator(GetAllocator()))},
      children_(PickAllocator(GetAllocator())) {}

GameObject::~GameObject() {
    for (GOComponent* component : components_) {
        // A component someone else still holds must not point at a destroyed owner.
        component->SetOwner(nullptr);
        component->Release();
    }
    components_.Release();
}

qel::fnd::IAllocator* GameObject::ListAllocator() const { return PickAllocator(GetAllocator()); }

const void* GameObject::GetClass() const { return &kClassNode; }

bool GameObject::DispatchMessage(rk::fnd::Message& message) {
    if (OnMessage(message)) {
        return true;
    }
    return HandleKillRequest(message);
}


bool GameObject::HandleKillRequest(rk::fnd::Message& message) {
    if (message.GetId() == MsgKill::kId) {
        static_cast<MsgKill&>(message).done = 1;
        status_ |= kStatusKilled;
        return true;
    }
    // The messenger's own dispatch would only ask OnMessage a second time, repeating
    // whatever the handler did before it declined.
    return false;
}

bool GameObject::OnMessage(rk::fnd::Message& /*message*/) { return false; }

bool GameObject::ProcessMessage(rk::fnd::Message& message) {
    if (!IsAcceptingMessages()) {
        return Messenger::ProcessMessage(message);
    }
    const uint32_t target = message.GetTargetMask();
    bool handledByComponents = false;
    const bool toComponents = (target & componentMessageMask_) != 0;
    const bool isEvent = message.GetId() == MsgComponentEvent::kId;
    if (toComponents || isEvent) {
        // Components may attach or detach components while they handle the message; those
        // requests wait until the walk is over.
        ++componentDepth_;
        if (toComponents) {
            for (uint64_t i = 0; i < components_.Count(); ++i) {
                GOComponent* component = components_[i];
                if ((component->GetMessageMask() & target) != 0) {
                    handledByComponents |= component->ProcessMessage(message);
                }
            }
        }
        if (isEvent) {
            void* payload = static_cast<MsgComponentEvent&>(message).payload;
            for (uint64_t i = 0; i < components_.Count(); ++i) {
                GOComponent* component = components_[i];
                if ((component->GetFlags() & GOComponent::kFlagMessageEvent) != 0) {
                    component->OnGOCEvent(GOComponent::kEventMessage, this, payload);
                }
            }
        }
        --componentDepth_;
        if (componentDepth_ == 0) {
            ApplyQueuedComponentChanges();
        }
    }
    const bool handled = Messenger::ProcessMessage(message);
    return handled || handledByComponents;
}

bool GameObject::IsAcceptingMessages() const { return !IsKilled(); }

void GameObject::OnAddedToGame(GameManager* /*manager*/) {}

void GameObject::OnRemovedFromGame(GameManager* /*manager*/) {}

void GameObject::EarlyUpdate(const StepTiming& /*timing*/) {}

void GameObject::Update(const StepTiming& /*timing*/, uint32_t /*phase*/) {}

void GameObject::ScheduleUpdate(uint32_t /*phase*/, const StepTiming& /*timing*/,
                                GameUpdatePass& pass) {
    pass.queue->PushObject(pass, this);
}

void GameObject::Kill() { status_ |= kStatusKilled; }

void GameObject::SetStatusBits(uint8_t bits, bool on) {
    constexpr uint8_t kClassBits = kStatusUpdateSuppressed | kStatusBit3 | kStatusMainThreadSchedule;
    bits &= kClassBits;
    status_ = on ? static_cast<uint8_t>(status_ | bits) : static_cast<uint8_t>(status_ & ~bits);
}

GOComponent* GameObject::CreateComponent(const GOComponentClass* record) {
    if (record == nullptr) {
        return nullptr;
    }
    GOComponent* component = record->Create(ListAllocator());
    if (component != nullptr) {
        component->SetClassRecord(record);
        component->SetOwner(this);
    }
    return component;
}

void GameObject::InsertIntoPhaseLists(GOComponent* component, bool* needsRefresh) {
    for (uint32_t phase = 0; phase < kPhaseCount; ++phase) {
        if (!component->HasUpdatePhase(phase)) {
            continue;
        }
        qel::ut::Array<GOComponent*>& list = phaseComponents_[phase];
        const int8_t priority = component->GetUpdatePriority(phase);
        // Upper bound: after every component of lower or equal priority.
        uint64_t index = 0;
        while (index < list.Count() && list[index]->GetUpdatePriority(phase) <= priority) {
            ++index;
        }
        (void)list.Insert(index, component);
        if ((effectivePhaseMask_ & (1u << phase)) == 0) {
            *needsRefresh = true;
        }
    }
}

void GameObject::QueuePhaseRefresh() {
    if (manager_ == nullptr || !IsAdded()) {
        return;
    }
    PendingOperation entry;
    entry.kind = PendingOperation::kRefreshPhases;
    AddRef();
    entry.object = this;
    manager_->PushPendingAdd(entry);
}

void GameObject::ApplyQueuedComponentChanges() {
    if (manager_ != nullptr) {
        manager_->ApplyPendingComponentChanges();
    }
}

bool GameObject::AddComponent(GOComponent* component) {
    if (component == nullptr) {
        return false;
    }
    if (componentDepth_ != 0) {
        if (manager_ == nullptr) {
            return false;
        }
        PendingOperation entry;
        entry.kind = PendingOperation::kAddComponent;
        AddRef();
        component->AddRef();
        entry.object = this;
        entry.component = component;
        manager_->PushPendingComponentChange(entry);
        return true;
    }
    componentDepth_ = 1;
    components_.PushBack(component);
    component->Attach(this, static_cast<uint16_t>(stampCounter_));
    componentMessageMask_ |= component->GetMessageMask();
    ++stampCounter_;
    if (stampCounter_ >= kStampWrap) {
        // Renumbering by list index keeps the attach order the stamps stand for.
        for (uint64_t i = 0; i < components_.Count(); ++i) {
            components_[i]->SetStamp(static_cast<uint16_t>(i));
        }
        stampCounter_ = static_cast<uint32_t>(components_.Count());
    }
    for (uint64_t i = 0; i + 1 < components_.Count(); ++i) {
        GOComponent* other = components_[i];
        if ((other->GetFlags() & GOComponent::kFlagSiblingEvents) != 0) {
            other->OnGOCEvent(GOComponent::kEventSiblingAttached, this, component);
        }
    }
    bool needsRefresh = false;
    InsertIntoPhaseLists(component, &needsRefresh);
    if (needsRefresh) {
        QueuePhaseRefresh();
    }
    for (uint64_t i = 0; i < listeners_.Count(); ++i) {
        listeners_[i]->OnComponentAdded(this, component);
    }
    if (manager_ != nullptr) {
        manager_->NotifyComponentAdded(component);
    }
    --componentDepth_;
    ApplyQueuedComponentChanges();
    return true;
}

bool GameObject::RemoveComponent(GOComponent* component) {
    if (component == nullptr) {
        return false;
    }
    if (componentDepth_ != 0) {
        if (manager_ == nullptr) {
            return false;
        }
        PendingOperation entry;
        entry.kind = PendingOperation::kRemoveComponent;
        AddRef();
        component->AddRef();
        entry.object = this;
        entry.component = component;
        manager_->PushPendingComponentChange(entry);
        return true;
    }
    if ((status_ & kStatusComponentsShutDown) != 0) {
        return false;
    }
    componentDepth_ = 1;
    if (manager_ != nullptr) {
        manager_->NotifyComponentRemoved(component);
    }
    for (uint64_t i = 0; i < listeners_.Count(); ++i) {
        listeners_[i]->OnComponentRemoved(this, component);
    }
    const int64_t index = components_.IndexOf(component);
    if (index < 0) {
        --componentDepth_;
        return false;
    }
    for (uint64_t i = 0; i < components_.Count(); ++i) {
        GOComponent* other = components_[i];
        if (other != component && (other->GetFlags() & GOComponent::kFlagSiblingEvents) != 0) {
            other->OnGOCEvent(GOComponent::kEventSiblingDetached, this, component);
        }
    }
    for (uint32_t phase = 0; phase < kPhaseCount; ++phase) {
        phaseComponents_[phase].Remove(component);
    }
    if (component->GetPhaseBits() != 0) {
        QueuePhaseRefresh();
    }
    if ((component->GetFlags() & GOComponent::kFlagDetachEvent) != 0) {
        component->OnGOCEvent(GOComponent::kEventDetached, this, nullptr);
    }
    components_.Remove(component);
    if (manager_ != nullptr) {
        // The manager keeps the component until the end of the step, so an update command
        // already queued for it finds it alive (and ownerless, so it does nothing).
        PendingOperation keep;
        keep.kind = PendingOperation::kDropReference;
        component->AddRef();
        keep.component = component;
        manager_->PushPendingLayerChange(keep);
    }
    component->SetOwner(nullptr);
    component->Release();
    --componentDepth_;
    ApplyQueuedComponentChanges();
    return true;
}

GOComponent* GameObject::GetComponent(const GOComponentClass* record) const {
    if (record == nullptr) {
        return nullptr;
    }
    for (GOComponent* component : components_) {
        if (record->Matches(component->GetClassRecord())) {
            return component;
        }
    }
    return nullptr;
}

bool GameObject::GetComponents(const GOComponentClass* record,
                               qel::ut::Array<GOComponent*>& out) const {
    if (record != nullptr) {
        for (GOComponent* component : components_) {
            if (record->Matches(component->GetClassRecord())) {
                out.PushBack(component);
            }
        }
    }
    return !out.IsEmpty();
}

GameService* GameObject::GetService(const GameServiceClass* record) const {
    return manager_ != nullptr ? manager_->GetService(record) : nullptr;
}

void GameObject::ShutdownComponents() {
    ++componentDepth_;
    status_ |= kStatusComponentsShutDown;
    for (uint64_t i = components_.Count(); i-- > 0;) {
        GOComponent* component = components_[i];
        if (manager_ != nullptr) {
            manager_->NotifyComponentRemoved(component);
        }
        for (uint64_t l = 0; l < listeners_.Count(); ++l) {
            listeners_[l]->OnComponentRemoved(this, component);
        }
        for (uint64_t j = i; j-- > 0;) {
            GOComponent* other = components_[j];
            if ((other->GetFlags() & GOComponent::kFlagSiblingEvents) != 0) {
                other->OnGOCEvent(GOComponent::kEventSiblingDetached, this, component);
            }
        }
        if ((component->GetFlags() & GOComponent::kFlagDetachEvent) != 0) {
            component->OnGOCEvent(GOComponent::kEventDetached, this, nullptr);
        }
    }
    --componentDepth_;
    if (componentDepth_ == 0) {
        ApplyQueuedComponentChanges();
    }
}

void GameObject::AddChild(GameObject* child) {
    if (child != nullptr && child != this) {
        children_.PushBack(rk::fnd::Handle::FromObject(child).value);
    }
}

void GameObject::SetLayer(int32_t layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return;
    }
    if (manager_ != nullptr && IsAdded()) {
        PendingOperation entry;
        entry.kind = PendingOperation::kSetLayer;
        entry.layer = layer;
        AddRef();
        entry.object = this;
        manager_->PushPendingLayerChange(entry);
        return;
    }
    layer_ = static_cast<int8_t>(layer);
}

void GameObject::NotifyLayerChanged() {
    for (uint64_t i = 0; i < listeners_.Count(); ++i) {
        listeners_[i]->OnLayerChanged(this);
    }
}

bool GameObject::RefreshPhaseBit(uint32_t phase) {
    if (phase >= kPhaseCount) {
        return false;
    }
    const uint8_t bit = static_cast<uint8_t>(1u << phase);
    const bool on = (ownPhaseMask_ & bit) != 0 || !phaseComponents_[phase].IsEmpty();
    effectivePhaseMask_ = on ? static_cast<uint8_t>(effectivePhaseMask_ | bit)
                             : static_cast<uint8_t>(effectivePhaseMask_ & ~bit);
    return on;
}

void GameObject::SendMessageToManager(rk::fnd::Message& message) {
    message.SetSender(rk::fnd::Handle::FromObject(this));
    if (manager_ != nullptr) {
        manager_->PostMessage(message);
    }
}

void GameObject::SendMessageTo(const rk::fnd::Handle& receiver, rk::fnd::Message& message) {
    (void)SendMessage(receiver, message);
}

void GameObject::PostMessageToSelf(rk::fnd::Message& message) {
    rk::fnd::HandleManager* table = rk::fnd::GetGlobalHandleManager();
    const rk::fnd::Handle self = rk::fnd::Handle::FromObject(this);
    if (table == nullptr || self.Resolve(table) == nullptr || GetMessageManager() == nullptr) {
        return;
    }
    message.SetReceiver(self);
    (void)GetMessageManager()->PostMessage(message);
}

void GameObject::AddDebugListener(GameObjectListener* listener) { listeners_.PushBack(listener); }

void GameObject::RemoveDebugListener(GameObjectListener* listener) { listeners_.RemoveSwap(listener); }

void GameObject::UpdatePhase(uint32_t phase, const StepTiming& timing, GameUpdatePass& pass) {
    if (IsKilled() || phase >= kPhaseCount) {
        return;
    }
    if ((status_ & kStatusUpdateSuppressed) == 0 && (ownPhaseMask_ & (1u << phase)) != 0) {
        ScheduleUpdate(phase, timing, pass);
    }
    const qel::ut::Array<GOComponent*>& list = phaseComponents_[phase];
    for (uint64_t i = 0; i < list.Count(); ++i) {
        list[i]->ScheduleUpdate(phase, timing, pass);
    }
}

}  // namespace rk::game
