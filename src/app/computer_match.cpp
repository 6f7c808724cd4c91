#include "src/app/computer_match.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/framework/app/application.h"
#include "src/app/match_parts.h"
#include "src/app/menu_match.h"
#include "src/app/replay_save_thread.h"
#include "src/app/replay_store_file.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/mode/think_factory.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/platform/utf_convert.h"
#include "src/game/rules/game_kind.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/system/rich_presence.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/win/input_win.h"
#include "src/sound/sound_front_end.h"

namespace app {
namespace {

// The versus kind: blob and four-block players side by side, garbage both ways.
constexpr int32_t kVersusKind = 1;
constexpr uint16_t kKlotanSeatBit = 0x4000;
constexpr uint16_t kLevelMask = 0x3FFF;
constexpr uint16_t kComputerIdShift = 3;
// The stored level is read back with the handicap's offset (handicap 0: -2).
constexpr int32_t kHandicapZeroOffset = -2;
// Online, each machine's brain plays its own seat; the other seat's bytes come from the net.
constexpr uint8_t kComputerMatchBrainSeat = 0x80;
constexpr uint16_t kComputerMatchHandicapBits = 3;
constexpr int32_t kOnlinePlayContext = 1;

}  // namespace

void SetComputerSeat(GameState::PlayerSetup* setup, uint32_t seat, int32_t level, bool fourBlock) {
    setup->control = static_cast<uint16_t>((seat + 1) << kComputerIdShift);
    const int32_t stored = level - kHandicapZeroOffset;
    if (fourBlock) {
        setup->klotLevel = static_cast<uint16_t>(kKlotanSeatBit | (stored & kLevelMask));
    } else {
        setup->gumoLevel = static_cast<uint16_t>(stored << 2);
    }
}

std::string SeatLabelOfSetup(const GameState::PlayerSetup& setup, bool mixedGame) {
    const char* kind = mixedGame ? "mixed" : (Gumo::GameMode::IsKlotanSetup(setup) ? "four-block" : "blob");
    if (Gumo::GameMode::IsHumanSetup(setup)) return std::string(kind) + " player";
    return std::string(kind) + " level " + std::to_string(Gumo::GameMode::GetComputerLevel(setup));
}

ComputerMatch::ComputerMatch(const ComputerMatchOptions& options, bool headless)
    : options_(options), headless_(headless), stepsAhead_(headless && options.captureFolder.empty()) {}

ComputerMatch::~ComputerMatch() {
    replaySave_.reset();
    match_.reset();
    RichPresence::GetInstance().SetUsers(nullptr);
    Gumo::Think::SetThinkMakers(Gumo::Think::ThinkMakers{});
}

void ComputerMatch::SetOnline(Gumo::NetPlayPort* port, uint8_t localSeat, const net::MatchingInet_Win* room) {
    online_ = port;
    localSeat_ = localSeat;
    room_ = room;
}

std::string ComputerMatch::SeatName(uint32_t seat) const {
    if (online_ != nullptr) {
        // Both machines name a seat alike: by the name its player's member record carries.
        const GameState::PlayerSetup* setup = GetPlayerSetup(&seat);
        const std::u16string name(setup->secondName,
                                  std::char_traits<char16_t>::length(setup->secondName));
        return name.empty() ? std::string("the player of seat ") + std::to_string(seat)
                            : Platform::WideStringToUtf8(name) + "'s blob";
    }
    if (IsReplayView()) {
        // A viewed replay brings its own seats, whatever this command line asks for.
        const Gumo::P2P::cGumo2P* scene = match_ != nullptr ? match_->GetScene() : nullptr;
        const Gumo::Replay::Player* player = scene != nullptr ? scene->GetReplayPlayer() : nullptr;
        const Gumo::Replay::Image* image = player != nullptr ? player->GetImage() : nullptr;
        if (image == nullptr) return "seat " + std::to_string(seat);
        const int32_t kind = image->header.gameKind;
        const bool mixed = kind >= Gumo::kKindMixed7 && kind <= Gumo::kKindMixedActive;
        return SeatLabelOfSetup(player->GetSetup(seat), mixed);
    }
    const char* kind = options_.mixed ? "mixed" : (options_.klotan[seat] ? "four-block" : "blob");
    return std::string(kind) + " level " + std::to_string(options_.levels[seat]);
}

void ComputerMatch::Begin() {
    begun_ = true;
    GameState::Reset();
    Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
    GetGameState()->localPlayerIndex = online_ != nullptr ? localSeat_ : 0;
    for (uint32_t p = 0; online_ != nullptr && p < 2; ++p) {
        // Both machines mark both seats as brain seats: the local one thinks, the remote one
        // plays the bytes that arrive. This machine's level is the first of --levels.
        GameState::PlayerSetup* setup = GetPlayerSetup(&p);
        setup->teamVoice = static_cast<uint8_t>(setup->teamVoice | kComputerMatchBrainSeat);
        setup->gumoLevel = static_cast<uint16_t>((setup->gumoLevel & kComputerMatchHandicapBits) |
                                                 (static_cast<uint32_t>(options_.levels[0]) << 2));
    }
    for (uint32_t p = 0; online_ == nullptr && p < 2; ++p) {
        SetComputerSeat(GetPlayerSetup(&p), p, options_.levels[p], options_.klotan[p] && !options_.mixed);
    }
    if (online_ != nullptr && room_ != nullptr) {
        SetPlayerCount(2);
        room_->ApplyMemberRecordsToSetups();
    }
    RegisterMatchParts();
    if (IsReplayView() && !LoadReplay()) {
        exitCode_ = 1;
        done_ = true;
        rk::fw::Application::RequestExit(exitCode_);
        return;
    }
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = options_.mixed ? Gumo::kKindMixedActive : kVersusKind;
    setup.playContext = 0;
    setup.playerCount = 2;
    setup.seed = options_.seed;
    if (online_ != nullptr) {
        setup.gameKind = Gumo::kKindNormal;
        setup.playContext = kOnlinePlayContext;
        setup.online = online_;
        setup.localPlayerIndex = localSeat_;
    }
    const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
    const UserEntryManager* users = input != nullptr ? input->GetUserEntryManager() : nullptr;
    stats_ = std::make_unique<Stats>(nullptr, users);
    RichPresence::GetInstance().SetUsers(users);
    recorder_ = std::make_unique<SaveMatchRecorder>(stats_.get());
    setup.recorder = recorder_.get();
    // A viewed replay brings its own settings, setups and seeds; nothing of it is recorded.
    if (IsReplayView()) {
        setup.replay = replayImage_;
        setup.recorder = nullptr;
        // Somebody watches a replay shown in a window: the playback controls are theirs.
        if (!headless_ && options_.captureFolder.empty()) {
            viewer_ = MakeInputLayerPeople();
            setup.people = viewer_.get();
        }
    }
    // The program's one match is the one a person watches.
    setup.displays = true;
    setup.partMakers = MatchPartMakers();
    setup.partMakers.stagePacks = stagePacks_;
    setup.partMakers.gameKindPacks = gameKindPacks_;
    match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
    if (IsReplayView() && !match_->GetReplayError().empty()) {
        std::fprintf(stderr, "replay: %s\n", match_->GetReplayError().c_str());
        match_.reset();
        exitCode_ = 1;
        done_ = true;
        rk::fw::Application::RequestExit(exitCode_);
        return;
    }
    if (match_->GetScene() == nullptr) {
        std::printf("the match could not be built\n");
        exitCode_ = 1;
        done_ = true;
        rk::fw::Application::RequestExit(exitCode_);
        return;
    }
    // Online the seed is the host's, which arrives with the first game.
    if (online_ != nullptr) return;
    if (IsReplayView()) {
        std::printf("match: the replay in slot %u of %s\n", replaySlot_, options_.replayFile.c_str());
        std::fflush(stdout);
        return;
    }
    std::printf("match: seat 0 %s against seat 1 %s, seed %u\n", SeatName(0).c_str(), SeatName(1).c_str(),
                options_.seed);
    std::fflush(stdout);
}

void ComputerMatch::PrintOnlineStart() {
    const Gumo::NetPlay* relay = match_->GetContext().netPlay;
    if (startPrinted_ || relay == nullptr || !relay->HasSharedSeed()) return;
    startPrinted_ = true;
    std::printf("match: seat 0 %s against seat 1 %s, game seed %u; this machine's computer plays seat %u at "
                "level %d\n",
                SeatName(0).c_str(), SeatName(1).c_str(), relay->GetSharedSeed(), localSeat_, options_.levels[0]);
    std::fflush(stdout);
}

void ComputerMatch::Frame() {
    if (done_) return;
    if (!begun_) {
        Begin();
    } else {
        Watch();
    }
    StepMatchTasks();
    // Every task frame is watched, however many a program frame steps.
    for (uint32_t step = 1; step < kSequenceStepsPerFrame && StepsSequenceAhead(); ++step) {
        // Nothing paints them: each task frame lets go of the draw lists the one before
        // registered, as a program frame does, or every registration would walk them.
        DrawList::ClearLists();
        Watch();
        StepMatchTasks();
    }
}

void ComputerMatch::StepMatchTasks() {
    // The match steps its own task tree; the program's frame updates the online layer.
    if (match_ != nullptr && match_->GetScene() != nullptr) match_->StepTasks();
}

// A headless match played offline and captured by nobody: the stretches of its sequence that
// wait on the match's own task frames run many of them in one program frame. A voice is heard,
// and the result windows animate, in program frames: while either is waited on, a program frame
// steps the match once, as everywhere else, so the match plays and records the same frames.
bool ComputerMatch::StepsSequenceAhead() const {
    if (done_ || !stepsAhead_ || online_ != nullptr || match_ == nullptr) return false;
    const Gumo::P2P::cGumo2P* scene = match_->GetScene();
    const Gumo::Manager* manager = scene != nullptr ? scene->GetManager() : nullptr;
    if (manager == nullptr || IsVoiceHeard()) return false;
    switch (scene->GetState()) {
        case Gumo::Main::kStateEndOfPlay:
            // The fields end their game tick by tick; the result phase waits for the voices.
            return manager->IsPlayEnded() && manager->IsBeforeResult();
        case Gumo::Main::kStateResultWait:
            return manager->IsFinished();
        default:
            return false;
    }
}

bool ComputerMatch::IsVoiceHeard() {
    const Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    return sound != nullptr && sound->IsAnyVoicePlaying();
}

void ComputerMatch::Watch() {
    if (++framesRun_ > kMaxMatchFrames) {
        GiveUp();
        return;
    }
    Gumo::P2P::cGumo2P* scene = match_->GetScene();
    Gumo::Manager* manager = scene->GetManager();
    if (manager != nullptr) {
        if (online_ != nullptr) PrintOnlineStart();
        if (headless_) PaceHeadless(manager);
        lastTick_ = manager->GetTickCount();
        for (uint32_t p = 0; p < 2; ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            if (player != nullptr && player->GetScore() != nullptr) scores_[p] = player->GetScore()->GetScore();
        }
        if (manager->IsPlaying() && lastTick_ >= nextProgress_) {
            PrintProgress(lastTick_);
            nextProgress_ = lastTick_ - lastTick_ % kProgressTicks + kProgressTicks;
        }
        if (manager->IsPlaying() && lastTick_ >= kMaxGameTicks && !manager->IsFinished()) {
            manager->ForceFinish();
            stopped_ = true;
            endTick_ = MatchFrame(manager);
        }
        if (!decided_ && !stopped_ && manager->IsFinished()) NoteDecision(manager);
    }
    const bool over = decided_ || stopped_;
    // One game is the whole match: the scene leaves once this game has ended.
    if (over && manager != nullptr && manager->IsFinished() && !manager->GetEndRequest()) manager->SetEndRequest();
    if (over) ++endFrames_;
    if (match_->HasLeft() || endFrames_ > kEndGraceFrames) Finish();
}

// The game's frame as both machines of an online match count it: the seats' own frames,
// which a wait for the other machine does not advance (the manager's ticks do).
uint32_t ComputerMatch::MatchFrame(const Gumo::Manager* manager) {
    uint32_t frame = 0;
    for (uint32_t p = 0; p < 2; ++p) {
        if (const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p)) {
            frame = std::max(frame, player->GetFrameCount());
        }
    }
    return frame;
}

