// A tournament of computers played as the program plays it: the scene sequence's tournament
// scene shows the bracket and hands each match to the menus' match scene, where the two
// computers play it out with the program's match parts; the match scene hands the result back
// and returns to the tournament scene, whose new bracket task resumes from the saved header,
// until the champion is shown and the tournament leaves for the main menu.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/app/match_parts.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/match_menu.h"
#include "src/overlay/gumo2p/menu_match_host.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo8p/menu_match_player.h"
#include "src/overlay/gumo8p/menu_match_scene.h"
#include "src/overlay/tournament/tournament_header.h"
#include "src/overlay/tournament/tournament_task.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/common_input.h"
#include "tests/src/app/layout_screen_picture.h"

namespace tournament_play_through {

using app::ui::TournamentTask;

constexpr uint8_t kEntrants = 8;
constexpr uint32_t kFrameLimit = 400000;
// The scenes a tournament match is played on: the blob kinds', the versus kinds' and the mixed
// kinds'; the tournament scene resumes its bracket when it comes back from one of them.
constexpr uint32_t kMatchScenes[] = {7, 16, 34};
// The tournament's result menu: the entry that goes on with the tournament.
constexpr uint32_t kGoOnWithTheTournament = 18;

// The person at the bracket: the start question's first answer, the computers' question's
// second (watch their match), else a decide every few frames, which hurries the bracket's
// animations on. The matches themselves take no press: both seats are computers.
class BracketWatcher final : public app::ui::CommonInput {
public:
    bool IsPressed(uint32_t player, uint32_t mask) override { return player == 0 && (pressed & mask) != 0; }
    bool IsRepeated(uint32_t player, uint32_t mask) override { return IsPressed(player, mask); }
    bool IsHold(uint32_t player, uint32_t mask) override { return IsPressed(player, mask); }
    bool IsKeyPressed(uint32_t /*key*/) override { return false; }
    bool IsMouseActive() override { return false; }

    void Choose(const TournamentTask& task, uint32_t frame) {
        pressed = 0;
        if (task.IsQuestionOpen()) {
            const uint8_t answer = task.QuestionMessage() == app::ui::TournamentFlowHost::kSkipQuestion ? 1 : 0;
            pressed = task.QuestionCursor() == answer ? Input::button::kDecide : Input::button::kRight;
        } else if (frame % 7 == 0) {
            pressed = Input::button::kDecide;
        }
    }

    uint32_t pressed = 0;
};

// The one watcher the tournament scene's task reads while a case runs.
BracketWatcher* g_watcher = nullptr;

bool CameFromMatch() {
    const uint32_t previous = SceneSequence::GetPreviousScene();
    for (uint32_t scene : kMatchScenes) {
        if (scene == previous) return true;
    }
    return false;
}

TaskBase* MakeWatchedTournament(TaskBase* parent, rk::game::GameManager* game) {
    return new TournamentTask(parent, g_watcher, CameFromMatch(), game);
}

// The person watching the match: a decide now and then, which takes the tournament's result
// window on once it waits; no other button, so the computers play the games.
class DecidingWatcher final : public Gumo::P2P::ScreenInput {
public:
    static constexpr uint32_t kDecideButton = 0x1;
    explicit DecidingWatcher(const bool& pressed) : pressed_(pressed) {}
    uint32_t GetPadHold(uint32_t /*pad*/) const override { return 0; }
    bool IsPadRepeat(uint32_t /*pad*/, uint32_t mask) const override { return pressed_ && (mask & kDecideButton) != 0; }
    bool IsKeyPressed(uint32_t /*key*/) const override { return false; }

private:
    const bool& pressed_;
};

// Lends the match the program's parts, the watching person and no records.
class ComputersHost final : public Gumo::P2P::MenuMatchHost {
public:
    std::unique_ptr<Gumo::P2P::ScreenInput> MakePeople() override { return std::make_unique<DecidingWatcher>(decide); }
    Gumo::P2P::MatchPartMakers GetPartMakers() override { return app::MatchPartMakers(); }
    MatchRecorder* OpenMatchRecords() override { return nullptr; }
    void StepReplayStore() override {}
    void OnReplaySaved() override {}
    void SaveResults(bool) override {}
    void RunOutReplayStore() override {}
    void CloseMatchRecords() override {}

