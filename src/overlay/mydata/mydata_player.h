#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "src/overlay/mydata/mydata_player_popup.h"
#include "src/overlay/mydata/mydata_player_tab_base.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class GOCUIComposition;
class LayerController;
class UIShape;
}  // namespace rk::ui

namespace app::ui {

// The player profile: a row of tabs (the icon others see, the character and home region, the
// match decorations),
// the rows of the current tab and the pop-up over them. Left and right on the tab row switch
// tabs, decide or down enter the rows, back leaves the rows (asking first when something
// changed) and, on the tab row, the screen. The top face button (R on the keyboard) in the
// rows asks whether the tab goes back to its first values. Nothing is written until OK is decided: a saving
// message stays while the save blocks are written, then a notice says whether they were.
class MydataPlayerObject final : public TopMenuScreen, public OptionView {
public:
    static constexpr uint32_t kMenuId = 8;
    static constexpr uint32_t kTabCount = 3;
    // The action slots: the menus' (menu_action), then the reset to the first values inside a
    // tab's rows.
    static constexpr uint32_t kSlotReset = menu_action::kCount;
    static constexpr uint32_t kSlotCount = kSlotReset + 1;

    // What takes the pointer: the tab plate (moving onto it from the rows goes back to the tab
    // row, asking first when something changed), the value arrows beside a row (index 0 left,
    // 1 right), a tab's rows and OK (index the item: moving onto one puts the cursor there, a
    // tap on OK decides it), and the pop-up's buttons (index the button) and backdrop.
    enum PointerKind : int32_t {
        kPointerHeader = 0,
        kPointerArrow = 1,
        kPointerItem = 2,
        kPointerPopupButton = 3,
        kPointerPopupBackdrop = 4,
    };
    struct PointerItem {
        int32_t kind = kPointerHeader;
        int32_t index = 0;
        // The tab whose row or OK it is (-1 for the others), and the row an arrow is beside.
        int32_t tab = -1;
        int32_t row = -1;
        rk::ui::UIShape* shape = nullptr;
    };
    // The hit shape id of a pointer item; -1 when there is none.
    [[nodiscard]] int32_t FindPointerItem(int32_t kind, int32_t index, int32_t tab = -1, int32_t row = -1) const;
    [[nodiscard]] bool IsPointerItemEnabled(const PointerItem& item) const;
    [[nodiscard]] const std::vector<PointerItem>& GetPointerItems() const { return pointerItems_; }

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit MydataPlayerObject(qel::fnd::IAllocator* allocator);
    ~MydataPlayerObject() override;

    // Where the profile is kept (the primary user's save blocks when not set).
    void SetStore(ProfileStore* store) { store_ = store; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] const ProfileScreenState& GetState() const { return state_; }
    [[nodiscard]] MydataPlayerTab::MydataPlayer_TabBase& GetCurrentTab() const { return *tabs_[current_]; }
    [[nodiscard]] const MydataPlayer_Popup& GetPopup() const { return *popup_; }
    [[nodiscard]] bool IsLeaving() const { return leaving_; }
    // The plates have gone out and the menus were asked for the screen before.
    [[nodiscard]] bool HasLeft() const { return left_; }
    [[nodiscard]] const rk::ui::LayerController* GetLayer(const char* name) const { return FindLayer(name); }

    void SetText(const char* element, const char* key) override;
    void SetLiteral(const char* element, std::string_view text) override;
    void SetCastVisible(const char* layer, const char* cast, bool visible) override;
    void SetLayerVisible(const char* layer, bool visible) override;
    void Play(const char* layer, const char* animation) override;
    void PlaySequence(const char* layer, const char* first, const char* second) override;
    void Cue(const char* cue) override;
    void SetCastPattern(const char* layer, const char* cast, int32_t pattern) override;
    bool ReplaceTexture(const char* entry, const char* texture) override;

private:
    [[nodiscard]] rk::ui::LayerController* FindLayer(const char* name) const;

    void BuildTabs();
    void StepTabRow(const Keys& keys, uint32_t pressedSlots);
    void StepRows(const Keys& keys, uint32_t pressedSlots);
    void StepPopup(const Keys& keys, uint32_t pressedSlots);
    void SwitchTab(int32_t step);
    void ShowTab(bool shown);
    void ReturnToTabRow();
    void OpenPopup(int32_t kind);
    void ClosePopup();
    void Leave();
    void StepLeaving();
    void BuildPointerItems();
    void AddPointerItem(const PointerItem& item, const char* layer, const char* cast, uint32_t priority);
    void EnablePointerItems();
    void PointAtHeader();
    void PointAtItem(const PointerItem& item, bool tapped);
    void PointAtPopup(const PointerItem& item, bool tapped);

    ProfileScreenState state_;
    ProgramProfileStore programStore_;
    ProfileStore* store_ = nullptr;
    std::unique_ptr<MydataPlayer_Popup> popup_;
    std::array<std::unique_ptr<MydataPlayerTab::MydataPlayer_TabBase>, kTabCount> tabs_{};
    uint32_t current_ = 0;
    bool leaving_ = false;
    bool left_ = false;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    std::vector<PointerItem> pointerItems_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    static constexpr uint32_t kLayerCount = 11;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
};

// Registers the profile screen with the main-menu sequence for its own id.
void RegisterProfileScreen();

}  // namespace app::ui
