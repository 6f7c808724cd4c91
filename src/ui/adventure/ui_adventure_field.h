#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::game {
class GameObjectClass;
class GOCInput;
}  // namespace rk::game
namespace app::rfl {
struct AdventureMapParam;
struct StageLinkParam;
}  // namespace app::rfl
namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class GOCUIComposition;
class LayerController;
class UIShape;
}  // namespace rk::ui

namespace app::ui {

class ObjFooter;

// The story map of one chapter: its stage points along the road (closed, open or cleared,
// with the stars earned), the cursor on the chosen stage, the chapter's title and area in the
// header, and the panel with the chosen stage's information. The map mode decides what is
// shown and reads the player's keys from here. Below the points the help guide names the map's
// buttons, each of which can be clicked; a click on a point asks the map to move the cursor
// there, or, on the cursor's own point, to play its stage.
class UIAdventureField final : public rk::game::GameObject {
public:
    static constexpr int32_t kPointCount = 15;
    enum class PointState : uint8_t { kHidden, kClosed, kOpen, kCleared };
    // Keys, by bit of PressedKeys.
    static constexpr uint32_t kKeyDecide = 1u << 0;
    static constexpr uint32_t kKeyBack = 1u << 1;
    static constexpr uint32_t kKeyUp = 1u << 2;
    static constexpr uint32_t kKeyDown = 1u << 3;
    static constexpr uint32_t kKeyLeft = 1u << 4;
    static constexpr uint32_t kKeyRight = 1u << 5;
    static constexpr uint32_t kKeyAreaBack = 1u << 6;
    static constexpr uint32_t kKeyAreaAdvance = 1u << 7;
    static constexpr uint32_t kKeyShortcut = 1u << 8;
    static constexpr uint32_t kKeyLatestStage = 1u << 9;
    static constexpr uint32_t kKeyStageInfo = 1u << 10;
    // Help guide kinds: with the jump to the newest stage, without it, and the map's answer
    // to whether the jump is on offer.
    static constexpr int32_t kHelpWithLatestStage = 0;
    static constexpr int32_t kHelpWithoutLatestStage = 1;
    static constexpr int32_t kHelpAskMap = 2;
    // The hit shape over the stage panel; the help guide's buttons are 0 to 3.
    static constexpr uint32_t kPanelShape = 4;
    // A press released within this many pixels of the virtual screen from where it began is
    // a click; a longer drag is not.
    static constexpr float kClickSlop = 10.0f;

    // One frame of the pointer's main button, at a place of the 1920 x 1080 virtual screen.
    struct PointerFrame {
        bool pressed = false;  // pressed this frame, or repeating
        bool held = false;
        float x = 0.0f;
        float y = 0.0f;
    };

    // A stage as the map parameters name it.
    struct StageKey {
        int32_t chapter = 0;
        int32_t stageNo = 0;
        int32_t stageType = 0;
        bool operator==(const StageKey&) const = default;
    };
    // Where the field starts: its area, the cursor's stage, and the joint to start on (a
    // negative value starts on the stage's point).
    struct InitialRecord {
        int32_t area = 0;
        StageKey stage;
        int8_t startJoint = -1;
    };
    // The help footer's text label: the map's operation guide.
    static constexpr int32_t kFooterLabel = 28;
    static constexpr int32_t kFooterPriority = 9;

    // What the information panel shows of the chosen stage.
    struct StageInfo {
        std::string label;       // "1-2"
        std::string modeKey;     // the rule's name
        std::string rivalKey;    // the opponent's name
        std::string recordKey;   // what the best record measures
        std::string record;      // the best record in words
        int32_t stars = 0;       // 0 to 3
        bool cleared = false;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAdventureField(qel::fnd::IAllocator* allocator);
    ~UIAdventureField() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    // Takes the area's links among the map parameters' stage links (those of the game's
    // configuration, or those given), in row order.
    void SetupArea(const InitialRecord& record);
    void SetupArea(const InitialRecord& record, const app::rfl::AdventureMapParam* map);
    void SetHeader(const char* titleKey, const char* areaKey);
    // A hidden point stands for no stage.
    void SetPoint(int32_t index, PointState state, int32_t stars);
    void SetPointStage(int32_t index, const StageKey& stage);
    void SetCursor(int32_t index);
    void FillStageInfo(const StageInfo& info);
    // Fills the panel; with hide-first, the panel hides and shows again once its texts are
    // laid out, so that it never shows with words missing.
    void RefreshStageInfo(const StageInfo& info, bool hideFirst);
    void ShowStageInfo();
    void HideStageInfo();
    void ToggleStageInfo();
    void PlayCursorPress();
    void SetInputEnabled(bool enabled);

