#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
class GOCInput;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The story map of one chapter: its stage points along the road (closed, open or cleared,
// with the stars earned), the cursor on the chosen stage, the chapter's title and area in the
// header, and the panel with the chosen stage's information. The map mode decides what is
// shown and reads the player's keys from here.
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

    void SetHeader(const char* titleKey, const char* areaKey);
    void SetPoint(int32_t index, PointState state, int32_t stars);
    void SetCursor(int32_t index);
    void SetStageInfo(const StageInfo& info);
    void ShowStageInfo(bool shown);
    void ToggleStageInfo() { ShowStageInfo(!infoShown_); }
    void PlayCursorPress();
    void SetInputEnabled(bool enabled);

    [[nodiscard]] uint32_t PressedKeys() const;
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    [[nodiscard]] bool IsStageInfoShown() const { return infoShown_; }
    [[nodiscard]] PointState GetPoint(int32_t index) const;
    [[nodiscard]] const StageInfo& GetStageInfo() const { return info_; }
    [[nodiscard]] bool IsReady() const;

private:
    [[nodiscard]] static bool IsPoint(int32_t index) { return index >= 0 && index < kPointCount; }

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::LayerController* base_ = nullptr;
    rk::ui::LayerController* points_ = nullptr;
    rk::ui::LayerController* cursorLayer_ = nullptr;
    rk::ui::LayerController* infoLayer_ = nullptr;
    std::array<PointState, kPointCount> states_{};
    std::array<int32_t, kPointCount> stars_{};
    std::string titleKey_;
    std::string areaKey_;
    int32_t cursor_ = 0;
    bool infoShown_ = true;
    StageInfo info_;
};

}  // namespace app::ui
