#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace app::dbg {

class DevTexts;

// One line of developer text as the overlay drives it. The developer tools supply the real
// writer (drawn with the debug font); without them each line keeps its state in memory and
// draws nothing.
class DevTextWriter : public rk::fnd::ReferencedObject {
public:
    struct Point {
        float x;
        float y;
    };

    explicit DevTextWriter(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

    virtual void Clear() = 0;
    virtual void Print(const char* text) = 0;
    virtual void SetColor(uint32_t color) = 0;
    [[nodiscard]] virtual uint32_t GetColor() const = 0;
    virtual void SetCursor(const Point& point) = 0;
    [[nodiscard]] virtual Point GetCursor() const = 0;
    virtual void SetLineSpacing(float spacing) = 0;
    [[nodiscard]] virtual float GetLineSpacing() const = 0;
    virtual void SetFontSize(float size) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Draw(void* target) = 0;
};

// The developer tools' debug drawing as the overlay's boxes use it.
class DevDrawContext : public rk::fnd::ReferencedObject {
public:
    explicit DevDrawContext(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

    virtual void DrawRectangle(const float first[2], const float second[2], uint32_t color) = 0;
    virtual void Render(void* target) = 0;
    virtual void Step(int32_t frame) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// What the overlays ask of the developer tools, the renderer and the input layer, which are
// built on top of this part of the game and install their answers when they start.
struct DevOverlayLinks {
    DevTextWriter* (*createWriter)(qel::fnd::IAllocator* allocator) = nullptr;
    DevDrawContext* (*createDrawContext)(qel::fnd::IAllocator* allocator) = nullptr;
    // Puts the overlay among the renderer's renderables; the renderer then calls its Draw.
    void (*addRenderable)(DevTexts* texts) = nullptr;
    void (*removeRenderable)(DevTexts* texts) = nullptr;
    // The input layer: whether it exists, its current player and the player's held and
    // newly pressed (or repeating) buttons.
    bool (*inputInitialized)() = nullptr;
    uint32_t (*currentPlayer)() = nullptr;
    uint32_t (*heldButtons)(uint32_t player) = nullptr;
    uint32_t (*repeatButtons)(uint32_t player) = nullptr;
};

void SetDevOverlayLinks(const DevOverlayLinks& links);
[[nodiscard]] const DevOverlayLinks& GetDevOverlayLinks();

// The developer processing switch, set by the developer tools.
[[nodiscard]] uint8_t& DevProcessingSwitch();

}  // namespace app::dbg
