#include "src/game/klotan/match_queries.h"

#include <cstring>

#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/system/random.h"

namespace Klotan {
namespace {

constexpr uint16_t kSetupKlotanFlag = 0x4000;

}  // namespace

int32_t GameKind() { return GetGameState()->gameKind; }
int32_t PlayContext() { return GetGameState()->playContext; }

bool AllPlayersKlotan() { return !AnyGumoPlayer(); }

bool AnyGumoPlayer() {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    return manager && manager->AnySeatPlays(true);
}

bool SetupPlaysKlotan(uint32_t seat) {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    const GameState::PlayerSetup* setup = manager ? manager->GetPlayerSetup(seat) : ::GetPlayerSetup(&seat);
    return setup && (setup->control & kSetupKlotanFlag) != 0;
}

uint32_t HandicapClass(const Gumo::Player::GumoPlayerBase* player) {
    const GameState::PlayerSetup* setup = player ? player->GetSetup() : nullptr;
    return setup ? (setup->control & 7u) : 0u;
}

LessonState GetLessonState() {
    LessonState state{};
    if (const GameState::SessionValue* session = GetSessionLessonState()) {
        static_assert(sizeof(GameState::SessionValue) >= sizeof(LessonState));
        std::memcpy(&state, session, sizeof(state));
    }
    return state;
}

bool UsesRandomRiseColours() { return Gumo::MatchContext::Current().blockSkin == kMulticolourBlockSkin; }
void SetBlockSkin(int32_t skin) { Gumo::MatchContext::Current().blockSkin = skin; }

int32_t DrawRandomRiseColour() {
    static constexpr int32_t kRiseColours[4] = {0, 1, 2, 5};
    return kRiseColours[GlobalQuickRandom(4) & 3];
}

bool IsLessonPlaying() { return PlayContext() == Gumo::kContextLesson && GetLessonState().step == 3; }

}  // namespace Klotan