// The result is the manager's: its winning team's seat, or a draw when it declared none.
void ComputerMatch::NoteDecision(Gumo::Manager* manager) {
    decided_ = true;
    const int32_t team = manager->GetWinner();
    for (uint32_t p = 0; p < 2 && team >= 0; ++p) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
        if (player != nullptr && static_cast<int32_t>(player->GetTeamIndex()) == team) winnerSeat_ = static_cast<int32_t>(p);
    }
    // The frame the decision counts from: the last loser's top-out, which both machines of an
    // online match reach in step. The winner's own end comes later and, on the machine that
    // plays it, runs ahead of the other seat, so it is used only when nobody went over.
    const uint32_t lastLoss = LastLossFrame(manager);
    if (lastLoss != 0) endTick_ = lastLoss;
    else endTick_ = manager->GetTimerFrames() != 0 ? manager->GetTimerFrames() : MatchFrame(manager);
}

uint32_t ComputerMatch::LastLossFrame(const Gumo::Manager* manager) {
    uint32_t frame = 0;
    for (uint32_t p = 0; p < 2; ++p) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
        if (player != nullptr && player->IsFieldOver()) frame = std::max(frame, player->GetLoseFrame());
    }
    return frame;
}

void ComputerMatch::GiveUp() {
    done_ = true;
    exitCode_ = 1;
    std::fprintf(stderr, "the match did not end within %u frames; it was given up without a result\n",
                 kMaxMatchFrames);
    std::fflush(stdout);
    rk::fw::Application::RequestExit(exitCode_);
}

