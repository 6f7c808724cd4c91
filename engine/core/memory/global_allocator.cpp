#include "engine/core/memory/global_allocator.h"

namespace rk::fnd {
namespace {

AllocatorHolder* g_holder = nullptr;

}  // namespace

void SetGlobalAllocatorHolder(AllocatorHolder* holder) { g_holder = holder; }

AllocatorHolder* GetGlobalAllocatorHolder() { return g_holder; }

qel::fnd::IAllocator* GetGlobalAllocator() { return g_holder != nullptr ? *g_holder : nullptr; }

}  // namespace rk::fnd
