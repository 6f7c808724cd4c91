#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/reusable_effects.h"
#include "src/system/task_ref.h"

class ResTex;
class TaskBase;

namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

class AllClearFontClassicTask;
class ChainFontTask;
class DrawStateWarmUp;
class FadeDraw;
class TaskChainFontTask;
class Field2PBase;
class FireEffectKlotTask;
class FireEffectTask;
class FireHitEffectGumoTask1;
class FireHitEffectKlotTask1;
class GumoFallEffTask;
class GumoEraseEffTask;
class GumoHajikeEffTask;
class KlotanSceneDisplays;
struct TailLaunch;

// What every match scene's effect manager shares, whichever rules interface it answers: the
// effect textures, the per-player counters that bound the effects alive at once, the result
// flags, the two screens' fades, the effects' own generator and the request bodies that make
// the same tasks for every manager. The effect tasks find their manager through this part, so that they get their
// textures and counters under the blob manager and under the mixed one alike.
class Effect2PBase {
public:
    // Hands a melting ice at a cell of a player's field to the current party mode, if any.
    static void ForwardIceMelt(uint8_t player, Vec2 cell);
    static constexpr uint32_t kEffectTextures = 9;
    static constexpr uint32_t kChainFontTexture = 0;
    static constexpr uint32_t kPlayers = 4;
    static constexpr uint32_t kFireColours = 8;
    static constexpr uint8_t kMaxPops = 127;
    static constexpr uint8_t kMaxHardParts = 251;
    static constexpr uint8_t kMaxGarbageFires = 16;
    static constexpr uint8_t kFireHitPause = 32;
    static constexpr uint32_t kEffectTexture = 1;
    static constexpr uint32_t kSunEraseTexture = 2;
    static constexpr uint32_t kResultTexture = 3;
    static constexpr uint32_t kAllClearTexture = 4;
    static constexpr uint32_t kMixedFireTexture = 8;
    // The fall streaks a player's parts can keep for renewal: more than a piece has parts.
    static constexpr uint32_t kFallStreakSlots = 8;
    // The burst pieces kept for reuse per player: as many as may live at once.
    static constexpr uint32_t kBurstPieceSlots = kMaxPops + 1u;
    // The garbage hits kept for reuse per player: more than land within a hit's life.
    static constexpr uint32_t kFireHitSlots = 8;
    // The erase glows kept for reuse per player: more than a chain's steps pop at once.
    static constexpr uint32_t kEraseGlowSlots = 12;
    // The chain counts kept for reuse per player: more than a chain shows at once.
    static constexpr uint32_t kChainFontSlots = 4;
    // The attacks kept for reuse per sender: more than fly at once.
    static constexpr uint32_t kAttackSlots = 8;
    // The classic all-clear letterings kept for reuse per player: more than show at once.
    static constexpr uint32_t kAllClearSlots = 2;
    // A fall streak's length in frames when the request names none: the rules name only the
    // part, its colour and its place (their last word is 0), and a length of 0 draws nothing.
    static constexpr uint32_t kFallStreakFrames = 8;
    static constexpr uint32_t kScreens = 2;
    static constexpr int32_t kNoPlayer = -1;
    static constexpr uint8_t kMostFade = 255;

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
    explicit Effect2PBase(TaskBase* owner);
    virtual ~Effect2PBase();
    Effect2PBase(const Effect2PBase&) = delete;
    Effect2PBase& operator=(const Effect2PBase&) = delete;

