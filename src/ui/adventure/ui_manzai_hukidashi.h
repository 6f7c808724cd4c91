#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
class UITextElement;
}  // namespace rk::ui

namespace app::ui {

// The speech balloon of a story dialogue: three balloons (the speaker on the right, on the
// left, or both speaking), three shapes, a colour per speaker, the line revealed character by
// character and a marker that says whether the next line waits for the player. The dialogue
// scene drives it; the balloon only draws.
class UIManzaiHukidashi final : public rk::game::GameObject {
public:
    static constexpr int32_t kSideRight = 0;
    static constexpr int32_t kSideLeft = 1;
    static constexpr int32_t kSideBoth = 2;
    static constexpr int32_t kSideCount = 3;
    static constexpr int32_t kShapeCount = 3;
    // A line whose feed speed is unknown is revealed over this many seconds.
    static constexpr float kDefaultFeedSeconds = 3.0f;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    // The pattern of a balloon colour value (red in the highest byte, alpha in the lowest);
    // null for a value without one.
    [[nodiscard]] static const char* ColourPattern(uint32_t colour);
    [[nodiscard]] static const char* ShapePattern(int32_t shape);

    explicit UIManzaiHukidashi(qel::fnd::IAllocator* allocator);
    ~UIManzaiHukidashi() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;

    // Characters per second of the line feed; 0 or less uses the default total time.
    void SetFeedSpeed(float charactersPerSecond) { feedSpeed_ = charactersPerSecond; }
    void Show(int32_t side, int32_t shape);
    void Hide(int32_t side);
    void SetText(const char* key);
    void SetColor(uint32_t colour);
    void SetArrowMode(bool waitsForPlayer);
    void ShowAllText();
    void MarkPageDone() { flags_ |= kFlagPageDone; }
    [[nodiscard]] bool IsPageDone() const { return (flags_ & kFlagPageDone) != 0; }
    [[nodiscard]] bool IsShown() const { return (flags_ & kFlagShown) != 0; }
    [[nodiscard]] bool IsTextReady() const;
    [[nodiscard]] bool HasTextLayout() const;
    [[nodiscard]] bool IsTextFeedDone() const;

    [[nodiscard]] int32_t GetSide() const { return side_; }
    [[nodiscard]] const std::string& GetTextKey() const { return key_; }
    // The colour pattern last applied to a side's balloon ("" before any).
    [[nodiscard]] const char* GetColourPattern(int32_t side) const;
    [[nodiscard]] const char* GetArrowPattern() const { return arrowPattern_; }

private:
    static constexpr uint8_t kFlagPageDone = 1u << 0;
    static constexpr uint8_t kFlagShown = 1u << 1;

    [[nodiscard]] rk::ui::UITextElement* CurrentText() const;
    [[nodiscard]] static bool IsSide(int32_t side) { return side >= 0 && side < kSideCount; }

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    std::array<rk::ui::LayerController*, kSideCount> balloons_{};
    std::array<const char*, kSideCount> colours_{};
    const char* arrowPattern_ = "";
    int32_t side_ = kSideRight;
    uint8_t flags_ = 0;
    float feedSpeed_ = 0.0f;
    std::string key_;
};

}  // namespace app::ui
