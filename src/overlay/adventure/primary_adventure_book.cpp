#include "src/overlay/adventure/primary_adventure_book.h"

#include <cstring>

#include "src/overlay/adventure/adventure_params.h"
#include "src/game/state/game_state.h"
#include "src/game/unlock_data_manager.h"

namespace app::adventure {

static_assert(sizeof(AdventureSessionHead) <= sizeof(GameState::AdventureSession::bytes),
              "the session's head fits the game state's story block");

PrimaryAdventureBook::PrimaryAdventureBook() {
    if (const GameState::AdventureSession* session = GetAdventureSession()) {
        std::memcpy(&session_, session->bytes, sizeof(session_));
    }
    book_ = {FindAdventureCommonParam(), &session_, GetAdventureProgress(), FindAdventureManzaiParam(),
             FindAdventureMapParam(), app::game::UnlockDataManager::GetInstance()};
}

PrimaryAdventureBook::~PrimaryAdventureBook() {
    if (GameState::AdventureSession* session = GetAdventureSession()) {
        std::memcpy(session->bytes, &session_, sizeof(session_));
    }
}

bool IsPrimaryStageTimed() {
    PrimaryAdventureBook book;
    return IsCurrentStageTimed(book.Book());
}

}  // namespace app::adventure
