#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/character_texture_replacement.h"

namespace Gumo::P2P {

// Where a replacement puts each seat's texture: the index of the seat's placeholder in the
// layout's first texture list, -1 where the layout has none.
using SeatPlaceholders = std::array<int32_t, CharacterTextureReplacement::kSeats>;

// The offset cut-in's characters: each player's character picture over the placeholder of the
// player's seat, in the two-player or the four-player form of the layout.
class SousaiCutinTextureReplacement final : public CharacterTextureReplacement {
public:
    explicit SousaiCutinTextureReplacement(const TextureReplacementEntry& entry);

    [[nodiscard]] const SeatPlaceholders& GetPlaceholders() const { return placeholders_; }

protected:
    void Replace(uint32_t player, const PlayerTextures& textures) override;

private:
    SeatPlaceholders placeholders_;
};

// The offset cut-in's backgrounds: each player's background over the placeholder of the
// player's seat.
class SousaiCutinBgTextureReplacement final : public CharacterTextureReplacement {
public:
    explicit SousaiCutinBgTextureReplacement(const TextureReplacementEntry& entry);

    [[nodiscard]] const SeatPlaceholders& GetPlaceholders() const { return placeholders_; }

protected:
    void Replace(uint32_t player, const PlayerTextures& textures) override;

private:
    SeatPlaceholders placeholders_;
};

}  // namespace Gumo::P2P
