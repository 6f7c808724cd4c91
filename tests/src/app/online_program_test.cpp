// Two copies of the program meet through the hub program over UDP on loopback and play one
// blob match: one makes the lobby, the other is handed its id on the command line as an
// accepted invitation. Both replays must hold the same operation streams.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/online/udp_socket.h"
#include "src/app/replay_store_file.h"
#include "src/game/match/replay/replay_body.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/system/user_entry_manager.h"
#include "tests/src/app/program_child.h"
#include "tests/support/ci_skip.h"
#include "tests/support/temp_directory.h"

namespace {

using OnlineProgramClock = app_test::ProgramClock;

// Every process of the test ends by then, or the test fails and kills it.
constexpr auto kOnlineProgramDeadline = std::chrono::seconds(240);

bool LoopbackUdpWorks() {
    platform::online::UdpSocket a;
    platform::online::UdpSocket b;
    if (!a.Open({platform::online::kLoopbackIp, 0}) || !b.Open({platform::online::kLoopbackIp, 0})) return false;
    const char ping[] = "ping";
    if (!a.SendTo(b.GetLocalAddress(), ping, sizeof ping)) return false;
    char answer[8];
    platform::online::UdpAddress from;
    return b.ReceiveFrom(answer, sizeof answer, &from, 1000) == static_cast<int32_t>(sizeof ping);
}

// The signed-in user's save folder below a copy's data home: its services settings and its
// hub secret live there beside its save data.
std::string UserSaveFile(const char* name) {
    return "data/fallblock/" + std::to_string(UserIdManagerWin::UserIdOf(0)) + "/" + name;
}

// One copy of the program: its own working folder and its own save folder (whose save file
// holds its replay store), whose services settings give its identity at the hub.
struct OnlineProgramMachine {
    test_support::TempDirectory folder{"fallblock-online-"};
    app_test::ProgramChild process;

    void WriteIdentity(uint64_t user, const char* name, const std::string& more = "") const {
        folder.Write(UserSaveFile("services.ini"),
                     "hub_user_id=" + std::to_string(user) + "\nhub_user_name=" + name + "\n" + more);
    }
    bool Start(const std::vector<std::string>& args) {
        // The leak check of the program runs in the application test. What the program says
        // on standard error (why a match ended) is read with its output.
        return process.Start(APP_PROGRAM_PATH, args, folder.Path(),
                             {"XDG_DATA_HOME=" + folder / "data", "FALLBLOCK_HEADLESS=1", app_test::NoLeakCheckSetting()},
                             /*withErrors=*/true);
    }
    std::vector<uint8_t> Replay(std::string* error) const {
        std::vector<uint8_t> image;
        if (!app::LoadReplayFromStore((folder / UserSaveFile("data.bin")).c_str(), 1, &image, error)) image.clear();
        return image;
    }
};

// The hub program on a free loopback port, with the boards the game finds.
struct OnlineProgramHub {
    test_support::TempDirectory folder{"fallblock-hub-"};
    app_test::ProgramChild process;
    std::string port;

