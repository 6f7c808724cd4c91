#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/game_service.h"
#include "src/game/state/dev_texts.h"

namespace rk::game {
class GameServiceClass;
}

namespace app::dbg {

// Owns the developer text overlay and prints into its numbered lines. Every operation but
// the three that make or remove the overlay does nothing while there is no overlay.
class DevTextManager final : public rk::game::GameService {
public:
    static constexpr int32_t kDefaultLineCount = 256;
    static constexpr uint32_t kDefaultColor = 0xFF0000FF;
    static constexpr uint32_t kMaxLineText = 256;

    [[nodiscard]] static const rk::game::GameServiceClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);

    explicit DevTextManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {}
    ~DevTextManager() override;

    // Replaces the overlay by a new one with that many lines; needs the game manager.
    void CreateTexts(int32_t lineCount, uint32_t color, uint8_t visible);
    void CreateDefaultTexts(uint8_t visible);
    void DestroyTexts();

    void ClearTexts();
    void SetLineColor(uint32_t line, uint32_t color);
    void SetLinePosition(uint32_t line, const float* point);
    void SetLineSpacing(uint32_t line, float spacing);
    void PrintLine(uint32_t line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Prints one line below the previous one: the line moves to the previous line's place,
    // one line spacing lower.
    void PrintBelow(uint32_t line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void AddBox(const DevTexts::Box& box);

    // Holding the four shoulder buttons and pressing the toggle button shows or hides the
    // overlay.
    void UpdateService(const rk::game::StepTiming& timing) override;

    // The overlay while it lives, else null.
    [[nodiscard]] DevTexts* GetTexts() const;
    [[nodiscard]] uint8_t IsVisible() const { return visible_; }

private:
    rk::game::GameObjectHandle texts_;
    uint8_t visible_ = 1;
};

}  // namespace app::dbg
