#include "engine/render/resource/item_pool.h"

#include <cstddef>
#include <new>

#include "engine/render/base/render_allocator.h"
#include "engine/render/resource/model_instance.h"

namespace rk::vadrel {
namespace {

constexpr uint64_t kPoolHeaderBytes = (sizeof(ItemPool) + alignof(Item) - 1) / alignof(Item) * alignof(Item);

Item* FromSibling(IntrusiveListNode* node) { return reinterpret_cast<Item*>(node); }

Item* FromObjectNode(IntrusiveListNode* node) {
    return reinterpret_cast<Item*>(reinterpret_cast<char*>(node) - offsetof(Item, objectNode));
}

// Takes one item out of its tree and its object's list and gives it back to its pool;
// its children must be gone already.
void RemoveItem(Item* item) {
    IntrusiveListNode::Unlink(item->sibling, item->children);
    IntrusiveListNode::Unlink(item->objectNode);
    ItemTreeObject* object = item->object;
    const bool held = (item->flags & Item::kHoldsObject) != 0;
    item->flags &= ~Item::kHoldsObject;
    item->object = nullptr;
    item->pool->Free(item);
    if (held && object != nullptr) object->Release();
}

void DetachSubtree(Item* item) {
    while (item->children.next != nullptr) {
        Item* child = FromSibling(item->children.next);
        DetachSubtree(child);
        RemoveItem(child);
    }
}

bool Collect(Item* item, ModelInstance** out, uint32_t capacity, uint32_t mask, uint32_t& written) {
    for (IntrusiveListNode* node = item->children.next; node != nullptr; node = node->next) {
        Item* child = FromSibling(node);
        if ((child->mask & mask) == 0) continue;
        if (!Collect(child, out, capacity, mask, written)) return false;
        if (child->tag == ModelInstance::kTag && child->object != nullptr) {
            auto* instance = static_cast<ModelInstance*>(child->object);
            if (instance->levelHandle != 0) out[written++] = instance;
            if (written == capacity) return false;
        }
    }
    return true;
}

}  // namespace

ItemPool* ItemPool::Create(uint32_t count) {
    const uint64_t bytes = kPoolHeaderBytes + uint64_t{sizeof(Item)} * count;
    void* block = AllocateAligned(bytes, 16);
    if (block == nullptr) return nullptr;
    auto* pool = new (block) ItemPool();
    pool->root_.pool = pool;
    Item* items = pool->Items();
    for (uint32_t i = 0; i < count; ++i) {
        new (&items[i]) Item{};
        pool->Free(&items[i]);
    }
    return pool;
}

ItemPool::~ItemPool() {
    DetachSubtree(&root_);
    IntrusiveListNode::Unlink(root_.sibling, root_.children);
    IntrusiveListNode::Unlink(root_.objectNode);
    if ((root_.flags & Item::kHoldsObject) != 0 && root_.object != nullptr) root_.object->Release();
    root_.object = nullptr;
}

Item* ItemPool::Items() {
    return reinterpret_cast<Item*>(reinterpret_cast<char*>(this) + kPoolHeaderBytes);
}

Item* ItemPool::Allocate() {
    if (freeList_.next == nullptr) return nullptr;
    Item* item = FromObjectNode(freeList_.next);
    IntrusiveListNode::Unlink(item->objectNode);
    *item = Item{};
    return item;
}

void ItemPool::Free(Item* item) {
    *item = Item{};
    IntrusiveListNode::InsertAfter(freeList_, item->objectNode);
}

uint32_t ItemPool::GetFreeCount() const {
    uint32_t count = 0;
    for (const IntrusiveListNode* node = freeList_.next; node != nullptr; node = node->next) ++count;
    return count;
}

Item* ItemPool::Attach(ItemPool* pool, ItemTreeObject* object, Item* parent, uint64_t flags, uint32_t mask,
                       uint64_t tag) {
    for (IntrusiveListNode* node = object->items.next; node != nullptr; node = node->next) {
        Item* existing = FromObjectNode(node);
        if (existing->pool == pool) return existing;
    }
    Item* item = pool->Allocate();
    if (item == nullptr) return nullptr;
    item->pool = pool;
    item->tag = tag;
    item->mask = mask;
    item->object = object;
    if ((flags & 0xFF) != 0) {
        item->flags |= Item::kHoldsObject;
        object->AddRef();
    }
    IntrusiveListNode::InsertAfter(object->items, item->objectNode);
    IntrusiveListNode::InsertAfter(parent != nullptr ? parent->children : pool->root_.children, item->sibling);
    return item;
}

void ItemPool::DetachChildren(ItemPool* pool, Item* item) { DetachSubtree(item != nullptr ? item : &pool->root_); }

void ItemPool::DetachObject(ItemTreeObject* object) {
    // The next item is taken before the current one goes: the last item may hold the
    // object's last reference. A subtree never holds another item of the same object, as
    // an object has one item per tree.
    IntrusiveListNode* node = object->items.next;
    while (node != nullptr) {
        IntrusiveListNode* next = node->next;
        Item* item = FromObjectNode(node);
        DetachSubtree(item);
        RemoveItem(item);
        node = next;
    }
}

uint32_t ItemPool::CollectModelInstances(ItemPool* pool, ModelInstance** out, uint32_t capacity, uint32_t mask) {
    uint32_t written = 0;
    if (capacity != 0 && mask != 0) (void)Collect(&pool->root_, out, capacity, mask, written);
    return written;
}

}  // namespace rk::vadrel
