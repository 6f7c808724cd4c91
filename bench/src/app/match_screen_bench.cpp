// The match scene as the program draws it: a seeded match of computer players with the
// program's match parts (displays, field layouts, cut-ins, windows) stepped to the middle of
// play, its displays drawn by the legacy 2D layer and its layouts by the UI manager through
// the main pipeline, a frame at a time. Beside the frame benchmarks, the peak memory of a
// four-player match drawn from its start to a decided game, heap by heap.
#include <memory>
#include <string>

#include "bench/src/app/program_screen_frame.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/framework/heap/app_memory.h"
#include "src/app/match_parts.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/app_heap_manager.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/counting_allocator.h"

namespace {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kSeed = 20261215;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevelShift = 2;
constexpr uint16_t kLevel = 11;  // the strongest computer: it chains, so effects and garbage show
constexpr uint16_t kFourBlockSeat = 0x4000;
constexpr uint16_t kFourBlockLevel = 9;
constexpr uint32_t kFrameLimit = 600;
constexpr int kFramesIntoPlay = 900;
constexpr uint32_t kGameFrameLimit = 30000;
constexpr uint16_t kGamesToWinTheSet = 3;

// Where the measured frames begin: the middle of the first game's play, or the first game's
// end, so that they take in the next game's set-up (its restart) and start; or the first
// frame of play.
enum class From { kMidGame, kGameEnd, kPlayStart };

// Seats whose bit is set in `fourBlockSeats` play the four-block rules.
class MatchScreen final : public bench_screen::ProgramScreenFrame {
public:
    MatchScreen(int32_t gameKind, uint8_t players, uint32_t fourBlockSeats = 0, From from = From::kMidGame)
        : gameKind_(gameKind), players_(players), fourBlockSeats_(fourBlockSeats), from_(from) {}
    // The match's tasks go before the fixture's world.
    ~MatchScreen() override { match_.reset(); }
    MatchScreen(const MatchScreen&) = delete;
    MatchScreen& operator=(const MatchScreen&) = delete;

    [[nodiscard]] bool IsPlaying() const { return match_->GetScene()->GetState() == Gumo::Main::kStatePlay; }
    [[nodiscard]] bool HasLeft() const { return match_->HasLeft(); }
    // What the fixture's two heaps held at most: the game's objects, files and packs, and the
    // renderer's objects.
    [[nodiscard]] uint64_t GameHeapPeakBytes() const { return heap_.PeakBytes(); }
    [[nodiscard]] uint64_t RendererHeapPeakBytes() const { return allocator_.PeakBytes(); }

private:
    bool Build(const char** why) override {
        Gumo::Think::RegisterBrains();
        SeatComputers();
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind_;
        setup.playContext = 0;
        setup.playerCount = players_;
        setup.seed = kSeed;
        setup.displays = true;
        setup.partMakers = app::MatchPartMakers();
        setup.partMakers.uiGame = world_.Game();
        // A set of three won games goes on after the first game.
        modeSettings_ = Gumo::ModeContext::Process();
        modeSettings_.mixedRules.setsToWin = 1;
        modeSettings_.mixedRules.pointsToWin = kGamesToWinTheSet;
        if (from_ == From::kGameEnd) setup.modeSettings = &modeSettings_;
        match_ = std::make_unique<HeadlessMatch>(setup);
        if (match_->GetScene() == nullptr) {
            *why = "the match could not be built";
            return false;
        }
        for (uint32_t i = 0; i < kFrameLimit && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            PlayFrames(1);
        }
        if (from_ == From::kGameEnd) return PlayToTheGameEnd(why);
        if (from_ == From::kPlayStart) return true;
        PlayFrames(kFramesIntoPlay);
        if (match_->HasLeft()) {
            *why = "the match ended before the frame worth measuring";
            return false;
        }
        return true;
    }

    void StepTasks() override { match_->Step(); }

