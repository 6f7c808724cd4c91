#include "src/game/mode/game_mode_factory.h"

#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/big_bang_mode.h"
#include "src/game/mode/gumo_fever_mode.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/gumo_klo_marathon_mode.h"
#include "src/game/mode/klogumo_mode.h"
#include "src/game/mode/party_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/gumo_small_mode.h"
#include "src/game/mode/swap_mode.h"

namespace Gumo::GameMode {

bool HasGameMode(int32_t gameKind) {
    switch (gameKind) {
        case kKindFever:
        case kKindGumoVersusKlotan:
        case kKindSwap:
        case kKindBigBang:
        case kKindParty:
        case kKindSmall:
        case kKindNormal:
        case kKindMarathon:
        case kKindLineRace:
        case kKindTimeAttack:
        case kKindMixed7:
        case kKindMixed8:
        case kKindMixedActive:
        case kKindSkillBattle:
        case kKindSkillBattleBoss:
            return true;
        default:
            return false;
    }
}

Base* CreateGameMode(TaskBase* parent, int32_t gameKind) {
    switch (gameKind) {
        case kKindFever: return new HeadlessFeverMode(parent);
        case kKindGumoVersusKlotan: return new Gumo2KlotanMode(parent);
        case kKindSwap: return new HeadlessSwapMode(parent);
        case kKindBigBang: return new HeadlessBigBangMode(parent);
        case kKindParty: return new HeadlessPartyMode(parent);
        case kKindSmall: return new SmallMode(parent);
        case kKindNormal: return new NormalMode(parent);
        case kKindMarathon:
        case kKindLineRace:
        case kKindTimeAttack: return new KloMarathonMode(parent);
        case kKindMixed7:
        case kKindMixed8:
        case kKindMixedActive: return new KloGumoMode(parent, gameKind);
        case kKindSkillBattle:
        case kKindSkillBattleBoss: return new AbilityMode(parent, gameKind);
        default: return nullptr;
    }
}

}  // namespace Gumo::GameMode
