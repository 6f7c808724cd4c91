#include "tools/match_runner/match_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/game_mode_factory.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/swap_player.h"
#include "src/game/mode/think_factory.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace MatchRunner {
namespace {

using Gumo::Input::OperationScript;
using Gumo::Input::ScriptedOperation;
using Gumo::Replay::Player;
using Gumo::Replay::Record;

constexpr uint16_t kKlotanSeatBit = 0x4000;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kComputerIdMask = 0x78;
constexpr int32_t kBossBattleKind = 6;
constexpr uint8_t kBrainSeatBit = 0x80;

// Every seat is recorded as a computer seat; its computer number tells playback who played
// it: 1..4 a script (the seat number plus one), 5..8 a brain. A brain may take more than a
// frame to decide and its field waits for it, so a brain seat is played back by the same
// brain (its operations replaced by the recorded ones) and a scripted seat by a script,
// which is always decided.
uint16_t SessionSeatComputerNumber(uint32_t seat, bool brain) {
    return static_cast<uint16_t>(seat + 1 + (brain ? kMaxSeats : 0));
}

bool SessionSeatWasBrain(const GameState::PlayerSetup& setup) {
    return ((setup.control & kComputerIdMask) >> kComputerIdShift) > kMaxSeats;
}

// The scripted brains of the computer seats: each game's players get fresh ones, kept until
// the match is over (a brain must outlive the player that reads it).
struct Brains {
    const std::vector<SeatConfig>* seats = nullptr;
    bool brainSeats[kMaxSeats] = {};
    std::vector<std::unique_ptr<ScriptedOperation>> made;

    // A brain seat gets the real brain (a work of its player, which destroys it); the others
    // read their scripts.
    [[nodiscard]] bool IsComputer(const Gumo::Player::GumoPlayerBase* player) const {
        const uint32_t seat = player->GetPlayerIndex();
        return seat < kMaxSeats && brainSeats[seat];
    }

    Gumo::Think::IBase* Make(Gumo::Player::GumoPlayerBase* player) {
        const uint32_t seat = player->GetPlayerIndex();
        OperationScript script;
        if (seats != nullptr && seat < seats->size()) script = (*seats)[seat].script;
        made.push_back(std::make_unique<ScriptedOperation>(std::move(script)));
        made.back()->Attach(player);
        return made.back().get();
    }
};

Gumo::Think::IBase* MakeBlobBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                  uint32_t seed, void* context) {
    auto* brains = static_cast<Brains*>(context);
    if (brains->IsComputer(player)) return Gumo::Think::MakeBlobBrain(player, params, seed);
    return brains->Make(player);
}

Gumo::Think::IBase* MakeKlotanBrain(Gumo::Player::GumoPlayerBase* player,
                                    const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void* context) {
    auto* brains = static_cast<Brains*>(context);
    if (brains->IsComputer(player)) return Gumo::Think::MakeKlotanBrain(player, params, seed);
    return brains->Make(player);
}

Gumo::Think::IBase* MakeKlotanBigBangBrain(Gumo::Player::GumoPlayerBase* player,
                                           const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void* context) {
    auto* brains = static_cast<Brains*>(context);
    if (brains->IsComputer(player)) return Gumo::Think::MakeKlotanBigBangBrain(player, params, seed);
    return brains->Make(player);
}

Gumo::Think::IBase* MakeMixedBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                   const Gumo::Think::KlotanThinkParams& level, uint32_t seed, void* context) {
    auto* brains = static_cast<Brains*>(context);
    if (brains->IsComputer(player)) return Gumo::Think::MakeMixedBrain(player, params, level, seed);
    return brains->Make(player);
}

Gumo::Think::ThinkParams* BlobBrainParams(Gumo::Think::IBase* brain, void*) {
    return Gumo::Think::GetBlobBrainParams(brain);
}

uint64_t Mix(uint64_t digest, uint64_t value) { return (digest ^ value) * 0x100000001B3ull; }

