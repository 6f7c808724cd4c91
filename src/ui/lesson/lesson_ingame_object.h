#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
class TextTexture;
class UITextElement;
}  // namespace rk::ui

namespace app::ui {

// The overlay that teaches during a lesson match: a window with the lesson's category and
// level and the guide text revealed letter by letter, the key picture whose keys light up on
// request and the arrows pointing at places of the screen. A try problem shows its problem
// window instead (title, number and the hold-for-the-guide casts). The lesson director drives
// it; of its own the object follows only the device the player uses last.
class LessonIngameObject final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint8_t kTryLevel = 3;
    static constexpr uint32_t kMaxArrows = 10;
    static constexpr int32_t kButtonLayers = 4;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    // The category's title key ("gumo_title", "mix_title", "klot_title", "skill_title").
    [[nodiscard]] static const char* CategoryTitleKey(uint8_t category);
    // The level's key ("lesson_ingame_common00" to "lesson_ingame_common03").
    [[nodiscard]] static std::string LevelKey(uint8_t level);
    // The guide key as the device in use shows it: a listed key takes "_key" with the
    // keyboard and loses it with a pad; false when the key stays as it was.
    static bool AdjustGuideKeyForDevice(std::string& key, bool keyboard);
    // The arrow animation of a direction (0 up, 1 down, 2 left, 3 right).
    [[nodiscard]] static const char* ArrowAnimation(int32_t direction);

    explicit LessonIngameObject(qel::fnd::IAllocator* allocator);
    ~LessonIngameObject() override;

    // Before the object is added: the lesson's category, level (3 a try) and problem number,
    // and the set-up byte (in a try, 0 hides the hold-for-the-guide casts).
    void SetLesson(uint8_t category, uint8_t level, int32_t number) {
        category_ = category;
        level_ = level;
        number_ = number;
    }
    void SetSetup(uint8_t setup) { setup_ = setup; }
    void SetKeyboard(bool keyboard) { keyboard_ = keyboard; }
    [[nodiscard]] bool IsKeyboard() const { return keyboard_; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    // Follows the device the player touched last: the key picture and a guide text that names
    // keys change to that device's form.
    bool DispatchMessage(rk::fnd::Message& message) override;
    // A text asked for during the match's step comes in at the object's own update.
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    void SetGuideText(std::string_view key);
    [[nodiscard]] bool IsGuideTextReady() const;
    [[nodiscard]] bool HasGuideTextObject() const;
    [[nodiscard]] bool IsGuideTextFeedDone() const;
    // The guide text's letters as laid out and fed; null before the text is built.
    [[nodiscard]] const rk::ui::TextTexture* GetGuideTextTexture() const;
    void CompleteGuideTextFeed();
    void RestartGuideBlink();
    [[nodiscard]] bool IsClosed() const { return closed_; }
    // Hides the window and marks it closed.
    void CloseTextWindow();
    [[nodiscard]] bool IsTextWindowVisible() const;
    void ApplyTextWindowPattern(std::string_view pattern);
    void ShowGuideWindow(bool show);
    void ShowDirectionGuide(int32_t direction, std::string_view animation);
    void ShowClickGuide(int32_t button, std::string_view animation);
    void ShowWheelGuide(std::string_view animation);
    void PlayGuideOn(std::string_view animation);
    void PlayButtonAnimation(int32_t layer, std::string_view animation);
    // An arrow at a point of the 1920 x 1080 virtual screen; ignored past the tenth.
    void SetupArrows(float x, float y, int32_t direction);
    void DestroyChildDisplays();
    [[nodiscard]] uint32_t GetArrowCount() const { return arrowCount_; }
    [[nodiscard]] const std::string& GetGuideKey() const { return guideKey_; }
    // The key picture's layers: the keyboard-and-mouse keys ("mouse", the four arrow keys, then
    // "keyboard_s1" to "_s7", "keyboard_m1", "_m2" and "keyboard_l1"), the pad's face buttons
    // (right, bottom, left, top), its shoulders (left, right) and its direction pad. Null in a
    // try and where the layout lacks them.
    static constexpr uint32_t kKeyboardLayers = 15;
    static constexpr uint32_t kShoulderLayers = 2;
    [[nodiscard]] const rk::ui::LayerController* GetKeyboardLayer(uint32_t index) const {
        return index < kKeyboardLayers ? keyboardLayers_[index] : nullptr;
    }
    [[nodiscard]] const rk::ui::LayerController* GetPadButtonLayer(uint32_t index) const {
        return index < kButtonLayers ? padButtons_[index] : nullptr;
    }
    [[nodiscard]] const rk::ui::LayerController* GetShoulderLayer(uint32_t index) const {
        return index < kShoulderLayers ? shoulders_[index] : nullptr;
    }
    [[nodiscard]] const rk::ui::LayerController* GetDirectionKeyLayer() const { return directionKey_; }
    // The window's main layer: "obj_window" in a lesson, the try's "base_window".
    [[nodiscard]] const rk::ui::LayerController* GetWindowLayer() const { return window_; }
    [[nodiscard]] const rk::ui::LayerController* GetKeyPictureLayer() const { return keys_; }
    // The label a keyboard key shows: the key the player's key set assigns to its action, or a
    // fixed key's name; empty where the set names none and the key keeps its own picture.
    [[nodiscard]] const std::string& GetKeyLabel(uint32_t index) const { return keyLabels_[index % kKeyboardLayers]; }
    // The "next" mark beside a finished guide text: it shows once every letter is in and the
    // window waits for the player, and goes with the window or the next text.
    [[nodiscard]] bool IsNextArrowShown() const { return nextArrowShown_; }
    [[nodiscard]] const rk::ui::LayerController* GetNextArrowLayer() const { return nextArrow_; }

private:
    void SetUpLesson();
    void BindKeyPicture();
    void SetUpTry();
    void WriteTryTexts();
    [[nodiscard]] rk::ui::UITextElement* GuideTextElement() const;
    void ApplyGuideText();
    void FollowDevice(bool keyboard);
    void ShowNextArrow(bool show);
    void WriteKeyLabels();
    void LightKeyboardKeys(const char* const* casts, uint32_t count);
    [[nodiscard]] rk::ui::LayerController* KeyboardLayer(std::string_view cast) const;

    uint8_t category_ = 0;
    uint8_t level_ = 0;
    int32_t number_ = 0;
    uint8_t setup_ = 0;
    bool keyboard_ = true;
    bool closed_ = true;
    std::string guideKey_;
    bool textPending_ = false;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
    rk::ui::LayerController* keys_ = nullptr;
    rk::ui::LayerController* nextArrow_ = nullptr;
    bool nextArrowShown_ = false;
    std::array<std::string, kKeyboardLayers> keyLabels_{};
    std::array<rk::ui::LayerController*, kKeyboardLayers> keyboardLayers_{};
    std::array<rk::ui::LayerController*, kButtonLayers> padButtons_{};
    std::array<rk::ui::LayerController*, kShoulderLayers> shoulders_{};
    rk::ui::LayerController* directionKey_ = nullptr;
    std::array<rk::ui::LayerController*, kMaxArrows> arrows_{};
    uint32_t arrowCount_ = 0;
};

}  // namespace app::ui
