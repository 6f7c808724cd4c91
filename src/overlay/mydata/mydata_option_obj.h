#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "src/overlay/mydata/mydata_option_audio_tab.h"
#include "src/overlay/mydata/mydata_option_color_tab.h"
#include "src/overlay/mydata/mydata_option_graphic_tab.h"
#include "src/overlay/mydata/mydata_option_input_device_tab.h"
#include "src/overlay/mydata/mydata_option_key_config_pc_tab.h"
#include "src/overlay/mydata/mydata_option_kihon_tab.h"
#include "src/overlay/mydata/mydata_option_popup.h"
#include "src/overlay/mydata/mydata_option_tab_base.h"
#include "src/ui/topmenu/top_menu_screen.h"

struct SaveMainBlock;

namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class GOCUIComposition;
class LayerController;
class UIShape;
}  // namespace rk::ui

namespace app::ui {

// Where the options screen reads the pointer for the bars it drags.
class OptionPointerSource {
public:
    virtual ~OptionPointerSource() = default;
    [[nodiscard]] virtual MydataOptionTab::PointerSample Read() const = 0;
};

// The options screen: a row of setting tabs (the basic switches, the display, the mouse, the
// pad's button layout, the keyboard's keys, the online league's rules, the colour filter and
// the volumes),
// the list of the current tab, and the pop-up over it. Left and right on the tab row switch
// tabs, decide or down enter the list, back leaves the list (asking first when something
// changed) and, on the tab row, the screen. Saving goes through the pop-ups: a saving message
// while the tab writes, then a notice.
class MydataOptionObj final : public TopMenuScreen, public OptionView {
public:
    static constexpr uint32_t kMenuId = 12;
    static constexpr uint32_t kTabCount = 8;
    // The action slots: the menus' (menu_action), then the reset to defaults inside a list.
    static constexpr uint32_t kSlotReset = menu_action::kCount;
    static constexpr uint32_t kSlotCount = kSlotReset + 1;
    // The screen header: the options' title, no sub line, the plain kind.
    static constexpr uint32_t kHeaderMain = 19;
    // The footer's guides: on the tab row, and inside a tab's list.
    static constexpr int32_t kFooterTabRow = 0;
    static constexpr int32_t kFooterList = 10;
    // The menu music.
    static constexpr uint32_t kMusicCue = 1;
    static constexpr uint32_t kMusicSlot = 0;

    // What takes the pointer: the tab plate, the value arrows (index 0 left, 1 right: beside
    // the plate on the tab row, beside the cursor row in a list), a tab's rows and OK (index
    // the item), and the pop-up's buttons, window and the dimmer round it.
    enum PointerKind : int32_t {
        kPointerHeader = 0,
        kPointerArrow = 1,
        kPointerTabItem = 2,
        kPointerPopup = 9,
    };
    enum PopupPointerItem : int32_t { kPopupNo = 0, kPopupYes = 1, kPopupOk = 2, kPopupWindow = 3, kPopupDimmer = 4 };
    struct PointerItem {
        int32_t kind = kPointerHeader;
        int32_t index = 0;
        // The tab whose item it is, or whose row the arrow stands beside (-1: the tab row's).
        int32_t tab = -1;
        int32_t row = -1;
        rk::ui::UIShape* shape = nullptr;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit MydataOptionObj(qel::fnd::IAllocator* allocator);
    ~MydataOptionObj() override;

    // The main save record the basic, pad and league tabs keep their choices in (the program's
    // own when not set).
    void SetSaveRecord(SaveMainBlock* record) { record_ = record; }
    // Where the keyboard tab keeps its keys (the program's input layer when not set).
    void SetKeyStore(MydataOptionTab::KeyboardKeyStore* store) { store_ = store; }
    // Where the audio tab keeps and plays its volumes (config.ini and the sound categories
    // when not set).
    void SetAudioSettings(MydataOptionTab::AudioSettings* audio) { audio_ = audio; }
    // Where the input device tab keeps the mouse settings (config.ini when not set).
    void SetMouseSettings(MydataOptionTab::MouseSettings* mouse) { mouse_ = mouse; }
    // Where the display tab keeps its settings and applies them (config.ini and the window
    // when not set).
    void SetDisplaySettings(MydataOptionTab::DisplaySettings* display) { display_ = display; }
    // Where the bars' drag reads the pointer (the collision world's when not set).
    void SetPointerSource(const OptionPointerSource* source) { pointerSource_ = source; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n) and the key newly pressed in
    // it for the key capture (0 none).
    void Step(uint32_t pressedSlots, uint8_t newKey);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;
    // The colour tab follows the device used last while it is shown.
    bool DispatchMessage(rk::fnd::Message& message) override;

