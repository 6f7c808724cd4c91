#pragma once
#include <cstdint>

#include <array>
#include <optional>

#include "src/game/klogumo/effect/effect_base.h"
#include "src/overlay/gumo2p/effect/effect_2p_base.h"
#include "src/overlay/gumo2p/effect/reusable_effects.h"

namespace Gumo::P2P {
class Field2PBase;
}

namespace Klotan::P2P {
class KloBlockDropEffTask;
}

namespace KloGumo::P2P {

class ChainEffectTask;
class FireEffectMixTask;
class FireHitEffectMixTask1;
class SquashFireEffectTask;
class KloGumoField2P;

// The mixed scene's effect manager: the mixed rules report through it, and it is the current
// blob effect interface as well. It shares the blob manager's textures, counters and most of
// its effect tasks; what the mixed field shows its own way (blob bursts with the cell centred,
// the landing dust of a piece dropped to the floor, the chain-step notice) is its own. The
// blob-only notices (fever time, four-block level-up, falling four-block pieces) show nothing.
// No request changes the rules or draws from the match's generator.
class Effect2P : public Gumo::P2P::Effect2PRequests<Effect::Base> {
public:
    static constexpr uint32_t kHardDropStampSides = 2;
    static constexpr uint32_t kHardDropStampRings = 2;

    explicit Effect2P(TaskBase* owner);
    ~Effect2P() override = default;

    // The current mixed effect manager (null outside a mixed scene).
    [[nodiscard]] static Effect2P* GetInstance();

    // The start call and the boost information are the mixed match's own.
    [[nodiscard]] TaskBase* MakeGameStartTask(TaskBase* scene, rk::game::GameManager* game) override;
    [[nodiscard]] TaskBase* MakeInfoBoostTask(TaskBase* scene, rk::game::GameManager* game) override;

    // The rules' chain count: the mixed manager's label table has a sixth kind, labelled as the
    // first.
    void RequestTaskChainFont(uint8_t player, Gumo::Vec2 position, uint32_t chain, uint32_t kind,
                              uint32_t tag) override {
        ShowTaskChainFont(player, position, chain, kTaskChainVariants, kind, tag);
    }
    // A fall streak of the given length in frames from the top row down to the cell.
    void RequestFallEffectSized(uint8_t player, uint32_t colour, uint32_t frames, Gumo::Vec2 cell, uint32_t topRow,
                                uint32_t /*word*/) {
        ShowFall(player, colour, cell, topRow, frames);
    }
    // The mixed rules' last word is never a length: every streak lasts the manager's own.
    void RequestFallEffect(uint8_t player, uint32_t colour, Gumo::Vec2 cell, uint32_t topRow, uint32_t word) override {
        RequestFallEffectSized(player, colour, kFallStreakFrames, cell, topRow, word);
    }
    void RequestPopEffect(uint8_t player, Gumo::Vec2 position, uint32_t kind) override;
    void RequestPopEffect2(uint8_t player, Gumo::Vec2 position, uint32_t kind) override;
    // Every mixed draw style places its cells through the field's own mapping and tables, so
    // a broken hard garbage blob shows on each of them.
    void RequestHardOjama(uint8_t player, Gumo::Vec2 position) override { ShowHardGarbage(player, position, true); }
    // The mixed field's own all-clear lettering and stars.
    void RequestAllClearFont(uint8_t player) override;
    void RequestFeverTimeAdd(uint8_t /*player*/, Gumo::Vec2 /*position*/) override {}
    void RequestPerfectClear(uint8_t /*player*/) override {}
    void RequestLevelUp(uint8_t /*player*/) override {}
    void RequestKlotanFall(uint8_t /*player*/, uint16_t /*piece*/, Gumo::Vec2 /*position*/, uint32_t /*a*/,
                           uint32_t /*b*/) override {}
    ClearDisplay* RequestRen(uint8_t /*player*/) override { return nullptr; }
    void RequestFireHitGumo2(uint8_t /*player*/, Gumo::Vec2 /*position*/, uint32_t /*a*/, int32_t /*b*/) override {}
    // Attacks land on the mixed field with the mixed burst, at the target's anchor.
    void RequestFireHit(uint8_t attacker, uint8_t target, uint32_t chain, uint32_t colour, uint32_t value) override;
    // Garbage landing shows the mixed burst, at most once a pause per player.
    void RequestFireHitGumo(uint8_t player) override;
    // A four-block piece came to rest without a hard drop: a flash on each cell the mixed field
    // draws its blocks in (the request's place is the piece's corner; the blocks are the grid's
    // at the cells the piece's parts rest on).
    void RequestBlockDrop(uint8_t player, Gumo::Vec2 position) override;

