#pragma once
#include <cstdint>

#include "src/game/gumo/effect/effect_base.h"

class ResTex;

namespace Gumo::P2P {
class Field2PBase;
}

namespace Gumo::P2P {

class KlotanSceneDisplays;

// The match scene's effect manager: it turns the rules' requests into display tasks over the
// players' field displays. What the displays do not show yet (and everything while the scene
// draws nothing) is accepted and dropped; the game-start call is idle at once and the charge
// warning is none. No request changes the rules or draws from the match's generator.
class Effect2P final : public Effect::Base {
public:
    static constexpr uint32_t kEffectTextures = 9;
    static constexpr uint32_t kChainFontTexture = 0;

    static constexpr uint32_t kPlayers = 4;
    static constexpr uint32_t kFireColours = 8;
    static constexpr uint8_t kMaxPops = 127;
    static constexpr uint8_t kMaxHardParts = 251;
    static constexpr uint8_t kMaxGarbageFires = 16;
    static constexpr uint8_t kFireHitPause = 32;
    static constexpr uint32_t kEffectTexture = 1;
    static constexpr uint32_t kResultTexture = 3;
    static constexpr uint32_t kAllClearTexture = 4;

    // What the manager counts per player to bound the effects alive at once.
    struct PlayerRecord {
        uint8_t pops = 0;
        uint8_t fires[kFireColours] = {};
        uint8_t spareTimer = 0;
        uint8_t fireHitTimer = 0;
        uint8_t hardParts = 0;
        uint32_t lastFallTick = 0;
    };

    // The effects draw from a quick generator of their own, seeded from the match's word
    // without stepping it, so that a drawn match plays exactly as an undrawn one.
    explicit Effect2P(TaskBase* owner);
    ~Effect2P() override = default;

    // The current match's effect manager (null outside a blob match scene).
    [[nodiscard]] static Effect2P* GetInstance();
    [[nodiscard]] uint32_t NextRandom(uint16_t n);
    // Once a frame at the start of the scene's frame.
    void CountDownTimers();
    [[nodiscard]] const PlayerRecord& GetRecord(uint8_t player) const { return records_[player < kPlayers ? player : 0]; }
    [[nodiscard]] const uint8_t* GetResultFlags() const { return resultFlags_; }
    void Reset() override;
    void RequestAttackGumo(uint8_t from, uint8_t target, Vec2 position, uint32_t flight, uint32_t power,
                           uint32_t colour) override;
    void RequestAttackGumo2(uint8_t from, uint8_t target, uint32_t flight, uint32_t power, uint32_t colour) override;
    void RequestMatchLoseFont(uint8_t player) override;
    void RequestMatchWinFont(uint8_t player) override;

    // The nine textures the effect tasks draw from, in the order of the effect texture list.
    void LoadChainFontTextures();
    [[nodiscard]] ResTex* GetEffectTexture(uint32_t index) const {
        return index < kEffectTextures ? textures_[index] : nullptr;
    }

