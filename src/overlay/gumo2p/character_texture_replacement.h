#pragma once
#include <array>
#include <cstdint>

class OrvaniteScenePlayer;
class TaskBase;

namespace rk::gfnd {
class ResTexture;
}

namespace Gumo::P2P {

// What a replacement works on: the layout's scene player, the owner of the textures and one
// texture per player index (none where a player has none).
using PlayerTextures = std::array<const rk::gfnd::ResTexture*, 4>;

struct TextureReplacementEntry {
    OrvaniteScenePlayer* scenePlayer = nullptr;
    TaskBase* owner = nullptr;
    PlayerTextures textures{};
};

// Fills an entry; without a source the textures are none.
void InitTextureReplacementEntry(TextureReplacementEntry* out, OrvaniteScenePlayer* scenePlayer, TaskBase* owner,
                                 const PlayerTextures* source);

// Layouts authored with one placeholder image per screen seat ("typ_1p" to "typ_4p") show
// the players' characters: this base walks the match's players and asks the derived class to
// put each player's texture into the image of that player's seat. Made on the stack by the
// layout's owner, used once and dropped; it owns nothing.
class CharacterTextureReplacement {
public:
    static constexpr uint32_t kSeats = 4;
    static constexpr const char* kSeatImageNames[kSeats] = {"typ_1p", "typ_2p", "typ_3p", "typ_4p"};

    explicit CharacterTextureReplacement(const TextureReplacementEntry& entry);
    virtual ~CharacterTextureReplacement() = default;

    // Replace for every player index of the match, in order.
    void ApplyAll();
    // The player's screen seat as the rules manager keeps it; the index itself without one.
    [[nodiscard]] virtual uint32_t GetPlayerSeat(uint32_t player) const;

protected:
    virtual void Replace(uint32_t player, const PlayerTextures& textures) = 0;

    OrvaniteScenePlayer* scenePlayer_;
    TaskBase* owner_;
    PlayerTextures textures_;
    const char* const* seatImageNames_ = kSeatImageNames;
};

// 2 for matches of up to two players, 4 for more: which of the layouts' forms is shown.
[[nodiscard]] uint32_t GetLayoutPlayerCount();
[[nodiscard]] uint32_t GetPlayerSeatInMatch(uint32_t player);

}  // namespace Gumo::P2P
