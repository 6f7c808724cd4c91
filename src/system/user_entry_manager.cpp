#include "src/system/user_entry_manager.h"

#include <algorithm>

#include "src/system/platform_wrapper.h"

namespace {

constexpr uint32_t kUserEntryManagerSignedIn = 2;
constexpr uint32_t kNameLength = 18;
constexpr uint32_t kInitialListenerCapacity = 32;
constexpr uint64_t kUserIdBase = 0x5553455200000000ull;  // any fixed non-zero ids will do

constexpr const char16_t* kNames[kMaxLocalUsers] = {u"VUSK 1P", u"Player2", u"Player3", u"Player4"};
constexpr const char* kNetworkIds[kMaxLocalUsers] = {"user1 network id", "P2NID", "P3NID", "P4NID"};

}  // namespace

UserIdManagerWin::UserIdManagerWin(ConnectedPads connectedPads) : connectedPads_(connectedPads) {}

uint64_t UserIdManagerWin::UserIdOf(uint32_t user) { return kUserIdBase + user + 1; }

int32_t UserIdManagerWin::IndexOf(uint64_t userId) const {
    for (uint32_t i = 0; i < userCount_; ++i) {
        if (UserIdOf(i) == userId) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t UserIdManagerWin::Refresh() {
    std::fill(std::begin(added_), std::end(added_), 0);
    std::fill(std::begin(removed_), std::end(removed_), 0);
    const uint32_t pads = connectedPads_ != nullptr ? connectedPads_() : 0;
    const uint32_t target = std::min<uint32_t>(1 + pads, kMaxLocalUsers);
    uint32_t removedCount = 0;
    uint32_t addedCount = 0;
    while (userCount_ > target) removed_[removedCount++] = UserIdOf(--userCount_);
    while (userCount_ < target) added_[addedCount++] = UserIdOf(userCount_++);
    signedIn_ = PlatformWrapper::Exists() && UserInfo::GetUserState(0) == UserInfo::kStateSignedIn;
    return kOk;
}

int32_t UserIdManagerWin::GetUserIds(uint64_t (&out)[kMaxLocalUsers]) const {
    for (uint32_t i = 0; i < kMaxLocalUsers; ++i) out[i] = i < userCount_ ? UserIdOf(i) : 0;
    return kOk;
}

int32_t UserIdManagerWin::GetUserTable(uint64_t (&out)[2 * kMaxLocalUsers]) const {
    std::copy(std::begin(added_), std::end(added_), out);
    std::copy(std::begin(removed_), std::end(removed_), out + kMaxLocalUsers);
    return kOk;
}

int32_t UserIdManagerWin::GetPrimaryUserId(uint64_t* out) const {
    if (out == nullptr) return kNoOutput;
    *out = UserIdOf(0);
    return kOk;
}

int32_t UserIdManagerWin::GetUserName(uint64_t userId, char16_t* buffer, uint32_t length) const {
    if (buffer == nullptr || length == 0) return kNoOutput;
    const int32_t index = IndexOf(userId);
    if (index < 0) return kNotFound;
    const std::u16string_view name = kNames[index];
    const size_t count = std::min<size_t>(name.size(), length - 1);
    std::copy_n(name.begin(), count, buffer);
    buffer[count] = u'\0';
    return kOk;
}

int32_t UserIdManagerWin::GetPadOfUser(uint64_t userId, uint8_t* out) const {
    if (out == nullptr) return kNoOutput;
    const int32_t index = IndexOf(userId);
    *out = index < 0 ? kNoPad : static_cast<uint8_t>(index);
    return kOk;
}

int32_t UserIdManagerWin::GetSignInState(uint64_t, uint32_t* out) const {
    if (out == nullptr) return kNoOutput;
    *out = signedIn_ ? kUserEntryManagerSignedIn : 0;
    return kOk;
}

int32_t UserIdManagerWin::GetNetworkId(uint64_t userId, uint64_t* out) const {
    if (out == nullptr) return kNoOutput;
    const int32_t index = IndexOf(userId);
    if (index < 0) return kNotFound;
    *out = reinterpret_cast<uintptr_t>(kNetworkIds[index]);
    return kOk;
}

void UserEntryManager::Deliver(const UserInformation& user, UserEventCode code) {
    const UserEvent event{&user, code};
    for (const Listener& entry : listeners_) entry.listener->OnUserEvent(event, entry.context);
}

void UserEntryManager::AddUser(uint64_t userId) {
    UserInformation info;
    info.userId = userId;
    platform_->GetUserName(userId, info.name, kNameLength);
    info.flags = 1;
    UserInformation& stored = users_[userId];
    stored = info;
    Deliver(stored, UserEventCode::kAdded);
}

void UserEntryManager::SetPlatformUsers(UserIdManagerWin* platform) {
    platform_ = platform;
    if (platform_ == nullptr) return;
    if (listeners_.capacity() < kInitialListenerCapacity) listeners_.reserve(kInitialListenerCapacity);
    uint64_t ids[kMaxLocalUsers] = {};
    platform_->GetUserIds(ids);
    for (const uint64_t id : ids) {
        if (id != 0) AddUser(id);
    }
    Update();
}

void UserEntryManager::Update() {
    if (platform_ == nullptr) return;
    uint64_t table[2 * kMaxLocalUsers] = {};
    platform_->GetUserTable(table);
    uint64_t primary = 0;
    platform_->GetPrimaryUserId(&primary);
    for (uint32_t i = kMaxLocalUsers; i < 2 * kMaxLocalUsers; ++i) {
        const auto found = users_.find(table[i]);
        if (table[i] == 0 || found == users_.end()) continue;
        if (found->second.pad != kNoPad) Deliver(found->second, UserEventCode::kLostPad);
        Deliver(found->second, UserEventCode::kRemoved);
        users_.erase(found);
    }
    for (uint32_t i = 0; i < kMaxLocalUsers; ++i) {
        if (table[i] != 0) AddUser(table[i]);
    }
    std::vector<const UserInformation*> lost;
    std::vector<const UserInformation*> gained;
    bool primaryPadChanged = false;
    for (auto& [id, user] : users_) {
        uint8_t pad = kNoPad;
        platform_->GetPadOfUser(id, &pad);
        if (pad != user.pad) {
            const uint8_t before = user.pad;
            user.pad = pad;
            Deliver(user, UserEventCode::kPadChanged);
            if (before == 0) {
                primaryPadChanged = true;
                if (pad == kNoPad) lost.push_back(&user);
            } else if (before == kNoPad) {
                gained.push_back(&user);
            } else if (pad == kNoPad) {
                lost.push_back(&user);
            }
        }
        uint32_t state = 0;
        platform_->GetSignInState(id, &state);
        if (state != user.signInState) {
            user.signInState = state;
            user.networkId = 0;
            if (state == kUserEntryManagerSignedIn) platform_->GetNetworkId(id, &user.networkId);
            Deliver(user, UserEventCode::kSignInChanged);
        }
    }
    for (const UserInformation* user : lost) Deliver(*user, UserEventCode::kLostPad);
    for (const UserInformation* user : gained) Deliver(*user, UserEventCode::kGotPad);
    const auto primaryUser = users_.find(primary);
    if (primaryPadChanged && primaryUser != users_.end()) Deliver(primaryUser->second, UserEventCode::kPrimaryPadChanged);
}

uint64_t UserEntryManager::FindUserByPad(const uint8_t* pad) const {
    if (pad == nullptr || *pad == kNoPad) return 0;
    for (const auto& [id, user] : users_) {
        if (user.pad == *pad) return id;
    }
    return 0;
}

uint8_t UserEntryManager::GetPadOfUser(const uint64_t* userId) const {
    if (userId == nullptr) return kNoPad;
    const auto found = users_.find(*userId);
    return found != users_.end() ? found->second.pad : kNoPad;
}

bool UserEntryManager::GetUserInfo(const uint64_t* userId, UserInformation* out) const {
    if (userId == nullptr || *userId == 0 || out == nullptr) return false;
    const auto found = users_.find(*userId);
    if (found == users_.end()) return false;
    *out = found->second;
    return true;
}

void UserEntryManager::GetPadUsers(UserInformation (&out)[kMaxLocalUsers]) const {
    for (UserInformation& entry : out) entry = UserInformation{};
    for (const auto& [id, user] : users_) {
        if (user.pad < kMaxLocalUsers) out[user.pad] = user;
    }
}

int32_t UserEntryManager::AddListener(UserInfoEventListener* listener, void* context) {
    listeners_.push_back({listener, context});
    return 0;
}

int32_t UserEntryManager::RemoveListener(UserInfoEventListener* listener) {
    const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                    [listener](const Listener& entry) { return entry.listener == listener; });
    if (found == listeners_.end()) return -1;
    listeners_.erase(found);
    return 0;
}

bool UserEntryManager::HasListener(UserInfoEventListener* listener) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [listener](const Listener& entry) { return entry.listener == listener; });
}