    // Plays until the first game's play has ended: its end, the next game's set-up and start
    // are still to come.
    bool PlayToTheGameEnd(const char** why) {
        for (uint32_t i = 0; i < kGameFrameLimit && IsPlaying(); ++i) PlayFrames(1);
        if (IsPlaying() || match_->HasLeft()) {
            *why = "the first game did not end while the match went on";
            return false;
        }
        return true;
    }

    void SeatComputers() const {
        for (uint32_t p = 0; p < players_; ++p) {
            GameState::PlayerSetup& setup = GameState::Get().playerSetups[p];
            setup.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
            setup.gumoLevel = static_cast<uint16_t>(kLevel << kLevelShift);
            if ((fourBlockSeats_ >> p & 1u) != 0) setup.klotLevel = static_cast<uint16_t>(kFourBlockSeat | kFourBlockLevel);
            setup.characterId = static_cast<uint8_t>(p);
        }
    }

    int32_t gameKind_;
    uint8_t players_;
    uint32_t fourBlockSeats_;
    From from_;
    Gumo::ModeContext modeSettings_;
    std::unique_ptr<HeadlessMatch> match_;
};

constexpr uint32_t kBothSeats = 0b11;
constexpr uint32_t kAllFourSeats = 0b1111;

SCREEN_FRAME_BENCHMARK(TwoPlayerBlobMatch, [] { return std::make_unique<MatchScreen>(Gumo::kKindGumoVersusKlotan, 2); });
SCREEN_FRAME_BENCHMARK(TwoPlayerFourBlockMatch,
                       [] { return std::make_unique<MatchScreen>(Gumo::kKindGumoVersusKlotan, 2, kBothSeats); });
SCREEN_FRAME_BENCHMARK(TwoPlayerMixedMatch, [] { return std::make_unique<MatchScreen>(Gumo::kKindMixedActive, 2); });
SCREEN_FRAME_BENCHMARK(FourPlayerBlobMatch, [] { return std::make_unique<MatchScreen>(Gumo::kKindGumoVersusKlotan, 4); });
SCREEN_FRAME_BENCHMARK(FourPlayerFourBlockMatch,
                       [] { return std::make_unique<MatchScreen>(Gumo::kKindGumoVersusKlotan, 4, kAllFourSeats); });
SCREEN_FRAME_BENCHMARK(FourPlayerMixedMatch, [] { return std::make_unique<MatchScreen>(Gumo::kKindMixedActive, 4); });
// From the first game's end on: the next game's set-up is among the measured frames.
SCREEN_FRAME_BENCHMARK(TwoPlayerBlobMatchNextGame,
                       [] { return std::make_unique<MatchScreen>(Gumo::kKindGumoVersusKlotan, 2, 0, From::kGameEnd); });
SCREEN_FRAME_BENCHMARK(FourPlayerBlobMatchNextGame,
                       [] { return std::make_unique<MatchScreen>(Gumo::kKindGumoVersusKlotan, 4, 0, From::kGameEnd); });

// The game's four named heaps, made with the game's sizes and published as the process's own
// for one benchmark, so that whatever the game takes from them during the match shows in
// their peaks. Their memory comes from the C heap, untouched until used.
class GameHeaps {
public:
    GameHeaps() : savedSizes_(app::fnd::GetAppHeapSizes()) {
        app::fnd::SetAppHeapSizes(app::fnd::AppHeapSizes{});
        WithParentPublished([] { app::fnd::CreateAppHeapManager(); });
    }
    ~GameHeaps() {
        WithParentPublished([] { app::fnd::DestroyAppHeapManager(); });
        app::fnd::SetAppHeapSizes(savedSizes_);
    }
    GameHeaps(const GameHeaps&) = delete;
    GameHeaps& operator=(const GameHeaps&) = delete;

    [[nodiscard]] bool IsReady() const {
        const app::fnd::AppHeapManager* heaps = app::fnd::GetAppHeapManager();
        return heaps != nullptr && heaps->IsReady();
    }