    // The current match's effect manager (null when the current effect interface is none of
    // the scenes' managers).
    [[nodiscard]] static Effect2PBase* GetInstance();
    [[nodiscard]] uint32_t NextRandom(uint16_t n);
    // Once a frame at the start of the scene's frame; it also counts down the burst pieces that
    // parked since, as their deletion at the end of the frame did.
    void CountDownTimers();
    // A burst piece of the player parked: its count goes down at the next timers.
    void CountDownPopAtNextTimers(uint8_t player);
    // An attack of the player in a colour parked: its count goes down at the next timers.
    void CountDownFireAtNextTimers(uint8_t player, uint32_t colour);
    [[nodiscard]] const PlayerRecord& GetRecord(uint8_t player) const { return records_[player < kPlayers ? player : 0]; }
    [[nodiscard]] const uint8_t* GetResultFlags() const { return resultFlags_; }
    // The nine textures the effect tasks draw from, in the order of the effect texture list.
    void LoadChainFontTextures();
    [[nodiscard]] ResTex* GetEffectTexture(uint32_t index) const {
        return index < kEffectTextures ? textures_[index] : nullptr;
    }

    // The first screen's fade takes the value (as its alpha, 255 at most) and the draw
    // priority, which decides what it darkens; the second screen's too when the player's field
    // is drawn there (no player: kNoPlayer).
    void SetScreenFade(uint32_t value, uint8_t priority, int32_t player);
    // The first screen's fade alpha; the second screen's is never asked (0).
    [[nodiscard]] uint8_t GetScreenFade(uint32_t screen) const;
    [[nodiscard]] const FadeDraw* GetFadeDraw(uint32_t screen) const {
        return screen < kScreens ? fades_[screen] : nullptr;
    }

    // The game-start call, in a drawn match only and while no call is shown; the task is the
    // manager's until it ends itself.
    void ShowGameStart();
    // An item flying from a screen point to the field display shown at a display slot, in the
    // party mode only; `unused` is carried along without a meaning.
    void RequestSendItem(uint8_t displaySlot, Vec2 start, uint8_t flight, uint32_t unused);
    // The start call and the boost information end early.
    void EndGameStart() {
        startTask_.KillAndReset();
        boostTask_.KillAndReset();
    }
    [[nodiscard]] TaskBase* GetGameStartTask() const { return startTask_.Get(); }
    // The handicap boost information, in a drawn match only and while none is shown; the task
    // is the manager's until it ends itself.
    void ShowInfoBoost();
    [[nodiscard]] TaskBase* GetInfoBoostTask() const { return boostTask_.Get(); }

    // The start call and the boost information a manager makes under the scene: the blob
    // manager's own by default, the mixed manager's of its own.
    [[nodiscard]] virtual TaskBase* MakeGameStartTask(TaskBase* scene, rk::game::GameManager* game);
    [[nodiscard]] virtual TaskBase* MakeInfoBoostTask(TaskBase* scene, rk::game::GameManager* game);
    // Fills the player's kept effects under its new field display, parked, so that no pop,
    // erase or hit of the game makes one: under a blob display, erase glows, burst pieces and
    // garbage hits.
    virtual void PrepareKeptEffects(uint8_t player, Field2PBase* display);
    // Fills the player's kept effects that hang under its rules player (chain counts, attacks
    // and classic all-clear letterings), parked; as the game starts, when the rules players
    // are there.
    virtual void PrepareRulesPlayerEffects(uint8_t player, TaskBase* rules, Field2PBase* display);

protected:
    // The player's kept erase glows and burst pieces under a display, parked.
    void PrepareGlowsAndPieces(uint8_t player, Field2PBase* display);
    // Fills a kept set of the player's attacks of a kind under its rules player, each parked
    // before its first flight.
    template <typename Attack, size_t N>
    static void FillParkedAttacks(ReusableEffects<Attack, N>& attacks, TaskBase* rules, uint8_t player) {
        constexpr uint32_t kAnyColour = 0;
        attacks.Fill([&] {
            auto* attack = new Attack(rules, player, kAnyColour);
            attack->ParkUnusedFlight();
            return attack;
        });
    }
    // An attack of the sender in a colour, ready for CreateDraw: a parked one flies again, else
    // a new one is kept for reuse (null when none can be made).
    [[nodiscard]] virtual FireEffectTask* TakeFire(uint8_t from, TaskBase* sender, uint32_t colour);
    [[nodiscard]] TaskBase* Owner() const { return owner_; }
    [[nodiscard]] PlayerRecord* Record(uint8_t player) { return player < kPlayers ? &records_[player] : nullptr; }
    [[nodiscard]] Field2PBase* Display(uint8_t player) const;
    // A charge warning task under the player's display (null without one).
    [[nodiscard]] Effect::BaseChargeWarningEffTask* MakeChargeWarning(uint8_t player) const;
    [[nodiscard]] Field2PBase* DisplayAtSlot(uint8_t displaySlot) const;
    [[nodiscard]] TaskBase* RulesPlayer(uint8_t player) const;
    // The field shown for a side of the player's swap pair and that side's player; both null
    // outside the swap mode or when that side's field is not shown.
    [[nodiscard]] std::pair<TaskBase*, Field2PBase*> SwapSide(uint8_t player, uint32_t side) const;
    // The scene's four-block displays, when the scene draws them.
    [[nodiscard]] static KlotanSceneDisplays* KlotanDisplays();
    // A task over the player's field and owned by its rules player, so that it goes when the
    // player goes; nothing when either is missing.
    template <typename Task, typename... Args>
    void StartOverPlayer(uint8_t player, Args&&... args) {
        Field2PBase* display = Display(player);
        TaskBase* rules = RulesPlayer(player);
        if (display != nullptr && rules != nullptr) new Task(rules, display, std::forward<Args>(args)...);
    }

