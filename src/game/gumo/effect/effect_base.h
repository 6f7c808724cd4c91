#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/system/task_base.h"

namespace Gumo::Effect {

// The warning a field shows while its opponent holds a big attack ready: Start(0) brings it in
// and keeps it looping, Start(1) loops it, Start(2) takes it out.
class BaseChargeWarningEffTask : public TaskBase {
public:
    static constexpr uint32_t kIn = 0;
    static constexpr uint32_t kLoop = 1;
    static constexpr uint32_t kOut = 2;

    BaseChargeWarningEffTask(uint16_t group, TaskBase* parent) : TaskBase(group, parent) {}
    virtual void Start(uint32_t kind) = 0;
};

// The rules never draw: they ask the one current effect interface for everything visible.
// The match scene's effect manager implements it; constructing an instance makes it the
// current one, destroying any instance clears the pointer.
class Base : public TaskBase::WorkClass {
public:
    explicit Base(TaskBase* owner);
    ~Base() override;

    static Base* GetCurrent();

    virtual void Reset() {}
    virtual void Finish() {}
    virtual void RequestChainFont(uint8_t player, Vec2 position, uint32_t chain) = 0;
    virtual void RequestChainFont2(uint8_t player, Vec2 position, uint32_t chain) = 0;
    virtual void RequestAddChainFont(uint8_t player, Vec2 position, uint32_t count) = 0;
    virtual Vec2 GetCellScreenPosition(uint8_t player, Vec2 position) = 0;
    virtual void RequestTaskChainFont(uint8_t player, Vec2 position, uint32_t value,
                                      uint32_t voiceSet, uint32_t zero) = 0;
    virtual void RequestFireEffect(uint8_t from, uint8_t to, Vec2 position, uint32_t count,
                                   uint32_t kind, uint32_t value) = 0;
    virtual void RequestAttackGumo(uint8_t /*from*/, uint8_t /*target*/, Vec2 /*position*/,
                                   uint32_t /*count*/, uint32_t /*chain*/, uint32_t /*colour*/) {}
    virtual void RequestAttackGumoSwap(uint8_t /*from*/, uint8_t /*target*/, Vec2 /*position*/,
                                       uint32_t /*count*/, uint32_t /*chain*/, uint32_t /*colour*/) {}
    virtual void RequestAttackKlot(uint8_t /*from*/, uint8_t /*to*/, Vec2 /*position*/,
                                   uint32_t /*flag*/, uint32_t /*count*/, uint32_t /*flag2*/) {}
    virtual void RequestAttackKlotSwap(uint8_t /*from*/, uint8_t /*to*/, Vec2 /*position*/,
                                       uint32_t /*flag*/, uint32_t /*count*/, uint32_t /*flag2*/) {}
    virtual void RequestFireEffect2(uint8_t from, uint8_t to, Vec2 position, uint32_t kind,
                                    uint32_t value) = 0;
    virtual void RequestAttackGumo2(uint8_t /*from*/, uint8_t /*target*/, uint32_t /*count*/,
                                    uint32_t /*chain*/, uint32_t /*zero*/) {}
    virtual void RequestAttackGumo2Swap(uint8_t /*from*/, uint8_t /*to*/, Vec2 /*position*/,
                                        uint32_t /*flag*/, uint32_t /*value*/) {}
    virtual void RequestAttackKlot2(uint8_t /*from*/, uint8_t /*to*/, uint32_t /*count*/,
                                    uint32_t /*flag*/, uint32_t /*value*/) {}
    virtual void RequestAttackKlot2Swap(uint8_t /*from*/, uint8_t /*to*/, Vec2 /*position*/,
                                        uint32_t /*flag*/, uint32_t /*value*/) {}
    virtual void ForwardFireEffect(uint8_t from, uint8_t to, Vec2 position, uint32_t count,
                                   uint32_t kind, uint32_t value) = 0;
    virtual void RequestFireHit(uint8_t attacker, uint8_t target, uint32_t chain, uint32_t colour,
                                uint32_t value) = 0;
    virtual void Reserved1() = 0;
    virtual void RequestGameStart() = 0;
    virtual bool IsIdle() = 0;
    virtual void RequestInfoBoost() = 0;
    virtual void RequestLoseFont(uint8_t player) = 0;
    virtual void RequestWinFont(uint8_t player) = 0;
    virtual void RequestMatchLoseFont(uint8_t /*player*/) {}
    virtual void RequestMatchWinFont(uint8_t /*player*/) {}
    virtual void AddWinStar(uint8_t player) = 0;
    virtual void RequestEraseEffect(uint8_t player, Vec2 position, uint32_t chain) = 0;
    virtual void RequestPopEffect(uint8_t player, Vec2 position, uint32_t kind) = 0;
    virtual void RequestPopEffect2(uint8_t player, Vec2 position, uint32_t kind) = 0;
    virtual void RequestOjamaStamp(uint8_t player, Vec2 position) = 0;
    virtual void PlayCharacterAnimation(uint32_t side, uint32_t animation, uint8_t player) = 0;
    virtual void RequestAllClearFont(uint8_t player) = 0;
    virtual void RequestAllClearFontClassic(uint8_t player) = 0;
    virtual void RequestAllClearFontBigRush(uint8_t player, uint32_t value) = 0;
    virtual void RequestAllClearFontSwap(uint8_t player) = 0;
    virtual void Reserved2() = 0;
    virtual void RequestFallEffect(uint8_t player, uint32_t colour, Vec2 position, uint32_t a,
                                   uint32_t b) = 0;
    virtual void RequestHardOjama(uint8_t player, Vec2 position) = 0;
    virtual void Reserved3() = 0;
    virtual void RequestFireEffect3(uint8_t from, uint8_t to, Vec2 position, uint32_t value) = 0;
    virtual void RequestFireHitGumo(uint8_t player) = 0;
    virtual void RequestFeverTimeAdd(uint8_t player, Vec2 position) = 0;
    virtual void ForwardToPartyMode(uint8_t player, Vec2 position) = 0;
    virtual void RequestLoseByAttack(uint8_t player, float time) = 0;
    virtual void RequestOjamaFall(uint8_t player, Vec2 position, float height) = 0;
    virtual void* GetFieldDisplay(uint8_t /*player*/) { return nullptr; }
    virtual void RequestSwapChainFont(uint8_t player, Vec2 position, uint32_t chain, uint32_t a,
                                      uint32_t b) = 0;
    virtual void RequestLineErase(uint8_t player, Vec2 position, uint32_t count, uint32_t flag) = 0;
    virtual void RequestBlockDrop(uint8_t player, Vec2 position) = 0;
    virtual void RequestBlockDrop2(uint8_t player, Vec2 position) = 0;
    virtual void RequestBlockVanishSwap(uint8_t player, uint32_t a, uint32_t b, uint32_t c,
                                        uint32_t d) = 0;
    virtual void RequestGumoBlockVanishSwap(uint8_t player, uint32_t value) = 0;
    virtual void RequestHardDrop(uint8_t player, uint32_t value, uint32_t flag) = 0;
    virtual void RequestHardDrop2(uint8_t player, uint32_t value, uint32_t flag) = 0;
    virtual void RequestTokotonClear(uint8_t player) = 0;
    virtual void RequestPerfectClear(uint8_t player) = 0;
    virtual void RequestPerfectClearSwap(uint8_t player) = 0;
    virtual void RequestBreakBlock(uint8_t player, uint16_t a, float b, uint32_t c) = 0;
    virtual void UpdateBlockEffects(uint8_t player) = 0;
    virtual void RequestLevelUp(uint8_t player) = 0;
    virtual void RequestRuffling(uint8_t player, uint32_t value) = 0;
    virtual void RequestUseItem(uint8_t player, uint32_t a, uint32_t b, uint32_t c) = 0;
    // The party good and bad notices over a screen point (a next piece an item changed), on
    // the field display of a display slot.
    virtual void RequestGood(uint8_t displaySlot, Vec2 position) = 0;
    virtual void RequestBad(uint8_t displaySlot, Vec2 position) = 0;
    virtual void RequestSendItem(uint8_t player, uint32_t value) = 0;
    virtual void RequestKlotanFall(uint8_t player, uint16_t piece, Vec2 position, uint32_t a,
                                   uint32_t b) = 0;
    virtual void RequestTimeUp(uint32_t frames) = 0;
    virtual void RequestScore(uint8_t player, uint32_t value) = 0;
    // A clear display of a seat (back-to-back, T-spin, combo count): the rules ask for it once
    // and keep it; each Request (kind, value) shows it again. The effect interface owns it.
    class ClearDisplay {
    public:
        virtual ~ClearDisplay() = default;
        virtual void Request(uint32_t kind, uint32_t value) = 0;
    };
    virtual ClearDisplay* RequestBackToBack(uint8_t player) = 0;
    virtual ClearDisplay* RequestTSpin(uint8_t player) = 0;
    virtual ClearDisplay* RequestRen(uint8_t player) = 0;
    // The attack charge warning of a seat, a task of the seat's display (null without one).
    virtual BaseChargeWarningEffTask* RequestChargeWarning(uint8_t player) = 0;
    virtual uint32_t GetPlayerWord(uint8_t player) = 0;
    virtual uint8_t CountDownA(uint8_t player) = 0;
    virtual uint8_t CountDownB(uint8_t player) = 0;
    virtual uint8_t CountDownIndexed(uint8_t player, int32_t index) = 0;
    virtual void RequestAllClearFontStar(uint8_t player) = 0;
    virtual uint8_t GetAnimatorSide(bool second) = 0;
    virtual void SetFourFlags() = 0;
    virtual void RequestFireHitSwap(uint8_t target, uint8_t player, Vec2 position, uint32_t kind,
                                    uint32_t value) = 0;
    virtual void RequestFireBigBangKlot(void* projectile) = 0;
    virtual void RequestFireHitGumo2(uint8_t player, Vec2 position, uint32_t a, int32_t b) = 0;
    virtual void RequestFireBigBangGumo(void* projectile) = 0;
};

// Chain font colours 0..7 (a 16-bit colour repeated).
uint32_t GetChainFontColor(uint32_t index);

struct TextureListRow {
    const char* name;
    uint32_t value;
    uint8_t flag;
};
// The nine rows of the effect texture list, in loading order.
const TextureListRow* GetChainFontLayoutNames();

}  // namespace Gumo::Effect
