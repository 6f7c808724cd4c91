#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace rk::game {

class GameObject;

// One {name, value} pair of an object class's property table.
struct GameObjectProperty {
    const char* name;
    const char* value;
};

// The constant record of one game-object class, from which objects are made.
class GameObjectClass {
public:
    using Factory = GameObject* (*)(qel::fnd::IAllocator* allocator);

    constexpr GameObjectClass(const char* name, uint64_t size, Factory factory,
                              int32_t propertyCount = 0,
                              const GameObjectProperty* properties = nullptr)
        : name_(name),
          size_(size),
          factory_(factory),
          propertyCount_(propertyCount),
          properties_(properties) {}

    // Makes an object through the record's factory with the allocator, or with the
    // game-object system's object allocator when none is given; the object is named after
    // the record and remembers it. Null when the factory fails or there is no allocator.
    [[nodiscard]] static GameObject* Instantiate(const GameObjectClass* record,
                                                 qel::fnd::IAllocator* allocator = nullptr);

    [[nodiscard]] const char* GetName() const { return name_; }
    [[nodiscard]] uint64_t GetSize() const { return size_; }
    [[nodiscard]] int32_t GetPropertyCount() const { return propertyCount_; }
    [[nodiscard]] const GameObjectProperty* GetProperties() const { return properties_; }
    // The value of the first property of that name, or null.
    [[nodiscard]] const char* FindProperty(const char* name) const;

private:
    const char* name_;
    uint64_t size_;
    Factory factory_;
    int32_t propertyCount_;
    const GameObjectProperty* properties_;
};

}  // namespace rk::game
