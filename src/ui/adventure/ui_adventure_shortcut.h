#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::game {
class GameObjectClass;
class GOCInput;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The pop-up list of every stage of the story, from which the player jumps straight to an
// opened stage; beside it a panel describes the stage under the cursor. The map fills the
// items once, opens the list at a stage, and reads the result when the list has closed.
class UIAdventureShortcut final : public rk::game::GameObject {
public:
    // Fifteen items a chapter for chapters 1 to 7, then chapter 9's fifteen (chapter 8 has
    // no stage in the list).
    static constexpr int32_t kItemsPerChapter = 15;
    static constexpr int32_t kItemCount = 120;
    static constexpr int32_t kVisibleRows = 8;
    enum class ItemState : uint8_t { kHidden, kDisabled, kOpen };
    enum Result : int32_t { kResultNone = -1, kResultChosen = 0, kResultCancelled = 1 };
    enum class State : uint8_t { kIdle, kOpening, kActive, kClosing, kClosed };
    // Flags.
    static constexpr uint8_t kFlagOpenRequested = 1u << 0;
    static constexpr uint8_t kFlagAccepting = 1u << 1;
    static constexpr uint8_t kFlagClosed = 1u << 2;
    static constexpr uint8_t kFlagInputBlocked = 1u << 3;
    // Input slots.
    static constexpr uint32_t kSlotUp = 0;
    static constexpr uint32_t kSlotDown = 1;
    static constexpr uint32_t kSlotPageUp = 2;
    static constexpr uint32_t kSlotPageDown = 3;
    static constexpr uint32_t kSlotDecide = 4;
    static constexpr uint32_t kSlotCancel = 5;
    // Hit shapes beside the items (an item's shape id is its index).
    static constexpr uint32_t kShapeListBack = 1024;
    static constexpr uint32_t kShapePanel = 1025;
    static constexpr uint32_t kShapeScreen = 1026;
    // Layers: the list and the stage panel.
    static constexpr uint32_t kListLayer = 0;
    static constexpr uint32_t kPanelLayer = 1;
    static constexpr uint32_t kLayerCount = 2;

    // What the panel tells of a stage.
    struct Panel {
        std::string chapterNameKey;
        std::string stageLabel;  // "1-2"
        std::string ruleKey;
        std::string areaKey;
        std::string rivalKey;
        std::string recordLabelKey;
        std::string record;  // the best record in words, "-" when not cleared
        int32_t stars = 0;
        bool fourthStar = false;
        bool fourthStarEarned = false;
    };
    // One stage of the list.
    struct Item {
        ItemState state = ItemState::kHidden;
        bool isNew = false;
        std::string chapterText;  // the chapter number, or the extra stages' key
        bool chapterIsKey = false;
        std::string stageText;  // the stage's label: "2", "P1", "3A"
        int32_t areaSlot = 0;
        int32_t ruleIcon = 0;
        int32_t stars = 0;
        bool fourthStar = false;
        bool fourthStarEarned = false;
        Panel panel;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    // The chapter and slot of an item (chapter 0 outside the list), and back.
    [[nodiscard]] static int32_t ChapterOfItem(int32_t item);
    [[nodiscard]] static int32_t SlotOfItem(int32_t item);
    [[nodiscard]] static int32_t ItemOf(int32_t chapter, int32_t slot);

    explicit UIAdventureShortcut(qel::fnd::IAllocator* allocator);
    ~UIAdventureShortcut() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    // The items, filled once; their look is that of the moment the map was built.
    void SetItems(std::vector<Item> items);
    // Opens the list with the cursor on that item (an item not selectable keeps the cursor
    // on the first selectable one).
    void Open(int32_t startItem);
    [[nodiscard]] bool IsClosed() const { return (flags_ & kFlagClosed) != 0; }
    [[nodiscard]] int32_t GetResult() const { return result_; }
    // The item under the cursor, and its chapter and slot.
    [[nodiscard]] int32_t GetCursorItem() const { return cursor_; }
    [[nodiscard]] int32_t GetChapter() const { return chapter_; }
    [[nodiscard]] int32_t GetSlot() const { return slot_; }

    // One frame's newly pressed actions, bit n for slot n.
    void HandleInput(uint32_t pressedSlots);
    // A pointer message of the collision world on a hit shape.
    void HandlePointer(uint32_t messageId, uint32_t shape);
    void Step();

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint8_t GetFlags() const { return flags_; }
    [[nodiscard]] bool IsSelectable(int32_t item) const;
    [[nodiscard]] const Item& GetItem(int32_t item) const { return items_[Clamped(item)]; }
    // The first item shown in the list's top row.
    [[nodiscard]] int32_t GetTopRow() const { return top_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }
    [[nodiscard]] rk::ui::LayerController* GetLayer(uint32_t index) const {
        return index < kLayerCount ? layers_[index] : nullptr;
    }

private:
    [[nodiscard]] static size_t Clamped(int32_t item) {
        return static_cast<size_t>(item < 0 ? 0 : item >= kItemCount ? kItemCount - 1 : item);
    }
    void Enter(State state);
    void MoveCursorTo(int32_t item, bool sound);
    void StepCursor(int32_t rows);
    void Decide(int32_t item);
    void ShowRows();
    void ShowPanel();
    void AddShapes();
    [[nodiscard]] bool IsAccepting() const {
        return (flags_ & kFlagAccepting) != 0 && (flags_ & kFlagInputBlocked) == 0;
    }
    // The items the list shows, in order (hidden items take no row).
    [[nodiscard]] std::vector<int32_t> ShownItems() const;

    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
    std::array<Item, kItemCount> items_{};
    MenuSoundCounts sounds_;
    State state_ = State::kIdle;
    int32_t result_ = kResultNone;
    int32_t cursor_ = 0;
    int32_t chapter_ = 1;
    int32_t slot_ = 0;
    int32_t top_ = 0;
    int32_t startItem_ = 0;
    uint8_t flags_ = 0;
    bool shapesAdded_ = false;
};

}  // namespace app::ui
