#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/effect_task.h"

class Sprite;

namespace Gumo::P2P {

class Field2PBase;

// One sprite of a hit burst: after its delay it lives for its duration, moving between its
// offsets from the hit position, turning (degrees) and growing between its values; it stays
// unseen until its fade start and then fades between its alphas. The first row's effect
// texture serves the whole burst; a colour of 0 takes the burst's chain colour.
struct FireHitRow {
    float duration;
    float delay;
    uint32_t texture;
    uint32_t rect;
    Vec2 startOffset;
    Vec2 endOffset;
    float rotation[2];
    float scale[2];
    uint8_t alpha[2];
    float fadeStart;
    uint16_t colour;
};

// The burst where an attack lands: a table of sprites that grow, turn, move and fade, each row
// drawn once per pass (two passes double an additive glow). It ends once every sprite has run
// its course; one its manager keeps for reuse parks and starts over where it is sent next.
class FireHitEffectBaseTask : public EffectTask {
public:
    static constexpr uint32_t kMaxSprites = 26;
    static constexpr uint8_t kPriority = 75;

    FireHitEffectBaseTask(Field2PBase* display, Vec2 position, uint32_t colour, std::span<const FireHitRow> rows,
                          uint32_t passes = 1);
    // A parked burst starts over at another point and colour, its sprites drawing where a new
    // burst's would.
    void Restart(Vec2 position, uint32_t colour);
    // One frame; true once every sprite has finished.
    bool Step(float speed) override;

    [[nodiscard]] uint32_t GetSpriteCount() const { return spriteCount_; }
    // Sprite i shows row i modulo the row count.
    [[nodiscard]] Sprite* GetSprite(uint32_t i) const { return i < spriteCount_ ? sprites_[i] : nullptr; }
    [[nodiscard]] const FireHitRow& GetRow(uint32_t i) const { return rows_[i % rows_.size()]; }
    [[nodiscard]] uint32_t GetTexture() const { return rows_.front().texture; }
    [[nodiscard]] Field2PBase* GetDisplay() const { return display_; }

protected:
    void Park() override;

private:
    void StartSprites(uint32_t colour);

    Field2PBase* display_;
    std::span<const FireHitRow> rows_;
    uint32_t spriteCount_;
    std::array<Sprite*, kMaxSprites> sprites_{};
    Vec2 scale_{1.0f, 1.0f};
    Vec2 position_;
    float elapsed_ = 0.0f;
};

// The burst of a blob attack: eleven sprites of the blob attack sheet in the attack's colour.
class FireHitEffectGumoTask1 final : public FireHitEffectBaseTask {
public:
    static constexpr uint32_t kRows = 11;

    FireHitEffectGumoTask1(Field2PBase* display, Vec2 position, uint32_t colour);
    [[nodiscard]] static std::span<const FireHitRow> Rows();
};

// The burst of a four-block attack: a glow and three rings one after another, in the first
// chain colour.
class FireHitEffectKlotTask1 final : public FireHitEffectBaseTask {
public:
    static constexpr uint32_t kRows = 5;
    static constexpr uint32_t kColour = 0;

    FireHitEffectKlotTask1(Field2PBase* display, Vec2 position);
    [[nodiscard]] static std::span<const FireHitRow> Rows();
};

}  // namespace Gumo::P2P
