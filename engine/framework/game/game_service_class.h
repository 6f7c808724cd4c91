#pragma once

namespace qel::fnd {
class IAllocator;
}

namespace rk::game {

class GameService;

// The static record of one service type. A service is found by any record on its chain of
// parent records, so asking for a base type finds a registered service of a derived type.
class GameServiceClass {
public:
    using Factory = GameService* (*)(qel::fnd::IAllocator* allocator);

    constexpr GameServiceClass(const char* name, Factory factory,
                               const GameServiceClass* parent = nullptr)
        : name_(name), factory_(factory), parent_(parent) {}

    // Calls the factory; a service it returns remembers the record. Null when it fails.
    [[nodiscard]] static GameService* Instantiate(const GameServiceClass* record,
                                                  qel::fnd::IAllocator* allocator);
    // As Instantiate, with the engine's global allocator when none is given.
    [[nodiscard]] static GameService* InstantiateDefault(const GameServiceClass* record,
                                                         qel::fnd::IAllocator* allocator = nullptr);

    [[nodiscard]] const char* GetName() const { return name_; }
    [[nodiscard]] const GameServiceClass* GetParent() const { return parent_; }
    // True when `record` is this record or one above it.
    [[nodiscard]] bool IsA(const GameServiceClass* record) const;

private:
    const char* name_;
    Factory factory_;
    const GameServiceClass* parent_;
};

}  // namespace rk::game
