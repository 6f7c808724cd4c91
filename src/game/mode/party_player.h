#pragma once
#include <cstdint>

#include "src/game/gumo/player/gumo_player.h"
#include "src/game/klotan/player/klotan_player.h"

namespace Gumo::GameMode::Party {

// What the party adds to a player of either rule set: the power-up, points stolen online and
// waiting to be banked, whether the player may be operated, and the finishing cues.
template <class PlayerClass>
class PartyPlayerBase : public PlayerClass {
public:
    using PlayerClass::PlayerClass;

    // Raises the attack rate; switching it on starts the field's power-up period.
    void SetPowerUp(bool on);
    [[nodiscard]] bool IsPowerUp() const { return powerUp_ != 0; }
    void UpdateOjamaRate() override;
    void StartWin() override;
    void PlayFinishCue() override;
    void PlayFinishCueAndClearMark() override;

    // Points a score vacuum took for this player (0 when it took nothing).
    void AddStolenScore(uint32_t amount) { stolenPoints_ += amount; }
    // The stolen points go to the score when the player's own steal item applies.
    void CommitStolenScore();
    [[nodiscard]] uint32_t GetStolenPoints() const { return stolenPoints_; }

    void SetOperable(bool on) { operable_ = on ? 1 : 0; }
    [[nodiscard]] bool IsOperable() const { return operable_ != 0; }
    // Read by the result displays: the player trailed the leader by 3000 or 8000 points when
    // the last quarter minute began.
    [[nodiscard]] bool TrailedBy3000() const { return trailedBy3000_ != 0; }
    [[nodiscard]] bool TrailedBy8000() const { return trailedBy8000_ != 0; }

private:
    uint8_t powerUp_ = 0;
    uint8_t operable_ = 1;
    uint8_t trailedBy3000_ = 0;
    uint8_t trailedBy8000_ = 0;
    uint32_t stolenPoints_ = 0;
};

using GumoPartyPlayer = PartyPlayerBase<Player::GumoPlayer>;

// The four-block party player also lets items change its upcoming pieces.
class KlotanPartyPlayer final : public PartyPlayerBase<Klotan::Player::KlotanPlayer> {
public:
    static constexpr int32_t kSpecialPieceType = 7;
    static constexpr int32_t kMaxChangedPieces = 5;

    using PartyPlayerBase::PartyPlayerBase;

    void SetSpecialNextPieces(int32_t count);
    [[nodiscard]] bool HasSpecialNextPiece() const;
    void RepeatFirstNextPiece(int32_t count);
    void RestoreNextPieces();
    [[nodiscard]] bool HasKeptNextPieces() const;
};

// The party operations on a player of either rule set; other players are left alone.
[[nodiscard]] bool IsPartyPlayer(const Player::GumoPlayerBase* player);
void SetPartyPowerUp(Player::GumoPlayerBase* player, bool on);
void SetPartyOperable(Player::GumoPlayerBase* player, bool on);
void AddPartyStolenScore(Player::GumoPlayerBase* player, uint32_t amount);
void CommitPartyStolenScore(Player::GumoPlayerBase* player);

extern template class PartyPlayerBase<Player::GumoPlayer>;
extern template class PartyPlayerBase<Klotan::Player::KlotanPlayer>;

}  // namespace Gumo::GameMode::Party
