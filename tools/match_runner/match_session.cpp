#include "tools/match_runner/match_session.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "src/game/game_state.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/manager/manager_link.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/match/replay/manager_match_link.h"
#include "src/game/match/replay/replay_links.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/game_mode_factory.h"
#include "src/game/mode/gumo_fever_mode.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/gumo_small_mode.h"
#include "src/game/mode/think_factory.h"
#include "src/system/random.h"
#include "src/system/task_manager.h"

namespace MatchRunner {
namespace {

using Gumo::Input::OperationScript;
using Gumo::Input::ScriptedOperation;
using Gumo::Replay::Player;
using Gumo::Replay::Record;

constexpr uint16_t kKlotanSeatBit = 0x4000;
constexpr uint16_t kComputerIdMask = 0x78;

// What the manager asks of the match about replays, answered from the recorder or player.
class RunnerManagerLink : public Gumo::ManagerLink {
public:
    RunnerManagerLink(Record* record, Player* player) : record_(record), player_(player) {}
    bool IsReplayPlayback() const override { return player_ != nullptr; }
    uint8_t GetPlaybackVersion() const override { return player_ ? player_->GetVersion() : 0; }
    void CheckStopFrame(uint32_t, uint32_t frame) override {
        if (player_ != nullptr) player_->CheckStopFrame(frame);
    }
    bool IsRecordingReplay() const override { return record_ != nullptr && record_->IsRecording(); }
    void AddActionLog(const Gumo::ActionRecord& event) override {
        if (record_ != nullptr) record_->AddActionLog(event);
    }
    void SetOwnerValue(uint32_t value) override {
        if (record_ != nullptr) record_->SetOwnerValue(value);
    }

private:
    Record* record_;
    Player* player_;
};

// The scripted brains of the computer seats: each game's players get fresh ones.
struct Brains {
    const std::vector<SeatConfig>* seats = nullptr;
    std::vector<std::unique_ptr<ScriptedOperation>> made;

    Gumo::Think::IBase* Make(Gumo::Player::GumoPlayerBase* player) {
        const uint32_t seat = player->GetPlayerIndex();
        OperationScript script;
        if (seats != nullptr && seat < seats->size()) script = (*seats)[seat].script;
        made.push_back(std::make_unique<ScriptedOperation>(std::move(script)));
        made.back()->Attach(player);
        return made.back().get();
    }
};

Gumo::Think::IBase* MakeBlobBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams&,
                                  uint32_t, void* context) {
    return static_cast<Brains*>(context)->Make(player);
}

Gumo::Think::IBase* MakeKlotanBrain(Gumo::Player::GumoPlayerBase* player,
                                    const Gumo::Think::KlotanThinkParams&, uint32_t, void* context) {
    return static_cast<Brains*>(context)->Make(player);
}

uint64_t Mix(uint64_t digest, uint64_t value) { return (digest ^ value) * 0x100000001B3ull; }

// The objects of one headless match: the scene task, the manager and the mode.
class Match {
public:
    Match(int32_t gameKind, uint32_t players, Brains* brains) {
        Gumo::Think::ThinkMakers makers;
        makers.makeBlob = &MakeBlobBrain;
        makers.makeKlotan = &MakeKlotanBrain;
        makers.context = brains;
        Gumo::Think::SetThinkMakers(makers);
        root_ = new TaskBase(2, nullptr);
        manager_ = new Gumo::Manager(root_, static_cast<uint32_t>(gameKind), static_cast<int32_t>(players), 0);
        mode_ = Gumo::GameMode::CreateGameMode(root_, gameKind);
        link_ = std::make_unique<Gumo::Replay::ManagerMatchLink>(manager_);
    }
    ~Match() {
        link_.reset();
        Gumo::Think::SetThinkMakers({});
        TaskBase::Kill(root_);
        Collect();
    }
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    [[nodiscard]] bool HasMode() const { return mode_ != nullptr; }
    Gumo::Manager* manager() { return manager_; }