    // The game's chain notices are made with its start, hidden, so that no player's first
    // clear makes a scene.
    void RequestGameStart() override;

    // The mixed interface's own two.
    Effect::BaseChainEffectTask* RequestChainStepEffect(uint8_t player, const float* position, uint8_t chain,
                                                        uint8_t lines) override;
    // Dust at both sides of a piece dropped onto the floor: column and row of its centre.
    void RequestFloorDropEffect(uint8_t player, float column, float row) override;
    // The shared requests answer the forwarded fire as an attack; the mixed rules mean the
    // squash fire by it.
    void ForwardFireEffect(uint8_t from, uint8_t to, Gumo::Vec2 cell, uint32_t flight, uint32_t count,
                           uint32_t counterIndex) override {
        Effect::Base::ForwardFireEffect(from, to, cell, flight, count, counterIndex);
    }
    // A crushed blob's fire from its cell: the squash fire, which fades over its second half.
    void RequestSquashFire(uint8_t from, uint8_t to, Gumo::Vec2 cell, uint32_t flight, uint32_t count,
                           uint32_t counterIndex) override;
    // The sun ring over a cell of the player's field, where the special blob vanishes (the
    // rules' interface has no request of it yet).
    void RequestSunEraseEffect(uint8_t player, Gumo::Vec2 cell);
    // Attacks land on every mixed scene display with the mixed burst: its hits are kept
    // instead of blob ones.
    void PrepareKeptEffects(uint8_t player, Gumo::P2P::Field2PBase* display) override;
    void PrepareRulesPlayerEffects(uint8_t player, TaskBase* rules, Gumo::P2P::Field2PBase* display) override;

protected:
    // The mixed attacks fly with the mixed head and a blob behind it.
    [[nodiscard]] Gumo::P2P::FireEffectTask* TakeFire(uint8_t from, TaskBase* sender, uint32_t colour) override;

private:
    static constexpr uint32_t kTaskChainVariants[] = {0, 0, 1, 2, 3, 0};

    [[nodiscard]] KloGumoField2P* MixedDisplay(uint8_t player) const;
    [[nodiscard]] std::optional<Gumo::Vec2>* ChainPlacing(const KloGumoField2P& display);
    void ShowMixFireHit(uint8_t player);

    std::array<Gumo::P2P::ReusableEffects<FireHitEffectMixTask1, kFireHitSlots>, kPlayers> mixFireHits_{};
    std::array<Gumo::P2P::ReusableEffects<FireEffectMixTask, kAttackSlots>, kPlayers> mixFires_{};
    std::array<Gumo::P2P::ReusableEffects<SquashFireEffectTask, kAttackSlots>, kPlayers> squashFires_{};
    // Where each display slot's chain notice stands, once a notice has read it.
    std::array<std::optional<Gumo::Vec2>, kPlayers> chainPlacings_{};
    // A turn's notice may still play out when the next turn starts one.
    static constexpr uint32_t kChainNoticeSlots = 2;
    std::array<Gumo::P2P::ReusableEffects<ChainEffectTask, kChainNoticeSlots>, kPlayers> chainNotices_{};
    // More landing flashes than play at once: each plays for a few frames after its landing.
    static constexpr uint32_t kBlockDropSlots = 4;
    std::array<Gumo::P2P::ReusableEffects<Klotan::P2P::KloBlockDropEffTask, kBlockDropSlots>, kPlayers> blockDrops_{};
};

}  // namespace KloGumo::P2P
