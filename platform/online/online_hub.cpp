#include "platform/online/online_hub.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

namespace platform::online {

namespace {
constexpr uint64_t kSeedSpread = 0x9E3779B97F4A7C15ull;
// Lobby ids keep their kind in the top byte; the rest is drawn at random so that an id
// cannot be guessed from another.
constexpr LobbyId kLobbyIdKind = 0x0186000000000000ull;
constexpr LobbyId kLobbyIdRandomBits = 0x0000FFFFFFFFFFFFull;
}  // namespace

struct OnlineHub::Packet {
    UserId from = kNoUser;
    std::vector<uint8_t> bytes;
    uint32_t delayRuns = 0;
};

struct OnlineHub::UserState {
    std::string name;
    std::deque<Event> events;
    std::deque<Packet> ready;
    std::vector<Packet> delayed;
    // Packets of peers whose session this user has not accepted yet.
    std::vector<Packet> held;
    std::set<UserId> acceptedPeers;
    std::set<UserId> requestedPeers;
    std::vector<LobbyId> lobbyList;
    std::vector<UserId> friends;
    std::map<std::string, std::string> richPresence;
    std::map<std::string, int32_t> stats;
    std::set<std::string> achievements;
    LossyLink link;
    // What the queues above hold, counted as packets arrive and leave.
    uint64_t queuedBytes = 0;
    uint32_t queuedPackets = 0;
};

struct OnlineHub::Lobby {
    struct ChatEntry {
        UserId sender;
        std::vector<uint8_t> bytes;
    };
    LobbyType type = LobbyType::kPublic;
    UserId owner = kNoUser;
    bool joinable = true;
    uint32_t memberLimit = 0;
    std::vector<UserId> members;  // in order of joining
    std::map<std::string, std::string> data;
    std::map<UserId, std::map<std::string, std::string>> memberData;
    // The newest entries; chat index i is chat[i - chatBase], so indices stay stable as the
    // oldest are dropped.
    std::deque<ChatEntry> chat;
    uint32_t chatBase = 0;
    // Users invited by a member: the only ones a private lobby lets in.
    std::set<UserId> invited;
    uint64_t serial = 0;  // in order of making
};

OnlineHub::OnlineHub()
    : wallClock_([] {
          return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
      }) {}
OnlineHub::~OnlineHub() = default;

bool OnlineHub::FindCredential(UserId user, StoredCredential* credential) const {
    if (store_ != nullptr) return store_->LoadCredential(user, credential);
    const auto it = credentials_.find(user);
    if (it == credentials_.end()) return false;
    *credential = it->second;
    return true;
}

bool OnlineHub::ClaimCanBeTaken(UserId user, const StoredCredential& credential) const {
    return !credential.used && !IsSignedIn(user) &&
           wallClock_() - credential.claimedAtSeconds >= kUnusedClaimLifetimeSeconds;
}

bool OnlineHub::HoldsClaim(UserId user) const {
    StoredCredential known;
    return FindCredential(user, &known) && !ClaimCanBeTaken(user, known);
}

bool OnlineHub::Claim(UserId user, std::span<const uint8_t> secret) {
    StoredCredential claimed;
    if (!FillRandom(claimed.salt)) return false;
    claimed.hash = HashSecret(claimed.salt, secret);
    claimed.claimedAtSeconds = wallClock_();
    claimed.used = false;
    if (store_ != nullptr) return store_->SaveCredential(user, claimed);
    credentials_[user] = claimed;
    return true;
}

void OnlineHub::ReleaseClaim(UserId user) {
    if (store_ != nullptr) {
        (void)store_->DeleteCredential(user);
    } else {
        credentials_.erase(user);
    }
}

bool OnlineHub::CheckSecret(UserId user, std::span<const uint8_t> secret) {
    if (secret.size() != std::tuple_size_v<UserSecret>) return false;
    StoredCredential known;
    if (FindCredential(user, &known)) {
        if (SameHash(known.hash, HashSecret(known.salt, secret))) {
            if (!known.used) {
                if (store_ != nullptr) {
                    (void)store_->MarkCredentialUsed(user);
                } else {
                    credentials_[user].used = true;
                }
            }
            return true;
        }
        if (!ClaimCanBeTaken(user, known)) return false;
        ReleaseClaim(user);
    }
    // The first sign-in of an id claims it.
    return Claim(user, secret);
}

SignInResult OnlineHub::SignInWithSecret(UserId user, const std::string& personaName,
                                         std::span<const uint8_t> secret) {
    if (!IsIndividualId(user)) return SignInResult::kRefused;
    if (!CheckSecret(user, secret)) {
        return store_ != nullptr && store_->WasBusy() ? SignInResult::kBusy : SignInResult::kRefused;
    }
    const bool replaced = IsSignedIn(user);
    if (replaced) SignOut(user);
    if (!SignIn(user, personaName)) return SignInResult::kRefused;
    return replaced ? SignInResult::kReplaced : SignInResult::kSignedIn;
}

bool OnlineHub::SignIn(UserId user, const std::string& personaName) {
    if (!IsIndividualId(user) || users_.count(user) != 0) return false;
    auto state = std::make_unique<UserState>();
    state->name = personaName;
    LinkConditions conditions = conditions_;
    conditions.seed = conditions_.seed ^ (user * kSeedSpread);
    state->link = LossyLink(conditions);
    if (store_ != nullptr) store_->LoadUser(user, &state->stats, &state->achievements);
    users_.emplace(user, std::move(state));
    return true;
}

void OnlineHub::SignOut(UserId user) {
    std::vector<LobbyId> joined;
    for (const auto& [id, lobby] : lobbies_) {
        if (std::find(lobby->members.begin(), lobby->members.end(), user) != lobby->members.end()) {
            joined.push_back(id);
        }
    }
    for (LobbyId id : joined) {
        if (Lobby* lobby = FindLobby(id)) RemoveMember(*lobby, user, kMemberDisconnected);
    }
    users_.erase(user);
}

bool OnlineHub::IsSignedIn(UserId user) const { return FindUser(user) != nullptr; }

std::string OnlineHub::GetPersonaName(UserId user) const {
    const UserState* state = FindUser(user);
    return state != nullptr ? state->name : std::string();
}

void OnlineHub::SetLinkConditions(const LinkConditions& conditions) {
    conditions_ = conditions;
    for (auto& [id, state] : users_) {
        LinkConditions own = conditions;
        own.seed = conditions.seed ^ (id * kSeedSpread);
        state->link = LossyLink(own);
    }
}

void OnlineHub::MakeFriends(UserId a, UserId b) {
    UserState* first = FindUser(a);
    UserState* second = FindUser(b);
    if (first == nullptr || second == nullptr || a == b) return;
    if (std::find(first->friends.begin(), first->friends.end(), b) == first->friends.end()) {
        first->friends.push_back(b);
        second->friends.push_back(a);
    }
}

OnlineHub::UserState* OnlineHub::FindUser(UserId user) {
    auto it = users_.find(user);
    return it != users_.end() ? it->second.get() : nullptr;
}

const OnlineHub::UserState* OnlineHub::FindUser(UserId user) const {
    auto it = users_.find(user);
    return it != users_.end() ? it->second.get() : nullptr;
}

OnlineHub::Lobby* OnlineHub::FindLobby(LobbyId lobby) {
    auto it = lobbies_.find(lobby);
    return it != lobbies_.end() ? it->second.get() : nullptr;
}

const OnlineHub::Lobby* OnlineHub::FindLobby(LobbyId lobby) const {
    auto it = lobbies_.find(lobby);
    return it != lobbies_.end() ? it->second.get() : nullptr;
}

OnlineHub::Lobby* OnlineHub::FindOwnedLobby(UserId user, LobbyId lobby) {
    Lobby* found = FindLobby(lobby);
    return found != nullptr && found->owner == user ? found : nullptr;
}

void OnlineHub::Post(UserId user, const Event& event) {
    UserState* state = FindUser(user);
    if (state == nullptr) return;
    // A client that never runs its callbacks loses its oldest notifications, not the hub's memory.
    if (state->events.size() >= kMaxQueuedEvents) state->events.pop_front();
    state->events.push_back(event);
}

LobbyId OnlineHub::MakeLobbyId() const {
    LobbyId id = kNoLobby;
    do {
        uint64_t drawn = 0;
        if (!FillRandom(std::span(reinterpret_cast<uint8_t*>(&drawn), sizeof drawn))) return kNoLobby;
        id = kLobbyIdKind | (drawn & kLobbyIdRandomBits);
    } while ((id & kLobbyIdRandomBits) == 0 || lobbies_.count(id) != 0);
    return id;
}

uint32_t OnlineHub::CountLobbiesOf(UserId user) const {
    uint32_t count = 0;
    for (const auto& [id, lobby] : lobbies_) {
        count += std::find(lobby->members.begin(), lobby->members.end(), user) != lobby->members.end() ? 1 : 0;
    }
    return count;
}

bool OnlineHub::IsLobbyMember(UserId user, LobbyId id) const {
    const Lobby* lobby = FindLobby(id);
    return lobby != nullptr && std::find(lobby->members.begin(), lobby->members.end(), user) != lobby->members.end();
}

bool OnlineHub::MayReadLobbyData(UserId user, LobbyId id) const {
    const Lobby* lobby = FindLobby(id);
    const UserState* state = FindUser(user);
    if (lobby == nullptr || state == nullptr) return false;
    return IsLobbyMember(user, id) || lobby->invited.count(user) != 0 ||
           std::find(state->lobbyList.begin(), state->lobbyList.end(), id) != state->lobbyList.end();
}

uint64_t OnlineHub::GetHeldBytes() const {
    uint64_t bytes = 0;
    for (const auto& [id, state] : users_) bytes += state->queuedBytes;
    for (const auto& [id, lobby] : lobbies_) {
        for (const auto& entry : lobby->chat) bytes += entry.bytes.size();
    }
    return bytes;
}

void OnlineHub::PostToMembers(const Lobby& lobby, const Event& event) {
    for (UserId member : lobby.members) Post(member, event);
}

// --- lobbies ---

void OnlineHub::RequestCreateLobby(UserId user, LobbyType type, uint32_t memberLimit) {
    if (FindUser(user) == nullptr) return;
    const LobbyId id = memberLimit == 0 || memberLimit > kMaxLobbyMembers || CountLobbiesOf(user) >= kMaxLobbiesPerUser
                           ? kNoLobby
                           : MakeLobbyId();
    if (id == kNoLobby) {
        Post(user, Event{Event::Kind::kLobbyCreated, false, kNoLobby, user, user, 0});
        return;
    }
    auto lobby = std::make_unique<Lobby>();
    lobby->type = type;
    lobby->owner = user;
    lobby->memberLimit = memberLimit;
    lobby->serial = nextLobbySerial_++;
    lobby->members.push_back(user);
    lobbies_.emplace(id, std::move(lobby));
    Post(user, Event{Event::Kind::kLobbyCreated, true, id, user, user, 0});
    Post(user, Event{Event::Kind::kLobbyEntered, true, id, user, user, 0});
}

bool OnlineHub::MayEnter(const Lobby& lobby, UserId user) const {
    if (lobby.invited.count(user) != 0) return true;
    switch (lobby.type) {
    case LobbyType::kPublic:
    case LobbyType::kInvisible: return true;
    case LobbyType::kFriendsOnly: {
        const UserState* state = FindUser(user);
        return state != nullptr && std::any_of(lobby.members.begin(), lobby.members.end(), [&](UserId member) {
                   return std::find(state->friends.begin(), state->friends.end(), member) != state->friends.end();
               });
    }
    case LobbyType::kPrivate: return false;
    }
    return false;
}

void OnlineHub::RequestJoinLobby(UserId user, LobbyId id) {
    if (FindUser(user) == nullptr) return;
    Lobby* lobby = FindLobby(id);
    const bool ok = lobby != nullptr && lobby->joinable && lobby->members.size() < lobby->memberLimit &&
                    !IsLobbyMember(user, id) && CountLobbiesOf(user) < kMaxLobbiesPerUser &&
                    MayEnter(*lobby, user);
    if (!ok) {
        Post(user, Event{Event::Kind::kLobbyEntered, false, id, user, user, 0});
        return;
    }
    lobby->members.push_back(user);
    PostToMembers(*lobby, Event{Event::Kind::kLobbyMembers, true, id, user, user, kMemberEntered});
    Post(user, Event{Event::Kind::kLobbyEntered, true, id, user, user, 0});
}

void OnlineHub::RemoveMember(Lobby& lobby, UserId member, uint32_t change) {
    auto it = std::find(lobby.members.begin(), lobby.members.end(), member);
    if (it == lobby.members.end()) return;
    lobby.members.erase(it);
    lobby.memberData.erase(member);
    LobbyId id = kNoLobby;
    for (const auto& [key, value] : lobbies_) {
        if (value.get() == &lobby) id = key;
    }
    if (lobby.members.empty()) {
        lobbies_.erase(id);
        return;
    }
    // The member who joined earliest of those left takes over an ownerless lobby.
    if (lobby.owner == member) lobby.owner = lobby.members.front();
    PostToMembers(lobby, Event{Event::Kind::kLobbyMembers, true, id, member, member, change});
    PostToMembers(lobby, Event{Event::Kind::kLobbyData, true, id, kNoUser, member, 0});
}

void OnlineHub::LeaveLobby(UserId user, LobbyId id) {
    if (Lobby* lobby = FindLobby(id)) RemoveMember(*lobby, user, kMemberLeft);
}

bool OnlineHub::SetLobbyData(UserId user, LobbyId id, const std::string& key,
                             const std::string& value) {
    Lobby* lobby = FindOwnedLobby(user, id);
    if (lobby == nullptr || key.empty() || value.size() > kMaxLobbyValue) return false;
    lobby->data[key] = value;
    PostToMembers(*lobby, Event{Event::Kind::kLobbyData, true, id, kNoUser, user, 0});
    return true;
}

std::string OnlineHub::GetLobbyData(LobbyId id, const std::string& key) const {
    const Lobby* lobby = FindLobby(id);
    if (lobby == nullptr) return {};
    auto it = lobby->data.find(key);
    return it != lobby->data.end() ? it->second : std::string();
}

void OnlineHub::SetLobbyMemberData(UserId user, LobbyId id, const std::string& key,
                                   const std::string& value) {
    Lobby* lobby = FindLobby(id);
    if (lobby == nullptr || key.empty() || value.size() > kMaxLobbyValue) return;
    if (std::find(lobby->members.begin(), lobby->members.end(), user) == lobby->members.end()) {
        return;
    }
    lobby->memberData[user][key] = value;
    PostToMembers(*lobby, Event{Event::Kind::kLobbyData, true, id, user, user, 0});
}

std::string OnlineHub::GetLobbyMemberData(LobbyId id, UserId member, const std::string& key) const {
    const Lobby* lobby = FindLobby(id);
    if (lobby == nullptr) return {};
    auto data = lobby->memberData.find(member);
    if (data == lobby->memberData.end()) return {};
    auto it = data->second.find(key);
    return it != data->second.end() ? it->second : std::string();
}

uint32_t OnlineHub::GetMemberCount(LobbyId id) const {
    const Lobby* lobby = FindLobby(id);
    return lobby != nullptr ? static_cast<uint32_t>(lobby->members.size()) : 0;
}

UserId OnlineHub::GetMemberByIndex(LobbyId id, uint32_t index) const {
    const Lobby* lobby = FindLobby(id);
    return lobby != nullptr && index < lobby->members.size() ? lobby->members[index] : kNoUser;
}

UserId OnlineHub::GetLobbyOwner(LobbyId id) const {
    const Lobby* lobby = FindLobby(id);
    return lobby != nullptr ? lobby->owner : kNoUser;
}

bool OnlineHub::SetLobbyOwner(UserId user, LobbyId id, UserId newOwner) {
    Lobby* lobby = FindOwnedLobby(user, id);
    if (lobby == nullptr ||
        std::find(lobby->members.begin(), lobby->members.end(), newOwner) == lobby->members.end()) {
        return false;
    }
    lobby->owner = newOwner;
    PostToMembers(*lobby, Event{Event::Kind::kLobbyData, true, id, kNoUser, user, 0});
    return true;
}

bool OnlineHub::SetLobbyJoinable(UserId user, LobbyId id, bool joinable) {
    Lobby* lobby = FindOwnedLobby(user, id);
    if (lobby == nullptr) return false;
    lobby->joinable = joinable;
    return true;
}

bool OnlineHub::SetLobbyMemberLimit(UserId user, LobbyId id, uint32_t limit) {
    Lobby* lobby = FindOwnedLobby(user, id);
    if (lobby == nullptr || limit == 0 || limit > kMaxLobbyMembers) return false;
    lobby->memberLimit = limit;
    return true;
}

uint32_t OnlineHub::GetLobbyMemberLimit(LobbyId id) const {
    const Lobby* lobby = FindLobby(id);
    return lobby != nullptr ? lobby->memberLimit : 0;
}

bool OnlineHub::SetLobbyType(UserId user, LobbyId id, LobbyType type) {
    Lobby* lobby = FindOwnedLobby(user, id);
    if (lobby == nullptr) return false;
    lobby->type = type;
    return true;
}

bool OnlineHub::SendLobbyChat(UserId user, LobbyId id, const void* bytes, uint32_t size) {
    Lobby* lobby = FindLobby(id);
    if (lobby == nullptr || size == 0 || size > kMaxChatMessage || bytes == nullptr ||
        std::find(lobby->members.begin(), lobby->members.end(), user) == lobby->members.end()) {
        return false;
    }
    const auto* first = static_cast<const uint8_t*>(bytes);
    if (lobby->chat.size() >= kMaxChatEntries) {
        lobby->chat.pop_front();
        ++lobby->chatBase;
    }
    lobby->chat.push_back({user, std::vector<uint8_t>(first, first + size)});
    const auto index = static_cast<uint32_t>(lobby->chatBase + lobby->chat.size() - 1);
    PostToMembers(*lobby, Event{Event::Kind::kLobbyChat, true, id, user, user, index});
    return true;
}

uint32_t OnlineHub::GetLobbyChat(LobbyId id, uint32_t index, UserId* sender, void* buffer,
                                 uint32_t capacity) const {
    const Lobby* lobby = FindLobby(id);
    if (lobby == nullptr || index < lobby->chatBase || index - lobby->chatBase >= lobby->chat.size()) return 0;
    const auto& entry = lobby->chat[index - lobby->chatBase];
    if (sender != nullptr) *sender = entry.sender;
    const auto size = static_cast<uint32_t>(entry.bytes.size());
    if (buffer != nullptr) std::memcpy(buffer, entry.bytes.data(), std::min(size, capacity));
    return size;
}

namespace {
bool PassesFilter(const std::map<std::string, std::string>& data, const OnlineHub::ListFilter& f) {
    auto it = data.find(f.key);
    const std::string value = it != data.end() ? it->second : std::string();
    int compare = 0;
    if (f.numeric) {
        const long long have = std::strtoll(value.c_str(), nullptr, 10);
        const long long want = std::strtoll(f.value.c_str(), nullptr, 10);
        compare = have < want ? -1 : (have > want ? 1 : 0);
    } else {
        compare = value.compare(f.value);
    }
    switch (f.compare) {
    case FilterCompare::kEqual: return compare == 0;
    case FilterCompare::kNotEqual: return compare != 0;
    case FilterCompare::kLess: return compare < 0;
    case FilterCompare::kGreater: return compare > 0;
    }
    return false;
}
}  // namespace

void OnlineHub::RequestLobbyList(UserId user, const std::vector<ListFilter>& filters,
                                 uint32_t maxResults) {
    UserState* state = FindUser(user);
    if (state == nullptr) return;
    state->lobbyList.clear();
    // Ids are random, so the oldest lobbies are found by their serial numbers.
    std::vector<std::pair<uint64_t, LobbyId>> passing;
    for (const auto& [id, lobby] : lobbies_) {
        // Invisible lobbies are listed too: they are hidden from friends, not from searches.
        const bool listed = lobby->type == LobbyType::kPublic || lobby->type == LobbyType::kInvisible;
        if (!listed || !lobby->joinable ||
            lobby->members.size() >= lobby->memberLimit) {
            continue;
        }
        const auto& data = lobby->data;
        const bool passes = std::all_of(filters.begin(), filters.end(), [&data](const ListFilter& f) {
            return PassesFilter(data, f);
        });
        if (passes) passing.emplace_back(lobby->serial, id);
    }
    std::sort(passing.begin(), passing.end());
    if (passing.size() > maxResults) passing.resize(maxResults);
    for (const auto& entry : passing) state->lobbyList.push_back(entry.second);
    Post(user, Event{Event::Kind::kLobbyList, true, kNoLobby, user, user,
                     static_cast<uint32_t>(state->lobbyList.size())});
}

LobbyId OnlineHub::GetLobbyListEntry(UserId user, uint32_t index) const {
    const UserState* state = FindUser(user);
    return state != nullptr && index < state->lobbyList.size() ? state->lobbyList[index] : kNoLobby;
}

// --- peer-to-peer ---

bool OnlineHub::HasRoomFor(const UserState& receiver, UserId from, uint64_t bytes) const {
    if (receiver.queuedPackets >= kMaxQueuedPacketsPerUser || receiver.queuedBytes + bytes > kMaxQueuedBytesPerUser) {
        return false;
    }
    if (receiver.acceptedPeers.count(from) != 0) return true;
    uint64_t held = bytes;
    for (const Packet& packet : receiver.held) held += packet.from == from ? packet.bytes.size() : 0;
    return held <= kMaxHeldBytesPerPeer;
}

void OnlineHub::DeliverPacket(UserState& receiver, Packet packet) {
    receiver.queuedBytes += packet.bytes.size();
    ++receiver.queuedPackets;
    if (receiver.acceptedPeers.count(packet.from) == 0) {
        if (receiver.requestedPeers.insert(packet.from).second) {
            receiver.events.push_back(
                Event{Event::Kind::kSessionRequest, true, kNoLobby, packet.from, packet.from, 0});
        }
        receiver.held.push_back(std::move(packet));
        return;
    }
    if (packet.delayRuns > 0) receiver.delayed.push_back(std::move(packet));
    else receiver.ready.push_back(std::move(packet));
}

bool OnlineHub::SendPacket(UserId from, UserId to, const void* bytes, uint32_t size, SendType type) {
    UserState* sender = FindUser(from);
    UserState* receiver = FindUser(to);
    const uint32_t limit = type == SendType::kReliable ? kMaxReliablePacket : kMaxUnreliablePacket;
    if (sender == nullptr || receiver == nullptr || from == to || bytes == nullptr || size == 0 ||
        size > limit) {
        return false;
    }
    LinkFate fate;
    if (type == SendType::kUnreliable) fate = receiver->link.NextFate();
    // A receiver that does not read (or a peer it never accepted) refuses more than its
    // share: the sender hears it at once instead of the hub holding the packets.
    if (!HasRoomFor(*receiver, from, static_cast<uint64_t>(size) * fate.copies)) return false;
    // Sending to a peer opens the session from this side: its answers are taken at once.
    sender->acceptedPeers.insert(to);
    const auto* first = static_cast<const uint8_t*>(bytes);
    for (uint32_t copy = 0; copy < fate.copies; ++copy) {
        DeliverPacket(*receiver, Packet{from, std::vector<uint8_t>(first, first + size),
                                        fate.delayRuns});
    }
    return true;
}

bool OnlineHub::PeekPacket(UserId user, uint32_t* size) const {
    const UserState* state = FindUser(user);
    if (state == nullptr || state->ready.empty()) return false;
    if (size != nullptr) *size = static_cast<uint32_t>(state->ready.front().bytes.size());
    return true;
}

bool OnlineHub::ReadPacket(UserId user, void* buffer, uint32_t capacity, uint32_t* size,
                           UserId* from) {
    UserState* state = FindUser(user);
    if (state == nullptr || state->ready.empty() || buffer == nullptr) return false;
    Packet& packet = state->ready.front();
    if (packet.bytes.size() > capacity) return false;
    std::memcpy(buffer, packet.bytes.data(), packet.bytes.size());
    if (size != nullptr) *size = static_cast<uint32_t>(packet.bytes.size());
    if (from != nullptr) *from = packet.from;
    state->queuedBytes -= packet.bytes.size();
    --state->queuedPackets;
    state->ready.pop_front();
    return true;
}

void OnlineHub::AcceptSession(UserId user, UserId peer) {
    UserState* state = FindUser(user);
    if (state == nullptr) return;
    state->acceptedPeers.insert(peer);
    state->requestedPeers.erase(peer);
    std::vector<Packet> released;
    std::vector<Packet> stillHeld;
    for (Packet& packet : state->held) (packet.from == peer ? released : stillHeld).push_back(std::move(packet));
    state->held = std::move(stillHeld);
    for (Packet& packet : released) {
        // Delivered again below, where it is counted again.
        state->queuedBytes -= packet.bytes.size();
        --state->queuedPackets;
        DeliverPacket(*state, std::move(packet));
    }
}

void OnlineHub::CloseSession(UserId user, UserId peer) {
    UserState* state = FindUser(user);
    if (state == nullptr) return;
    state->acceptedPeers.erase(peer);
    state->requestedPeers.erase(peer);
    auto fromPeer = [state, peer](const Packet& p) {
        if (p.from != peer) return false;
        state->queuedBytes -= p.bytes.size();
        --state->queuedPackets;
        return true;
    };
    std::erase_if(state->held, fromPeer);
    std::erase_if(state->delayed, fromPeer);
    std::erase_if(state->ready, fromPeer);
}

// --- friends, presence, statistics ---

void OnlineHub::SetRichPresence(UserId user, const std::string& key, const std::string& value) {
    UserState* state = FindUser(user);
    if (state == nullptr || key.empty()) return;
    if (value.empty()) state->richPresence.erase(key);
    else state->richPresence[key] = value;
}

std::string OnlineHub::GetRichPresence(UserId user, const std::string& key) const {
    const UserState* state = FindUser(user);
    if (state == nullptr) return {};
    auto it = state->richPresence.find(key);
    return it != state->richPresence.end() ? it->second : std::string();
}

uint32_t OnlineHub::GetFriendCount(UserId user) const {
    const UserState* state = FindUser(user);
    return state != nullptr ? static_cast<uint32_t>(state->friends.size()) : 0;
}

UserId OnlineHub::GetFriendByIndex(UserId user, uint32_t index) const {
    const UserState* state = FindUser(user);
    return state != nullptr && index < state->friends.size() ? state->friends[index] : kNoUser;
}

bool OnlineHub::InviteUserToLobby(UserId user, LobbyId id, UserId invitee) {
    const Lobby* lobby = FindLobby(id);
    const UserState* inviter = FindUser(user);
    if (lobby == nullptr || inviter == nullptr || FindUser(invitee) == nullptr ||
        std::find(lobby->members.begin(), lobby->members.end(), user) == lobby->members.end() ||
        std::find(inviter->friends.begin(), inviter->friends.end(), invitee) == inviter->friends.end()) {
        return false;
    }
    FindLobby(id)->invited.insert(invitee);
    Post(invitee, Event{Event::Kind::kLobbyJoinRequested, true, id, user, user, 0});
    return true;
}

// The store is written first: a value it refused stays out of the hub's memory too, so
// that the hub never answers with a value a restart would lose.
bool OnlineHub::SetStat(UserId user, const std::string& name, int32_t value) {
    const StatValue one{name, value};
    return SetStats(user, std::span<const StatValue>(&one, 1));
}

bool OnlineHub::SetStats(UserId user, std::span<const StatValue> values) {
    UserState* state = FindUser(user);
    if (state == nullptr || values.size() > kMaxStatsPerWrite) return false;
    for (const StatValue& stat : values) {
        if (stat.name.empty()) return false;
    }
    if (store_ != nullptr && !store_->SaveStats(user, values)) return false;
    for (const StatValue& stat : values) state->stats[stat.name] = stat.value;
    return true;
}

bool OnlineHub::GetStat(UserId user, const std::string& name, int32_t* value) const {
    const UserState* state = FindUser(user);
    if (state == nullptr) return false;
    auto it = state->stats.find(name);
    if (it == state->stats.end()) return false;
    if (value != nullptr) *value = it->second;
    return true;
}

bool OnlineHub::SetAchievement(UserId user, const std::string& name, bool unlocked) {
    UserState* state = FindUser(user);
    if (state == nullptr || name.empty()) return false;
    if (store_ != nullptr && !store_->SaveAchievement(user, name, unlocked)) return false;
    if (unlocked) state->achievements.insert(name);
    else state->achievements.erase(name);
    return true;
}

bool OnlineHub::GetAchievement(UserId user, const std::string& name) const {
    const UserState* state = FindUser(user);
    return state != nullptr && state->achievements.count(name) != 0;
}

void OnlineHub::TakeEvents(UserId user, std::vector<Event>* out) {
    UserState* state = FindUser(user);
    if (state == nullptr) return;
    std::vector<Packet> stillDelayed;
    for (Packet& packet : state->delayed) {
        if (--packet.delayRuns == 0) state->ready.push_back(std::move(packet));
        else stillDelayed.push_back(std::move(packet));
    }
    state->delayed = std::move(stillDelayed);
    out->assign(state->events.begin(), state->events.end());
    state->events.clear();
}

}  // namespace platform::online