    void StartGame(uint32_t seed, bool first, bool digest, MatchResult* result) {
        manager_->SetSeed(seed);
        if (first) manager_->InitGame();
        manager_->ResetGame();
        // One frame between the players' creation and the start, at one tick whatever the
        // playback speed, so that a game's frame count does not depend on it.
        const float speed = manager_->GetSpeed();
        manager_->SetSpeed(1.0f);
        Frame();
        manager_->SetSpeed(speed);
        manager_->ApplyHandicaps();
        manager_->StartPlay();
        std::memset(lastSource_, 0, sizeof(lastSource_));
        for (uint32_t p = 0; p < kMaxSeats; ++p) {
            Gumo::Player::GumoPlayerBase* player = manager_->GetPlayerRaw(p);
            const Gumo::Next::IBase* next = player ? player->GetNext() : nullptr;
            if (next == nullptr || !digest) continue;
            for (int32_t slot = 0; slot < 3; ++slot) {
                if (const Gumo::Next::Piece* piece = next->GetNextPiece(slot)) {
                    result->pieceDigest = Mix(result->pieceDigest, piece->word);
                    for (uint32_t c : piece->colour) result->pieceDigest = Mix(result->pieceDigest, c);
                }
            }
        }
    }

    void Frame() {
        manager_->Exec();
        Collect();
    }

    // Counts newly announced garbage per sender and target.
    void TallyGarbage(MatchResult* result) {
        for (uint32_t t = 0; t < kMaxSeats; ++t) {
            Gumo::Player::GumoPlayerBase* target = manager_->GetPlayerRaw(t);
            const Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = target ? target->GetOjamaGauge(0) : nullptr;
            if (gauge == nullptr) continue;
            for (uint32_t s = 0; s < kMaxSeats; ++s) {
                if (s == t) continue;
                const uint32_t now = gauge->GetSourceTotal(s);
                if (now > lastSource_[t][s]) {
                    const uint32_t added = now - lastSource_[t][s];
                    result->seats[s].garbageSent += added;
                    result->seats[t].garbageReceived += added;
                }
                lastSource_[t][s] = now;
            }
        }
    }

    void EndGame(MatchResult* result) {
        result->winner = manager_->GetWinner();
        result->endFrame = manager_->GetTickCount();
        result->ticks += manager_->GetTickCount();
        for (uint32_t p = 0; p < kMaxSeats; ++p) {
            Gumo::Player::GumoPlayerBase* player = manager_->GetPlayerRaw(p);
            if (player == nullptr) continue;
            SeatResult& seat = result->seats[p];
            seat.score = player->GetScore() ? player->GetScore()->GetScore() : 0;
            seat.frames = player->GetFrameCount();
            seat.fieldOver = player->IsFieldOver();
        }
        manager_->AccumulatePlayerStats();
        LiftPieces();
        manager_->EndGame();
        Collect();
    }

    // Abandons a game that is to be played again from its start.
    void DropGame(MatchResult* result) {
        result->ticks += manager_->GetTickCount();
        manager_->ForceFinish();
        LiftPieces();
        manager_->EndGame();
        Collect();
    }

private:
    // The falling pieces leave their fields before the players go: a field may be deleted
    // before the player whose piece still lies in it.
    void LiftPieces() {
        for (uint32_t p = 0; p < kMaxSeats; ++p) {
            Gumo::Player::GumoPlayerBase* player = manager_->GetPlayerRaw(p);
            auto* operate = player ? dynamic_cast<Gumo::Operate::GumoOperateBase*>(player->GetOperate()) : nullptr;
            if (operate != nullptr) operate->TakePartsOutOfField();
        }
    }