    void RequestChainFont(uint8_t player, Vec2 position, uint32_t chain) override;
    void RequestChainFont2(uint8_t player, Vec2 position, uint32_t chain) override;
    void RequestAddChainFont(uint8_t /*player*/, Vec2 /*position*/, uint32_t /*count*/) override {}
    Vec2 GetCellScreenPosition(uint8_t /*player*/, Vec2 position) override { return position; }
    void RequestTaskChainFont(uint8_t player, Vec2 position, uint32_t chain, uint32_t kind, uint32_t tag) override;
    void RequestFireEffect(uint8_t from, uint8_t to, Vec2 position, uint32_t count, uint32_t kind, uint32_t value) override;
    void RequestFireEffect2(uint8_t from, uint8_t to, Vec2 position, uint32_t kind, uint32_t value) override;
    void ForwardFireEffect(uint8_t from, uint8_t to, Vec2 position, uint32_t count, uint32_t kind, uint32_t value) override;
    void RequestFireHit(uint8_t attacker, uint8_t target, uint32_t chain, uint32_t colour, uint32_t value) override;
    void Reserved1() override {}
    void RequestGameStart() override {}
    bool IsIdle() override { return true; }
    void RequestInfoBoost() override {}
    void RequestLoseFont(uint8_t player) override;
    void RequestWinFont(uint8_t player) override;
    void AddWinStar(uint8_t side) override;
    void RequestEraseEffect(uint8_t player, Vec2 position, uint32_t chain) override;
    void RequestPopEffect(uint8_t player, Vec2 position, uint32_t kind) override;
    void RequestPopEffect2(uint8_t player, Vec2 position, uint32_t kind) override;
    void RequestOjamaStamp(uint8_t player, Vec2 position) override;
    void PlayCharacterAnimation(uint32_t /*side*/, uint32_t /*animation*/, uint8_t /*player*/) override {}
    void RequestAllClearFont(uint8_t player) override;
    void RequestAllClearFontClassic(uint8_t player) override;
    void RequestAllClearFontBigRush(uint8_t player, uint32_t value) override;
    void RequestAllClearFontSwap(uint8_t player) override;
    void Reserved2() override {}
    void RequestFallEffect(uint8_t player, uint32_t colour, Vec2 position, uint32_t a, uint32_t b) override;
    void RequestHardOjama(uint8_t player, Vec2 position) override;
    void Reserved3() override {}
    void RequestFireEffect3(uint8_t from, uint8_t to, Vec2 position, uint32_t value) override;
    void RequestFireHitGumo(uint8_t player) override;
    void RequestFeverTimeAdd(uint8_t player, Vec2 position) override;
    void ForwardToPartyMode(uint8_t player, Vec2 position) override;
    void RequestLoseByAttack(uint8_t player, float time) override;
    void RequestOjamaFall(uint8_t player, Vec2 position, float height) override;
    void RequestSwapChainFont(uint8_t player, Vec2 position, uint32_t chain, uint32_t a, uint32_t b) override;
    void RequestLineErase(uint8_t player, Vec2 position, uint32_t count, uint32_t flag) override;
    void RequestBlockDrop(uint8_t player, Vec2 position) override;
    void RequestBlockDrop2(uint8_t /*player*/, Vec2 /*position*/) override {}
    void RequestBlockVanishSwap(uint8_t /*player*/, uint32_t /*a*/, uint32_t /*b*/, uint32_t /*c*/, uint32_t /*d*/) override {}
    void RequestGumoBlockVanishSwap(uint8_t /*player*/, uint32_t /*value*/) override {}
    void RequestHardDrop(uint8_t player, uint32_t value, uint32_t flag) override;
    void RequestHardDrop2(uint8_t /*player*/, uint32_t /*value*/, uint32_t /*flag*/) override {}
    void RequestTokotonClear(uint8_t /*player*/) override {}
    void RequestPerfectClear(uint8_t player) override;
    void RequestPerfectClearSwap(uint8_t /*player*/) override {}
    void RequestBreakBlock(uint8_t /*player*/, uint16_t /*a*/, float /*b*/, uint32_t /*c*/) override {}
    void UpdateBlockEffects(uint8_t /*player*/) override {}
    void RequestLevelUp(uint8_t player) override;
    void RequestRuffling(uint8_t /*player*/, uint32_t /*value*/) override {}
    void RequestUseItem(uint8_t /*player*/, uint32_t /*a*/, uint32_t /*b*/, uint32_t /*c*/) override {}
    void RequestGood(uint8_t /*player*/) override {}
    void RequestBad(uint8_t /*player*/) override {}
    void RequestSendItem(uint8_t /*player*/, uint32_t /*value*/) override {}
    void RequestKlotanFall(uint8_t player, uint16_t piece, Vec2 position, uint32_t a, uint32_t b) override;
    void RequestTimeUp(uint32_t /*frames*/) override {}
    void RequestScore(uint8_t /*player*/, uint32_t /*value*/) override {}
    ClearDisplay* RequestBackToBack(uint8_t player) override;
    ClearDisplay* RequestTSpin(uint8_t player) override;
    ClearDisplay* RequestRen(uint8_t player) override;
    ChargeWarning* RequestChargeWarning(uint8_t /*player*/) override { return nullptr; }
    uint32_t GetPlayerWord(uint8_t player) override;
    uint8_t CountDownA(uint8_t player) override;
    uint8_t CountDownB(uint8_t player) override;
    uint8_t CountDownIndexed(uint8_t player, int32_t index) override;
    void RequestAllClearFontStar(uint8_t /*player*/) override {}
    uint8_t GetAnimatorSide(bool /*second*/) override { return 0; }
    void SetFourFlags() override;
    void RequestFireHitSwap(uint8_t /*target*/, uint8_t /*player*/, Vec2 /*position*/, uint32_t /*kind*/, uint32_t /*value*/) override {}
    void RequestFireBigBangKlot(void* /*projectile*/) override {}
    void RequestFireHitGumo2(uint8_t player, Vec2 position, uint32_t a, int32_t b) override;
    void RequestFireBigBangGumo(void* /*projectile*/) override {}

private:
    // The scene's four-block displays, when the scene draws them.
    [[nodiscard]] static KlotanSceneDisplays* KlotanDisplays();
    // A chain count of a variant at a cell of the player's field, when the field is shown.
    void StartChainFont(uint8_t player, Vec2 cell, uint32_t chain, uint32_t variant, uint8_t tag);
    // The blob projectile from a start point of the sender's field to the receiver's gauge.
    void LaunchGumoProjectile(uint8_t from, uint8_t to, const Vec2* cell, uint32_t flight, uint32_t power,
                              uint32_t colour);
    void LaunchFire(uint8_t from, uint8_t to, Vec2 start, uint32_t flight, uint32_t level, uint32_t colour, float size);
    void CreateFireHitAt(Field2PBase* display, Vec2 position, uint32_t colour);
    void Burst(uint8_t player, Vec2 cell, uint32_t colour, bool garbageBranch);
    [[nodiscard]] Field2PBase* Display(uint8_t player) const;
    [[nodiscard]] TaskBase* RulesPlayer(uint8_t player) const;
    // A task over the player's field and owned by its rules player, so that it goes when the
    // player goes; nothing when either is missing.
    template <typename Task, typename... Args>
    void StartOverPlayer(uint8_t player, Args&&... args);
    [[nodiscard]] PlayerRecord* Record(uint8_t player) { return player < kPlayers ? &records_[player] : nullptr; }

    TaskBase* owner_;
    ResTex* textures_[kEffectTextures] = {};
    uint8_t resultFlags_[kPlayers] = {};
    PlayerRecord records_[kPlayers];
    uint32_t random_;
};

}  // namespace Gumo::P2P
