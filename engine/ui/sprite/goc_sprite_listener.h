#pragma once

namespace rk::ui {

class GOCSprite;

// Follows one sprite: told when the sprite replaces its project instance, when it has
// updated and when it goes away. Registered with its sprite for as long as it has one.
class GOCSpriteListener {
public:
    explicit GOCSpriteListener(GOCSprite* sprite = nullptr);
    GOCSpriteListener(const GOCSpriteListener& other);
    GOCSpriteListener& operator=(const GOCSpriteListener& other);
    virtual ~GOCSpriteListener();

    virtual void OnProjectChanged(GOCSprite* sprite) = 0;
    virtual void OnSpriteUpdated(GOCSprite* /*sprite*/) {}
    // The sprite is gone: a listener of that sprite forgets it here.
    virtual void OnSpriteDestroyed(GOCSprite* sprite);

    // Re-registers with another sprite (null: with none).
    void SetSprite(GOCSprite* sprite);
    [[nodiscard]] GOCSprite* GetSprite() const { return sprite_; }

private:
    GOCSprite* sprite_ = nullptr;
};

}  // namespace rk::ui