// The rule settings (the defaults) and the scripted brains one match starts from.
Gumo::ModeContext MatchModes(Brains* brains) {
    Gumo::ModeContext modes;
    modes.thinkMakers.makeBlob = &MakeBlobBrain;
    modes.thinkMakers.makeKlotan = &MakeKlotanBrain;
    modes.thinkMakers.makeMixed = &MakeMixedBrain;
    modes.thinkMakers.blobParams = &BlobBrainParams;
    modes.thinkMakers.makeKlotanBigBang = &MakeKlotanBigBangBrain;
    modes.thinkMakers.context = brains;
    return modes;
}

// Drives a match through the scene and its main task's sequence, frame by frame, and reads
// the result from the outside: every game's end as the sequence leaves its end of play, a
// game dropped for a seek as the sequence leaves play for the game's end.
class Driver {
public:
    // Only the swap kind's mode makes swap seats; other kinds skip the per-seat type test.
    Driver(Gumo::P2P::HeadlessMatch* match, MatchResult* result, uint32_t maxGameFrames, int32_t gameKind)
        : match_(match),
          result_(result),
          maxGameFrames_(maxGameFrames),
          swapSeats_(gameKind == Gumo::kKindSwap),
          mixedSeats_(gameKind >= Gumo::kKindMixed7 && gameKind <= Gumo::kKindMixedActive) {}

    void SetTickWatcher(TickWatcher watcher, void* context) {
        tickWatcher_ = watcher;
        tickWatcherContext_ = context;
    }

    // Replay viewing: the player whose recorded game ends the fast playback lands on, and
    // the viewer's seek.
    void SetPlayback(Gumo::Replay::Player* player, const PlaybackConfig* config) {
        player_ = player;
        playback_ = config;
        seekDone_ = config->seekAtFrame == 0;
        framesPerTick_ = FramesPerTick(Gumo::Replay::Player::GetSpeedOfIndex(config->speedIndex));
    }

    // Runs until the match screen is left, ending the match after `games` games.
    // False when the match stalls (the sequence never leaves).
    bool Run(uint32_t games) {
        Gumo::P2P::cGumo2P* scene = match_->GetScene();
        // Garbage is counted after every tick, so that the tallies do not depend on how many
        // ticks a frame runs.
        Gumo::MatchContext& context = match_->GetContext();
        context.tickObserver = &Driver::OnTick;
        context.tickObserverContext = this;
        // The games' lengths are counted in ticks; a playback slower than real time spends
        // several frames on one tick.
        const uint64_t tickLimit = static_cast<uint64_t>(games) * (maxGameFrames_ + kGameOverheadFrames) +
                                   static_cast<uint64_t>(maxGameFrames_) * (seekDone_ ? 0 : 1) +
                                   kGameOverheadFrames;
        const uint64_t frameLimit = tickLimit * framesPerTick_;
        for (uint64_t frame = 0; frame < frameLimit && !match_->HasLeft(); ++frame) {
            const uint32_t before = scene->GetState();
            Gumo::Manager* manager = scene->GetManager();
            if (player_ != nullptr && manager != nullptr) KeepFastPlaybackInStep(before, manager);
            match_->Step();
            manager = scene->GetManager();
            if (manager == nullptr) continue;
            AfterFrame(before, scene->GetState(), manager, games);
        }
        context.tickObserver = nullptr;
        context.tickObserverContext = nullptr;
        return match_->HasLeft();
    }

private:
    static void OnTick(void* self) {
        auto* driver = static_cast<Driver*>(self);
        // Garbage still landing once the game is decided belongs to no game's result: a
        // playback leaves at the recorded end and never sees it.
        Gumo::Manager* manager = driver->match_->GetScene()->GetManager();
        if (manager != nullptr && !manager->IsFinished()) driver->TallyGarbage(manager);
        if (manager != nullptr && driver->tickWatcher_ != nullptr) {
            driver->tickWatcher_(driver->tickWatcherContext_, *manager);
        }
    }

    static constexpr uint32_t kGameOverheadFrames = 2000;

    // The most frames a tick takes at a playback speed: one at real time and faster, more
    // below it (a speed of 0, a pause, never ends and is given up as at real time).
    static uint64_t FramesPerTick(float speed) {
        if (speed <= 0.0f || speed >= 1.0f) return 1;
        return static_cast<uint64_t>(std::ceil(1.0f / speed));
    }

