#include "src/app/menu_match.h"

#include <cstdio>

#include "src/app/computer_match.h"
#include "src/app/match_parts.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/headless_match.h"

namespace app {
namespace {

// The match scenes of a versus match: two players, three or more, and the mixed game's two.
constexpr uint32_t kTwoPlayerScene = SceneSequence::kSceneMatch;
constexpr uint32_t kGroupScene = 32;
constexpr uint32_t kMixedScene = SceneSequence::kSceneMixedMatch;
constexpr uint32_t kMixedGroupScene = 35;
// Bits 3 to 6 of a setup's control word name its computer; none for a person.
constexpr uint16_t kComputerIdBits = 0x78;
// The scene sequence's parameter the menus leave the scene to come back to in.
constexpr uint32_t kReturnSceneSlot = 0;

}  // namespace

MenuMatch::MenuMatch(uint32_t firstSeed) : nextSeed_(firstSeed) {}

MenuMatch::~MenuMatch() = default;

bool MenuMatch::IsMatchScene(uint32_t scene) {
    return scene == kTwoPlayerScene || scene == kGroupScene || scene == kMixedScene || scene == kMixedGroupScene;
}

void MenuMatch::Frame() {
    const uint32_t current = SceneSequence::GetCurrentScene();
    const bool running = SceneSequence::GetState() == SceneSequence::kStateRunning;
    if (match_ == nullptr) {
        if (running && IsMatchScene(current)) Begin(current);
        return;
    }
    // The scene went away under the match (an error screen, the program's end): so does it.
    if (current != scene_) {
        match_.reset();
        return;
    }
    Watch();
}

void MenuMatch::Begin(uint32_t scene) {
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    RegisterMatchParts();
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = settings.gameKind;
    setup.playContext = settings.playContext;
    setup.playerCount = settings.playerCount;
    setup.seed = nextSeed_++;
    returnScene_ = SceneSequence::GetParam(kReturnSceneSlot);
    setup.returnScene = returnScene_;
    setup.displays = true;
    setup.partMakers = MatchPartMakers();
    scene_ = scene;
    gameFinished_ = false;
    match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
    if (match_->GetScene() == nullptr) {
        std::fprintf(stderr, "match: the match could not be built; back to the menus\n");
        match_.reset();
        (void)SceneSequence::ChangeSceneUnwind(returnScene_);
        return;
    }
    std::printf("match: game kind %d, %u players, seat 0 %s against seat 1 %s, seed %u\n", setup.gameKind,
                setup.playerCount, SeatName(0).c_str(), SeatName(1).c_str(), setup.seed);
    std::fflush(stdout);
}

std::string MenuMatch::SeatName(uint32_t seat) const {
    const GameState::PlayerSetup& setup = match_->GetGameStateRecord().playerSetups[seat];
    return (setup.control & kComputerIdBits) != 0 ? "a computer" : "a person";
}

void MenuMatch::Watch() {
    match_->StepTasks();
    Gumo::P2P::cGumo2P* scene = match_->GetScene();
    Gumo::Manager* manager = scene->GetManager();
    // A match of several games is decided game by game.
    const bool finished = manager != nullptr && manager->IsFinished();
    if (finished && !gameFinished_) NoteResult();
    gameFinished_ = finished;
    if (match_->HasLeft()) Leave();
}

// Each game's result as the manager decided it: the winning team's first seat, or a draw.
void MenuMatch::NoteResult() {
    Gumo::Manager* manager = match_->GetScene()->GetManager();
    const int32_t team = manager->GetWinner();
    for (uint32_t seat = 0; team >= 0 && seat < GameState::kPlayerCount; ++seat) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(seat);
        if (player == nullptr || static_cast<int32_t>(player->GetTeamIndex()) != team) continue;
        std::printf("result: seat %u (%s) wins\n", seat, SeatName(seat).c_str());
        std::fflush(stdout);
        return;
    }
    std::printf("result: a draw\n");
    std::fflush(stdout);
}

void MenuMatch::Leave() {
    SaveReplay();
    ++played_;
    const uint32_t chosen = match_->GetChosenScene();
    const uint32_t next = chosen != 0 ? chosen : returnScene_;
    std::printf("match: left for scene %u\n", next);
    std::fflush(stdout);
    match_.reset();
    (void)SceneSequence::ChangeSceneUnwind(next);
}

void MenuMatch::SaveReplay() { SaveMatchReplay(match_->GetScene(), kStoreFile); }

}  // namespace app
