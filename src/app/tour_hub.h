#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform::online {
class HubBoards;
class OnlineHub;
class UdpHubServer;
}  // namespace platform::online

namespace app {

// The screen tour's own online hub: served on a free loopback port by a thread of the tour's
// process, so that the online screens sign in and find their rooms as they would at a hub on
// the network, with nothing reaching outside the machine. The menus' calls wait for their
// answers, so the hub answers on its own thread rather than in the frame that asks.
class TourHub {
public:
    // The user the tour plays online as, and the name others see.
    static constexpr uint64_t kTourUserId = 7001;
    static constexpr const char kTourUserName[] = "Tour";
    // Another player of the hub, who makes rooms and never answers anyone in them.
    static constexpr uint64_t kGuestUserId = 7002;
    static constexpr const char kGuestUserName[] = "Rival";
    // The rating the guest searched the league with: the tour's user's first skill level's.
    static constexpr uint16_t kGuestLeagueRating = 1000;
    // Where the guest's rooms are: asked for, made (or not), the league room asked to be left,
    // left.
    enum class GuestRooms : uint8_t { kNone, kAsked, kOpen, kFailed, kLeaveAsked, kLeagueRoomLeft };

    TourHub();
    ~TourHub();
    TourHub(const TourHub&) = delete;
    TourHub& operator=(const TourHub&) = delete;

    // Opens the hub on loopback with the boards the game finds and starts serving it; false
    // with the reason when it cannot listen.
    [[nodiscard]] bool Start(std::string* error);
    [[nodiscard]] bool IsServing() const { return thread_.joinable(); }
    // "127.0.0.1:PORT" once serving.
    [[nodiscard]] std::string GetAddress() const;
    // The services settings that name this hub and the tour's user there, as the save
    // folder's services file holds them.
    [[nodiscard]] std::string ServicesSettings() const;
    // Writes those settings into the save folder's services file, whole or not at all;
    // false with the reason.
    [[nodiscard]] bool WriteServicesFile(const std::string& saveFolder, std::string* error) const;
    // Stops serving: a client still signed in hears nothing more.
    void Stop();
    // The guest signs in and makes two rooms: a club room of the first rule family that takes
    // spectators (two players, two spectator seats) and a puzzle-league room of the guest's
    // rating, as the club and league searches find them; the hub's thread makes them between
    // two requests. The guest never confirms anyone who joins, so a join waits on it.
    void AskForGuestRooms();
    // The guest leaves its league room: whoever joined it is its host from then on.
    void AskGuestToLeaveLeagueRoom();
    [[nodiscard]] GuestRooms GetGuestRooms() const { return guestRooms_; }

private:
    void Serve();
    void ServeGuest();
    [[nodiscard]] bool OpenGuestRooms();
    // The lobby made with that data, 0 when none could be.
    [[nodiscard]] uint64_t OpenGuestRoom(const std::vector<std::pair<std::string, std::string>>& data,
                                         uint32_t memberLimit);

    std::unique_ptr<platform::online::OnlineHub> hub_;
    std::unique_ptr<platform::online::HubBoards> boards_;
    std::unique_ptr<platform::online::UdpHubServer> server_;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<GuestRooms> guestRooms_{GuestRooms::kNone};
    uint64_t guestLeagueRoom_ = 0;
    std::thread thread_;
};

}  // namespace app