void ComputerMatch::PaceHeadless(Gumo::Manager* manager) {
    const bool playing = manager->IsPlaying();
    const bool waiting = IsWaitingForOtherMachine(manager, playing);
    manager->SetSpeed(playing && !waiting ? kHeadlessSpeed : 1.0f);
    if (waiting) waitPacer_.Pace();
}

// The match sequence waiting at a step barrier (before the game and after it) is held for the
// other machine; during play, a seat that made no move over whole frames is held for it (or for
// its operations), and so is a machine whose records the other has not acknowledged.
bool ComputerMatch::IsWaitingForOtherMachine(Gumo::Manager* manager, bool playing) {
    if (online_ == nullptr || stopped_) return false;
    const Gumo::NetPlay* relay = match_->GetContext().netPlay;
    if (relay == nullptr) return false;
    if (relay->GetBarrierState() != 0) return true;
    if (!playing || decided_) return false;
    const uint32_t ticks = manager->GetTickCount() - lastTick_;
    uint32_t stuck = 0;
    for (uint32_t p = 0; p < 2; ++p) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
        const uint32_t frame = player != nullptr ? player->GetFrameCount() : 0;
        const bool moved = player == nullptr || player->IsFieldOver() || frame != seatFrames_[p];
        seatFrames_[p] = frame;
        stuckTicks_[p] = moved ? 0 : stuckTicks_[p] + ticks;
        stuck = std::max(stuck, stuckTicks_[p]);
    }
    return stuck >= kOnlineStuckTicks || relay->GetUnconfirmedCount(localSeat_) > kOnlineRunAheadRecords;
}

