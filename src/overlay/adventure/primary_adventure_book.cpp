#include "src/overlay/adventure/primary_adventure_book.h"

#include <cstring>

#include "src/game/param/game_config.h"
#include "src/game/state/game_state.h"

namespace app::adventure {

static_assert(sizeof(AdventureSessionHead) <= sizeof(GameState::AdventureSession::bytes),
              "the session's head fits the game state's story block");

PrimaryAdventureBook::PrimaryAdventureBook() {
    if (const GameState::AdventureSession* session = GetAdventureSession()) {
        std::memcpy(&session_, session->bytes, sizeof(session_));
    }
    const app::game::GameConfig* config = app::game::GameConfig::GetInstance();
    book_ = {config != nullptr ? config->GetAdventureCommonParam() : nullptr, &session_, GetAdventureProgress()};
}

PrimaryAdventureBook::~PrimaryAdventureBook() {
    if (GameState::AdventureSession* session = GetAdventureSession()) {
        std::memcpy(session->bytes, &session_, sizeof(session_));
    }
}

}  // namespace app::adventure