    bool decide = false;
};

// What one match handed back to the program, read as the bracket comes back.
struct HandedBack {
    uint32_t scene = 0;
    bool winner[2] = {false, false};
    uint16_t games[2] = {0, 0};
    uint16_t winsPerSet = 0;
};

class TournamentPlayThrough : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        LayoutScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        processBrains_ = Gumo::ModeContext::Process().thinkMakers;
        Gumo::Think::RegisterBrains();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        Gumo::P2P::RegisterMenuMatchScenes();
        Gumo::P2P::RegisterMenuEndlessScenes();
        (void)SceneSequence::SetSceneTaskCreator(TournamentTask::kScene, &MakeWatchedTournament);
        g_watcher = &watcher_;
        player_ = std::make_unique<Gumo::P2P::MenuMatchPlayer>(host_, 1);
    }

    void TearDown() override {
        player_.reset();
        for (uint32_t id = 0; id < SceneSequence::kSceneCount; ++id) (void)SceneSequence::SetSceneTaskCreator(id, nullptr);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        g_watcher = nullptr;
        Gumo::ModeContext::Process().thinkMakers = processBrains_;
        GameState::Reset();
        LayoutScreenPicture::TearDown();
    }

    // What the together menu's tournament set-up writes: eight computer entrants, the match for
    // third place, each entrant a character of its own; the game kind the matches play.
    static void SetUpEightComputers(int32_t gameKind) {
        GameState& state = GameState::Get();
        app::ui::TournamentHeader header{};
        header.entrantCount = kEntrants;
        header.comCount = kEntrants;
        header.thirdPlaceEnabled = 1;
        app::ui::WriteTournamentHeaderBytes(header, &state.gameSetting8P);
        for (uint8_t e = 0; e < kEntrants; ++e) state.gameSetting8P.setups[e].characterId = static_cast<uint8_t>(e * 3 + 1);
        state.matchSettings.gameKind = gameKind;
    }

    void Frame(uint32_t frame) {
        if (auto* task = dynamic_cast<TournamentTask*>(SceneSequence::GetSceneTask())) watcher_.Choose(*task, frame);
        host_.decide = frame % 7 == 0;
        SceneSequence::Update(world_.Game());
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        StepGameObjects();
        watcher_.pressed = 0;
        host_.decide = false;
    }

    // The game's objects as the game step runs them: the bracket's screen, the match's
    // layouts and windows, their sprites and compositions.
    void StepGameObjects() {
        const rk::game::StepTiming timing{kFrame};
        modules_.GetFonts()->Update();
        rk::game::GameManager* game = world_.Game();
        const auto& objects = game->GetObjects();
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            rk::game::GameObject* object = objects[i];
            if (object->IsKilled()) continue;
            object->Update(timing, 1);
            for (rk::game::GOComponent* component : object->GetComponentList()) {
                if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrame);
                if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                    composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                }
            }
        }
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        game->RemoveKilledObjects();
    }

    // The tournament from its first bracket to the scene it leaves for at its end; each match's
    // hand-back is noted as the bracket comes back from it.
    void PlayTournament() {
        ASSERT_TRUE(SceneSequence::RequestScene(TournamentTask::kScene));
        uint32_t current = SceneSequence::GetCurrentScene();
        uint16_t winsPerSet = 0;
        for (uint32_t frame = 0; frame < kFrameLimit; ++frame) {
            Frame(frame);
            if (const auto* scene = dynamic_cast<Gumo::P2P::MenuMatchScene*>(SceneSequence::GetSceneTask())) {
                const Gumo::P2P::HeadlessMatch* match = scene->GetMatch();
                const Gumo::Manager* manager = match != nullptr && match->GetScene() != nullptr
                                                   ? match->GetScene()->GetManager()
                                                   : nullptr;
                if (manager != nullptr) winsPerSet = manager->GetWinsPerSet();
                // The person at the screen goes on with the tournament from the result menu.
                Gumo::P2P::MatchMenu* menu = match != nullptr ? match->GetMenu() : nullptr;
                if (menu != nullptr && menu->IsOpen() && menu->TakesKeys()) menu->ChooseEntry(kGoOnWithTheTournament);
            }
            if (const auto* task = dynamic_cast<TournamentTask*>(SceneSequence::GetSceneTask())) {
                lastBracket_ = task->Bracket();
                shownChampion_ = task->Control().ChampionSlot();
            }
            const uint32_t now = SceneSequence::GetCurrentScene();
            if (now == current) continue;
            if (now == TournamentTask::kScene && current != SceneSequence::kSceneMainMenu) {
                HandedBack back;
                back.scene = current;
                back.winsPerSet = winsPerSet;
                for (uint32_t side = 0; side < 2; ++side) {
                    const GameState::PlayerSetup& setup = GameState::Get().playerSetups[side];
                    back.winner[side] = (setup.control & app::ui::kTournamentWinnerBit) != 0;
                    back.games[side] = setup.gamesWon;
                }
                matches_.push_back(back);
            }
            current = now;
            if (now == SceneSequence::kSceneMainMenu && !matches_.empty()) return;
        }
        FAIL() << "the tournament did not end within " << kFrameLimit << " frames, after " << matches_.size() << " matches";
    }

    BracketWatcher watcher_;
    ComputersHost host_;
    std::unique_ptr<Gumo::P2P::MenuMatchPlayer> player_;
    Gumo::Think::ThinkMakers processBrains_;
    std::vector<HandedBack> matches_;
    // The last bracket task's bracket and the champion its screen showed.
    app::ui::TournamentBracket lastBracket_;
    uint8_t shownChampion_ = app::ui::kTournamentNone;
};

