#include "src/app/tour_stops.h"

#include "platform/input/dik_key.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/system/input.h"

namespace app {
namespace {

// Fixed seeds and levels: the tour shows the same frames on every run.
constexpr uint32_t kTourSeed = 20261215;
constexpr uint8_t kStrong = 9;
constexpr uint8_t kWeak = 0;
constexpr uint8_t kMiddle = 5;

constexpr TourMatchPlan kBlobTwoPlayers{Gumo::kKindNormal, 2, kTourSeed, {kStrong, kWeak}, {}};
constexpr TourMatchPlan kBlobFourPlayers{Gumo::kKindNormal, 4, kTourSeed, {kStrong, kWeak, kMiddle, kStrong}, {}};
constexpr TourMatchPlan kBlobAgainstFourBlock{
    Gumo::kKindGumoVersusKlotan, 2, kTourSeed, {kStrong, kStrong}, {false, true}};
constexpr TourMatchPlan kFourBlockTwoPlayers{
    Gumo::kKindGumoVersusKlotan, 2, kTourSeed, {kStrong, kStrong}, {true, true}};
constexpr TourMatchPlan kFourBlockFourPlayers{
    Gumo::kKindGumoVersusKlotan, 4, kTourSeed, {kStrong, kWeak, kMiddle, kStrong}, {true, true, true, true}};
constexpr TourMatchPlan kMixed{Gumo::kKindMixedActive, 2, kTourSeed, {kStrong, kMiddle}, {}};

constexpr uint32_t kShortly = 1;
constexpr uint32_t kNoticeShowing = 10;
constexpr uint32_t kLogoShowing = 10;
constexpr uint32_t kChainShowing = 10;
constexpr uint32_t kResultShowing = 60;
constexpr uint32_t kWellInto = 900;

// The out-game screens' keys: each waits for the screen before to have opened.
constexpr uint8_t kEnter = platform::input::dik::kReturn;
constexpr uint32_t kDecide = Input::button::kDecide;
constexpr uint32_t kScreenOpened = 90;
constexpr uint32_t kScreenShowing = 60;

// The title's main menu button, where its cursor starts.
constexpr TourPress kToMainMenu[] = {{kEnter, kDecide, kScreenOpened}};

constexpr TourStop kStops[] = {
    {"attention", TourReach::kStartUp, nullptr, TourMoment::kNoticeHeld, kNoticeShowing},
    {"logo", TourReach::kStartUp, nullptr, TourMoment::kLogoHeld, kLogoShowing},
    {"blob_2p_start", TourReach::kNewMatch, &kBlobTwoPlayers, TourMoment::kPlay, kShortly},
    {"blob_2p_chain", TourReach::kSameMatch, nullptr, TourMoment::kChainCount, kChainShowing},
    {"blob_2p_result", TourReach::kSameMatch, nullptr, TourMoment::kDecided, kResultShowing},
    {"blob_4p", TourReach::kNewMatch, &kBlobFourPlayers, TourMoment::kPlay, kWellInto},
    {"blob_vs_four_block", TourReach::kNewMatch, &kBlobAgainstFourBlock, TourMoment::kPlay, kWellInto},
    {"four_block_2p", TourReach::kNewMatch, &kFourBlockTwoPlayers, TourMoment::kPlay, kWellInto},
    {"four_block_4p", TourReach::kNewMatch, &kFourBlockFourPlayers, TourMoment::kPlay, kWellInto},
    {"mixed", TourReach::kNewMatch, &kMixed, TourMoment::kPlay, kWellInto},
    {"replay", TourReach::kReplay, nullptr, TourMoment::kPlay, kWellInto},
    {"title", TourReach::kBackToTitle, nullptr, TourMoment::kSceneShown, kScreenShowing, SceneSequence::kSceneTitle},
    {"main_menu", TourReach::kPresses, nullptr, TourMoment::kSceneShown, kScreenShowing, SceneSequence::kSceneMainMenu,
     kToMainMenu},
    {"error_room_lost", TourReach::kRoomLost, nullptr, TourMoment::kSceneShown, kScreenShowing,
     SceneSequence::kSceneInternetError},
};

}  // namespace

std::span<const TourStop> GetTourStops() { return kStops; }

}  // namespace app