    [[nodiscard]] const OptionScreenState& GetState() const { return state_; }
    [[nodiscard]] MydataOptionTab::MydataOption_TabBase& GetCurrentTab() const { return *tabs_[current_]; }
    [[nodiscard]] const MydataOption_Popup& GetPopup() const { return popup_; }
    [[nodiscard]] bool IsLeaving() const { return leaving_; }
    // The hit shape id of a pointer item; -1 when there is none (for a tab item: of the
    // tab of that kind).
    [[nodiscard]] int32_t FindPointerItem(int32_t kind, int32_t index, int32_t tab = -1, int32_t row = -1) const;
    [[nodiscard]] const std::vector<PointerItem>& GetPointerItems() const { return pointerItems_; }
    // The pointer rests on an item that takes it.
    [[nodiscard]] bool IsPointerOverItem() const;
    // A layer of the screen's scene by name; null when the screen has none of that name.
    [[nodiscard]] const rk::ui::LayerController* GetLayer(const char* name) const { return FindLayer(name); }
    [[nodiscard]] int32_t GetFooterLabel() const { return footerLabel_; }

    // The layout as the tabs and the pop-up see it.
    void SetText(const char* element, const char* key) override;
    void SetLiteral(const char* element, std::string_view text) override;
    void SetCastVisible(const char* layer, const char* cast, bool visible) override;
    void SetLayerVisible(const char* layer, bool visible) override;
    void Play(const char* layer, const char* animation) override;
    void PlaySequence(const char* layer, const char* first, const char* second) override;
    void SetTextVariable(const char* element, const char* variable, std::string_view value) override;
    void SetTextVariableKey(const char* element, const char* variable, const char* key) override;
    void Cue(const char* cue) override;

private:
    [[nodiscard]] rk::ui::LayerController* FindLayer(const char* name) const;

    void BuildTabs();
    void StepTabRow(const Keys& keys, uint32_t pressedSlots);
    void StepList(const Keys& keys, uint32_t pressedSlots);
    void StepPopup(const Keys& keys, uint32_t pressedSlots, uint8_t newKey);
    void SwitchTab(int32_t step);
    void LeaveList();
    void OpenPopup(int32_t kind);
    void ClosePopup();
    void Leave();

    void BuildPointerItems();
    void AddPointerItem(const PointerItem& item, const char* layer, const char* cast, uint32_t priority);
    void EnablePointerItems();
    void SetHovered(int32_t id);
    [[nodiscard]] bool IsPointerItemEnabled(const PointerItem& item) const;
    void PointAtHeader(int32_t mode);
    void PointAtArrow(const PointerItem& item, int32_t mode);
    void PointAtTabItem(const PointerItem& item, int32_t mode);
    void PointAtPopup(const PointerItem& item, int32_t mode);
    void DragSlider();
    [[nodiscard]] MydataOptionTab::PointerSample ReadPointer() const;
    void ShowTabRowArrows();
    void ShowFooterLabel();

    OptionScreenState state_;
    MydataOption_Popup popup_{*this};
    std::array<std::unique_ptr<MydataOptionTab::MydataOption_TabBase>, kTabCount> tabs_{};
    uint32_t current_ = 0;
    MydataOptionTab::InputPfKeyboardKeyStore programStore_;
    MydataOptionTab::KeyboardKeyStore* store_ = nullptr;
    MydataOptionTab::ConfigIniAudioSettings programAudio_;
    MydataOptionTab::AudioSettings* audio_ = nullptr;
    MydataOptionTab::ConfigIniMouseSettings programMouse_;
    MydataOptionTab::MouseSettings* mouse_ = nullptr;
    MydataOptionTab::ProgramDisplaySettings programDisplay_;
    MydataOptionTab::DisplaySettings* display_ = nullptr;
    MydataOptionTab::ProgramColorFilterControl programColor_;
    SaveMainBlock* record_ = nullptr;
    bool leaving_ = false;
    bool captureArmed_ = false;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    std::vector<PointerItem> pointerItems_;
    const OptionPointerSource* pointerSource_ = nullptr;
    // The item the pointer rests on (-1 none), and whether it moved onto the dimmer since
    // the pop-up last took an answer.
    int32_t hovered_ = -1;
    bool pointerOverDimmer_ = false;
    int32_t footerLabel_ = -1;
    static constexpr uint32_t kLayerCount = 18;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
};

// Registers the options screen with the main-menu sequence for its own id.
void RegisterOptionsScreen();

}  // namespace app::ui
