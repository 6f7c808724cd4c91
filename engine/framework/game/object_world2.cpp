#include "engine/framework/game/object_world2.h"

#include "engine/framework/game/object_world_part.h"

namespace rk::game {
namespace {

GameService* MakeObjectWorld(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjectWorld2(allocator);
}

const GameServiceClass kObjectWorldClass{"ObjectWorld2", &MakeObjectWorld};

}  // namespace

const ClassNode ObjectWorldPart::kClassNode{nullptr};
const ClassNode ObjectWorldActivatorPart::kClassNode{&ObjectWorldPart::kClassNode};
const ClassNode ObjectWorld2::kClassNode{&GameService::kClassNode};

const GameServiceClass* ObjectWorld2::GetStaticClass() { return &kObjectWorldClass; }

ObjectWorld2::ObjectWorld2(qel::fnd::IAllocator* allocator)
    : GameService(allocator), objects_(allocator), listeners_(allocator), parts_(allocator) {}

ObjectWorld2::~ObjectWorld2() {
    for (rk::fnd::ReferencedObject* object : objects_) {
        object->Release();
    }
    for (ObjectWorldPart* part : parts_) {
        part->world_ = nullptr;
        part->Release();
    }
    if (currentData_ != nullptr) {
        currentData_->Release();
    }
}

const void* ObjectWorld2::GetClass() const { return &kClassNode; }

void ObjectWorld2::AddPart(ObjectWorldPart* part) {
    if (part == nullptr) {
        return;
    }
    part->AddRef();
    part->world_ = this;
    parts_.PushBack(part);
}

void ObjectWorld2::AddObject(rk::fnd::ReferencedObject* object) {
    if (object != nullptr) {
        object->AddRef();
        objects_.PushBack(object);
    }
}

void ObjectWorld2::AddListener(ObjectWorldListener* listener) {
    if (listener != nullptr) {
        listeners_.PushBack(listener);
    }
}

void ObjectWorld2::SetCurrentData(rk::fnd::ReferencedObject* data) {
    if (data != nullptr) {
        data->AddRef();
    }
    if (currentData_ != nullptr) {
        currentData_->Release();
    }
    currentData_ = data;
}

ObjectWorldPart* ObjectWorld2::FindPart(const ClassNode* node) const {
    for (ObjectWorldPart* part : parts_) {
        if (IsClassOnChain(part->GetClass(), node)) {
            return part;
        }
    }
    return nullptr;
}

void ObjectWorld2::OnRemovedFromGame() {
    for (rk::fnd::ReferencedObject* object : objects_) {
        for (ObjectWorldListener* listener : listeners_) {
            listener->OnObjectDropped(this, object);
        }
        object->Release();
    }
    objects_.Clear();
    for (ObjectWorldPart* part : parts_) {
        part->OnWorldRemoved(this);
        part->world_ = nullptr;
        part->Release();
    }
    parts_.Clear();
    listeners_.Clear();
}

void ObjectWorld2::UpdateService(const StepTiming& /*timing*/) {
    if ((flags_ & kFlagEnabled) == 0 || (flags_ & kFlagPaused) != 0) {
        return;
    }
    for (uint64_t i = 0; i < parts_.Count(); ++i) {
        parts_[i]->Update();
    }
}

}  // namespace rk::game