    static void ReportPeaks(benchmark::State& state) {
        for (const app::fnd::AppHeapUse& use : app::fnd::GetAppHeapManager()->GetHeapUse()) {
            state.counters[std::string(use.name) + "_peak_bytes"] = static_cast<double>(use.peak);
            state.counters[std::string(use.name) + "_budget_bytes"] = static_cast<double>(use.budget);
        }
    }

private:
    // The manager is made on, and given back to, the allocator published at that moment.
    template <class Call>
    void WithParentPublished(Call&& call) {
        rk::fnd::AllocatorHolder* previous = rk::fnd::GetGlobalAllocatorHolder();
        rk::fnd::SetGlobalAllocatorHolder(&parentHolder_);
        call();
        rk::fnd::SetGlobalAllocatorHolder(previous);
    }

    test_support::CountingAllocator parent_;
    qel::fnd::IAllocator* parentHolder_ = &parent_;
    app::fnd::AppHeapSizes savedSizes_;
};

// Frames drawn after the decided game: the end of play, the result's showing.
constexpr uint32_t kFramesAfterTheDecision = 180;

// One run: the match built, then drawn frame by frame from its first frame of play until its
// first game is decided and a little after. Reports each of the game's heaps' peak against its
// size, and the peaks of what the program takes from its default heap ("module", in the
// "main" region), which here is spread over the operator new and the fixture's two heaps.
void RunMatchMemory(benchmark::State& state, int32_t gameKind, uint32_t fourBlockSeats) {
    constexpr uint8_t kPlayers = 4;
    GameHeaps heaps;
    if (!heaps.IsReady()) {
        state.SkipWithError("the game's heaps could not be made");
        return;
    }
    test_support::ResetGlobalNewPeak();
    const uint64_t newBytesBefore = test_support::GlobalNewLiveBytes();
    auto screen = std::make_unique<MatchScreen>(gameKind, kPlayers, fourBlockSeats, From::kPlayStart);
    const char* why = "the screen could not be prepared";
    if (!screen->Prepare(&why)) {
        state.SkipWithError(why);
        return;
    }
    uint32_t frames = 0;
    for (auto _ : state) {
        for (; frames < kGameFrameLimit && screen->IsPlaying(); ++frames) {
            screen->Update();
            screen->Evaluate();
            screen->Draw();
        }
        for (uint32_t i = 0; i < kFramesAfterTheDecision && !screen->HasLeft(); ++i, ++frames) {
            screen->Update();
            screen->Evaluate();
            screen->Draw();
        }
    }
    if (screen->IsPlaying()) {
        state.SkipWithError("the game was not decided within the frame limit");
        return;
    }
    state.counters["frames"] = static_cast<double>(frames);
    GameHeaps::ReportPeaks(state);
    state.counters["new_peak_bytes"] = static_cast<double>(test_support::GlobalNewPeakBytes() - newBytesBefore);
    state.counters["game_heap_peak_bytes"] = static_cast<double>(screen->GameHeapPeakBytes());
    state.counters["renderer_heap_peak_bytes"] = static_cast<double>(screen->RendererHeapPeakBytes());
    state.counters["main_region_budget_bytes"] = static_cast<double>(rk::fw::ProgramHeapDesc().mainSize);
}

bool RegisterMatchMemory(const char* name, int32_t gameKind, uint32_t fourBlockSeats) {
    benchmark::RegisterBenchmark(name, [gameKind, fourBlockSeats](benchmark::State& state) {
        RunMatchMemory(state, gameKind, fourBlockSeats);
    })->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    return true;
}

[[maybe_unused]] const bool g_matchMemoryRegistered =
    RegisterMatchMemory("FourPlayerBlobMatchMemory", Gumo::kKindGumoVersusKlotan, 0) &&
    RegisterMatchMemory("FourPlayerFourBlockMatchMemory", Gumo::kKindGumoVersusKlotan, kAllFourSeats) &&
    RegisterMatchMemory("FourPlayerMixedMatchMemory", Gumo::kKindMixedActive, 0);

}  // namespace
