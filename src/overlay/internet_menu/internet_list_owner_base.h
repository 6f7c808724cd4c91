#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/overlay/internet_menu/internet_list_object.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::ui {
class GOCUICollider;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// What the online screens with a scrolling list of rooms or replays share: the list object
// they show (its delegate is the screen), the arrows read as list moves (up and down move the
// cursor, left and right ask for a page), the pointer over the rows and the two page arrows,
// and the information panel beside the list (the people count, the room tag, the key and the
// style icons).
class InternetListOwnerBase : public TopMenuScreen, public InternetListDelegater {
public:
    // The list's moves as the arrows ask them.
    enum class ListMove : uint8_t { kNone, kUp, kDown, kPageLeft, kPageRight };
    // How the pointer reaches an item: moving over it, moving while held, pressing it.
    enum PointerMode : int32_t { kPointerHover = 1, kPointerMove = 2, kPointerPress = 3 };
    // The pointer items past the rows: the right and the left page arrow, then a spare one,
    // then the screen's own.
    static constexpr int32_t kRightArrowItem = 0;
    static constexpr int32_t kLeftArrowItem = 1;
    static constexpr int32_t kOwnExtraItems = 3;
    static constexpr uint32_t kFirstShape = 0;

    // The player style the panel's style icon shows.
    enum class InfoStyle : int32_t { kBlob = 1, kFourBlock = 2, kNone = 3 };
    // The panel's copy of the selected room.
    struct InfoRecord {
        static constexpr int32_t kNoTag = 5;
        std::string roomName = "-";
        int32_t roomTag = kNoTag;
        int32_t settingsKind = 0;
        bool password = false;
        bool spectators = false;
        InfoStyle style = InfoStyle::kNone;
    };

    static constexpr uint32_t kPeopleKeyCount = 3;
    static constexpr uint32_t kRoomTagKeyCount = 5;
    // The people line of two to four players (index 0 to 2) and the room tag line of tags 0
    // to 4; null outside.
    [[nodiscard]] static const char* GetPeopleKey(int32_t index);
    [[nodiscard]] static const char* GetRoomTagKey(int32_t index);
    [[nodiscard]] static const std::array<const char*, kRoomTagKeyCount>& GetRoomTagKeys();

    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] const InfoRecord& GetInfo() const { return info_; }
    [[nodiscard]] const InternetListObject* GetList() const { return list_; }
    [[nodiscard]] int32_t GetPointerItemCount() const { return pointerItems_; }

protected:
    InternetListOwnerBase(qel::fnd::IAllocator* allocator, bool hasHintButton);

    // The list the screen shows, which must outlive the screen's use of it; its decisions and
    // cursor changes come to the screen.
    void SetList(InternetListObject* list);
    [[nodiscard]] InternetListObject* List() const { return list_; }
    // The arrows pressed this frame as one list move: up and down move the list's cursor (the
    // cursor cue plays when it moved, and the screen hears of the new item), left and right
    // are left to the screen. Nothing while the list takes no input.
    [[nodiscard]] ListMove TakeListMove(uint32_t pressedSlots);

    // The pointer on pointer item `item` (rows first, then the extra items).
    virtual void SetCursor(int32_t item, int32_t mode);
    [[nodiscard]] virtual bool IsListInputEnabled() const { return true; }
    // Whether the pointer may select the row's item.
    [[nodiscard]] virtual bool OnPointerRow(int32_t /*item*/) { return true; }
    // A press on an item past the rows (0 the right page arrow, 1 the left).
    virtual void OnPointerExtraItem(int32_t /*index*/) {}
    // The screen's own pointer items past the list's; answers how many it added.
    virtual int32_t RegisterExtraItems(rk::ui::GOCUICollider* /*collider*/, uint32_t /*firstShape*/) { return 0; }
    // Whether a press on the cursor row decides it (else only the keys decide).
    void SetPointerDecide(bool decide) { pointerDecide_ = decide; }

    // The pointer items of the rows and the page arrows, made once: each row's hit area is its
    // cast `castName` ("list_black" when none), else "list_panel0_0", else "list_panel1"; the
    // arrows are the casts "tab_arrow_right_shadow" and "tab_arrow_left_shadow" of
    // `arrowLayer`. False, and nothing made, while the list is not shown or still animating.
    bool BuildListItems(rk::ui::GOCUICollider* collider, const std::vector<rk::ui::LayerController*>& rows,
                        rk::ui::LayerController* arrowLayer, const char* castName);

    // The information panel.
    [[nodiscard]] InfoRecord& Info() { return info_; }
    void SetInfoPeopleText(rk::ui::GOCUIComposition* composition, int32_t index) const;
    void SetInfoRoomTagText(rk::ui::GOCUIComposition* composition, int32_t index) const;
    void ClearInfoPeopleText(rk::ui::GOCUIComposition* composition) const;
    void ClearInfoRoomTagText(rk::ui::GOCUIComposition* composition) const;
    // Every rule line blank, the people and tag lines blank, no key and no style.
    void ClearInfoPanel(rk::ui::GOCUIComposition* composition, const std::vector<std::string>& ruleLineGroups,
                        rk::ui::LayerController* keyIcon, rk::ui::LayerController* styleIcon);
    // The key icon while the room has a password, the style icon of the room's style, on the
    // way in or out.
    void ShowInfoIcons(rk::ui::LayerController* keyIcon, rk::ui::LayerController* styleIcon, bool entering) const;

private:
    InternetListObject* list_ = nullptr;
    InfoRecord info_;
    bool pointerDecide_ = true;
    int32_t pointerItems_ = 0;
};

}  // namespace app::ui