// Seven matches of the bracket and the one for third place, each played on the blob kinds'
// match scene to a single winner, whose win the header keeps: the final's winner is the
// champion the saved bracket names.
TEST_F(TournamentPlayThrough, EightComputersPlayFromTheBracketToAChampionThroughTheMatchScene) {
    SetUpEightComputers(Gumo::kKindFever);
    PlayTournament();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(player_->GetMatchesPlayed(), 8u);
    ASSERT_EQ(matches_.size(), 8u);
    for (size_t i = 0; i < matches_.size(); ++i) {
        const HandedBack& back = matches_[i];
        EXPECT_EQ(back.scene, 7u) << "match " << i;
        EXPECT_GE(back.winsPerSet, 1u) << "match " << i << " is won by winning a game";
        EXPECT_NE(back.winner[0], back.winner[1]) << "match " << i << " has one winner";
        const int winner = back.winner[0] ? 0 : 1;
        EXPECT_GE(back.games[winner], 1u) << "match " << i;
    }
    // The last bracket, resumed from the header after the last match: every match decided by
    // the results the match scene handed back, the champion named and shown.
    EXPECT_TRUE(lastBracket_.IsOver());
    EXPECT_TRUE(lastBracket_.thirdPlaceDone);
    for (const app::ui::BracketMatch& record : lastBracket_.records) {
        if (record.IsReal()) EXPECT_LT(record.winnerSide, 2u);
    }
    EXPECT_LT(lastBracket_.ChampionSlot(), app::ui::kTournamentSlotCount);
    EXPECT_EQ(shownChampion_, lastBracket_.ChampionSlot());
}

}  // namespace tournament_play_through
