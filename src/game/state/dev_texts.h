#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/game/game_object.h"
#include "src/game/state/dev_overlay_links.h"

namespace app::dbg {

// The developer text overlay: a fixed number of text lines and a list of coloured boxes
// drawn under them.
class DevTexts final : public rk::game::GameObject {
public:
    struct Box {
        float first[2];
        float second[2];
        uint32_t color;
    };
    struct Configuration {
        int32_t lineCount = 0;
        uint32_t color = 0;
        uint8_t visible = 1;
    };

    explicit DevTexts(qel::fnd::IAllocator* allocator);
    ~DevTexts() override;

    void Configure(const Configuration& configuration);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // What the renderer calls once per drawn frame: the boxes, then every line.
    void Draw(void* target);

    // Line operations do nothing for a line that was not created.
    void ClearLines();
    void SetLineText(uint32_t line, const char* text);
    void SetLineColor(uint32_t line, uint32_t color);
    void SetLinePosition(uint32_t line, const DevTextWriter::Point& point);
    void SetLineSpacing(uint32_t line, float spacing);
    [[nodiscard]] DevTextWriter::Point GetLinePosition(uint32_t line) const;
    [[nodiscard]] float GetLineSpacing(uint32_t line) const;
    void SetVisible(uint8_t visible);
    void AddBox(const Box& box);

    [[nodiscard]] uint32_t GetLineCount() const { return static_cast<uint32_t>(lines_.Count()); }
    [[nodiscard]] DevTextWriter* GetLine(uint32_t line) const {
        return line < lines_.Count() ? lines_[line] : nullptr;
    }
    [[nodiscard]] const qel::ut::Array<Box>& GetBoxes() const { return boxes_; }
    [[nodiscard]] DevDrawContext* GetDrawContext() const { return draw_; }

private:
    void ResetLine(DevTextWriter* writer, const char* text);

    qel::ut::Array<DevTextWriter*> lines_;
    bool renderable_ = false;
    int32_t lineCount_ = 0;
    uint32_t color_ = 0;
    uint32_t visibleAtStart_ = 1;
    qel::ut::Array<Box> boxes_;
    DevDrawContext* draw_ = nullptr;
};

}  // namespace app::dbg
