#include "engine/framework/game/transform_layer_lists.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/framework/game/goc_transform.h"

namespace rk::game {
namespace {

qel::fnd::SingletonNode gNode{};

void DestroyLists(void* instance) {
    if (instance != nullptr) {
        static_cast<TransformLayerLists*>(instance)->Release();
    }
}

const qel::fnd::SingletonRegistrar gRegistrar([]() -> qel::fnd::SingletonNode& {
    gNode.create = &TransformLayerLists::CreateInstance;
    gNode.destroy = &DestroyLists;
    gNode.order = qel::fnd::ToOrder(qel::fnd::SingletonOrder::kLayerTransformLists);
    return gNode;
}());

bool IsValidLayer(int32_t layer) { return layer >= 0 && layer < TransformLayerLists::kLayerCount; }

}  // namespace

TransformLayerLists::TransformLayerLists(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

TransformLayerLists::~TransformLayerLists() {
    for (int32_t layer = kLayerCount; layer-- > 0;) {
        second_[layer].Clear();
    }
    for (int32_t layer = kLayerCount; layer-- > 0;) {
        first_[layer].Clear();
    }
}

TransformLayerLists* TransformLayerLists::GetInstance() {
    return static_cast<TransformLayerLists*>(gNode.instance);
}

qel::fnd::SingletonNode& TransformLayerLists::GetSingletonNode() { return gNode; }

void* TransformLayerLists::CreateInstance() {
    qel::fnd::IAllocator* allocator = rk::fnd::GetGlobalAllocator();
    if (allocator == nullptr) {
        return nullptr;
    }
    auto* lists = new (allocator) TransformLayerLists(allocator);
    if (lists != nullptr) {
        lists->AddRef();
    }
    return lists;
}

void TransformLayerLists::AddToLayer(GOCTransform* component, int32_t layer) {
    if (component == nullptr || !IsValidLayer(layer) || component->layerLink_.IsLinked()) {
        return;
    }
    first_[layer].SetLinkOffset(component->OffsetOf(component->layerLink_));
    first_[layer].PushBack(component);
}

void TransformLayerLists::RemoveFromLayer(GOCTransform* component, int32_t layer) {
    if (component == nullptr || !IsValidLayer(layer)) {
        return;
    }
    if (component->layerLink_.IsLinked()) {
        first_[layer].Erase(&component->layerLink_);
    }
    if ((component->stateFlags_ & GOCTransform::kStateInSecondList) != 0) {
        component->stateFlags_ &= static_cast<uint8_t>(~GOCTransform::kStateInSecondList);
        if (component->secondLayerLink_.IsLinked()) {
            second_[layer].Erase(&component->secondLayerLink_);
        }
    }
}

}  // namespace rk::game
