#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The people at the machine: one entry per user the platform reports, re-synchronised every
// frame, with events to listeners when users come and go and when their pads or sign-in
// states change.

constexpr uint8_t kNoPad = 4;
constexpr uint32_t kMaxLocalUsers = 4;

struct UserInformation {
    uint64_t userId = 0;
    char16_t name[18] = {};
    uint8_t pad = kNoPad;
    uint32_t signInState = 0;
    uint64_t networkId = 0;
    uint32_t platformValue = 0;
    uint32_t flags = 0;
};

enum class UserEventCode : uint32_t {
    kAdded = 0,
    kRemoved = 1,
    kPadChanged = 2,
    kGotPad = 3,
    kLostPad = 4,
    kSignInChanged = 5,
    kPrimaryPadChanged = 6,
};

struct UserEvent {
    const UserInformation* user;
    UserEventCode code;
};

class UserInfoEventListener {
public:
    virtual ~UserInfoEventListener() = default;
    virtual void OnUserEvent(const UserEvent& event, void* context) = 0;
};

// The platform's users: user 0 is always there (keyboard and first pad); users 1 to 3 while
// that many further controllers are connected.
class UserIdManagerWin {
public:
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kNotFound = -1;
    static constexpr int32_t kNoOutput = -3;

    // How many controllers are connected on ports 0..3; given by the input layer.
    using ConnectedPads = uint32_t (*)();
    explicit UserIdManagerWin(ConnectedPads connectedPads);

    int32_t Refresh();
    int32_t GetUserIds(uint64_t (&out)[kMaxLocalUsers]) const;
    // The users added, then the users removed, by the last refresh (0 = none).
    int32_t GetUserTable(uint64_t (&out)[2 * kMaxLocalUsers]) const;
    int32_t GetPrimaryUserId(uint64_t* out) const;
    int32_t GetUserName(uint64_t userId, char16_t* buffer, uint32_t length) const;
    int32_t GetPadOfUser(uint64_t userId, uint8_t* out) const;
    int32_t GetSignInState(uint64_t userId, uint32_t* out) const;
    int32_t GetNetworkId(uint64_t userId, uint64_t* out) const;
    [[nodiscard]] static uint64_t UserIdOf(uint32_t user);

private:
    [[nodiscard]] int32_t IndexOf(uint64_t userId) const;

    ConnectedPads connectedPads_;
    uint64_t added_[kMaxLocalUsers] = {};
    uint64_t removed_[kMaxLocalUsers] = {};
    bool signedIn_ = false;
    uint32_t userCount_ = 1;
};

class UserEntryManager {
public:
    UserEntryManager() = default;
    UserEntryManager(const UserEntryManager&) = delete;
    UserEntryManager& operator=(const UserEntryManager&) = delete;

    // Takes the platform's users and runs the full synchronisation.
    void SetPlatformUsers(UserIdManagerWin* platform);
    // Per frame, after the platform manager's refresh.
    void Update();
    [[nodiscard]] uint64_t FindUserByPad(const uint8_t* pad) const;
    [[nodiscard]] uint8_t GetPadOfUser(const uint64_t* userId) const;
    bool GetUserInfo(const uint64_t* userId, UserInformation* out) const;
    void GetPadUsers(UserInformation (&out)[kMaxLocalUsers]) const;
    int32_t AddListener(UserInfoEventListener* listener, void* context = nullptr);
    int32_t RemoveListener(UserInfoEventListener* listener);
    [[nodiscard]] bool HasListener(UserInfoEventListener* listener) const;

private:
    void Deliver(const UserInformation& user, UserEventCode code);
    void AddUser(uint64_t userId);

    struct Listener {
        UserInfoEventListener* listener;
        void* context;
    };
    UserIdManagerWin* platform_ = nullptr;
    std::map<uint64_t, UserInformation> users_;
    std::vector<Listener> listeners_;
};
