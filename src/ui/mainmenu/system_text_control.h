#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "src/graphic/draw_list.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/graphic/layout/orvanite_layer_ref.h"

// What a legacy text draw takes from a layout text cast: its font and alignment (user values
// of the cast), and where and how the cast is shown, in whole-screen pixels (origin top left,
// y down) with the rotation in 16-bit angle units.
struct TextCastParameter {
    static constexpr uint32_t kAlignCount = 3;

    uint32_t fontType = 0;
    uint32_t alignH = 0;
    uint32_t alignV = 0;
    std::array<float, 2> position{};
    int32_t rotation = 0;
    std::array<float, 2> scale{1.0f, 1.0f};
    std::array<float, 2> size{};
    std::array<uint8_t, 4> colour{};

    // Position, rotation, scale, size and colour: what a change has to be copied for.
    [[nodiscard]] bool ShowsLike(const TextCastParameter& other) const {
        return position == other.position && rotation == other.rotation && scale == other.scale && size == other.size &&
               colour == other.colour;
    }
};

// Reads the parameters of a cast for a draw object of the given screen (whose offset, when it
// is the swapped one, the position takes away). A handle without a cast gives the defaults.
[[nodiscard]] TextCastParameter ReadTextCastParameter(const OrvaniteCastRef& cast, uint8_t screen);

// The legacy draw object a system text control fills: the text cast's look as plain values.
class SystemTextDraw final : public DrawList::Obj {
public:
    SystemTextDraw(TaskBase* owner, uint8_t kind);

    // Keeps the flag and hides or shows the object.
    void SetVisible(bool visible) override;
    // The look lives in the values below; the kind's text draws from them.
    void Draw(void* /*context*/) override {}

    void Apply(const TextCastParameter& parameter);

    [[nodiscard]] bool IsShown() const { return visible_; }
    [[nodiscard]] const std::array<float, 2>& GetPosition() const { return position_; }
    [[nodiscard]] float GetAngle() const { return angle_; }
    [[nodiscard]] const std::array<float, 2>& GetScale() const { return scale_; }
    [[nodiscard]] const std::array<float, 2>& GetSize() const { return size_; }
    [[nodiscard]] const std::array<float, 4>& GetColour() const { return colour_; }
    [[nodiscard]] uint32_t GetApplyCount() const { return applyCount_; }

private:
    bool visible_ = true;
    std::array<float, 2> position_{};
    float angle_ = 0.0f;
    std::array<float, 2> scale_{1.0f, 1.0f};
    std::array<float, 2> size_{};
    std::array<float, 4> colour_{};
    uint32_t applyCount_ = 0;
};

// Mirrors the text cast of a layout layer (its first cast with a "font_type" value) into a
// legacy draw object, copying the look again whenever the cast's changes. The control owns
// its draw object, which hangs on the owner task: the control must not outlive that task.
class SystemTextControl {
public:
    // High byte: the draw priority; low byte: the order within it.
    static constexpr uint16_t kParameterWord = 25088;

    explicit SystemTextControl(uint8_t kind) : kind_(kind) {}
    virtual ~SystemTextControl() = default;
    SystemTextControl(const SystemTextControl&) = delete;
    SystemTextControl& operator=(const SystemTextControl&) = delete;

    virtual void Update();

    void Attach(const OrvaniteLayerRef& layer, TaskBase* owner);

    [[nodiscard]] SystemTextDraw* GetDraw() const { return draw_.get(); }
    [[nodiscard]] const TextCastParameter& GetParameter() const { return parameter_; }
    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] static uint8_t GetDrawPriority() { return static_cast<uint8_t>(kParameterWord >> 8); }

private:
    uint8_t kind_;
    OrvaniteLayerRef layer_;
    OrvaniteCastRef cast_;
    TextCastParameter parameter_;
    std::unique_ptr<SystemTextDraw> draw_;
    bool shown_ = false;
};
