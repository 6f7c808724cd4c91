#include "engine/framework/game/game_object_class.h"

#include <cstring>

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_system.h"

namespace rk::game {

GameObject* GameObjectClass::Instantiate(const GameObjectClass* record,
                                         qel::fnd::IAllocator* allocator) {
    if (record == nullptr || record->factory_ == nullptr) {
        return nullptr;
    }
    if (allocator == nullptr) {
        if (const GameObjectSystem* system = GameObjectSystem::GetInstance(); system != nullptr) {
            allocator = system->GetObjectAllocator();
        }
    }
    if (allocator == nullptr) {
        return nullptr;
    }
    GameObject* object = record->factory_(allocator);
    if (object == nullptr) {
        return nullptr;
    }
    // The record's name lives as long as the program, so the object only points at it.
    qel::ut::DynamicString& name = object->GetNameString();
    name.Free();
    name.Attach(reinterpret_cast<uintptr_t>(allocator), const_cast<char*>(record->name_));
    object->SetClassRecord(record);
    return object;
}

const char* GameObjectClass::FindProperty(const char* name) const {
    if (name == nullptr || properties_ == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < propertyCount_; ++i) {
        if (properties_[i].name != nullptr && std::strcmp(properties_[i].name, name) == 0) {
            return properties_[i].value;
        }
    }
    return nullptr;
}

}  // namespace rk::game
