#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/math/geometry.h"
#include "engine/framework/game/game_service.h"

namespace qel::math {
class Frustum;
}

namespace rk::game {
class GameServiceClass;
}

namespace rk::gfx {

// A visual's entry in the visibility list; lives inside its component.
struct VisibilityEntry {
    uint8_t flags = 0;
    uint8_t visible = 1;
    uint16_t id = 0;  // the low 16 bits of the component's handle
    const qel::math::Aabb* worldBox = nullptr;
};

// The game's registry of visuals that take part in culling, with the test a culling pass
// applies to each entry.
class VisibilityManager final : public game::GameService {
public:
    using EntryTest = bool (*)(const VisibilityEntry& entry, const qel::math::Frustum& frustum);

    static const game::ClassNode kClassNode;
    [[nodiscard]] static const game::GameServiceClass* GetStaticClass();

    explicit VisibilityManager(qel::fnd::IAllocator* allocator);
    [[nodiscard]] const void* GetClass() const override { return &kClassNode; }

    // No duplicate check: an entry registered twice is listed twice.
    void Register(VisibilityEntry* entry);
    // Removes the first listing of the entry, keeping the others in order; an entry not
    // listed changes nothing.
    void Unregister(VisibilityEntry* entry);
    [[nodiscard]] uint64_t GetEntryCount() const { return entries_.Count(); }
    [[nodiscard]] VisibilityEntry* GetEntry(uint64_t index) const { return entries_[index]; }
    [[nodiscard]] EntryTest GetEntryTest() const { return test_; }

    // Whether the entry's world box meets the frustum.
    [[nodiscard]] static bool TestEntry(const VisibilityEntry& entry, const qel::math::Frustum& frustum);

private:
    qel::ut::Array<VisibilityEntry*> entries_;
    EntryTest test_ = &VisibilityManager::TestEntry;
};

}  // namespace rk::gfx