    // The request bodies both managers share.
    void ClearRecords();
    // Both screens' fades clear, back at their starting priority.
    void ClearFades();
    void RaiseResultFlags();
    [[nodiscard]] uint32_t FallSerial(uint8_t player) const;
    uint8_t LowerPops(uint8_t player);
    uint8_t LowerHardParts(uint8_t player);
    uint8_t LowerFires(uint8_t player, int32_t index);
    // A chain count of a variant at a cell of the player's field, when the field is shown.
    void ShowChainFont(uint8_t player, Vec2 cell, uint32_t chain, uint32_t variant);
    // The rules' chain count of a label kind, whose variant each manager's table gives (a kind
    // past the table shows nothing), and a tag that makes it squeeze away instead of rising.
    void ShowTaskChainFont(uint8_t player, Vec2 cell, uint32_t chain, std::span<const uint32_t> variants,
                           uint32_t kind, uint32_t tag);
    // An added-chain count that flies from a cell of the player's field to the field's count
    // point and stays there.
    void ShowAddChainFont(uint8_t player, Vec2 cell, uint32_t chain);
    // A chain count on the field of the other side of the player's swap pair than the side
    // named; only in the swap mode, on a side whose field is shown.
    void ShowSwapChainFont(uint8_t player, Vec2 cell, uint32_t chain, uint32_t side, uint8_t tag);
    // A score change counting up at the bottom of the player's field.
    void ShowScore(uint8_t player, int32_t delta);
    // The big-rush all-clear, whose bonus flies the value's frames and 16 more.
    void ShowBigRushAllClearFont(uint8_t player, uint32_t flight);
    // The swap match's all-clear on the blob side's field; only in the swap mode.
    void ShowSwapAllClearFont(uint8_t player);
    void ShowErase(uint8_t player, Vec2 cell, uint32_t groupSize);
    // A blob's fall streak; the fall serial moves on even when no field is shown.
    void ShowFall(uint8_t player, uint32_t colour, Vec2 cell, uint32_t topRow, uint32_t frames);
    void ShowOjamaFall(uint8_t player, Vec2 cell, float dx);
    // The eye and shell parts of a broken hard garbage blob, while the player has room for
    // the parts; on fields of the plain draw style only, unless any style will do.
    void ShowHardGarbage(uint8_t player, Vec2 cell, bool anyStyle);
    void ShowLoseByAttack(uint8_t player, float time);
    void ShowWinFont(uint8_t player);
    void ShowLoseFont(uint8_t player);
    void ShowMatchWinFont(uint8_t player);
    void ShowMatchLoseFont(uint8_t player);
    static void AddSceneWinStar(uint8_t side);
    // Attacks fly from the sender's field to the receiver's anchor when both players and both
    // fields exist: from a cell, from the sender's anchor, or (garbage) from a point of the field.
    void LaunchFire(uint8_t from, uint8_t to, const TailLaunch& launch);
    void ShowFire(uint8_t from, uint8_t to, Vec2 cell, uint32_t flight, uint32_t power, uint32_t colour);
    void ShowAnchorFire(uint8_t from, uint8_t to, uint32_t flight, uint32_t power);
    void ShowGarbageFire(uint8_t from, uint8_t to, Vec2 position, uint32_t flight);
    // A hit burst of a kind (1 four-block, any other blob) at a point of a display.
    void CreateFireHitAt(uint32_t kind, Field2PBase* display, Vec2 position, uint32_t colour);
    void ShowFireHit(uint8_t target, uint32_t colour, uint32_t kind);
    // At most one garbage hit per player each pause.
    void ShowFireHitOnce(uint8_t player);
    // Four pieces of a popped blob, while the player has room for them; garbage bursts from
    // its own cell when asked to.
    void Burst(uint8_t player, Vec2 cell, uint32_t colour, bool garbageBranch);
    // Under the bouncing skin, four bouncing pieces of a popped blob while the player has room
    // for them, whatever its colour; false (and nothing made) under every other skin.
    bool BounceBurst(uint8_t player, Vec2 cell);
    void ShowOjamaStamp(uint8_t player);
    void ShowAllClearFont(uint8_t player);
    void ShowClassicAllClearFont(uint8_t player);
    // The party items' effects, over the field display shown at a display slot, in the party
    // mode only.
    void ShowUseItem(uint8_t displaySlot, uint32_t kind, uint32_t column, uint32_t row);
    // The good or bad notice at a screen point, under the display of the slot.
    void ShowPartyNotice(uint8_t displaySlot, Vec2 position, bool good);
    // The four-block effects, shown by the scene's four-block displays when it has them.
    static void ShowLineErase(uint8_t player, float topRow, uint32_t lines);
    static void ShowBlockDrop(uint8_t player, Vec2 cell);
    static void ShowHardDrop(uint8_t player, uint32_t span, uint32_t column);
    static void ShowSwapBlockDrop(uint8_t player, Vec2 cell);
    static void ShowBlockVanishSwap(uint8_t player, const std::array<uint32_t, 4>& cells);
    static void ShowGumoBlockVanishSwap(uint8_t player, uint32_t cell);
    static void ShowRuffling(uint8_t player, uint32_t count);
    static void ShowTokotonClear(uint8_t player);
    static void ShowPerfectClearSwap(uint8_t player);
    static void ShowBreakBlock(uint8_t player, uint16_t kind, Vec2 at);
    [[nodiscard]] static Effect::Base::ClearDisplay* BackToBackNotice(uint8_t player);
    [[nodiscard]] static Effect::Base::ClearDisplay* SpinNotice(uint8_t player);
    [[nodiscard]] static Effect::Base::ClearDisplay* RenNotice(uint8_t player);

private:
    // A live fall streak of a player and its place among the player's streaks: a lower
    // serial was made earlier, so its renderable draws before those of higher serials.
    struct FallStreakSlot {
        TaskRef task;
        uint32_t serial = 0;
    };

