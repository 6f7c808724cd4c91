#include "src/overlay/gumo8p/menu_match_scene.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_header.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/match_menu.h"
#include "src/overlay/gumo2p/menu_match_host.h"
#include "src/overlay/gumo8p/menu_match_player.h"

namespace Gumo::P2P {
namespace {

// The match scenes of a versus match: two players, three or more, and the mixed game's two.
constexpr uint32_t kTwoPlayerMatchScene = SceneSequence::kSceneMatch;
constexpr uint32_t kGroupMatchScene = 32;
constexpr uint32_t kMixedMatchScene = SceneSequence::kSceneMixedMatch;
constexpr uint32_t kMixedGroupMatchScene = 35;
// The endless scenes: the solo endless games and the winning streak, three or four players'
// endless games, and the mixed endless scene.
constexpr uint32_t kEndlessScenes[] = {6, 7, 33, 36};
// Bits 3 to 6 of a setup's control word name its computer; none for a person.
constexpr uint16_t kComputerSeatBits = 0x78;
// The scene sequence's parameter the menus leave the scene to come back to in.
constexpr uint32_t kReturnSceneParam = 0;
// The input layer's mode in which the keys drive the menus.
constexpr uint32_t kMenusInputMode = 0;
// The menus' return byte a retry leaves the match with, for the main menu it leaves for.
constexpr uint32_t kRetryMenuReturnByte = 1;
// The tournament's play context, and the result its bracket reads back from the two seats'
// setups once the match is over: the winner bit of the control word, the games and the sets
// won.
constexpr int32_t kTournamentMatchContext = 4;
constexpr uint16_t kMatchWinnerBit = 0x4000;
constexpr uint32_t kTournamentMatchSeats = 2;


}  // namespace

void HandBackTournamentResult(const GameState& match, GameState* program) {
    if (program == nullptr || match.matchSettings.playContext != kTournamentMatchContext) return;
    for (uint32_t seat = 0; seat < kTournamentMatchSeats; ++seat) {
        const GameState::PlayerSetup& played = match.playerSetups[seat];
        GameState::PlayerSetup& kept = program->playerSetups[seat];
        kept.control = static_cast<uint16_t>((kept.control & ~kMatchWinnerBit) | (played.control & kMatchWinnerBit));
        kept.gamesWon = played.gamesWon;
        kept.setsWon = played.setsWon;
    }
}

namespace {

// A lesson's director writes how a try problem ended into the lesson state of the record the
// match runs on; the try menu the match leaves for reads it from the program's record.
void HandBackLessonResult(const GameState& match, GameState* program) {
    if (program == nullptr || match.matchSettings.playContext != kContextLesson) return;
    program->lessonSession = match.lessonSession;
}

}  // namespace

MenuMatchScene::MenuMatchScene(TaskBase* parent, bool endless) : TaskBase(kGroup, parent), endless_(endless) {}

MenuMatchScene::~MenuMatchScene() {
    if (player_ == nullptr) return;
    End();
    if (player_->scene_ == this) player_->scene_ = nullptr;
}

TaskBase* MenuMatchScene::Create(TaskBase* parent, rk::game::GameManager* /*manager*/) {
    return new MenuMatchScene(parent);
}

TaskBase* MenuMatchScene::CreateEndless(TaskBase* parent, rk::game::GameManager* /*manager*/) {
    return new MenuMatchScene(parent, true);
}

// The first frame a player is installed begins the match; the frames after it step it.
void MenuMatchScene::Update() {
    if (player_ == nullptr) {
        MenuMatchPlayer* player = MenuMatchPlayer::GetInstalled();
        if (player == nullptr || player->scene_ != nullptr) return;
        player_ = player;
        player_->scene_ = this;
        Begin();
        return;
    }
    if (match_ == nullptr || HoldsPlay()) return;
    player_->host_.StepReplayStore();
    Watch();
    // The last frame of play leaves its draw lists to the held frames, which run nothing.
    if (match_ != nullptr && player_->holdAt_ != 0 && playFrames_ == player_->holdAt_) KeepDrawLists(true);
}

void MenuMatchScene::KeepDrawLists(bool kept) {
    if (kept == drawListsKept_) return;
    drawListsKept_ = kept;
    DrawList::KeepLists(kept);
}

bool MenuMatchScene::HoldsPlay() {
    const uint32_t holdAt = player_->holdAt_;
    if (holdAt == 0 || playFrames_ < holdAt) return false;
    if (playFrames_ == holdAt) {
        std::printf("match: held in play at frame %u\n", holdAt);
        std::fflush(stdout);
        ++playFrames_;
    }
    return true;
}

void MenuMatchScene::Begin() {
    MenuMatchHost& host = player_->host_;
    HeadlessMatch::Setup setup;
    setup.partMakers = host.GetPartMakers();
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    setup.gameKind = settings.gameKind;
    setup.playContext = settings.playContext;
    setup.playerCount = settings.playerCount;
    setup.seed = player_->nextSeed_++;
    returnScene_ = SceneSequence::GetParam(kReturnSceneParam);
    setup.returnScene = returnScene_;
    setup.displays = true;
    setup.endless = endless_;
    // The menus leave for the match through a fade of their own (the settings through white):
    // each game fades the screen back in before its play, and out again as it is left.
    setup.screenFade = true;
    people_ = host.MakePeople();
    setup.people = people_.get();
    gameFinished_ = false;
    replaySaved_ = false;
    menusOpened_ = 0;
    pauseOpen_ = false;
    menuCursor_ = -1;
    playFrames_ = 0;
    // The match's save sequence writes into the store while the match runs.
    setup.recorder = host.OpenMatchRecords();
    lent_ = true;
    if (settings.link == kLinkReplayViewing && !TakeViewedReplay(&setup)) {
        std::fprintf(stderr, "match: there is no replay to watch; back to the menus\n");
        End();
        (void)SceneSequence::ChangeSceneUnwind(returnScene_);
        return;
    }
    match_ = std::make_unique<HeadlessMatch>(setup);
    if (!match_->GetReplayError().empty()) {
        std::fprintf(stderr, "match: the replay cannot be watched: %s; back to the menus\n", match_->GetReplayError().c_str());
        End();
        (void)SceneSequence::ChangeSceneUnwind(returnScene_);
        return;
    }
    if (match_->GetScene() == nullptr) {
        std::fprintf(stderr, "match: the match could not be built; back to the menus\n");
        End();
        (void)SceneSequence::ChangeSceneUnwind(returnScene_);
        return;
    }
    if (!setup.replay.empty()) {
        std::printf("match: watching a replay of game kind %d, %u players\n", match_->GetGameStateRecord().matchSettings.gameKind,
                    match_->GetGameStateRecord().matchSettings.playerCount);
        std::fflush(stdout);
        return;
    }
    std::printf("match: game kind %d, %u players, seat 0 %s against seat 1 %s, seed %u\n", setup.gameKind,
                setup.playerCount, SeatName(0).c_str(), SeatName(1).c_str(), setup.seed);
    std::fflush(stdout);
}

// The replay the menus chose is played back once: the match records nothing and counts no
// result, and plays on the endless scene only when the replay's own game was an endless one
// (a fever versus watched from the endless scene id plays on the match scene). The settings
// go back to an offline match, so that the next match the menus start is played.
bool MenuMatchScene::TakeViewedReplay(HeadlessMatch::Setup* setup) {
    GameState::Get().matchSettings.link = kLinkOffline;
    viewedReplay_ = std::move(player_->viewedReplay_);
    player_->viewedReplay_.clear();
    if (viewedReplay_.size() < sizeof(Replay::Header)) return false;
    Replay::Header header;
    std::memcpy(&header, viewedReplay_.data(), sizeof header);
    setup->replay = viewedReplay_;
    setup->recorder = nullptr;
    setup->endless = endless_ && IsEndlessPlay(header.gameKind, header.playContext);
    return true;
}

std::string MenuMatchScene::SeatName(uint32_t seat) const {
    const GameState::PlayerSetup& setup = match_->GetGameStateRecord().playerSetups[seat];
    return (setup.control & kComputerSeatBits) != 0 ? "a computer" : "a person";
}

bool MenuMatchScene::IsInPlay() const { return match_ != nullptr && match_->GetScene()->IsPlaying(); }

void MenuMatchScene::Watch() {
    match_->StepTasks();
    if (IsInPlay()) ++playFrames_;
    Manager* manager = match_->GetScene()->GetManager();
    // A match of several games is decided game by game.
    const bool finished = manager != nullptr && manager->IsFinished();
    if (finished && !gameFinished_) NoteResult();
    gameFinished_ = finished;
    NoteMenus();
    NoteReplaySaved();
    player_->host_.SaveResults(false);
    if (match_->HasLeft()) Leave();
}

// Each menu the match opens is said ("match: paused", "match: result menu", the latter again
// when it opens anew after a save), and so are a pause's end ("match: resumed") and the entry
// each move of an open menu's cursor comes to ("match: menu entry E", by its id).
void MenuMatchScene::NoteMenus() {
    const std::vector<uint32_t>& kinds = match_->GetMenuLayouts();
    const MatchMenu* menu = match_->GetMenu();
    if (kinds.size() > menusOpened_) {
        menusOpened_ = kinds.size();
        pauseOpen_ = menu == nullptr || !menu->IsResultKind(kinds.back());
        const Replay::Record* record = match_->GetScene()->GetReplayRecord();
        const bool saving = record != nullptr && record->IsSaving();
        std::printf("%s\n", pauseOpen_ ? "match: paused"
                             : saving   ? "match: result menu, the replay being saved"
                                        : "match: result menu");
        std::fflush(stdout);
    } else if (pauseOpen_ && (menu == nullptr || !menu->IsOpen())) {
        pauseOpen_ = false;
        std::printf("match: resumed\n");
        std::fflush(stdout);
    }
    // The entry under an open menu's cursor, as the person moves it.
    const int32_t cursor = menu != nullptr && menu->IsOpen() ? menu->GetCursor() : -1;
    if (cursor != menuCursor_ && cursor >= 0 && menuCursor_ >= 0) {
        std::printf("match: menu entry %u\n", menu->GetEntry(static_cast<uint32_t>(cursor)));
        std::fflush(stdout);
    }
    menuCursor_ = cursor;
}

// Said once when the people's save has put the replay into the store.
void MenuMatchScene::NoteReplaySaved() {
    const Replay::Record* record = match_->GetScene()->GetReplayRecord();
    if (replaySaved_ || record == nullptr || !record->IsSaved()) return;
    replaySaved_ = true;
    player_->host_.OnReplaySaved();
}

// Each game's result as the manager decided it: the winning team's first seat, or a draw;
// then the games each seat has won so far in the set being played, in seat order
// ("match: games won 0 1").
void MenuMatchScene::NoteResult() {
    const Manager* manager = match_->GetScene()->GetManager();
    const int32_t team = manager->GetWinner();
    bool won = false;
    for (uint32_t seat = 0; team >= 0 && seat < GameState::kPlayerCount && !won; ++seat) {
        const Player::GumoPlayerBase* player = manager->GetPlayerRaw(seat);
        if (player == nullptr || static_cast<int32_t>(player->GetTeamIndex()) != team) continue;
        std::printf("result: seat %u (%s) wins\n", seat, SeatName(seat).c_str());
        won = true;
    }
    if (!won) std::printf("result: a draw\n");
    std::string counts;
    for (uint32_t seat = 0; seat < manager->GetPlayerCount() && seat < GameState::kPlayerCount; ++seat) {
        counts += " " + std::to_string(manager->GetWinCount(seat));
    }
    std::printf("match: games won%s\n", counts.c_str());
    std::fflush(stdout);
}

void MenuMatchScene::Leave() {
    ++player_->played_;
    const uint32_t chosen = match_->GetChosenScene();
    const uint32_t next = chosen != 0 ? chosen : returnScene_;
    // A retry leaves for the main menu with the return byte that sends the players straight
    // back into the match: the same match begins again, from its first game and with no game
    // won, on this scene.
    if (next == SceneSequence::kSceneMainMenu && match_->GetMenuReturnByte() == kRetryMenuReturnByte) {
        std::printf("match: retried\n");
        std::fflush(stdout);
        End();
        Begin();
        return;
    }
    std::printf("match: left for scene %u\n", next);
    std::fflush(stdout);
    HandBackTournamentResult(match_->GetGameStateRecord(), &GameState::MutableProcess());
    HandBackLessonResult(match_->GetGameStateRecord(), &GameState::MutableProcess());
    End();
    (void)SceneSequence::ChangeSceneUnwind(next);
}

// What the store still has queued is run out while the match lives, since a queued request
// reads the match's replay or loads into it; then the match goes (its save sequence uses the
// store), then what the host lent it. The keys go back to the menus.
void MenuMatchScene::End() {
    KeepDrawLists(false);
    if (!lent_) return;
    MenuMatchHost& host = player_->host_;
    host.RunOutReplayStore();
    match_.reset();
    // What the last frames counted, and a write that failed before, go in now.
    host.SaveResults(true);
    host.CloseMatchRecords();
    lent_ = false;
    if (people_ != nullptr) people_->SetInputMode(kMenusInputMode);
    people_.reset();
}

void MenuMatchScene::Drop() {
    KeepDrawLists(false);
    match_.reset();
    people_.reset();
    lent_ = false;
    player_ = nullptr;
}

void RegisterMenuMatchScenes() {
    for (const uint32_t scene : {kTwoPlayerMatchScene, kGroupMatchScene, kMixedMatchScene, kMixedGroupMatchScene}) {
        (void)SceneSequence::SetSceneTaskCreator(scene, &MenuMatchScene::Create);
    }
}

void RegisterMenuEndlessScenes() {
    for (const uint32_t scene : kEndlessScenes) (void)SceneSequence::SetSceneTaskCreator(scene, &MenuMatchScene::CreateEndless);
}

}  // namespace Gumo::P2P