void ComputerMatch::PrintProgress(uint32_t tick) {
    Gumo::Manager* manager = match_->GetScene()->GetManager();
    uint32_t garbage[2] = {0, 0};
    for (uint32_t p = 0; p < 2; ++p) {
        if (const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p)) garbage[p] = player->GetOjamaTotal();
    }
    std::printf("frame %6u  score %7u : %-7u  garbage %4u : %u\n", tick, scores_[0], scores_[1], garbage[0], garbage[1]);
    std::fflush(stdout);
}

void ComputerMatch::Finish() {
    done_ = true;
    if (endTick_ == 0) endTick_ = lastTick_;
    const uint32_t seconds = endTick_ / 60;
    if (winnerSeat_ >= 0) {
        const auto winner = static_cast<uint32_t>(winnerSeat_);
        std::printf("result: seat %u (%s) wins after %u frames (%u:%02u of game time)\n", winner,
                    SeatName(winner).c_str(), endTick_, seconds / 60, seconds % 60);
    } else if (decided_) {
        std::printf("result: a draw after %u frames (%u:%02u of game time)\n", endTick_, seconds / 60, seconds % 60);
    } else if (stopped_) {
        std::printf("result: no field went over; the game was stopped after %u frames\n", endTick_);
    } else {
        std::printf("result: the match ended undecided after %u frames\n", endTick_);
    }
    std::printf("final score %u : %u\n", scores_[0], scores_[1]);
    if (!IsReplayView()) SaveReplay();
    std::fflush(stdout);
    rk::fw::Application::RequestExit(exitCode_);
}

