// The match scene as the program draws it: a seeded match of computer players with the
// program's match parts (displays, field layouts, cut-ins, windows) stepped to the middle of
// play, its displays drawn by the legacy 2D layer and its layouts by the UI manager through
// the main pipeline, a frame at a time.
#include <memory>

#include "bench/src/app/program_screen_frame.h"
#include "src/app/match_parts.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/headless_match.h"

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
// end, so that they take in the next game's set-up (its restart) and start.
enum class From { kMidGame, kGameEnd };

// Seats whose bit is set in `fourBlockSeats` play the four-block rules.
class MatchScreen final : public bench_screen::ProgramScreenFrame {
public:
    MatchScreen(int32_t gameKind, uint8_t players, uint32_t fourBlockSeats = 0, From from = From::kMidGame)
        : gameKind_(gameKind), players_(players), fourBlockSeats_(fourBlockSeats), from_(from) {}
    // The match's tasks go before the fixture's world.
    ~MatchScreen() override { match_.reset(); }
    MatchScreen(const MatchScreen&) = delete;
    MatchScreen& operator=(const MatchScreen&) = delete;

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
        const auto playing = [this] { return match_->GetScene()->GetState() == Gumo::Main::kStatePlay; };
        for (uint32_t i = 0; i < kGameFrameLimit && playing(); ++i) PlayFrames(1);
        if (playing() || match_->HasLeft()) {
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

}  // namespace
