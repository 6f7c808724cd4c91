#pragma once
#include <cstdint>
#include <vector>

#include "src/system/task_base.h"

class ResTex;
class Sprite;

namespace app::ui {

// Pictures of whole textures placed on the 1920 x 1080 virtual screen, for a screen whose
// layout project is not in the image: the screen still shows its parts and its cursor. A
// legacy task owns the pictures; the screen kills it when it goes.
class MenuSketch final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;

    explicit MenuSketch(TaskBase* parent);
    ~MenuSketch() override;
    void Update() override {}

    // The picture's index; a texture missing from the image shows nothing.
    int32_t Add(const char* texture, float x, float y, float width, float height, uint8_t priority);
    void Move(int32_t index, float x, float y);
    void SetShown(int32_t index, bool shown);
    void SetAlpha(int32_t index, uint8_t alpha);
    [[nodiscard]] uint32_t GetCount() const { return static_cast<uint32_t>(sprites_.size()); }

private:
    [[nodiscard]] Sprite* At(int32_t index) const;

    std::vector<ResTex*> textures_;
    std::vector<Sprite*> sprites_;
    std::vector<bool> present_;
};

}  // namespace app::ui
