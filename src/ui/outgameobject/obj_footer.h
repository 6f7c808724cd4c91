#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "src/system/input.h"

namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
class ResOrvaniteProject;
class UIShape;
class UITextElement;
}  // namespace rk::ui

namespace app::ui {

class ObjFooterTouchListener;

// The help footer of the menu screens: a bar with the current screen's operation guide
// (which buttons do what), changed by message, in the words of the device last used. The
// buttons named in the guide can be tapped: the tap goes to the receiver a screen registered,
// or, when there is none or it declines, into the input layer as that button's key. It hears
// the input layer's device changes from its creation to its end.
class ObjFooter final : public rk::game::GameObject, public Input::InputListener {
public:
    static constexpr int32_t kLabelCount = 49;
    static constexpr int32_t kNoLabel = -1;
    static constexpr int32_t kLayer = 3;
    static constexpr uint32_t kGuideButtons = 6;
    static constexpr uint32_t kNoButton = 45;
    // Codes below this one name a button that gets a touch shape.
    static constexpr uint32_t kFirstUntouchableCode = 41;
    // The code of the whole-screen touch shape.
    static constexpr uint32_t kWholeScreenCode = 41;
    // The post-update phase, in which the touch shapes follow the text.
    static constexpr uint32_t kShapePhase = 2;
    enum DeviceKind : uint32_t { kDevicePad = 0, kDeviceKeyboard = 1 };

    struct Labels {
        uint8_t dialogueVariant = 0;
        uint8_t whiteBoxVisible = 0;
        uint8_t menuVisible = 1;
        uint8_t keepShapes = 0;
        uint8_t deviceFollow = 1;
        int32_t label = kLabelCount;
        int32_t drawPriority = 9;
    };

    // A label's buttons, in the order the guide text names them (kNoButton: none), and
    // whether the whole screen may be tapped too.
    struct GuideRow {
        uint32_t wholeScreen;
        uint32_t codes[kGuideButtons];
    };
    // The row of a label; a row of no buttons outside 0..48.
    [[nodiscard]] static GuideRow GetGuideRow(int32_t label);

    // The operation guide's text key of a label; null outside 0..48.
    [[nodiscard]] static const char* GetLabelKey(int32_t label);
    // The key shown for a label on a device: keyboards take the "_pc" wording when the
    // texts have one. Empty outside 0..48.
    [[nodiscard]] static std::string GetHelpTextKey(int32_t label, uint32_t deviceKind);

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjFooter(qel::fnd::IAllocator* allocator);
    ~ObjFooter() override;

    void SetLabels(const Labels& labels);
    void SetProject(rk::ui::ResOrvaniteProject* project) { project_ = project; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // A device change of player 0 rewords the guide for the device now in use; its names
    // move, so their shapes are made again unless kept.
    void OnInputEvent(const Input::InputDeviceEvent& event) override;
    // Makes the touch shapes of the help text anew when asked to: one per button the guide
    // names, placed over the name where the text is laid out. Waits while the text is not.
    void UpdateColliders();

    [[nodiscard]] int32_t GetLabel() const { return labels_.label; }
    [[nodiscard]] bool IsDeviceFollow() const { return labels_.deviceFollow != 0; }
    [[nodiscard]] const std::string& GetHelpKey() const { return helpKey_; }
    [[nodiscard]] uint32_t GetTextWriteCount() const { return textWrites_; }
    [[nodiscard]] const std::vector<rk::ui::UIShape*>& GetTouchShapes() const { return touchShapes_; }
    [[nodiscard]] bool IsRebuildingShapes() const { return rebuildShapes_; }
    [[nodiscard]] ObjFooterTouchListener* GetReceiver() const { return receiver_; }

private:
    void ChangeLabel(int32_t label, bool deviceFollow);
    void WriteHelpText(uint32_t deviceKind);
    void FollowDevice(uint32_t deviceKind);
    void RegisterGuideKeys() const;
    void RemoveTouchShapes();
    void AddGuideShapes(rk::ui::UITextElement& text, const GuideRow& row);
    void OnButtonTapped(uint32_t code);
    [[nodiscard]] rk::ui::UITextElement* FindHelpText() const;
    [[nodiscard]] static uint32_t CurrentDeviceKind();

    Labels labels_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* menu_ = nullptr;
    rk::ui::LayerController* whiteBox_ = nullptr;
    rk::ui::ResOrvaniteProject* project_ = nullptr;
    std::string helpKey_;
    uint32_t textWrites_ = 0;
    std::vector<rk::ui::UIShape*> touchShapes_;
    bool rebuildShapes_ = true;
    ObjFooterTouchListener* receiver_ = nullptr;
};

}  // namespace app::ui