    // A playback faster or slower than real time runs at one tick per frame outside play and
    // near the recorded end of the game, as the game was recorded: a game's frame count and
    // its result then do not depend on the playback speed.
    void KeepFastPlaybackInStep(uint32_t state, Gumo::Manager* manager) {
        const float speed = manager->GetSpeed();
        if (speed == 1.0f) return;
        const bool inPlay = state == Gumo::Main::kStatePlay;
        const uint64_t next = uint64_t{manager->GetTickCount()} + static_cast<uint32_t>(speed) + 1;
        const uint64_t recordedEnd = player_->GetGameEndFrame();
        // A game stopped at the frame limit is stopped on the same tick as when recorded.
        const uint64_t limit = uint64_t{playStartTick_} + maxGameFrames_ + 1;
        if (!inPlay || next >= recordedEnd || next >= limit) manager->SetSpeed(1.0f);
    }

    void AfterFrame(uint32_t before, uint32_t now, Gumo::Manager* manager, uint32_t games) {
        using Gumo::Main::kStateEndOfPlay;
        using Gumo::Main::kStatePlay;
        if (now == kStatePlay && before != kStatePlay) OnPlayStarted(manager);
        if (now == kStatePlay) {
            // Counted in ticks, so that the limit falls on the same tick at every speed.
            const uint32_t played = manager->GetTickCount() - playStartTick_;
            if (played > maxGameFrames_ && !manager->IsFinished()) {
                stopped_ = true;
                manager->ForceFinish();
            }
            if (player_ != nullptr && seekDone_ && manager->GetTickCount() > player_->GetGameEndFrame()) {
                result_->playedPastRecording = true;
            }
            if (player_ != nullptr && !seekDone_ && player_->GetGameIndex() == 0 &&
                manager->GetTickCount() >= playback_->seekAtFrame) {
                seekDone_ = true;
                player_->StartSeek(playback_->seekTarget, 0);
            }
        }
        if (before == kStatePlay && now != kStatePlay && now != kStateEndOfPlay) {
            // Left from play: the viewer's seek plays the game again from its start.
            result_->ticks += manager->GetTickCount();
            for (SeatResult& seat : result_->seats) seat.garbageSent = seat.garbageReceived = 0;
            restarting_ = true;
        }
        if (before == kStateEndOfPlay && now != kStateEndOfPlay) OnGameEnded(manager);
        // The runner's game count ends the match when the rules have not already; the request
        // must be in place before the sequence reads it at the end of play.
        const uint32_t limit = player_ != nullptr ? player_->GetGameCount() : games;
        const bool beforeEndOfPlay = now == kStatePlay || now == kStateEndOfPlay;
        if (beforeEndOfPlay && manager->IsFinished() && !manager->GetEndRequest() && result_->games + 1 >= limit) {
            manager->SetEndRequest();
        }
        if (playback_ != nullptr && playback_->observer != nullptr) {
            playback_->observer(playback_->observerContext, result_->ticks + manager->GetTickCount());
        }
    }

    void OnPlayStarted(Gumo::Manager* manager) {
        // The tick before the first one of play, so that it counts as the game's first frame.
        const uint32_t tick = manager->GetTickCount();
        playStartTick_ = tick > 0 ? tick - 1 : 0;
        stopped_ = false;
        if (restarting_) {
            restarting_ = false;
            return;
        }
        for (uint32_t p = 0; p < kMaxSeats; ++p) {
            Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            const Gumo::Next::IBase* next = player ? player->GetNext() : nullptr;
            if (next == nullptr) continue;
            for (int32_t slot = 0; slot < 3; ++slot) {
                if (const Gumo::Next::Piece* piece = next->GetNextPiece(slot)) {
                    result_->pieceDigest = Mix(result_->pieceDigest, piece->word);
                    for (uint32_t c : piece->colour) result_->pieceDigest = Mix(result_->pieceDigest, c);
                }
            }
        }
    }

