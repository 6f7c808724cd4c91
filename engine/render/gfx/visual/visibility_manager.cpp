#include "engine/render/gfx/visual/visibility_manager.h"

#include "engine/core/math/frustum.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::gfx {
namespace {

game::GameService* MakeVisibilityManager(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) VisibilityManager(allocator) : nullptr;
}
const game::GameServiceClass kVisibilityManagerClass{"VisibilityManager", &MakeVisibilityManager};

}  // namespace

const game::ClassNode VisibilityManager::kClassNode{&game::GameService::kClassNode};
const game::GameServiceClass* VisibilityManager::GetStaticClass() { return &kVisibilityManagerClass; }

VisibilityManager::VisibilityManager(qel::fnd::IAllocator* allocator)
    : game::GameService(allocator), entries_(allocator) {}

void VisibilityManager::Register(VisibilityEntry* entry) { (void)entries_.PushBack(entry); }

void VisibilityManager::Unregister(VisibilityEntry* entry) { (void)entries_.Remove(entry); }

bool VisibilityManager::TestEntry(const VisibilityEntry& entry, const qel::math::Frustum& frustum) {
    return entry.worldBox != nullptr && qel::math::IntersectsBox(frustum, *entry.worldBox);
}

}  // namespace rk::gfx
