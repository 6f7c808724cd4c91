#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/tiny_fsm_state.h"
#include "src/system/task_ref.h"
#include "src/ui/mouse/mouse_cursor_task.h"

namespace rk::fnd {
class ResourceLoader;
}
namespace rk::game {
class GameObjectClass;
}

namespace app::ui {

// The mouse pointer of the whole run: loads its package, then keeps the cursor task that
// draws the pointer over every screen. Made once by the program's start.
class UIMouseCursor final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr const char* kObjectName = "UIMouseCursor";
    static constexpr const char* kPackage = "ui/mouse";

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIMouseCursor(qel::fnd::IAllocator* allocator);
    ~UIMouseCursor() override;

    // Where the cursor reads the pointer; the program's pointer unless changed before adding.
    void SetPointerReader(CursorObj::PointerReader reader) { reader_ = reader; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;

    // Null until the package is loaded.
    [[nodiscard]] MouseCursorTask* GetTask() const;
    [[nodiscard]] bool IsIdle() const { return idle_; }

    rk::game::TinyFsmState StateLoad(const rk::game::TinyFsmEvent& event);
    rk::game::TinyFsmState StateIdle(const rk::game::TinyFsmEvent& event);

private:
    [[nodiscard]] bool IsLoaded() const;

    rk::fnd::ResourceLoader* loader_ = nullptr;
    TaskRef task_;
    CursorObj::PointerReader reader_ = &ReadSystemPointer;
    bool idle_ = false;
};

// The cursor object of the game, or null.
[[nodiscard]] UIMouseCursor* FindMouseCursor(rk::game::GameManager* manager);

}  // namespace app::ui