    // Gives the new fall's streak to the earliest made of the player's ending streaks that was
    // made after every one still drawing; false when there is none.
    bool RenewFallStreak(uint8_t player, Field2PBase* display, uint32_t kind, Vec2 cell, int32_t topRow,
                         uint8_t frames);
    void KeepFallStreak(uint8_t player, GumoFallEffTask* task);
    // The player's field, rules player and the cell's point over the field, for a chain count;
    // false when either is missing.
    bool ChainFontPoint(uint8_t player, Vec2 cell, Field2PBase** field, TaskBase** rules, Vec2* at) const;

    TaskBase* owner_;
    ResTex* textures_[kEffectTextures] = {};
    // Draw objects of the owner: they live as long as it does.
    std::array<FadeDraw*, kScreens> fades_{};
    // Builds the driver's programs for the effect textures when they load.
    DrawStateWarmUp* warmUp_ = nullptr;
    uint8_t resultFlags_[kPlayers] = {};
    PlayerRecord records_[kPlayers];
    uint32_t random_;
    TaskRef startTask_;
    TaskRef boostTask_;
    std::array<std::array<FallStreakSlot, kFallStreakSlots>, kPlayers> fallStreaks_{};
    uint32_t fallStreakSerial_ = 0;
    std::array<ReusableEffects<GumoHajikeEffTask, kBurstPieceSlots>, kPlayers> burstPieces_{};
    std::array<uint8_t, kPlayers> parkedPops_{};
    std::array<std::array<uint8_t, kFireColours>, kPlayers> parkedFires_{};
    uint8_t parkedAny_ = 0;  // some pop or fire is parked until the next timers
    std::array<ReusableEffects<FireEffectTask, kAttackSlots>, kPlayers> trails_{};
    std::array<ReusableEffects<FireHitEffectGumoTask1, kFireHitSlots>, kPlayers> fireHits_{};
    std::array<ReusableEffects<FireHitEffectKlotTask1, kFireHitSlots>, kPlayers> blockFireHits_{};
    std::array<ReusableEffects<ChainFontTask, kChainFontSlots>, kPlayers> chainFonts_{};
    std::array<ReusableEffects<TaskChainFontTask, kChainFontSlots>, kPlayers> taskChainFonts_{};
    std::array<ReusableEffects<GumoEraseEffTask, kEraseGlowSlots>, kPlayers> eraseGlows_{};
    std::array<ReusableEffects<AllClearFontClassicTask, kAllClearSlots>, kPlayers> classicAllClears_{};
};

