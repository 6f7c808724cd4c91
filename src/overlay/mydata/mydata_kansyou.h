#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "src/overlay/mydata/mydata_kansyou_bgm_adv_tab.h"
#include "src/overlay/mydata/mydata_kansyou_popup.h"
#include "src/overlay/mydata/mydata_kansyou_tab_replay.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class GOCUIComposition;
class LayerController;
class UIShape;
}  // namespace rk::ui

namespace app::ui {

struct GalleryKeep;
class MenuReplayStore;

// The gallery: its sound test page of music, sound effects and voices, its story page of
// dialogue scenes and the staff roll, and its two replay lists.
// Left and right on the tab row switch the page, decide or down enters its rows, back leaves
// the rows and, on the tab row, the screen. In a replay list decide opens the replay pop-up;
// a replay chosen there to be watched is handed to the menus' match player, the screen fades
// out and the scene that plays it back follows, the main menu after it, which opens the gallery
// again on the same list and row.
class MydataKansyouObject final : public TopMenuScreen,
                                  public MydataView,
                                  public GalleryReplayHost,
                                  public GalleryPopupHost,
                                  public GalleryEffectLayers {
public:
    static constexpr uint32_t kMenuId = 13;

    // What takes the pointer: the tab plate (moving onto it from a list goes back to the tab
    // row), the value arrows beside a row (index 0 left, 1 right), the rows of the sound test
    // and of the story (index the row) and the shown rows of a replay list (index the row on
    // the page): moving onto a row puts the cursor there, a tap decides it.
    enum PointerKind : int32_t {
        kPointerHeader = 0,
        kPointerArrow = 1,
        // The arrows beside the tab plate on the tab row (index 0 left, 1 right): a tap
        // switches the page.
        kPointerTabArrow = 2,
        kPointerSoundRow = 3,
        kPointerStoryRow = 4,
        kPointerOwnReplayRow = 5,
        kPointerReceivedReplayRow = 6,
        // The replay pop-up's buttons (index the button), its window (index the pop-up kind
        // whose window it is; it only keeps the pointer off the backdrop) and the backdrop
        // round it, whose tap cancels the pop-up.
        kPointerPopupButton = 7,
        kPointerPopupWindow = 8,
        kPointerPopupBackdrop = 9,
    };
    struct PointerItem {
        int32_t kind = kPointerHeader;
        int32_t index = 0;
        // The row an arrow stands beside (-1 for the other kinds).
        int32_t row = -1;
        rk::ui::UIShape* shape = nullptr;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    // The tab the gallery opens on, kept from one visit to the next.
    [[nodiscard]] static int32_t GetTabIndex();
    // The gallery opened from its panel starts on the first tab; only a return from a scene
    // it left for puts the player back on the tab they were on.
    static void ResetTabIndex();
    // Back to the first tab, for the player-data menu's first entry.
    static void ResetRememberedState();
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit MydataKansyouObject(qel::fnd::IAllocator* allocator);
    ~MydataKansyouObject() override;

    // What the sound test plays through (the program's sound front end when not set).
    void SetSound(GallerySound* sound) { sound_ = sound; }
    // What the replay lists read and change (the shared broadcast manager's store when not set).
    void SetReplayStore(GalleryReplayStore* store) { replayStore_ = store; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame's keys: the slots pressed afresh, those repeating while held (the sound test's
    // and the story's values step on both) and those held down.
    void Step(uint32_t pressedSlots) { Step(pressedSlots, 0, pressedSlots); }
    void Step(uint32_t pressedSlots, uint32_t repeatedSlots, uint32_t heldSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    // The hit shape id of a pointer item; -1 when there is none.
    [[nodiscard]] int32_t FindPointerItem(int32_t kind, int32_t index, int32_t row = -1) const;
    [[nodiscard]] bool IsPointerItemEnabled(const PointerItem& item) const;
    [[nodiscard]] const std::vector<PointerItem>& GetPointerItems() const { return pointerItems_; }

    [[nodiscard]] const GalleryScreenState& GetState() const { return state_; }
    [[nodiscard]] const MydataKansyou_BGM_ADV_Tab& GetTab() const { return *tab_; }
    [[nodiscard]] const MydataKansyou_Replay_Tab& GetReplayTab() const { return *replayTab_; }
    [[nodiscard]] const MydataKansyou_Popup& GetPopup() const { return *popup_; }
    [[nodiscard]] bool IsLeaving() const { return leaving_; }
    // Back on the tab row: the plates have gone out and the menus were asked for the screen
    // before.
    [[nodiscard]] bool HasLeft() const { return left_; }
    [[nodiscard]] const rk::ui::LayerController* GetLayer(const char* name) const { return FindLayer(name); }
    // A replay chosen to be watched: the screen fades out towards its scene.
    [[nodiscard]] bool IsLeavingToReplay() const { return toReplay_; }
    // A story scene or the staff roll chosen: the screen fades out towards its scene.
    [[nodiscard]] bool IsLeavingToStory() const { return toStory_; }

    void SetText(const char* element, const char* key) override;
    void SetLiteral(const char* element, std::string_view text) override;
    void SetTextVariable(const char* element, const char* variable, std::string_view value) override;
    void SetTextVariableKey(const char* element, const char* variable, const char* key) override;
    void SetCastVisible(const char* layer, const char* cast, bool visible) override;
    void SetLayerVisible(const char* layer, bool visible) override;
    void Play(const char* layer, const char* animation) override;
    void Cue(const char* cue) override;

    // GalleryReplayHost and GalleryPopupHost
    void RequestPopup(uint32_t kind) override { pendingPopup_ = static_cast<int32_t>(kind); }
    void SetReplayBusy(bool busy) override { replayBusy_ = busy; }
    void ReturnToTabRow() override { state_.tabRow = true; }
    void LeaveToReplay(uint32_t scene) override;
    [[nodiscard]] int32_t CurrentTab() const override { return state_.tab; }
    uint32_t PrepareViewing(bool ownList) override;
    void PlayEffect(uint32_t id) override;
    SaveMainBlock* MainRecord() override;
    void WriteMainRecord() override;
    void SetMenuInputEnabled(bool enabled) override { inputEnabled_ = enabled; }

    // GalleryEffectLayers
    bool IsShown(const char* layer) const override;
    bool IsCurrent(const char* layer, const char* animation) const override;
    bool HasEnded(const char* layer) const override;
    void PlayFromStart(const char* layer, const char* animation) override;
    void SetShown(const char* layer, bool shown) override;
    [[nodiscard]] const GalleryEffects& GetEffects() const { return effects_; }

private:
    void SwitchTab(int32_t direction);
    // The tab plate's arrows show while the cursor is on the tab row.
    void ShowTabArrows();
    void StepTabRow(const Keys& keys, uint32_t pressedSlots);
    void StepSoundOrStoryList(const Keys& keys, uint32_t pressedSlots, uint32_t repeatedSlots, uint32_t heldSlots);
    // Decide on a story scene or the staff roll: the screen leaves for it once it fades out,
    // or, when its scene cannot be played, shows the notice and stays.
    void TakeStoryLeave();
    void StepLeavingToStory();
    void StepReplayList(const Keys& keys, uint32_t pressedSlots);
    void StepPopup(const Keys& keys, uint32_t pressedSlots);
    [[nodiscard]] bool OnReplayTab() const { return state_.tab >= MydataKansyou_Replay_Tab::kOwnTab; }
    [[nodiscard]] rk::ui::LayerController* FindLayer(const char* name) const;
    void Leave();
    void HideCommonPanel();
    void StepLeaving();
    void BuildPointerItems();
    void AddPointerItem(const PointerItem& item, const char* layer, const char* cast, uint32_t priority = 0);
    [[nodiscard]] bool IsPopupItemEnabled(const PointerItem& item) const;
    void PointAtPopup(const PointerItem& item, bool tapped);
    void EnablePointerItems();
    void PointAtRow(int32_t row, bool tapped);
    void PointAtReplayRow(int32_t row, bool tapped);
    void BackToTabRow();
    void StepLeavingToReplay();
    void ComeBackFromReplay();

    // The emblems' place on the current page: -1 the sound test or the story, else the replay
    // count of the list shown.
    [[nodiscard]] int32_t EmblemListEntries() const;

    GalleryScreenState state_;
    GalleryEffects effects_{*this};
    ProgramGallerySound programSound_;
    GallerySound* sound_ = nullptr;
    // The story's stage links the story page lists its scenes from.
    RegisteredStageLinks storyLinks_;
    std::unique_ptr<MydataKansyou_BGM_ADV_Tab> tab_;
    // The lists and the broadcast manager's reference, handed to the menus' context while a
    // replay chosen here is watched.
    std::shared_ptr<GalleryKeep> keep_;
    GalleryReplayStore* replayStore_ = nullptr;
    // The program's replay store, open while the screen runs when no other was.
    std::unique_ptr<MenuReplayStore> menuStore_;
    bool toReplay_ = false;
    uint32_t storyScene_ = 0;
    bool toStory_ = false;
    uint32_t replayScene_ = MydataKansyou_Replay_Tab::kNoScene;
    std::unique_ptr<MydataKansyou_Replay_Tab> replayTab_;
    std::unique_ptr<MydataKansyou_Popup> popup_;
    int32_t pendingPopup_ = -1;
    bool replayBusy_ = false;
    bool inputEnabled_ = true;
    bool leaving_ = false;
    // Leaving for the menus: the plates go out, then the screen is left.
    bool closing_ = false;
    bool left_ = false;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    std::vector<PointerItem> pointerItems_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    static constexpr uint32_t kLayerCount = 16;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
};

// Registers the gallery with the main-menu sequence for its own id.
void RegisterGalleryScreen();

}  // namespace app::ui
