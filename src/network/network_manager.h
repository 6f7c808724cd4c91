#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object_handle.h"
#include "src/network/network_object.h"
#include "src/network/network_result.h"

namespace app::dbg {
class DevTextManager;
}
namespace SubThreadMainLoop {
class ScopedState;
}

namespace app::net {

class BaseMatching;
class LeagueTimeoutLink;
class NetworkRankingManager;

// The roles of the objects of an internet connection, in the order they are created.
enum class NetworkRole : uint8_t { kSignIn, kMatching, kRanking, kDataStore };

// Makes the platform's objects of an internet connection. A role the platform does not
// offer answers null and the connection runs without it.
class INetworkObjectFactory {
public:
    virtual ~INetworkObjectFactory() = default;
    [[nodiscard]] virtual std::unique_ptr<NetworkObject> Create(NetworkRole role) = 0;
};

// The one owner of an online connection: creates the connection's network objects, keeps
// them on a small stack, starts them one after the other, updates them every frame and
// tears them down in reverse order. Main thread only.
class NetworkManager {
public:
    enum class State : uint32_t { kIdle = 0, kStarting = 1, kRunning = 2, kStopping = 3 };
    enum Mode : uint32_t { kModeNone = 0, kModeInternet = 1, kModeLocal = 2, kModeLan = 3 };
    static constexpr uint32_t kStackSize = 8;

    NetworkManager(INetworkObjectFactory* factory, INetworkErrorSink* errorSink);
    virtual ~NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // The manager of the process, or null.
    [[nodiscard]] static NetworkManager* GetInstance();
    // Stops and waits, then deletes the manager; nothing when there is none.
    static void Shutdown();

    void Start(uint32_t mode);
    void Update();
    void Stop();
    void StopAndWait();

    [[nodiscard]] bool IsActive() const { return state_ != State::kIdle; }
    [[nodiscard]] bool IsBusy() const;
    [[nodiscard]] bool IsInternetMode() const { return IsModeActive(kModeInternet); }
    [[nodiscard]] bool IsLocalMode() const { return IsModeActive(kModeLocal); }
    [[nodiscard]] bool IsLanMode() const { return IsModeActive(kModeLan); }
    [[nodiscard]] bool IsInternetSession() const;
    [[nodiscard]] bool IsLocalSession() const;
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint32_t GetStartResult() const { return startResult_; }

    // Bit i set when the member holding player number i is confirmed; 0 outside an
    // internet connection.
    [[nodiscard]] uint8_t GetConnectedPlayerMask() const;
    void SetGamePacketCallback(void (*callback)(void*, int32_t, const uint8_t*, uint32_t),
                               void* context);
    [[nodiscard]] bool CanSendMatchingCommand() const;
    void LeaveRoom();
    void KickMember(int32_t playerNo);
    void SetMatchingFlag();
    void ClearMatchingFlag();
    void NotifyTimeout();
    void PostError(int32_t code);
    // The screens grave reports go to, for this and every later session; null removes it.
    // Whoever installs a sink removes it before the sink ends.
    void SetErrorSink(INetworkErrorSink* sink);
    // The rated-league side of a time-out report; null (the default) asks the matching object
    // of the connection, which owns the rated match.
    void SetLeagueTimeoutLink(LeagueTimeoutLink* link) { leagueTimeoutLink_ = link; }
    // The developer text overlay the connection shows (the service's overlay of the moment);
    // a stop request destroys it through the service while it is still that overlay.
    void AttachDeveloperTexts(app::dbg::DevTextManager* service);

    [[nodiscard]] NetworkResult* GetResult() const { return result_.get(); }
    [[nodiscard]] BaseMatching* GetMatching() const { return matching_; }
    [[nodiscard]] NetworkObject* GetSignIn() const { return signIn_; }
    [[nodiscard]] NetworkObject* GetRanking() const { return ranking_; }
    [[nodiscard]] NetworkObject* GetDataStore() const { return dataStore_; }
    // The ranking lists of an internet connection: made with its objects, updated before
    // them every running frame, gone with a stop request. Null outside one.
    [[nodiscard]] NetworkRankingManager* GetRankingManager() const { return rankingManager_.get(); }
    [[nodiscard]] NetworkObject* GetStackObject(uint32_t slot) const {
        return slot < kStackSize ? stack_[slot].get() : nullptr;
    }
    [[nodiscard]] uint32_t GetObjectCount() const { return objectCount_; }

protected:
    virtual void OnInternetStart() {}
    virtual void OnSessionEnd() {}
    virtual void OnUpdate() {}
    virtual void SetMode(uint32_t mode);
    virtual void CreateLocalObjects();
    virtual void CreateLanObjects() {}

private:
    [[nodiscard]] bool IsModeActive(uint32_t mode) const;
    // The session's end: the result, the loading guard and the kind of connection go.
    void EndSession();
    void Push(std::unique_ptr<NetworkObject> object);
    void CreateInternetObjects();
    void UpdateStarting();
    void UpdateRunning();
    void UpdateStopping();
    void RequestStop();
    // Deletes the objects still on the stack, last first, and ends the session.
    void DropRemainingObjects();
    void SettleTimeoutInLeague();
    void DestroyDeveloperTexts();
    [[nodiscard]] int32_t TopSlot() const;
    void ForgetRole(const NetworkObject* object);
    void HandLeagueServicesToMatching();

    INetworkObjectFactory* factory_;
    INetworkErrorSink* errorSink_;
    std::array<std::unique_ptr<NetworkObject>, kStackSize> stack_{};
    uint32_t objectCount_ = 0;
    NetworkObject* signIn_ = nullptr;
    BaseMatching* matching_ = nullptr;
    NetworkObject* ranking_ = nullptr;
    NetworkObject* dataStore_ = nullptr;
    std::unique_ptr<NetworkResult> result_;
    // Declared after the stack: it lets go of the ranking object's rows before that goes.
    std::unique_ptr<NetworkRankingManager> rankingManager_;
    // While a connection exists the legacy layer counts as loading, and an internet
    // connection keeps the sub-thread loop from sleeping.
    std::unique_ptr<SubThreadMainLoop::ScopedState> loadingGuard_;
    uint32_t connectionKind_ = kModeNone;
    State state_ = State::kIdle;
    uint32_t startIndex_ = 0;
    uint32_t mode_ = kModeNone;
    uint32_t startResult_ = 0;
    uint32_t active_ = 0;
    LeagueTimeoutLink* leagueTimeoutLink_ = nullptr;
    app::dbg::DevTextManager* devTextService_ = nullptr;
    rk::game::GameObjectHandle devTexts_;
};

// True when no connection holds the caller back: no manager, an inactive one, or no internet
// connection; false while the manager is busy. When the matching object is in a lobby, its
// data sharing is stopped and the room left first. The menus call it before leaving a match.
[[nodiscard]] bool NetworkIdleCheck();

// The online test flags; nothing sets them, so every byte reads 0.
struct NetworkTestFlags {
    uint8_t bytes[10];
};
static_assert(sizeof(NetworkTestFlags) == 10);
[[nodiscard]] const NetworkTestFlags& GetNetworkTestFlags();

}  // namespace app::net