// The requests every scene's manager answers alike, over the rules interface it implements
// (the blob one or the mixed one): chain counts, erase glows, fall streaks, result words, the
// four-block effects through the scene's four-block displays, the counters; the rest show
// nothing. A manager overrides what it shows its own way.
template <class Interface>
class Effect2PRequests : public Interface, public Effect2PBase {
public:
    using ClearDisplay = Effect::Base::ClearDisplay;

    explicit Effect2PRequests(TaskBase* owner) : Interface(owner), Effect2PBase(owner) {}

    // Between games: the counters, the result flags and the fades clear.
    void Reset() override {
        ClearRecords();
        ClearFades();
    }
    void Finish() override { EndGameStart(); }
    void SetFourFlags() override { RaiseResultFlags(); }
    uint32_t GetPlayerWord(uint8_t player) override { return FallSerial(player); }
    uint8_t CountDownA(uint8_t player) override { return LowerPops(player); }
    uint8_t CountDownB(uint8_t player) override { return LowerHardParts(player); }
    uint8_t CountDownIndexed(uint8_t player, int32_t index) override { return LowerFires(player, index); }

    void RequestChainFont(uint8_t player, Vec2 position, uint32_t chain) override {
        ShowChainFont(player, position, chain, kPlainChainFont);
    }
    void RequestChainFont2(uint8_t player, Vec2 position, uint32_t chain) override {
        ShowChainFont(player, position, chain, kSecondChainFont);
    }
    void RequestAddChainFont(uint8_t player, Vec2 position, uint32_t count) override {
        ShowAddChainFont(player, position, count);
    }
    Vec2 GetCellScreenPosition(uint8_t /*player*/, Vec2 position) override { return position; }
    void RequestTaskChainFont(uint8_t player, Vec2 position, uint32_t chain, uint32_t kind, uint32_t tag) override {
        ShowTaskChainFont(player, position, chain, kTaskChainVariants, kind, tag);
    }
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    // The game-start call never holds the match: a drawn match starts on the same frame as an
    // undrawn one.
    void RequestGameStart() override { ShowGameStart(); }
    bool IsIdle() override { return true; }
    void RequestInfoBoost() override { ShowInfoBoost(); }
    void RequestLoseFont(uint8_t player) override { ShowLoseFont(player); }
    void RequestWinFont(uint8_t player) override { ShowWinFont(player); }
    void RequestMatchLoseFont(uint8_t player) override { ShowMatchLoseFont(player); }
    void RequestMatchWinFont(uint8_t player) override { ShowMatchWinFont(player); }
    void AddWinStar(uint8_t side) override { AddSceneWinStar(side); }
    void RequestEraseEffect(uint8_t player, Vec2 position, uint32_t chain) override { ShowErase(player, position, chain); }
    void RequestFireEffect(uint8_t from, uint8_t to, Vec2 position, uint32_t flight, uint32_t power,
                           uint32_t colour) override {
        ShowFire(from, to, position, flight, power, colour);
    }
    void RequestFireEffect2(uint8_t from, uint8_t to, Vec2 /*position*/, uint32_t flight, uint32_t power) override {
        ShowAnchorFire(from, to, flight, power);
    }
    void ForwardFireEffect(uint8_t from, uint8_t to, Vec2 position, uint32_t flight, uint32_t power,
                           uint32_t colour) override {
        ShowFire(from, to, position, flight, power, colour);
    }
    void RequestFireEffect3(uint8_t from, uint8_t to, Vec2 position, uint32_t flight) override {
        ShowGarbageFire(from, to, position, flight);
    }
    // The value is the attacker field's rule kind, which picks the burst.
    void RequestFireHit(uint8_t /*attacker*/, uint8_t target, uint32_t /*chain*/, uint32_t colour,
                        uint32_t kind) override {
        ShowFireHit(target, colour, kind);
    }
    void RequestFireHitGumo(uint8_t player) override { ShowFireHitOnce(player); }
    void PlayCharacterAnimation(uint32_t /*side*/, uint32_t /*animation*/, uint8_t /*player*/) override {}
    void RequestOjamaStamp(uint8_t player, Vec2 /*position*/) override { ShowOjamaStamp(player); }
    void RequestAllClearFont(uint8_t player) override { ShowAllClearFont(player); }
    void RequestAllClearFontClassic(uint8_t player) override { ShowClassicAllClearFont(player); }
    void RequestAllClearFontBigRush(uint8_t player, uint32_t value) override { ShowBigRushAllClearFont(player, value); }
    void RequestAllClearFontSwap(uint8_t player) override { ShowSwapAllClearFont(player); }
    // A streak asked with no length lasts the manager's own.
    void RequestFallEffect(uint8_t player, uint32_t colour, Vec2 position, uint32_t topRow, uint32_t frames) override {
        ShowFall(player, colour, position, topRow, frames != 0 ? frames : kFallStreakFrames);
    }
    void RequestHardOjama(uint8_t player, Vec2 position) override { ShowHardGarbage(player, position, false); }
    // A melting ice blob or item goes to the party mode, which shows its pieces flying off.
    void ForwardToPartyMode(uint8_t player, Vec2 position) override { ForwardIceMelt(player, position); }
    void RequestLoseByAttack(uint8_t player, float time) override { ShowLoseByAttack(player, time); }
    void RequestOjamaFall(uint8_t player, Vec2 position, float dx) override { ShowOjamaFall(player, position, dx); }
    void RequestSwapChainFont(uint8_t player, Vec2 position, uint32_t chain, uint32_t side, uint32_t tag) override {
        ShowSwapChainFont(player, position, chain, side, static_cast<uint8_t>(tag));
    }
    void RequestLineErase(uint8_t player, Vec2 position, uint32_t count, uint32_t /*flag*/) override {
        ShowLineErase(player, position.y, count);
    }
    void RequestBlockDrop(uint8_t player, Vec2 position) override { ShowBlockDrop(player, position); }
    void RequestBlockDrop2(uint8_t player, Vec2 position) override { ShowSwapBlockDrop(player, position); }
    void RequestBlockVanishSwap(uint8_t player, uint32_t a, uint32_t b, uint32_t c, uint32_t d) override {
        ShowBlockVanishSwap(player, {a, b, c, d});
    }
    void RequestGumoBlockVanishSwap(uint8_t player, uint32_t cell) override { ShowGumoBlockVanishSwap(player, cell); }
    void RequestHardDrop(uint8_t player, uint32_t value, uint32_t flag) override { ShowHardDrop(player, value, flag); }
    void RequestHardDrop2(uint8_t /*player*/, uint32_t /*value*/, uint32_t /*flag*/) override {}
    void RequestTokotonClear(uint8_t player) override { ShowTokotonClear(player); }
    void RequestPerfectClearSwap(uint8_t player) override { ShowPerfectClearSwap(player); }
    void RequestBreakBlock(uint8_t player, uint16_t kind, float x, uint32_t y) override {
        ShowBreakBlock(player, kind, {x, static_cast<float>(y)});
    }
    void UpdateBlockEffects(uint8_t /*player*/) override {}
    void RequestRuffling(uint8_t player, uint32_t count) override { ShowRuffling(player, count); }
    // The party fields give the display slot, the kind (0 good, 1 bad), the column and the row.
    void RequestUseItem(uint8_t displaySlot, uint32_t kind, uint32_t column, uint32_t row) override {
        ShowUseItem(displaySlot, kind, column, row);
    }
    void RequestGood(uint8_t displaySlot, Vec2 position) override { ShowPartyNotice(displaySlot, position, true); }
    void RequestBad(uint8_t displaySlot, Vec2 position) override { ShowPartyNotice(displaySlot, position, false); }
    // The rules never send an item through this form: it carries neither start nor flight.
    void RequestSendItem(uint8_t /*player*/, uint32_t /*value*/) override {}
    using Effect2PBase::RequestSendItem;
    void RequestTimeUp(uint32_t /*frames*/) override {}
    // The change arrives as the bits of a signed number.
    void RequestScore(uint8_t player, uint32_t value) override { ShowScore(player, static_cast<int32_t>(value)); }
    ClearDisplay* RequestBackToBack(uint8_t player) override { return BackToBackNotice(player); }
    ClearDisplay* RequestTSpin(uint8_t player) override { return SpinNotice(player); }
    Effect::BaseChargeWarningEffTask* RequestChargeWarning(uint8_t player) override { return MakeChargeWarning(player); }
    void RequestAllClearFontStar(uint8_t /*player*/) override {}
    uint8_t GetAnimatorSide(bool /*second*/) override { return 0; }
    void RequestFireHitSwap(uint8_t /*target*/, uint8_t /*player*/, Vec2 /*position*/, uint32_t /*kind*/,
                            uint32_t /*value*/) override {}
    void RequestFireBigBangKlot(void* /*projectile*/) override {}
    void RequestFireBigBangGumo(void* /*projectile*/) override {}

private:
    static constexpr uint32_t kPlainChainFont = 0;
    static constexpr uint32_t kSecondChainFont = 4;
    // The blob manager's variant of each label kind.
    static constexpr uint32_t kTaskChainVariants[] = {0, 0, 1, 2, 3};
};

}  // namespace Gumo::P2P