namespace platform::online {

// Board requests need a signed-in caller, so that a user cannot write or share in the name
// of another.
BoardId OnlineHub::FindBoard(const std::string& name) const {
    return boards_ != nullptr ? boards_->FindBoard(name) : 0;
}

bool OnlineHub::UploadBoardScore(UserId user, BoardId board, int32_t score,
                                 std::span<const int32_t> details) {
    return boards_ != nullptr && FindUser(user) != nullptr && boards_->UploadScore(board, user, score, details);
}

bool OnlineHub::DownloadBoard(UserId user, BoardId board, BoardRequest request, int32_t first,
                              int32_t last, BoardPage* out) const {
    out->entries.clear();
    out->total = 0;
    const UserState* state = FindUser(user);
    if (boards_ == nullptr || state == nullptr || !boards_->HasBoard(board)) return false;
    switch (request) {
    case BoardRequest::kGlobal:
        out->entries = boards_->DownloadRange(board, std::max(1, first), last);
        break;
    case BoardRequest::kAroundUser:
        out->entries = boards_->DownloadAroundUser(board, user, first, last);
        break;
    case BoardRequest::kFriends: {
        std::vector<uint64_t> users{user};
        users.insert(users.end(), state->friends.begin(), state->friends.end());
        out->entries = boards_->DownloadUsers(board, users);
        break;
    }
    case BoardRequest::kOwn:
        out->entries = boards_->DownloadUsers(board, std::span<const uint64_t>(&user, 1));
        break;
    default:
        return false;
    }
    out->total = boards_->GetEntryCount(board);
    return true;
}

bool OnlineHub::WriteUserFile(UserId user, const std::string& name, std::span<const uint8_t> bytes) {
    return boards_ != nullptr && FindUser(user) != nullptr && boards_->WriteFile(user, name, bytes);
}

bool OnlineHub::DeleteUserFile(UserId user, const std::string& name) {
    return boards_ != nullptr && FindUser(user) != nullptr && boards_->DeleteFile(user, name);
}

SharedFileId OnlineHub::ShareUserFile(UserId user, const std::string& name) {
    if (boards_ == nullptr || FindUser(user) == nullptr) return kNoSharedFile;
    return boards_->ShareFile(user, name);
}

bool OnlineHub::AttachBoardFile(UserId user, BoardId board, SharedFileId file) {
    return boards_ != nullptr && FindUser(user) != nullptr && boards_->AttachFile(board, user, file);
}

bool OnlineHub::DownloadSharedFile(SharedFileId file, std::vector<uint8_t>* bytes) const {
    bytes->clear();
    return boards_ != nullptr && boards_->DownloadSharedFile(file, bytes);
}

}  // namespace platform::online
