#include "src/ui/topmenu/menu_sketch.h"

#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace app::ui {

MenuSketch::MenuSketch(TaskBase* parent) : TaskBase(kGroup, parent) {}

MenuSketch::~MenuSketch() {
    for (Sprite* sprite : sprites_) delete sprite;
    for (ResTex* texture : textures_) delete texture;
}

int32_t MenuSketch::Add(const char* texture, float x, float y, float width, float height, uint8_t priority) {
    ResTex* resource = MakeTaskTexture(this, texture);
    Sprite* sprite = MakeScreenSprite(this, resource, priority);
    textures_.push_back(resource);
    sprites_.push_back(sprite);
    const bool present = resource != nullptr && resource->GetWidth() != 0 && resource->GetHeight() != 0;
    present_.push_back(present);
    if (sprite != nullptr && present) {
        const float scale[2] = {width / static_cast<float>(resource->GetWidth()), height / static_cast<float>(resource->GetHeight())};
        sprite->SetScale(scale);
        const float position[2] = {x, y};
        sprite->SetPosition(position);
    }
    return static_cast<int32_t>(sprites_.size()) - 1;
}

Sprite* MenuSketch::At(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < sprites_.size() ? sprites_[static_cast<size_t>(index)] : nullptr;
}

void MenuSketch::Move(int32_t index, float x, float y) {
    if (Sprite* sprite = At(index)) {
        const float position[2] = {x, y};
        sprite->SetPosition(position);
    }
}

void MenuSketch::SetShown(int32_t index, bool shown) {
    if (Sprite* sprite = At(index)) sprite->SetVisible(shown && present_[static_cast<size_t>(index)]);
}

void MenuSketch::SetAlpha(int32_t index, uint8_t alpha) {
    if (Sprite* sprite = At(index)) sprite->SetAlpha(alpha);
}

}  // namespace app::ui
