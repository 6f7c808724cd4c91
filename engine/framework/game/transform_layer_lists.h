#pragma once
#include <cstdint>

#include "engine/core/container/linked_list.h"
#include "engine/core/object/referenced_object.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::game {

class GOCTransform;

// The game's per-layer lists of transform components: for each of the 32 layers a first
// list (every attached transform of that layer) and a second list (those whose list flag
// is set). A process-wide singleton.
class TransformLayerLists final : public rk::fnd::ReferencedObject {
public:
    static constexpr int32_t kLayerCount = 32;

    explicit TransformLayerLists(qel::fnd::IAllocator* allocator);
    ~TransformLayerLists() override;

    [[nodiscard]] static TransformLayerLists* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();
    // The singleton's create function: from the global allocator, null without one.
    [[nodiscard]] static void* CreateInstance();

    // Appends the component's first link to the layer's first list.
    void AddToLayer(GOCTransform* component, int32_t layer);
    // Takes the component out of the layer's first list and, when its list flag is set,
    // clears the flag and takes it out of the layer's second list too.
    void RemoveFromLayer(GOCTransform* component, int32_t layer);

    [[nodiscard]] qel::ut::LinkedList<GOCTransform>& GetFirstList(int32_t layer) { return first_[layer]; }
    [[nodiscard]] qel::ut::LinkedList<GOCTransform>& GetSecondList(int32_t layer) { return second_[layer]; }

private:
    qel::ut::LinkedList<GOCTransform> first_[kLayerCount];
    qel::ut::LinkedList<GOCTransform> second_[kLayerCount];
};

}  // namespace rk::game
