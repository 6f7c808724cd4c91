#include "src/game/klotan/fire/klotan_fire_obj.h"

#include <algorithm>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/attack_tables.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"

namespace Klotan::Fire {

Obj::Obj(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target,
         const Gumo::ChainAttackRecord& record, uint32_t startFrame, uint32_t flight, uint8_t gaugeIndex, uint8_t flag,
         uint8_t isOffset, bool madeByCreateObj)
    : Gumo::Fire::Obj(source, target, record, startFrame, flight, gaugeIndex, flag, isOffset),
      madeByCreateObj_(madeByCreateObj ? 1 : 0) {}

Gumo::ChainAttackRecord Obj::OffsetOwnGarbage(Gumo::Player::GumoPlayerBase* target,
                                              const Gumo::ChainAttackRecord& record) {
    Gumo::ChainAttackRecord left = record;
    if (!target) return left;
    const uint32_t offset = target->OffsetOjama(record.finalLevel);
    left.finalLevel -= std::min(offset, left.finalLevel);
    left.level -= std::min(offset, left.level);
    const uint32_t units = GetEntertainmentStep(left.level);
    const int32_t kind = GetGameState()->gameKind;
    if (Gumo::IsSkillBattleKind(kind) && !left.entries.empty() && units < left.units) {
        // The units the offset took come off the entries from the front.
        uint32_t drop = left.units - units;
        while (drop > 0 && !left.entries.empty()) {
            Gumo::ChainAttackEntry& front = left.entries.front();
            if (front.units <= drop) {
                drop -= front.units;
                left.entries.erase(left.entries.begin());
            } else {
                front.units -= drop;
                drop = 0;
            }
        }
    }
    left.units = units;
    return left;
}

void Obj::Launch() {
    Gumo::Player::GumoPlayerBase* source = GetPlayer(GetAttackerIndex());
    Gumo::Player::GumoPlayerBase* target = GetPlayer(GetTargetIndex());
    if (!source || !target) return;
    // Between teams and against blob targets the launch is the blob projectile's.
    if (source->GetTeamIndex() != target->GetTeamIndex() || target->IsGumoPlayer()) {
        Gumo::Fire::Obj::Launch();
        return;
    }
    source->SetStatusByte(GetTargetIndex(), 1);
    if (madeByCreateObj_) {
        // Passed on to the own team: the target's own garbage is offset first.
        MutableRecord() = OffsetOwnGarbage(target, GetRecord());
        return;
    }
    if (Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = GetTargetGauge(target)) {
        gauge->AddIncoming(GetSenderNumber(), GetRecord().finalLevel);
        if (auto* lines = dynamic_cast<OjamaGauge::Base*>(gauge)) lines->MarkSourceInLines(GetSenderNumber());
        else gauge->SetSourceOtherUnit(GetSenderNumber(), true);
    }
}

}  // namespace Klotan::Fire
