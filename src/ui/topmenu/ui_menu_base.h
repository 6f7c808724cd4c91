#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "engine/ui/manager/ui_listener.h"

namespace rk::game {
class GOCInput;
}

namespace app::ui {

// What a link-table menu shows: the menu only asks whether its layers have stopped moving.
class MenuDisplay {
public:
    virtual ~MenuDisplay() = default;
    [[nodiscard]] virtual bool AreAllAnimationsEnded() const = 0;
};

// A menu whose cursor moves over a table of links between item ids. It runs the life cycle
// (start, fade in, active, fade out) and the cursor; a derived menu fills the table, binds
// the input actions to the slots read here and answers the hooks.
class UIMenuBase : public rk::game::GameObject, public rk::ui::UIListener {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint32_t kNoLink = 0xFFFFFFFF;
    static constexpr int32_t kNoResult = -1;
    // Action slots: directions 0 to 3, the leave actions.
    static constexpr uint32_t kSlotCancel = 5;
    static constexpr uint32_t kSlotDecide = 8;

    enum class State : uint8_t { kIdle, kStart, kOpen, kActive, kClose };

    struct Link {
        uint32_t id;
        uint32_t targets[4];  // by direction; kNoLink: none
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIMenuBase(qel::fnd::IAllocator* allocator);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    // One frame with the actions pressed in it (bit n for slot n).
    void Step(uint32_t pressedSlots);
    // 0 idle, 1 open, 2 active, 3 close; other values change nothing.
    void ChangeMenuState(uint32_t target);
    // The highest pressed direction slot (3 first) follows the current id's first link entry.
    void MoveCursor(uint32_t pressedSlots);

    void SetLinks(std::vector<Link> links) { links_ = std::move(links); }
    void SetDisplay(const MenuDisplay* display) { display_ = display; }
    void SetCurrentId(uint32_t id) { currentId_ = id; }
    void SetLocked(bool locked) { locked_ = locked; }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint32_t GetCurrentId() const { return currentId_; }
    [[nodiscard]] int32_t GetResult() const { return result_; }
    [[nodiscard]] bool IsClosed() const { return closed_; }

protected:
    virtual void OnOpening() {}
    virtual void OnClosing() {}
    virtual void OnStarting() {}
    virtual void OnCursorMoved() {}
    virtual void OnActiveUpdate() {}
    virtual void OnClosed() {}

private:
    void Enter(State state);
    void Exit(State state);

    rk::game::GOCInput* input_ = nullptr;
    const MenuDisplay* display_ = nullptr;
    std::vector<Link> links_;
    State state_ = State::kStart;
    uint32_t currentId_ = 0;
    int32_t result_ = kNoResult;
    bool closed_ = false;
    bool locked_ = false;
    bool closedCalled_ = false;
};

}  // namespace app::ui
