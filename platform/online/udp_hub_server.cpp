#include "platform/online/udp_hub_server.h"

#include <algorithm>
#include <chrono>

#include "platform/online/hub_wire.h"

namespace platform::online {

using hubwire::Op;

using hubwire::kAnswerBusy;
using hubwire::kAnswerRefused;
using hubwire::kAnswerServed;
using hubwire::kAnswerSessionReplaced;

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

uint32_t UdpHubServer::Poll(int32_t timeoutMs) {
    uint32_t served = 0;
    UdpAddress from;
    int32_t size = socket_.ReceiveFrom(buffer_.data(), static_cast<uint32_t>(buffer_.size()), &from, timeoutMs);
    while (size >= 0) {
        Serve(from, buffer_.data(), static_cast<uint32_t>(size));
        ++served;
        size = socket_.ReceiveFrom(buffer_.data(), static_cast<uint32_t>(buffer_.size()), &from, 0);
    }
    ExpireIdleClients();
    return served;
}

void UdpHubServer::ExpireIdleClients() {
    const int64_t now = NowMs();
    for (auto it = clients_.begin(); it != clients_.end();) {
        if (now - it->second.lastSeenMs < sessionTimeoutMs_) {
            ++it;
            continue;
        }
        hub_->SignOut(it->second.user);
        it = clients_.erase(it);
    }
}

bool UdpHubServer::MayClaimNewId(uint32_t ip, int64_t now) {
    for (auto it = newIdClaims_.begin(); it != newIdClaims_.end();) {
        std::deque<int64_t>& times = it->second;
        while (!times.empty() && now - times.front() >= newIdWindowMs_) times.pop_front();
        it = times.empty() ? newIdClaims_.erase(it) : std::next(it);
    }
    const auto found = newIdClaims_.find(ip);
    if (found == newIdClaims_.end()) return newIdsPerAddress_ > 0 && newIdClaims_.size() < kMaxCountedAddresses;
    return found->second.size() < newIdsPerAddress_;
}

void UdpHubServer::CountNewId(uint32_t ip, int64_t now) { newIdClaims_[ip].push_back(now); }

void UdpHubServer::Answer(const UdpAddress& to, uint32_t sequence, bool served, const std::vector<uint8_t>& body,
                          Client* client) {
    AnswerWith(to, sequence, served ? kAnswerServed : kAnswerRefused, body, client);
}

void UdpHubServer::AnswerWith(const UdpAddress& to, uint32_t sequence, uint8_t code, const std::vector<uint8_t>& body,
                              Client* client) {
    hubwire::Writer answer;
    answer.U32(hubwire::kMagic);
    answer.U32(sequence);
    answer.U8(code);
    if (code == kAnswerServed && !body.empty()) answer.Blob(body.data(), static_cast<uint32_t>(body.size()));
    if (client != nullptr) {
        client->lastSequence = sequence;
        client->lastAnswer = answer.Bytes();
    }
    (void)socket_.SendTo(to, answer.Bytes().data(), static_cast<uint32_t>(answer.Bytes().size()));
}

uint8_t UdpHubServer::SignIn(const UdpAddress& from, UserId user, hubwire::Reader& in) {
    const std::string name = in.Str();
    uint32_t secretSize = 0;
    const uint8_t* secret = in.Blob(&secretSize);
    if (!in.Ok() || secretSize != hubwire::kSecretSize) return kAnswerRefused;
    const int64_t now = NowMs();
    const bool claimsNewId = OnlineHub::IsIndividualId(user) && !hub_->HoldsClaim(user);
    if (claimsNewId && !MayClaimNewId(from.ip, now)) return kAnswerRefused;
    const SignInResult result = hub_->SignInWithSecret(user, name, std::span(secret, secretSize));
    if (result == SignInResult::kBusy) return kAnswerBusy;
    if (result == SignInResult::kRefused) return kAnswerRefused;
    if (claimsNewId) CountNewId(from.ip, now);
    // The session this one replaced spoke from another address (a program that was killed,
    // or a copy still running elsewhere): that address speaks for nobody now, and is told
    // so the next time it asks.
    for (auto it = clients_.begin(); it != clients_.end();) {
        if (it->second.user != user || it->first == from) {
            ++it;
            continue;
        }
        NoteReplacedSession(it->first);
        it = clients_.erase(it);
    }
    replacedSessions_.erase(from);
    Client& client = clients_[from];
    client = Client{};
    client.user = user;
    client.lastSeenMs = NowMs();
    return kAnswerServed;
}

void UdpHubServer::NoteReplacedSession(const UdpAddress& address) {
    if (replacedSessions_.insert(address).second) replacedOrder_.push_back(address);
    while (replacedOrder_.size() > kMaxReplacedSessions) {
        replacedSessions_.erase(replacedOrder_.front());
        replacedOrder_.pop_front();
    }
}

void UdpHubServer::Serve(const UdpAddress& from, const uint8_t* request, uint32_t size) {
    hubwire::Reader in(request, size);
    if (in.U32() != hubwire::kMagic) return;
    const uint32_t sequence = in.U32();
    const uint8_t op = in.U8();
    const UserId user = in.U64();
    if (!in.Ok() || op >= static_cast<uint8_t>(Op::kCount)) return;
    // Only a sign-in that the hub accepts makes a client entry, so that stray requests and
    // refused sign-ins cannot grow the table.
    auto found = clients_.find(from);
    if (found == clients_.end()) {
        if (static_cast<Op>(op) != Op::kSignIn) {
            const bool replaced = replacedSessions_.count(from) != 0;
            AnswerWith(from, sequence, replaced ? kAnswerSessionReplaced : kAnswerRefused, {}, nullptr);
            return;
        }
        const uint8_t code = SignIn(from, user, in);
        AnswerWith(from, sequence, code, {}, code == kAnswerServed ? &clients_[from] : nullptr);
        return;
    }
    Client& client = found->second;
    client.lastSeenMs = NowMs();
    if (sequence != 0 && sequence == client.lastSequence) {
        (void)socket_.SendTo(from, client.lastAnswer.data(), static_cast<uint32_t>(client.lastAnswer.size()));
        return;
    }
    if (static_cast<Op>(op) == Op::kSignIn) {
        // A program started again on the same address: the new sign-in replaces the old one.
        const UserId previous = client.user;
        const uint8_t code = SignIn(from, user, in);
        if (code == kAnswerServed && previous != user) hub_->SignOut(previous);
        AnswerWith(from, sequence, code, {}, &clients_[from]);
        return;
    }
    // An address speaks only for the user it signed in.
    if (client.user != user) {
        Answer(from, sequence, false, {}, &client);
        return;
    }
    if (static_cast<Op>(op) == Op::kSignOut) {
        hub_->SignOut(user);
        clients_.erase(found);
        Answer(from, sequence, true, {}, nullptr);
        return;
    }
    hubwire::Writer body;
    const Op kind = static_cast<Op>(op);
    const bool isBoardOp = kind >= Op::kFindBoard && kind != Op::kInviteToLobby && kind != Op::kSetStats;
    const bool ok = isBoardOp ? DispatchBoards(client, op, in, body)
                        : Dispatch(client, op, in, body);
    Answer(from, sequence, ok, body.Bytes(), &client);
}

void UdpHubServer::WriteEventPage(Client& client, hubwire::Writer& out) {
    std::vector<HubEvent> taken;
    hub_->TakeEvents(client.user, &taken);
    client.events.insert(client.events.end(), taken.begin(), taken.end());
    while (client.events.size() > kMaxQueuedEvents) client.events.pop_front();
    const auto count = static_cast<uint32_t>(std::min<size_t>(client.events.size(), hubwire::kMaxEventsPerPage));
    out.U32(count);
    out.U32(static_cast<uint32_t>(client.events.size() - count));
    for (uint32_t i = 0; i < count; ++i) {
        const HubEvent& e = client.events.front();
        out.U8(static_cast<uint8_t>(e.kind));
        out.U8(e.ok ? 1 : 0);
        out.U64(e.lobby);
        out.U64(e.member);
        out.U64(e.changedBy);
        out.U32(e.value);
        client.events.pop_front();
    }
}

bool UdpHubServer::Dispatch(Client& client, uint8_t op, hubwire::Reader& in, hubwire::Writer& out) {
    OnlineHub& hub = *hub_;
    const UserId user = client.user;
    switch (static_cast<Op>(op)) {
    case Op::kPersonaName: out.Str(hub.GetPersonaName(in.U64())); break;
    case Op::kCreateLobby: {
        const auto type = static_cast<LobbyType>(in.U8());
        const uint32_t limit = in.U32();
        if (in.Ok()) hub.RequestCreateLobby(user, type, limit);
        break;
    }
    case Op::kJoinLobby: hub.RequestJoinLobby(user, in.U64()); break;
    case Op::kLeaveLobby: hub.LeaveLobby(user, in.U64()); break;
    case Op::kSetLobbyData: {
        const LobbyId lobby = in.U64();
        const std::string key = in.Str();
        const std::string value = in.Str();
        out.U8(in.Ok() && hub.SetLobbyData(user, lobby, key, value) ? 1 : 0);
        break;
    }
    case Op::kGetLobbyData: {
        const LobbyId lobby = in.U64();
        const std::string key = in.Str();
        out.Str(hub.MayReadLobbyData(user, lobby) ? hub.GetLobbyData(lobby, key) : std::string());
        break;
    }
    case Op::kSetMemberData: {
        const LobbyId lobby = in.U64();
        const std::string key = in.Str();
        const std::string value = in.Str();
        if (in.Ok()) hub.SetLobbyMemberData(user, lobby, key, value);
        break;
    }
    case Op::kGetMemberData: {
        const LobbyId lobby = in.U64();
        const UserId member = in.U64();
        const std::string key = in.Str();
        out.Str(hub.IsLobbyMember(user, lobby) ? hub.GetLobbyMemberData(lobby, member, key) : std::string());
        break;
    }
    // Who is in a lobby, and who owns it, is for those who may read its data: a lobby list
    // keeps rooms with a free place, or those a friend owns. A guessed id tells nothing.
    case Op::kMemberCount: {
        const LobbyId lobby = in.U64();
        out.U32(hub.MayReadLobbyData(user, lobby) ? hub.GetMemberCount(lobby) : 0);
        break;
    }
    case Op::kMemberByIndex: {
        const LobbyId lobby = in.U64();
        const uint32_t index = in.U32();
        out.U64(hub.MayReadLobbyData(user, lobby) ? hub.GetMemberByIndex(lobby, index) : kNoUser);
        break;
    }
    case Op::kLobbyOwner: {
        const LobbyId lobby = in.U64();
        out.U64(hub.MayReadLobbyData(user, lobby) ? hub.GetLobbyOwner(lobby) : kNoUser);
        break;
    }
    case Op::kSetLobbyOwner: {
        const LobbyId lobby = in.U64();
        const UserId owner = in.U64();
        out.U8(in.Ok() && hub.SetLobbyOwner(user, lobby, owner) ? 1 : 0);
        break;
    }
    case Op::kSetJoinable: {
        const LobbyId lobby = in.U64();
        const bool joinable = in.U8() != 0;
        out.U8(in.Ok() && hub.SetLobbyJoinable(user, lobby, joinable) ? 1 : 0);
        break;
    }
    case Op::kSetMemberLimit: {
        const LobbyId lobby = in.U64();
        const uint32_t limit = in.U32();
        out.U8(in.Ok() && hub.SetLobbyMemberLimit(user, lobby, limit) ? 1 : 0);
        break;
    }
    case Op::kMemberLimit: {
        const LobbyId lobby = in.U64();
        out.U32(hub.MayReadLobbyData(user, lobby) ? hub.GetLobbyMemberLimit(lobby) : 0);
        break;
    }
    case Op::kSendChat: {
        const LobbyId lobby = in.U64();
        uint32_t size = 0;
        const uint8_t* bytes = in.Blob(&size);
        out.U8(in.Ok() && hub.SendLobbyChat(user, lobby, bytes, size) ? 1 : 0);
        break;
    }
    case Op::kGetChat: {
        const LobbyId lobby = in.U64();
        const uint32_t index = in.U32();
        UserId sender = kNoUser;
        const uint32_t size = hub.IsLobbyMember(user, lobby) ? hub.GetLobbyChat(lobby, index, &sender, nullptr, 0) : 0;
        std::vector<uint8_t> bytes(size);
        if (size != 0) (void)hub.GetLobbyChat(lobby, index, &sender, bytes.data(), size);
        out.U64(sender);
        out.Blob(bytes.data(), size);
        break;
    }
    case Op::kRequestList: {
        const uint32_t maxResults = in.U32();
        const uint32_t count = in.U32();
        std::vector<LobbyListFilter> filters;
        for (uint32_t i = 0; i < count && in.Ok(); ++i) {
            LobbyListFilter f;
            f.key = in.Str();
            f.value = in.Str();
            f.compare = static_cast<FilterCompare>(in.U8());
            f.numeric = in.U8() != 0;
            filters.push_back(std::move(f));
        }
        if (in.Ok()) hub.RequestLobbyList(user, filters, maxResults);
        break;
    }
    case Op::kListEntry: out.U64(hub.GetLobbyListEntry(user, in.U32())); break;
    case Op::kSendPacket: {
        const UserId to = in.U64();
        const auto type = static_cast<SendType>(in.U8());
        uint32_t size = 0;
        const uint8_t* bytes = in.Blob(&size);
        out.U8(in.Ok() && hub.SendPacket(user, to, bytes, size, type) ? 1 : 0);
        break;
    }
    case Op::kPeekPacket: {
        uint32_t size = 0;
        const bool available = hub.PeekPacket(user, &size);
        out.U8(available ? 1 : 0);
        out.U32(size);
        break;
    }
    case Op::kReadPacket: {
        const uint32_t capacity = in.U32();
        uint32_t size = 0;
        if (!hub.PeekPacket(user, &size) || size > capacity) {
            out.U8(0);
            break;
        }
        if (size > kMaxCarriedPacket) {
            // Too big for one answer: dropped, so that it does not hold up the packets behind it.
            std::vector<uint8_t> discard(size);
            (void)hub.ReadPacket(user, discard.data(), size, &size, nullptr);
            out.U8(0);
            break;
        }
        std::vector<uint8_t> bytes(size);
        UserId from = kNoUser;
        const bool read = hub.ReadPacket(user, bytes.data(), size, &size, &from);
        out.U8(read ? 1 : 0);
        out.U64(from);
        out.Blob(bytes.data(), read ? size : 0);
        break;
    }
    case Op::kAcceptSession: hub.AcceptSession(user, in.U64()); break;
    case Op::kCloseSession: hub.CloseSession(user, in.U64()); break;
    case Op::kSetPresence: {
        const std::string key = in.Str();
        const std::string value = in.Str();
        if (in.Ok()) hub.SetRichPresence(user, key, value);
        break;
    }
    case Op::kGetPresence: {
        const UserId of = in.U64();
        out.Str(hub.GetRichPresence(of, in.Str()));
        break;
    }
    case Op::kFriendCount: out.U32(hub.GetFriendCount(user)); break;
    case Op::kFriendByIndex: out.U64(hub.GetFriendByIndex(user, in.U32())); break;
    case Op::kInviteToLobby: {
        const LobbyId lobby = in.U64();
        const UserId invitee = in.U64();
        out.U8(in.Ok() && hub.InviteUserToLobby(user, lobby, invitee) ? 1 : 0);
        break;
    }
    case Op::kSetStat: {
        const std::string name = in.Str();
        const auto value = static_cast<int32_t>(in.U32());
        out.U8(in.Ok() && hub.SetStat(user, name, value) ? 1 : 0);
        break;
    }
    case Op::kSetStats: {
        const uint32_t count = in.U32();
        if (!in.Ok() || count > kMaxStatsPerWrite) return false;
        std::vector<StatValue> values(count);
        for (StatValue& stat : values) {
            stat.name = in.Str();
            stat.value = static_cast<int32_t>(in.U32());
        }
        out.U8(in.Ok() && hub.SetStats(user, values) ? 1 : 0);
        break;
    }
    case Op::kGetStat: {
        int32_t value = 0;
        const bool found = hub.GetStat(user, in.Str(), &value);
        out.U8(found ? 1 : 0);
        out.U32(static_cast<uint32_t>(value));
        break;
    }
    case Op::kSetAchievement: {
        const std::string name = in.Str();
        const bool unlocked = in.U8() != 0;
        out.U8(in.Ok() && hub.SetAchievement(user, name, unlocked) ? 1 : 0);
        break;
    }
    case Op::kGetAchievement: out.U8(hub.GetAchievement(user, in.Str()) ? 1 : 0); break;
    case Op::kTakeEvents: WriteEventPage(client, out); break;
    default: return false;
    }
    return in.Ok();
}

bool UdpHubServer::DispatchBoards(Client& client, uint8_t op, hubwire::Reader& in, hubwire::Writer& out) {
    OnlineHub& hub = *hub_;
    const UserId user = client.user;
    switch (static_cast<Op>(op)) {
    case Op::kFindBoard: out.U64(hub.FindBoard(in.Str())); break;
    case Op::kUploadScore: {
        const BoardId board = in.U64();
        const auto score = static_cast<int32_t>(in.U32());
        const uint32_t words = in.U32();
        if (!in.Ok() || words > kMaxBoardDetails) return false;
        std::vector<int32_t> details(words);
        for (int32_t& word : details) word = static_cast<int32_t>(in.U32());
        out.U8(in.Ok() && hub.UploadBoardScore(user, board, score, details) ? 1 : 0);
        break;
    }
    case Op::kDownloadBoard: {
        const BoardId board = in.U64();
        const uint8_t request = in.U8();
        const auto first = static_cast<int32_t>(in.U32());
        const auto last = static_cast<int32_t>(in.U32());
        if (!in.Ok() || request > static_cast<uint8_t>(BoardRequest::kOwn)) return false;
        BoardPage page;
        const bool ok = hub.DownloadBoard(user, board, static_cast<BoardRequest>(request), first, last, &page);
        const auto count = static_cast<uint32_t>(
            std::min<size_t>(page.entries.size(), hubwire::kMaxBoardPageEntries));
        out.U8(ok ? 1 : 0);
        out.U32(static_cast<uint32_t>(page.total));
        out.U32(count);
        for (uint32_t i = 0; i < count; ++i) {
            const BoardEntry& entry = page.entries[i];
            out.U64(entry.user);
            out.U32(static_cast<uint32_t>(entry.globalRank));
            out.U32(static_cast<uint32_t>(entry.score));
            out.U64(entry.file);
            out.U32(static_cast<uint32_t>(entry.details.size()));
            for (const int32_t word : entry.details) out.U32(static_cast<uint32_t>(word));
        }
        break;
    }
    case Op::kWriteFileChunk: return ReceiveFileChunk(client, in, out);
    case Op::kDeleteFile: out.U8(hub.DeleteUserFile(user, in.Str()) ? 1 : 0); break;
    case Op::kShareFile: out.U64(hub.ShareUserFile(user, in.Str())); break;
    case Op::kAttachFile: {
        const BoardId board = in.U64();
        const SharedFileId file = in.U64();
        out.U8(in.Ok() && hub.AttachBoardFile(user, board, file) ? 1 : 0);
        break;
    }
    case Op::kReadFileChunk: return SendFileChunk(client, in, out);
    default: return false;
    }
    return in.Ok();
}

// Chunks must come in order, each continuing the file the first one announced; anything
// else drops the partial file and is refused.
bool UdpHubServer::ReceiveFileChunk(Client& client, hubwire::Reader& in, hubwire::Writer& out) {
    const std::string name = in.Str();
    const uint32_t total = in.U32();
    const uint32_t offset = in.U32();
    uint32_t length = 0;
    const uint8_t* chunk = in.Blob(&length);
    const bool starts = offset == 0;
    const bool continues = !starts && name == client.uploadName && total == client.uploadTotal &&
                           offset == client.upload.size();
    const bool fits = in.Ok() && total <= kMaxSharedFileSize && length <= hubwire::kFileChunkSize &&
                      length <= total - offset && offset <= total && (starts || continues);
    if (!fits) {
        client.upload.clear();
        client.uploadName.clear();
        return false;
    }
    if (starts) {
        client.uploadName = name;
        client.uploadTotal = total;
        // Memory is taken as chunks arrive, not for the size a first chunk announces.
        client.upload.clear();
    }
    if (length != 0) client.upload.insert(client.upload.end(), chunk, chunk + length);
    uint8_t written = 0;
    if (client.upload.size() == total) {
        written = hub_->WriteUserFile(client.user, name, client.upload) ? 1 : 0;
        client.upload.clear();
        client.upload.shrink_to_fit();
        client.uploadName.clear();
    }
    out.U8(written);
    return true;
}

bool UdpHubServer::SendFileChunk(Client& client, hubwire::Reader& in, hubwire::Writer& out) {
    const SharedFileId file = in.U64();
    const uint32_t offset = in.U32();
    if (!in.Ok()) return false;
    if (offset == 0 || file != client.readFile) {
        client.readFile = kNoSharedFile;
        if (!hub_->DownloadSharedFile(file, &client.read)) return false;
        client.readFile = file;
    }
    const auto total = static_cast<uint32_t>(client.read.size());
    if (offset > total) return false;
    const uint32_t length = std::min(hubwire::kFileChunkSize, total - offset);
    out.U32(total);
    out.Blob(client.read.data() + offset, length);
    if (offset + length == total) {
        client.readFile = kNoSharedFile;
        client.read.clear();
        client.read.shrink_to_fit();
    }
    return true;
}

}  // namespace platform::online
