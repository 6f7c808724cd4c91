#pragma once
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/adventure/adventure_map_route.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCUICollider;
}
namespace app::ui {
class UIAdventureAreaIntro;
class UIAdventureField;
class UIAdventureIndex;
class UIAdventureShortcut;
class UIUnlock;
}  // namespace app::ui

namespace app::adventure {

class PrimaryAdventureBook;

// The story map: the chapter's stages on the field, opened as the player clears them, the
// cursor moved between the open stages by pad or keys, the chapters changed with the area
// keys, a jump to the newest stage, and the chosen stage's information. The pointer does the
// same through the field's points and help guide and the header's area keys. Deciding a stage
// writes the choice and the map position; the map then tells the map mode it is done.
class AdventureMap final : public rk::game::GameObject {
public:
    enum class State : uint8_t { kNavigate, kShortcut, kFinish, kDone };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    explicit AdventureMap(qel::fnd::IAllocator* allocator);
    ~AdventureMap() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool ProcessMessage(rk::fnd::Message& message) override;
    // One frame with these field keys pressed (UIAdventureField's key bits).
    void Step(uint32_t keys);

    // The newest stage under the cursor; false (a refusal) when there is none or it is there.
    bool JumpToLatestStage(bool silent);

    [[nodiscard]] State GetState() const { return state_; }
    // The cursor and the decide key wait until the field's help guide shows.
    [[nodiscard]] bool IsActive() const { return active_; }
    [[nodiscard]] const MapStage& GetCursorStage() const { return cursor_; }
    [[nodiscard]] bool IsCancelled() const { return cancelled_; }
    [[nodiscard]] app::ui::UIAdventureField* GetField() const;
    [[nodiscard]] app::ui::UIAdventureIndex* GetIndex() const;
    [[nodiscard]] app::ui::UIAdventureShortcut* GetShortcut() const;
    [[nodiscard]] app::ui::UIUnlock* GetUnlock() const;
    [[nodiscard]] app::ui::UIAdventureAreaIntro* GetAreaIntro() const;
    // The map waits while a notice or the area's banner shows.
    [[nodiscard]] bool IsAnnouncing() const;
    // The areas the header names: the shown chapter's, and those the area keys lead to (-1
    // where there is no such chapter).
    struct HeaderAreas {
        int32_t middle = -1;
        int32_t left = -1;
        int32_t right = -1;
        bool operator==(const HeaderAreas&) const = default;
    };
    [[nodiscard]] HeaderAreas GetHeaderAreas();
    [[nodiscard]] AdventureBook& Book();

private:
    void Navigate(uint32_t keys);
    bool HandlePointerMessage(rk::fnd::Message& message);
    void MoveCursorToSlot(int32_t slot);
    void DecideStage();
    void SetTouchEnabled(bool enabled);
    void OpenShortcut();
    void WaitShortcut();
    void MakeScreens(rk::game::GameManager* manager);
    void AnnounceNews();
    void IntroduceArea(int32_t area);
    [[nodiscard]] int32_t FindOpenChapter(int32_t from, int32_t step);
    void MoveCursor(int32_t step);
    void ChangeChapter(int32_t step);
    void PutCursor(const MapStage& stage);
    void ShowChapter();
    void RefreshStageInfo();
    void Finish(bool cancelled);
    [[nodiscard]] bool IsOpened(const MapStage& stage);

    std::unique_ptr<PrimaryAdventureBook> book_;
    rk::game::GameObjectHandle field_;
    rk::game::GameObjectHandle index_;
    rk::game::GameObjectHandle shortcut_;
    rk::game::GameObjectHandle unlock_;
    rk::game::GameObjectHandle areaIntro_;
    // Holds the header's area keys, which the pointer clicks.
    rk::ui::GOCUICollider* collider_ = nullptr;
    MapStage cursor_;
    int32_t shownChapter_ = 0;
    State state_ = State::kNavigate;
    bool cancelled_ = false;
    bool active_ = false;
};

}  // namespace app::adventure