    static void Collect() {
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    TaskBase* root_ = nullptr;
    Gumo::Manager* manager_ = nullptr;
    Gumo::GameMode::Base* mode_ = nullptr;
    std::unique_ptr<Gumo::Replay::ManagerMatchLink> link_;
    uint32_t lastSource_[kMaxSeats][kMaxSeats] = {};
};

void ResetModeRecords() {
    Gumo::GameMode::NormalMode::ResetRuleSettings();
    Gumo::GameMode::SmallMode::ResetRuleSettings();
    Gumo::GameMode::FeverMode::ResetRuleSettings();
    Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
}

bool CheckConfig(const MatchConfig& config, std::string* error) {
    if (config.seats.size() < 2 || config.seats.size() > kMaxSeats) {
        *error = "a match needs 2 to 4 players";
        return false;
    }
    if (!Gumo::GameMode::HasGameMode(config.gameKind)) {
        *error = "no game mode for game kind " + std::to_string(config.gameKind);
        return false;
    }
    if (config.games == 0) {
        *error = "a match needs at least one game";
        return false;
    }
    return true;
}

}  // namespace

bool MatchResult::SameOutcome(const MatchResult& o) const {
    if (playerCount != o.playerCount || games != o.games || winner != o.winner ||
        endFrame != o.endFrame || finished != o.finished || pieceDigest != o.pieceDigest) {
        return false;
    }
    for (uint32_t p = 0; p < kMaxSeats; ++p) {
        const SeatResult& a = seats[p];
        const SeatResult& b = o.seats[p];
        if (a.score != b.score || a.garbageSent != b.garbageSent ||
            a.garbageReceived != b.garbageReceived || a.frames != b.frames || a.fieldOver != b.fieldOver) {
            return false;
        }
    }
    return true;
}

bool RunRecorded(const MatchConfig& config, MatchResult* result, std::vector<uint8_t>* image,
                 std::string* error) {
    if (!CheckConfig(config, error)) return false;
    *result = MatchResult{};
    GameState::Reset();
    ResetModeRecords();
    GameState::MatchSettings* settings = GetGameState();
    settings->playContext = 0;
    settings->link = 0;
    settings->gameKind = config.gameKind;
    settings->playerCount = static_cast<uint8_t>(config.seats.size());
    settings->localPlayerIndex = 0;
    for (uint32_t p = 0; p < config.seats.size(); ++p) {
        GameState::PlayerSetup* setup = GetPlayerSetup(&p);
        // Every seat is a computer seat whose brain reads its script.
        setup->control = static_cast<uint16_t>((setup->control & ~kComputerIdMask) | ((p + 1) << 3));
        setup->klotLevel = static_cast<uint16_t>(config.seats[p].klotan ? (setup->klotLevel | kKlotanSeatBit)
                                                                        : (setup->klotLevel & ~kKlotanSeatBit));
        result->seats[p].klotan = config.seats[p].klotan;
    }
    result->playerCount = static_cast<uint32_t>(config.seats.size());
    SetGlobalRandomState(config.seed);

    Brains brains;
    brains.seats = &config.seats;
    Record record(nullptr);
    // Fixed identity values: the same config gives the same image byte for byte.
    Gumo::Replay::ReplayStamp stamp;
    stamp.millisecondClock = config.seed;
    stamp.randomValue = static_cast<uint16_t>(config.seed >> 16);
    stamp.year = 2026;
    record.SetFixedStamp(stamp);
    Gumo::Replay::RecordLinks links(&record);
    RunnerManagerLink managerLink(&record, nullptr);
    {
        Match match(config.gameKind, result->playerCount, &brains);
        if (!match.HasMode()) {
            *error = "the game mode could not be made";
            return false;
        }
        match.manager()->SetLink(&managerLink);
        result->finished = true;
        for (uint32_t game = 0; game < config.games; ++game) {
            if (game == 0) links.SetupMatch();
            links.BeginGame();
            const auto seed = static_cast<uint32_t>(GlobalRandom(0));
            // The game's seed is the manager's random state before the game draws from it.
            links.StoreGameSeed(seed);
            match.StartGame(seed, game == 0, true, result);
            uint32_t frames = 0;
            while (!match.manager()->IsFinished() && frames < config.maxFrames) {
                match.Frame();
                match.TallyGarbage(result);
                ++frames;
            }
            if (!match.manager()->IsFinished()) result->finished = false;
            links.EndGame();
            match.EndGame(result);
            brains.made.clear();
            ++result->games;
            if (match.manager()->GetEndRequest()) break;
        }
        links.WritePlayerSummaries();
        match.manager()->SetLink(nullptr);
    }
    if (image != nullptr && record.HasImage()) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(record.GetImage());
        image->assign(bytes, bytes + sizeof(Gumo::Replay::Image));
    }
    return true;
}

