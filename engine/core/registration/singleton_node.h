#pragma once
#include <cstdint>

namespace qel::fnd {

// One process-wide object made before the framework starts and destroyed after it ends.
// Nodes are static records linked into a list by static initialisers.
struct SingletonNode {
    // Makes the instance; null when something it depends on does not exist yet, in which
    // case it is asked again once other singletons have been made.
    void* (*create)() = nullptr;
    void (*destroy)(void* instance) = nullptr;
    SingletonNode* next = nullptr;
    // The instance slot: null until created and again after destruction.
    void* instance = nullptr;
    // Position among the system's registrations (see SingletonOrder). The list keeps
    // nodes as if their initialisers had run in ascending order, whatever order the
    // separately built units are initialised in.
    uint32_t order = 0;
};

// The destroy function every singleton of the system uses: the instance's deleting
// destructor with the free flag; nothing for null.
template <class T>
void DestroySingletonInstance(void* instance) {
    delete static_cast<T*>(instance);
}

// The list of singleton nodes, newest registration first.
class SingletonList {
public:
    constexpr SingletonList() = default;
    SingletonList(const SingletonList&) = delete;
    SingletonList& operator=(const SingletonList&) = delete;

    // Links `node` in front of every node of the same or a lower order: registrations
    // made later come earlier in the list.
    void Register(SingletonNode& node);

    // Calls every create function whose slot is empty, in list order. A singleton that
    // answers null is tried again after the others, until it succeeds; the list ends up
    // in creation order. Returns false when a pass over the waiting singletons made no
    // progress: they stay at the end of the list with empty slots, so a later call may
    // still make them.
    [[nodiscard]] bool CreateAll();

    // Destroys every instance that has a destroy function, in reverse list order, and
    // clears its slot.
    void DestroyAll();

    [[nodiscard]] SingletonNode* Head() const { return head_; }

private:
    SingletonNode* head_ = nullptr;
};

// The process-wide list, usable from static initialisers of any unit.
[[nodiscard]] SingletonList& GetSingletonList();

// Links a node into the process-wide list when constructed as a static object.
class SingletonRegistrar {
public:
    explicit SingletonRegistrar(SingletonNode& node) { GetSingletonList().Register(node); }
};

[[nodiscard]] bool CreateAllSingletons();
void DestroyAllSingletons();

}  // namespace qel::fnd