    // Chooses the help guide's text (kHelpAskMap asks the map) for the pad's or the keyboard's
    // button names; the guide's click shapes are made again once it shows.
    void SetHelpGuide(int32_t kind);
    void SetHelpGuide(int32_t kind, bool keyboard);
    // Called every frame until it answers true: the first call chooses the guide, later ones
    // show it once its text is laid out.
    bool OpenHelp();
    // The pointer's clicks on the points and the help guide.
    void SetTouchEnabled(bool enabled);
    [[nodiscard]] bool IsTouchInputActive() const { return touchEnabled_ && !touchSuspended_; }
    // One frame of the pointer (the update reads the application's input into it).
    void HandlePointer(const PointerFrame& pointer);
    // A message of the collision world about one of the field's shapes (tapped, entered, left).
    void HandleShapeMessage(uint32_t messageId, uint32_t kindId);
    // The shown point whose box holds that place of the virtual screen; -1 for none.
    [[nodiscard]] int32_t FindPointAt(float x, float y) const;

    // The background type of the cursor's link (of its joint while on one); 0 for none.
    [[nodiscard]] int32_t GetCurrentBgType() const;
    // The joint row under the cursor; -1 while on a point. The field's layout has no joint
    // casts, so the cursor always stands on a point.
    [[nodiscard]] int32_t GetCurrentJointIndex() const;
    // The stage link row of the cursor's point; -1 on a joint or when the point has none.
    [[nodiscard]] int32_t GetCurrentLinkIndex() const;
    [[nodiscard]] const std::vector<int32_t>& GetAreaLinks() const { return areaLinks_; }
    [[nodiscard]] const InitialRecord& GetInitialRecord() const { return initial_; }

    [[nodiscard]] uint32_t PressedKeys() const;
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    // Shown, or to show once its texts are laid out.
    [[nodiscard]] bool IsStageInfoShown() const { return infoShown_ || waitingForTexts_; }
    [[nodiscard]] bool IsWaitingForTexts() const { return waitingForTexts_; }
    [[nodiscard]] const std::vector<std::string>& GetPendingTexts() const { return pendingTexts_; }
    // The completion figure's words ("12.5").
    [[nodiscard]] const std::string& GetCompletionText() const { return completionText_; }
    [[nodiscard]] ObjFooter* GetFooter() const;
    [[nodiscard]] PointState GetPoint(int32_t index) const;
    [[nodiscard]] const StageInfo& GetStageInfo() const { return info_; }
    [[nodiscard]] bool IsReady() const;
    [[nodiscard]] int32_t GetHelpKind() const { return helpKind_; }
    [[nodiscard]] const std::string& GetHelpTextKey() const { return helpTextKey_; }
    [[nodiscard]] bool IsHelpShown() const { return helpShown_; }
    [[nodiscard]] bool AreHelpButtonsPending() const { return helpButtonsPending_; }
    [[nodiscard]] const std::vector<rk::ui::UIShape*>& GetHelpButtons() const { return helpShapes_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

private:
    [[nodiscard]] static bool IsPoint(int32_t index) { return index >= 0 && index < kPointCount; }
    [[nodiscard]] bool IsHelpTextLaidOut() const;
    void MakeFooter(rk::game::GameManager* manager);
    void KillFooter();
    void ShowCompletion();
    void LinkAreaToPoints();
    void WaitForStageTexts();
    [[nodiscard]] const app::rfl::StageLinkParam* CurrentLink() const;
    void MakeHelpButtons();
    void RemoveHelpButtons();
    void Click(float x, float y);
    void SendToMap(rk::fnd::Message& message);

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::LayerController* base_ = nullptr;
    rk::ui::LayerController* points_ = nullptr;
    rk::ui::LayerController* cursorLayer_ = nullptr;
    rk::ui::LayerController* infoLayer_ = nullptr;
    rk::ui::LayerController* helpLayer_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::UIShape* panelShape_ = nullptr;
    std::vector<rk::ui::UIShape*> helpShapes_;
    std::array<PointState, kPointCount> states_{};
    std::array<int32_t, kPointCount> stars_{};
    std::array<StageKey, kPointCount> pointStages_{};
    InitialRecord initial_;
    const app::rfl::AdventureMapParam* map_ = nullptr;
    // The stage link rows of this area, and beside each the point that shows its stage (-1
    // for none).
    std::vector<int32_t> areaLinks_;
    std::vector<int32_t> areaLinkPoints_;
    bool onJoint_ = false;
    rk::game::GameObjectHandle footer_;
    std::string completionText_;
    bool waitingForTexts_ = false;
    std::vector<std::string> pendingTexts_;
    std::string titleKey_;
    std::string areaKey_;
    int32_t cursor_ = 0;
    bool infoShown_ = false;
    StageInfo info_;
    MenuSoundCounts sounds_;
    int32_t helpKind_ = kHelpWithLatestStage;
    std::string helpTextKey_;
    bool keyboardHelp_ = false;
    bool helpOpened_ = false;
    bool helpShown_ = false;
    bool helpButtonsPending_ = false;
    bool touchEnabled_ = false;
    bool touchSuspended_ = false;
    // The press being followed: where it began and where the pointer is now.
    bool pressed_ = false;
    float pressX_ = 0.0f;
    float pressY_ = 0.0f;
    float pointerX_ = 0.0f;
    float pointerY_ = 0.0f;
};

}  // namespace app::ui