    // Counts newly announced garbage per sender and target.
    void TallyGarbage(Gumo::Manager* manager) {
        for (uint32_t t = 0; t < kMaxSeats; ++t) {
            Gumo::Player::GumoPlayerBase* target = manager->GetPlayerRaw(t);
            if (const auto* pair = swapSeats_ ? AsSwapPair(target) : nullptr) {
                TallySwapGarbage(t, *pair);
                continue;
            }
            const Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = target ? target->GetOjamaGauge(0) : nullptr;
            if (gauge == nullptr) continue;
            const bool ownTotals = HasOwnSourceTotals(*gauge);
            // A sender whose record holds nothing totals nothing; most ticks no other seat's does.
            const uint32_t held = CountsOnBaseRecords(*gauge) ? gauge->GetHeldSenders() : ~0u;
            if ((held & kSeatBits & ~(1u << t)) == 0) {
                // The seat's own entry is never counted and stays 0.
                std::fill_n(lastSource_[t], kMaxSeats, 0u);
                continue;
            }
            for (uint32_t s = 0; s < kMaxSeats; ++s) {
                if (s == t) continue;
                const bool holds = ((held >> s) & 1u) != 0;
                const uint32_t now = !holds ? 0 : ownTotals ? gauge->GetOwnSourceTotal(s) : gauge->GetSourceTotal(s);
                if (now > lastSource_[t][s]) {
                    const uint32_t added = now - lastSource_[t][s];
                    result_->seats[s].garbageSent += added;
                    result_->seats[t].garbageReceived += added;
                }
                lastSource_[t][s] = now;
            }
        }
    }

    // A gauge of exactly the blob rules' class answers its sender totals without a virtual
    // call each; a derived gauge may count them its own way. The type records are compared by
    // address, which spares comparing their names on every other gauge every tick: should one
    // type ever have two records, the virtual call gives the same totals.
    static bool HasOwnSourceTotals(const Gumo::OjamaGauge::GumoOjamaGaugeBase& gauge) {
        return &typeid(gauge) == &typeid(Gumo::OjamaGauge::GumoOjamaGaugeBase);
    }

    // The blob and four-block gauges count on the base's sender records, whose held mask then
    // tells which senders total anything; the mixed rules' gauge keeps records of its own.
    static bool CountsOnBaseRecords(const Gumo::OjamaGauge::GumoOjamaGaugeBase& gauge) {
        return HasOwnSourceTotals(gauge) || &typeid(gauge) == &typeid(Klotan::OjamaGauge::Base);
    }

    // Asked for every seat every frame: the pair class is final, so comparing the seat's type
    // answers as a cast would, without walking the player's class hierarchy.
    static const Gumo::GameMode::Swap::SwapPlayers* AsSwapPair(const Gumo::Player::GumoPlayerBase* player) {
        using Pair = Gumo::GameMode::Swap::SwapPlayers;
        static_assert(std::is_final_v<Pair>);
        if (player == nullptr || typeid(*player) != typeid(Pair)) return nullptr;
        return static_cast<const Pair*>(player);
    }

    // A swap seat takes garbage on both of its sides; each side counts its senders' sides
    // apart (sender number 2 x seat + side), in its own units. A completed swap merges one
    // side's gauge into the other, which is no new garbage: that tick only takes the new totals.
    void TallySwapGarbage(uint32_t t, const Gumo::GameMode::Swap::SwapPlayers& pair) {
        const bool inputOnBlob = pair.IsInputOnBlobSide();
        const bool merged = inputOnBlob != swapInputOnBlob_[t];
        swapInputOnBlob_[t] = inputOnBlob;
        for (uint32_t side = 0; side < kSwapSides; ++side) {
            const Gumo::Player::GumoPlayerBase* sidePlayer = pair.GetSide(side);
            const Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = sidePlayer ? sidePlayer->GetOjamaGauge(0) : nullptr;
            if (gauge == nullptr) continue;
            for (uint32_t sender = 0; sender < kSwapSenders; ++sender) {
                const uint32_t s = sender / kSwapSides;
                if (s == t) continue;
                const uint32_t now = gauge->GetSourceTotal(sender);
                uint32_t& last = lastSwapSource_[t][side][sender];
                if (!merged && now > last) {
                    result_->seats[s].garbageSent += now - last;
                    result_->seats[t].garbageReceived += now - last;
                }
                last = now;
            }
        }
    }