bool RunPlayback(std::span<const uint8_t> image, const PlaybackConfig& config, MatchResult* result,
                 std::string* error) {
    *result = MatchResult{};
    GameState::Reset();
    ResetModeRecords();
    Player player(nullptr);
    if (!player.Load(image)) {
        *error = player.GetLoadError();
        return false;
    }
    const Gumo::Replay::Header& header = player.GetImage()->header;
    if (!Gumo::GameMode::HasGameMode(header.gameKind)) {
        *error = "replay of game kind " + std::to_string(header.gameKind) + " cannot be played here";
        return false;
    }
    result->playerCount = header.playerCount;
    for (uint32_t p = 0; p < header.playerCount; ++p) {
        result->seats[p].klotan = (player.GetSetup(p).klotLevel & kKlotanSeatBit) != 0;
    }
    player.SetSpeedIndex(config.speedIndex);

    Brains brains;
    Gumo::Replay::PlayerLinks links(&player);
    RunnerManagerLink managerLink(nullptr, &player);
    Match match(header.gameKind, header.playerCount, &brains);
    if (!match.HasMode()) {
        *error = "the game mode could not be made";
        return false;
    }
    match.manager()->SetLink(&managerLink);
    match.manager()->SetWinsPerSet(header.winsPerSet.Get());
    for (uint32_t p = 0; p < header.playerCount; ++p) match.manager()->SetSetCount(p, player.GetSetup(p).setsWon);
    result->finished = true;
    bool seekDone = config.seekAtFrame == 0;
    bool first = true;
    links.SetupMatch();
    bool restarting = false;
    while (!player.IsReplayFinished()) {
        links.BeginGame();
        match.StartGame(links.GetGameSeed(), first, !restarting, result);
        first = false;
        restarting = false;
        uint32_t frames = 0;
        bool restarted = false;
        const uint32_t recordedEnd = player.GetGameEndFrame();
        while (!match.manager()->IsFinished() && frames < config.maxFrames) {
            player.Step({});
            // A fast playback lands on the recorded end one tick at a time, so that the
            // result is read on the frame it was decided, as it was when recorded.
            Gumo::Manager* manager = match.manager();
            if (manager->GetSpeed() > 1.0f &&
                manager->GetTickCount() + static_cast<uint32_t>(manager->GetSpeed()) + 1 >= recordedEnd) {
                manager->SetSpeed(1.0f);
            }
            match.Frame();
            match.TallyGarbage(result);
            ++frames;
            if (config.observer != nullptr) {
                config.observer(config.observerContext, result->ticks + manager->GetTickCount());
            }
            if (!seekDone && match.manager()->GetTickCount() >= config.seekAtFrame) {
                seekDone = true;
                player.StartSeek(config.seekTarget, 0);
            }
            if (player.IsSeekPending()) {
                // The viewer's seek: the game is played again from its start.
                match.DropGame(result);
                links.EndGame();
                for (SeatResult& seat : result->seats) seat.garbageSent = seat.garbageReceived = 0;
                restarted = true;
                restarting = true;
                break;
            }
        }
        if (restarted) continue;
        if (!match.manager()->IsFinished()) result->finished = false;
        links.EndGame();
        match.EndGame(result);
        brains.made.clear();
        ++result->games;
    }
    match.manager()->SetLink(nullptr);
    return true;
}

std::string FormatResult(const MatchResult& r) {
    std::string out;
    char line[200];
    std::snprintf(line, sizeof(line), "games %u\nwinner %d\nend frame %u\nfinished %s\n", r.games, r.winner,
                  r.endFrame, r.finished ? "yes" : "no (frame limit)");
    out += line;
    for (uint32_t p = 0; p < r.playerCount && p < kMaxSeats; ++p) {
        const SeatResult& s = r.seats[p];
        std::snprintf(line, sizeof(line),
                      "player %u (%s): score %u, garbage sent %u, received %u, frames %u%s\n", p,
                      s.klotan ? "four-block" : "blob", s.score, s.garbageSent, s.garbageReceived, s.frames,
                      s.fieldOver ? ", field over" : "");
        out += line;
    }
    return out;
}

}  // namespace MatchRunner
