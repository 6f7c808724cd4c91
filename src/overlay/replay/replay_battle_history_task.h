#pragma once
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/replay/battle_history_cursor.h"
#include "src/overlay/replay/battle_history_timecount_draw.h"
#include "src/overlay/replay/objreplaybattlehistory.h"
#include "src/system/task_base.h"

namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

// The keys and pad a person watching a replay moves the battle history with. The program's
// reads the pointer player's pad and the keyboard; a test gives its own.
class BattleHistoryInput {
public:
    virtual ~BattleHistoryInput() = default;
    [[nodiscard]] virtual uint32_t GetHold() const = 0;
    [[nodiscard]] virtual uint32_t GetRepeat() const = 0;
    [[nodiscard]] virtual bool IsKeyDown(uint32_t key) const = 0;
    [[nodiscard]] virtual bool IsKeyPressed(uint32_t key) const = 0;
    [[nodiscard]] virtual bool IsPauseMenuOpen() const = 0;
    // The keyboard was used last (the guides follow it).
    virtual void NoteKeyboard() {}
};

// The battle history's task under the match scene of a viewed replay: it makes the history
// object, opens and closes it with the replay player's controls, moves its column cursor and
// decides, and draws the local player's running time.
class ReplayBattleHistoryTask final : public TaskBase, public ReplayBattleHistoryListener {
public:
    static constexpr uint16_t kTaskGroup = 8;
    // Keyboard keys: the arrows step, A and G jump ten columns, Return decides.
    static constexpr uint32_t kKeyLeft = 203;
    static constexpr uint32_t kKeyRight = 205;
    static constexpr uint32_t kKeyShoulderLeft = 30;
    static constexpr uint32_t kKeyShoulderRight = 34;
    static constexpr uint32_t kKeyDecide = 28;
    static constexpr uint32_t kPadDecide = 0x1;
    // A held key moves once, then every 4 frames from the 12th.
    static constexpr uint32_t kRepeatDelay = 12;
    static constexpr uint32_t kRepeatWrap = 16;

    // The task made under the scene in that game, or null.
    static TaskBase* Make(TaskBase* scene, rk::game::GameManager* game);

    // The source, hooks and input replace the program's (they must outlive the task).
    ReplayBattleHistoryTask(TaskBase* scene, rk::game::GameManager* game, BattleHistorySource* source = nullptr,
                            ObjReplayBattleHistory::PauseHooks* hooks = nullptr, BattleHistoryInput* input = nullptr);
    ~ReplayBattleHistoryTask() override;

    [[nodiscard]] bool IsVisible() const;
    [[nodiscard]] bool GetShownFlag() const;
    void Rebuild();
    void SetVisible(bool show);
    void Update() override;
    void OnHistoryOpened(int32_t selected) override;

    [[nodiscard]] ObjReplayBattleHistory* GetHistory() const;
    [[nodiscard]] int32_t GetCursor() const { return cursor_.GetCursor(); }
    [[nodiscard]] const BattleHistoryTimecountDraw* GetTimecount() const { return timecount_; }

private:
    void FollowReplayControls(ObjReplayBattleHistory& history);
    void MoveCursor(ObjReplayBattleHistory& history);
    void CheckDecide(ObjReplayBattleHistory& history);
    [[nodiscard]] uint32_t KeyBits() const;

    BattleHistorySource* source_;
    std::unique_ptr<BattleHistorySource> ownSource_;
    BattleHistoryInput* input_;
    std::unique_ptr<BattleHistoryInput> ownInput_;
    rk::game::GameObjectHandle history_;
    // A work of this task: the task deletes it.
    BattleHistoryTimecountDraw* timecount_ = nullptr;
    BattleHistoryCursor cursor_;
    uint32_t previousHold_ = 0;
    uint32_t keyRepeat_ = 0;
    bool moved_ = false;
    bool decideKeyWasDown_ = false;
};

}  // namespace Gumo::P2P