    void OnGameEnded(Gumo::Manager* manager) {
        result_->winner = manager->GetWinner();
        result_->endFrame = manager->GetTickCount();
        result_->ticks += manager->GetTickCount();
        if (stopped_) result_->finished = false;
        for (uint32_t p = 0; p < kMaxSeats; ++p) {
            Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            if (player == nullptr) continue;
            SeatResult& seat = result_->seats[p];
            seat.score = player->GetScore() ? player->GetScore()->GetScore() : 0;
            seat.frames = player->GetFrameCount();
            seat.fieldOver = player->IsFieldOver();
            // The rule set the mode gave the seat (the marathon kinds make every seat four-block).
            seat.klotan = !player->IsGumoPlayer();
            seat.bothRuleSets = dynamic_cast<const Gumo::GameMode::Swap::SwapPlayers*>(player) != nullptr;
            seat.mixed = mixedSeats_;
        }
        ++result_->games;
    }

    Gumo::P2P::HeadlessMatch* match_;
    TickWatcher tickWatcher_ = nullptr;
    void* tickWatcherContext_ = nullptr;
    MatchResult* result_;
    uint32_t maxGameFrames_;
    bool swapSeats_;
    bool mixedSeats_;
    Gumo::Replay::Player* player_ = nullptr;
    const PlaybackConfig* playback_ = nullptr;
    bool seekDone_ = true;
    uint64_t framesPerTick_ = 1;
    bool restarting_ = false;
    bool stopped_ = false;
    uint32_t playStartTick_ = 0;
    static constexpr uint32_t kSeatBits = (1u << kMaxSeats) - 1;
    uint32_t lastSource_[kMaxSeats][kMaxSeats] = {};
    static constexpr uint32_t kSwapSides = 2;
    static constexpr uint32_t kSwapSenders = kMaxSeats * kSwapSides;
    uint32_t lastSwapSource_[kMaxSeats][kSwapSides][kSwapSenders] = {};
    bool swapInputOnBlob_[kMaxSeats] = {true, true, true, true};
};

// Stores a computer level so that the mode reads it back through the setup's handicap.
void SetComputerLevel(GameState::PlayerSetup* setup, int32_t level) {
    static constexpr int32_t kHandicapOffsets[8] = {-2, -1, 0, 1, 2, 0, 0, 0};
    constexpr uint16_t kLevelMask = 0x3FFF;
    const int32_t stored = std::max(level - kHandicapOffsets[setup->control & 7], 0);
    if (setup->klotLevel & kKlotanSeatBit) {
        setup->klotLevel = static_cast<uint16_t>((setup->klotLevel & ~kLevelMask) | (stored & kLevelMask));
    } else {
        setup->gumoLevel = static_cast<uint16_t>((setup->gumoLevel & 3) | (stored << 2));
    }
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
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    record->matchSettings.localPlayerIndex = 0;
    Brains brains;
    brains.seats = &config.seats;
    for (uint32_t p = 0; p < config.seats.size(); ++p) {
        GameState::PlayerSetup* setup = &record->playerSetups[p];
        const bool brain = config.seats[p].computerLevel >= 0;
        brains.brainSeats[p] = brain;
        setup->control = static_cast<uint16_t>((setup->control & ~kComputerIdMask) |
                                               (SessionSeatComputerNumber(p, brain) << kComputerIdShift));
        setup->klotLevel = static_cast<uint16_t>(config.seats[p].klotan ? (setup->klotLevel | kKlotanSeatBit)
                                                                        : (setup->klotLevel & ~kKlotanSeatBit));
        result->seats[p].klotan = config.seats[p].klotan;
        if (brain) SetComputerLevel(setup, config.seats[p].computerLevel);
    }
    result->playerCount = static_cast<uint32_t>(config.seats.size());
    if (config.gameKind == kBossBattleKind) {
        // The boss plays from the boss seat's own setup; the player's seat is handed to the
        // runner's brains like any other seat (the boss battle gives brains only to seats
        // marked for one).
        record->playerSetups[0].teamVoice = static_cast<uint8_t>(record->playerSetups[0].teamVoice | kBrainSeatBit);
        record->specialSetup = record->playerSetups[1];
    }

    const Gumo::ModeContext modes = MatchModes(&brains);
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = config.gameKind;
    setup.playContext = 0;
    setup.playerCount = static_cast<uint8_t>(config.seats.size());
    // Every game's seed is drawn from the match's generator word, started from the match seed.
    setup.seed = config.seed;
    setup.gameState = record.get();
    setup.modeSettings = &modes;
    Gumo::P2P::HeadlessMatch match(setup);
    Gumo::P2P::cGumo2P* scene = match.GetScene();
    Record* recorder = scene != nullptr ? scene->GetReplayRecord() : nullptr;
    // Boss battles keep no replay, so they have no recorder.
    if (scene == nullptr || (recorder == nullptr && config.gameKind != kBossBattleKind)) {
        *error = "the match could not be built";
        return false;
    }
    // Fixed identity values: the same config gives the same image byte for byte.
    Gumo::Replay::ReplayStamp stamp;
    stamp.millisecondClock = config.seed;
    stamp.randomValue = static_cast<uint16_t>(config.seed >> 16);
    stamp.year = 2026;
    if (recorder != nullptr) recorder->SetFixedStamp(stamp);

    result->finished = true;
    Driver driver(&match, result, config.maxFrames, config.gameKind);
    driver.SetTickWatcher(config.tickWatcher, config.tickWatcherContext);
    const bool left = driver.Run(config.games);
    if (scene->GetMode() == nullptr) {
        *error = "the game mode could not be made";
        return false;
    }
    if (!left) {
        *error = "the match did not end";
        return false;
    }
    if (image != nullptr && recorder != nullptr && recorder->HasImage()) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
        image->assign(bytes, bytes + sizeof(Gumo::Replay::Image));
    }
    return true;
}