void ComputerMatch::SaveReplay() { replaySave_ = SaveMatchReplay(match_->GetScene(), ProgramReplayStorePath().c_str()); }

std::unique_ptr<ReplaySaveThread> ComputerMatch::TakeReplaySave() { return std::move(replaySave_); }

std::unique_ptr<ReplaySaveThread> SaveMatchReplay(Gumo::P2P::cGumo2P* scene, const char* storeFile) {
    Gumo::Replay::Record* record = scene != nullptr ? scene->GetReplayRecord() : nullptr;
    if (record == nullptr) {
        std::printf("no replay was recorded\n");
        return nullptr;
    }
    if (!record->HasImage() && record->IsRecording()) {
        // The scene did not close the match itself: close the recorded game here.
        record->EndGame();
        record->WritePlayerSummaries();
    }
    if (!record->HasImage()) {
        std::printf("no replay was recorded\n");
        return nullptr;
    }
    return std::make_unique<ReplaySaveThread>(record->GetImage(), sizeof(*record->GetImage()), storeFile);
}

bool ComputerMatch::LoadReplay() {
    std::string error;
    if (options_.replaySlot >= 0) {
        replaySlot_ = static_cast<uint32_t>(options_.replaySlot);
        if (LoadReplayFromStore(options_.replayFile.c_str(), replaySlot_, &replayImage_, &error)) return true;
        std::fprintf(stderr, "replay: %s\n", error.c_str());
        return false;
    }
    for (replaySlot_ = 0; replaySlot_ < ExtSaveDataUtility::kSlotCount; ++replaySlot_) {
        if (LoadReplayFromStore(options_.replayFile.c_str(), replaySlot_, &replayImage_, &error)) return true;
        // A file without a store has no slot to look further in.
        if (error.find("holds no replay store") != std::string::npos) break;
    }
    std::fprintf(stderr, "replay: %s\n",
                 replaySlot_ < ExtSaveDataUtility::kSlotCount ? error.c_str()
                                                              : (options_.replayFile + " holds no replay").c_str());
    return false;
}

}  // namespace app