    bool Start(OnlineProgramClock::time_point deadline) {
        std::vector<std::string> args{"--port=0"};
        for (const char* board : {"LeaguePuzzle", "LeagueGumo", "LeagueKlot", "LeagueSkill", "TokotonSmall",
                                  "TokotonNormal", "TokotonFever", "TokotonMarathon", "TokotonLine40",
                                  "TokotonUltra", "Replay", "NewReplay"}) {
            args.push_back(std::string("--board=") + board);
        }
        if (!folder.IsValid() || !process.Start(APP_ONLINE_HUB_PATH, args, folder.Path(), {})) return false;
        const std::optional<std::string> listening = process.WaitForLine("online_hub: listening on UDP port ", deadline);
        port = listening.value_or("");
        return !port.empty();
    }
    [[nodiscard]] std::string HostIpOption() const { return "--host_ip=127.0.0.1:" + port; }
};

// Both machines saved the match, and each seat's operation stream is the same in both.
void ExpectSameOperationStreams(const OnlineProgramMachine& host, const OnlineProgramMachine& guest) {
    std::string error;
    const std::vector<uint8_t> hostReplay = host.Replay(&error);
    ASSERT_FALSE(hostReplay.empty()) << error << "\n" << host.process.Output();
    const std::vector<uint8_t> guestReplay = guest.Replay(&error);
    ASSERT_FALSE(guestReplay.empty()) << error << "\n" << guest.process.Output();
    const auto& hostImage = *reinterpret_cast<const Gumo::Replay::Image*>(hostReplay.data());
    const auto& guestImage = *reinterpret_cast<const Gumo::Replay::Image*>(guestReplay.data());
    for (uint32_t seat = 0; seat < 2; ++seat) {
        const std::span<const uint8_t> hostStream = Gumo::Replay::GetStream(hostImage, 0, seat);
        const std::span<const uint8_t> guestStream = Gumo::Replay::GetStream(guestImage, 0, seat);
        EXPECT_FALSE(hostStream.empty()) << "seat " << seat;
        const auto [hostEnd, guestEnd] = std::mismatch(hostStream.begin(), hostStream.end(), guestStream.begin(),
                                                       guestStream.end());
        EXPECT_TRUE(hostEnd == hostStream.end() && guestEnd == guestStream.end())
            << "seat " << seat << ": " << hostStream.size() << " and " << guestStream.size()
            << " bytes, first difference at byte " << (hostEnd - hostStream.begin()) << "\nhost:\n"
            << host.process.Output() << "\nguest:\n" << guest.process.Output();
    }
}

// The first line of a program's output that starts with the prefix, without its line end;
// empty when there is none.
std::string LineStartingWith(const std::string& output, const std::string& prefix) {
    for (size_t at = 0; at < output.size();) {
        const size_t end = std::min(output.find('\n', at), output.size());
        if (output.compare(at, prefix.size(), prefix) == 0) return output.substr(at, end - at);
        at = end + 1;
    }
    return {};
}

// Both machines describe the match and its result alike: the seats by their players' names
// from the member records, the seed the host shared, the match's own frame and the scores.
void ExpectSameMatchReport(const OnlineProgramMachine& host, const OnlineProgramMachine& guest) {
    const std::string hostStart = LineStartingWith(host.process.Output(), "match: ");
    const std::string guestStart = LineStartingWith(guest.process.Output(), "match: ");
    EXPECT_NE(hostStart.find("seat 0 host's blob against seat 1 guest's blob, game seed "), std::string::npos)
        << host.process.Output();
    const auto seedOf = [](const std::string& line) { return line.substr(0, line.find(';')); };
    EXPECT_EQ(seedOf(hostStart), seedOf(guestStart)) << "host:\n" << host.process.Output() << "\nguest:\n"
                                                     << guest.process.Output();
    // The result's frame figure is left out: the two machines' copies of a seat count its
    // frames a few apart, so the figure may differ by a few frames.
    const auto withoutFrames = [](const std::string& line) { return line.substr(0, line.find(" after ")); };
    for (const char* prefix : {"result: ", "final score "}) {
        const std::string hostLine = LineStartingWith(host.process.Output(), prefix);
        EXPECT_FALSE(hostLine.empty()) << host.process.Output();
        EXPECT_EQ(withoutFrames(hostLine), withoutFrames(LineStartingWith(guest.process.Output(), prefix)));
    }
}

TEST(OnlineProgramTest, TwoCopiesOfTheProgramMeetThroughTheHubAndPlayTheSameMatch) {
    if (!LoopbackUdpWorks()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here: the program cannot meet a hub");
    const auto deadline = OnlineProgramClock::now() + kOnlineProgramDeadline;
    OnlineProgramHub hub;
    ASSERT_TRUE(hub.Start(deadline)) << hub.process.Output();
    const std::string hubAddress = hub.HostIpOption();

    OnlineProgramMachine host;
    OnlineProgramMachine guest;
    ASSERT_TRUE(host.folder.IsValid());
    ASSERT_TRUE(guest.folder.IsValid());
    host.WriteIdentity(31, "host");
    guest.WriteIdentity(32, "guest");
    ASSERT_TRUE(host.Start({"--create_lobby", hubAddress, "--levels=9,0", "--seed=5"}));
    const std::optional<std::string> lobby = host.process.WaitForLine("lobby ", deadline);
    ASSERT_TRUE(lobby.has_value()) << host.process.Output();
    // The guest plays weakly, so that the match ends soon.
    ASSERT_TRUE(guest.Start({"+connect_lobby", *lobby, hubAddress, "--levels=1,0", "--seed=6"}));

    const int guestExit = guest.process.WaitForExit(deadline);
    const int hostExit = host.process.WaitForExit(deadline);
    ASSERT_EQ(hostExit, 0) << host.process.Output();
    ASSERT_EQ(guestExit, 0) << guest.process.Output();
    EXPECT_NE(guest.process.Output().find("joined lobby " + *lobby), std::string::npos) << guest.process.Output();

    ExpectSameOperationStreams(host, guest);
    ExpectSameMatchReport(host, guest);

    // The same two users meet again on the same hub: both signed out when their programs
    // ended, so their ids sign in at once.
    OnlineProgramMachine hostAgain;
    OnlineProgramMachine guestAgain;
    hostAgain.WriteIdentity(31, "host");
    guestAgain.WriteIdentity(32, "guest");
    // Fresh working folders for the new replays; the users' secrets come along.
    const std::string secret = UserSaveFile("hub_secret.bin");
    hostAgain.folder.Write(secret, host.folder.Read(secret));
    guestAgain.folder.Write(secret, guest.folder.Read(secret));
    const auto secondDeadline = OnlineProgramClock::now() + kOnlineProgramDeadline;
    ASSERT_TRUE(hostAgain.Start({"--create_lobby", hubAddress, "--levels=9,0", "--seed=5"}));
    const std::optional<std::string> secondLobby = hostAgain.process.WaitForLine("lobby ", secondDeadline);
    ASSERT_TRUE(secondLobby.has_value()) << hostAgain.process.Output();
    ASSERT_TRUE(guestAgain.Start({"+connect_lobby", *secondLobby, hubAddress, "--levels=1,0", "--seed=6"}));
    EXPECT_EQ(guestAgain.process.WaitForExit(secondDeadline), 0) << guestAgain.process.Output();
    EXPECT_EQ(hostAgain.process.WaitForExit(secondDeadline), 0) << hostAgain.process.Output();
}

// The hub dies during the game and is not started again: both programs notice on the clock
// (two seconds, from their settings) and end with 1 instead of waiting for ever.
TEST(OnlineProgramTest, AHubKilledDuringTheGameEndsBothProgramsSoon) {
    if (!LoopbackUdpWorks()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here: the program cannot meet a hub");
    const auto deadline = OnlineProgramClock::now() + kOnlineProgramDeadline;
    OnlineProgramHub hub;
    ASSERT_TRUE(hub.Start(deadline)) << hub.process.Output();
    OnlineProgramMachine host;
    OnlineProgramMachine guest;
    host.WriteIdentity(71, "host", "hub_timeout_seconds=2\n");
    guest.WriteIdentity(72, "guest", "hub_timeout_seconds=2\n");
    ASSERT_TRUE(host.Start({"--create_lobby", hub.HostIpOption(), "--levels=9,0", "--seed=5"}));
    const std::optional<std::string> lobby = host.process.WaitForLine("lobby ", deadline);
    ASSERT_TRUE(lobby.has_value()) << host.process.Output();
    ASSERT_TRUE(guest.Start({"+connect_lobby", *lobby, hub.HostIpOption(), "--levels=9,0", "--seed=6"}));
    ASSERT_TRUE(guest.process.WaitForLine("frame ", deadline).has_value()) << guest.process.Output();
    hub.process.Kill();
    // Two seconds of silence, a call's wait and the program's shut-down, with room for a
    // loaded machine.
    const auto soon = OnlineProgramClock::now() + std::chrono::seconds(30);
    EXPECT_EQ(guest.process.WaitForExit(soon), 1) << guest.process.Output();
    EXPECT_EQ(host.process.WaitForExit(soon), 1) << host.process.Output();
    // Each says the hub went, not that the other player did.
    for (const OnlineProgramMachine* machine : {&guest, &host}) {
        const std::string said = machine->process.Output();
        EXPECT_NE(said.find("hub"), std::string::npos) << said;
        EXPECT_EQ(said.find("the other player left"), std::string::npos) << said;
    }
}

// Each machine in turn stops for a second during the game, as on a loaded machine. The other
// one waits in real time for it (its time-out is ten seconds of frames), so the match goes on
// and both programs end it alike.
TEST(OnlineProgramTest, AMachineThatStopsForAMomentDoesNotMakeTheOtherGiveUp) {
    if (!LoopbackUdpWorks()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here: the program cannot meet a hub");
    const auto deadline = OnlineProgramClock::now() + kOnlineProgramDeadline;
    OnlineProgramHub hub;
    ASSERT_TRUE(hub.Start(deadline)) << hub.process.Output();
    OnlineProgramMachine host;
    OnlineProgramMachine guest;
    host.WriteIdentity(61, "host");
    guest.WriteIdentity(62, "guest");
    ASSERT_TRUE(host.Start({"--create_lobby", hub.HostIpOption(), "--levels=9,0", "--seed=7"}));
    const std::optional<std::string> lobby = host.process.WaitForLine("lobby ", deadline);
    ASSERT_TRUE(lobby.has_value()) << host.process.Output();
    ASSERT_TRUE(guest.Start({"+connect_lobby", *lobby, hub.HostIpOption(), "--levels=1,0", "--seed=8"}));
    ASSERT_TRUE(guest.process.WaitForLine("frame ", deadline).has_value()) << guest.process.Output();
    guest.process.Pause(std::chrono::seconds(1));
    host.process.Pause(std::chrono::seconds(1));

    const int guestExit = guest.process.WaitForExit(deadline);
    const int hostExit = host.process.WaitForExit(deadline);
    ASSERT_EQ(hostExit, 0) << host.process.Output() << "\nguest:\n" << guest.process.Output();
    ASSERT_EQ(guestExit, 0) << guest.process.Output() << "\nhost:\n" << host.process.Output();
    ExpectSameOperationStreams(host, guest);
}

// The host vanishes in the middle of the game: the guest's channel gives up on it, its seat
// stalls past the relay's limit and the guest ends with 1 instead of playing on alone.
TEST(OnlineProgramTest, AMachineThatVanishesDuringTheGameEndsTheOthersRunWithAnError) {
    if (!LoopbackUdpWorks()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here: the program cannot meet a hub");
    const auto deadline = OnlineProgramClock::now() + kOnlineProgramDeadline;
    OnlineProgramHub hub;
    ASSERT_TRUE(hub.Start(deadline)) << hub.process.Output();
    OnlineProgramMachine host;
    OnlineProgramMachine guest;
    host.WriteIdentity(51, "host");
    guest.WriteIdentity(52, "guest");
    ASSERT_TRUE(host.Start({"--create_lobby", hub.HostIpOption(), "--levels=9,0", "--seed=5"}));
    const std::optional<std::string> lobby = host.process.WaitForLine("lobby ", deadline);
    ASSERT_TRUE(lobby.has_value()) << host.process.Output();
    ASSERT_TRUE(guest.Start({"+connect_lobby", *lobby, hub.HostIpOption(), "--levels=9,0", "--seed=6"}));
    // The first progress line comes once the game has run for a while.
    ASSERT_TRUE(guest.process.WaitForLine("frame ", deadline).has_value()) << guest.process.Output();
    host.process.Kill();
    EXPECT_EQ(guest.process.WaitForExit(deadline), 1) << guest.process.Output();
    EXPECT_NE(guest.process.Output().find("the other player left"), std::string::npos) << guest.process.Output();
    std::string error;
    EXPECT_TRUE(guest.Replay(&error).empty());
}

// A lobby that does not exist: the invitation ends on the online menu and the run ends with 1.
TEST(OnlineProgramTest, AnInvitationToALobbyThatDoesNotExistEndsTheRunWithAnError) {
    if (!LoopbackUdpWorks()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here: the program cannot meet a hub");
    const auto deadline = OnlineProgramClock::now() + kOnlineProgramDeadline;
    OnlineProgramHub hub;
    ASSERT_TRUE(hub.Start(deadline)) << hub.process.Output();
    OnlineProgramMachine guest;
    guest.WriteIdentity(41, "guest");
    ASSERT_TRUE(guest.Start({"+connect_lobby", "987654", hub.HostIpOption()}));
    EXPECT_EQ(guest.process.WaitForExit(deadline), 1) << guest.process.Output();
    EXPECT_NE(guest.process.Output().find("the lobby no longer exists"), std::string::npos) << guest.process.Output();
    std::string error;
    EXPECT_TRUE(guest.Replay(&error).empty());
}

}  // namespace