bool RunPlayback(std::span<const uint8_t> image, const PlaybackConfig& config, MatchResult* result,
                 std::string* error) {
    *result = MatchResult{};
    if (image.empty()) {
        *error = "the replay is empty";
        return false;
    }
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    // Filled from the replay's seats once it is loaded, before the first game makes its brains.
    Brains brains;
    const Gumo::ModeContext modes = MatchModes(&brains);
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.replay = image;
    setup.gameState = record.get();
    setup.modeSettings = &modes;
    Gumo::P2P::HeadlessMatch match(setup);
    Gumo::P2P::cGumo2P* scene = match.GetScene();
    Player* player = scene != nullptr ? scene->GetReplayPlayer() : nullptr;
    if (player == nullptr) {
        *error = "the match could not be built";
        return false;
    }
    if (!match.GetReplayError().empty()) {
        *error = match.GetReplayError();
        return false;
    }
    const Gumo::Replay::Header& header = player->GetImage()->header;
    if (!Gumo::GameMode::HasGameMode(header.gameKind)) {
        *error = "replay of game kind " + std::to_string(header.gameKind) + " cannot be played here";
        return false;
    }
    result->playerCount = header.playerCount;
    for (uint32_t p = 0; p < header.playerCount; ++p) {
        const GameState::PlayerSetup& recorded = player->GetSetup(p);
        result->seats[p].klotan = (recorded.klotLevel & kKlotanSeatBit) != 0;
        brains.brainSeats[p] = SessionSeatWasBrain(recorded);
    }
    player->SetSpeedIndex(config.speedIndex);

    result->finished = true;
    Driver driver(&match, result, config.maxFrames, header.gameKind);
    driver.SetPlayback(player, &config);
    const bool left = driver.Run(player->GetGameCount());
    if (scene->GetMode() == nullptr) {
        *error = "the game mode could not be made";
        return false;
    }
    if (!left) {
        *error = "the replay did not end";
        return false;
    }
    return true;
}

namespace {
const char* SeatLabel(const SeatResult& seat) {
    if (seat.mixed) return "mixed";
    if (seat.bothRuleSets) return "blob and four-block";
    return seat.klotan ? "four-block" : "blob";
}
}  // namespace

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
                      SeatLabel(s), s.score, s.garbageSent, s.garbageReceived, s.frames,
                      s.fieldOver ? ", field over" : "");
        out += line;
    }
    return out;
}

}  // namespace MatchRunner
