#include "engine/ui/sprite/goc_sprite_listener.h"

#include "engine/ui/sprite/goc_sprite.h"

namespace rk::ui {

GOCSpriteListener::GOCSpriteListener(GOCSprite* sprite) { SetSprite(sprite); }

GOCSpriteListener::GOCSpriteListener(const GOCSpriteListener& other) { SetSprite(other.sprite_); }

GOCSpriteListener& GOCSpriteListener::operator=(const GOCSpriteListener& other) {
    if (this != &other) SetSprite(other.sprite_);
    return *this;
}

GOCSpriteListener::~GOCSpriteListener() { SetSprite(nullptr); }

void GOCSpriteListener::OnSpriteDestroyed(GOCSprite* sprite) {
    // The sprite empties its list after telling everyone: nothing to unregister.
    if (sprite == sprite_) sprite_ = nullptr;
}

void GOCSpriteListener::SetSprite(GOCSprite* sprite) {
    if (sprite == sprite_) return;
    if (sprite_ != nullptr) sprite_->RemoveListener(this);
    sprite_ = sprite;
    if (sprite_ != nullptr) sprite_->AddListener(this);
}

}  // namespace rk::ui
