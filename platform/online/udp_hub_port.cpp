#include "platform/online/udp_hub_port.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/online/hub_wire.h"

namespace platform::online {

using hubwire::Op;
using hubwire::Reader;
using hubwire::Writer;

namespace {

// A sign-out is a courtesy to the hub (an idle session expires anyway): it is not waited
// for long.
constexpr int32_t kSignOutWaitMs = 200;

uint8_t OpByte(Op op) { return static_cast<uint8_t>(op); }

int64_t PortNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

UdpHubPort::~UdpHubPort() { SignOut(); }

bool UdpHubPort::Connect(const UdpAddress& hub, UserId user, const std::string& personaName,
                         const UserSecret& secret, const HubTimeouts& timeouts) {
    if (user_ != kNoUser) return false;
    if (!socket_.Open(UdpAddress{kLoopbackIp == hub.ip ? kLoopbackIp : 0, 0}) || !socket_.Connect(hub)) return false;
    hub_ = hub;
    timeouts_ = timeouts;
    lost_ = false;
    replaced_ = false;
    failingSinceMs_ = -1;
    Writer args;
    args.Str(personaName);
    args.Blob(secret.data(), static_cast<uint32_t>(secret.size()));
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kSignIn), user, args.Bytes(), &body)) return false;
    user_ = user;
    return true;
}

void UdpHubPort::SignOut() {
    if (user_ == kNoUser || lost_) return;
    Writer request;
    request.U32(hubwire::kMagic);
    if (++sequence_ == 0) ++sequence_;
    request.U32(sequence_);
    request.U8(OpByte(Op::kSignOut));
    request.U64(user_);
    std::vector<uint8_t> body;
    (void)Exchange(request.Bytes(), kSignOutWaitMs, &body);
    user_ = kNoUser;
}

void UdpHubPort::NoteAnswered(bool answered, int64_t startMs) const {
    if (answered) {
        failingSinceMs_ = -1;
        return;
    }
    if (failingSinceMs_ < 0) failingSinceMs_ = startMs;
    if (PortNowMs() - failingSinceMs_ >= timeouts_.lostMs) lost_ = true;
}

int32_t UdpHubPort::Exchange(const std::vector<uint8_t>& request, int32_t waitMs, std::vector<uint8_t>* body) const {
    body->clear();
    Reader head(request.data(), static_cast<uint32_t>(request.size()));
    (void)head.U32();
    const uint32_t sequence = head.U32();
    const int64_t deadline = PortNowMs() + waitMs;
    for (int64_t now = PortNowMs(); now < deadline; now = PortNowMs()) {
        if (!socket_.SendTo(hub_, request.data(), static_cast<uint32_t>(request.size()))) return -1;
        const int64_t resendAt = std::min(deadline, now + kResendMs);
        for (int64_t left = resendAt - now; left > 0; left = resendAt - PortNowMs()) {
            UdpAddress from;
            const int32_t size = socket_.ReceiveFrom(answer_.data(), static_cast<uint32_t>(answer_.size()), &from,
                                                     static_cast<int32_t>(left));
            if (size == UdpSocket::kRefused) return -1;  // nobody listens at the hub's address
            if (size < 0) break;
            // A late answer to an earlier request is passed over: keep waiting for ours.
            const int32_t outcome =
                from == hub_ ? hubwire::ReadAnswer(std::span(answer_.data(), static_cast<size_t>(size)), sequence, body)
                             : -1;
            if (outcome >= 0) return outcome;
        }
    }
    return -1;
}

bool UdpHubPort::Call(uint8_t op, UserId user, const std::vector<uint8_t>& args,
                      std::vector<uint8_t>* body) const {
    body->clear();
    if (!socket_.IsOpen() || lost_) return false;
    // Sequence 0 is never used, so that a fresh server slot never mistakes a first request
    // for a repeat.
    if (++sequence_ == 0) ++sequence_;
    Writer request;
    request.U32(hubwire::kMagic);
    request.U32(sequence_);
    request.U8(op);
    request.U64(user);
    std::vector<uint8_t> bytes = request.Bytes();
    bytes.insert(bytes.end(), args.begin(), args.end());
    if (bytes.size() > kMaxDatagram) return false;
    const int64_t start = PortNowMs();
    const int32_t outcome = Exchange(bytes, timeouts_.callMs, body);
    NoteAnswered(outcome >= 0, start);
    if (outcome >= 0) lastAnswer_ = static_cast<uint8_t>(outcome);
    if (outcome == hubwire::kAnswerSessionReplaced) replaced_ = true;
    return outcome == hubwire::kAnswerServed;
}

std::string UdpHubPort::GetPersonaName(UserId user) const {
    Writer args;
    args.U64(user);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kPersonaName), user, args.Bytes(), &body)) return {};
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    return in.Str();
}

void UdpHubPort::RequestCreateLobby(UserId user, LobbyType type, uint32_t memberLimit) {
    Writer args;
    args.U8(static_cast<uint8_t>(type));
    args.U32(memberLimit);
    std::vector<uint8_t> body;
    (void)Call(OpByte(Op::kCreateLobby), user, args.Bytes(), &body);
}

void UdpHubPort::RequestJoinLobby(UserId user, LobbyId lobby) {
    Writer args;
    args.U64(lobby);
    std::vector<uint8_t> body;
    (void)Call(OpByte(Op::kJoinLobby), user, args.Bytes(), &body);
}

void UdpHubPort::LeaveLobby(UserId user, LobbyId lobby) {
    Writer args;
    args.U64(lobby);
    std::vector<uint8_t> body;
    (void)Call(OpByte(Op::kLeaveLobby), user, args.Bytes(), &body);
}

namespace {
// Answers of one flag byte.
bool FlagOf(const std::vector<uint8_t>& body) { return !body.empty() && body[0] != 0; }
}  // namespace

bool UdpHubPort::SetLobbyData(UserId user, LobbyId lobby, const std::string& key, const std::string& value) {
    Writer args;
    args.U64(lobby);
    args.Str(key);
    args.Str(value);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kSetLobbyData), user, args.Bytes(), &body) && FlagOf(body);
}

std::string UdpHubPort::GetLobbyData(LobbyId lobby, const std::string& key) const {
    Writer args;
    args.U64(lobby);
    args.Str(key);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kGetLobbyData), user_, args.Bytes(), &body)) return {};
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    return in.Str();
}

void UdpHubPort::SetLobbyMemberData(UserId user, LobbyId lobby, const std::string& key,
                                    const std::string& value) {
    Writer args;
    args.U64(lobby);
    args.Str(key);
    args.Str(value);
    std::vector<uint8_t> body;
    (void)Call(OpByte(Op::kSetMemberData), user, args.Bytes(), &body);
}

std::string UdpHubPort::GetLobbyMemberData(LobbyId lobby, UserId member, const std::string& key) const {
    Writer args;
    args.U64(lobby);
    args.U64(member);
    args.Str(key);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kGetMemberData), user_, args.Bytes(), &body)) return {};
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    return in.Str();
}

namespace {
uint32_t U32Of(const std::vector<uint8_t>& body) {
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    return in.U32();
}
uint64_t U64Of(const std::vector<uint8_t>& body) {
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    return in.U64();
}
}  // namespace

uint32_t UdpHubPort::GetMemberCount(LobbyId lobby) const {
    Writer args;
    args.U64(lobby);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kMemberCount), user_, args.Bytes(), &body) ? U32Of(body) : 0;
}

UserId UdpHubPort::GetMemberByIndex(LobbyId lobby, uint32_t index) const {
    Writer args;
    args.U64(lobby);
    args.U32(index);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kMemberByIndex), user_, args.Bytes(), &body) ? U64Of(body) : kNoUser;
}

UserId UdpHubPort::GetLobbyOwner(LobbyId lobby) const {
    Writer args;
    args.U64(lobby);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kLobbyOwner), user_, args.Bytes(), &body) ? U64Of(body) : kNoUser;
}

bool UdpHubPort::SetLobbyOwner(UserId user, LobbyId lobby, UserId newOwner) {
    Writer args;
    args.U64(lobby);
    args.U64(newOwner);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kSetLobbyOwner), user, args.Bytes(), &body) && FlagOf(body);
}

bool UdpHubPort::SetLobbyJoinable(UserId user, LobbyId lobby, bool joinable) {
    Writer args;
    args.U64(lobby);
    args.U8(joinable ? 1 : 0);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kSetJoinable), user, args.Bytes(), &body) && FlagOf(body);
}

bool UdpHubPort::SetLobbyMemberLimit(UserId user, LobbyId lobby, uint32_t limit) {
    Writer args;
    args.U64(lobby);
    args.U32(limit);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kSetMemberLimit), user, args.Bytes(), &body) && FlagOf(body);
}

uint32_t UdpHubPort::GetLobbyMemberLimit(LobbyId lobby) const {
    Writer args;
    args.U64(lobby);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kMemberLimit), user_, args.Bytes(), &body) ? U32Of(body) : 0;
}

bool UdpHubPort::SendLobbyChat(UserId user, LobbyId lobby, const void* bytes, uint32_t size) {
    if (bytes == nullptr || size > kMaxChatMessage) return false;
    Writer args;
    args.U64(lobby);
    args.Blob(bytes, size);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kSendChat), user, args.Bytes(), &body) && FlagOf(body);
}

uint32_t UdpHubPort::GetLobbyChat(LobbyId lobby, uint32_t index, UserId* sender, void* buffer,
                                  uint32_t capacity) const {
    Writer args;
    args.U64(lobby);
    args.U32(index);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kGetChat), user_, args.Bytes(), &body)) return 0;
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    const UserId from = in.U64();
    uint32_t size = 0;
    const uint8_t* data = in.Blob(&size);
    if (!in.Ok() || size == 0) return 0;
    if (sender != nullptr) *sender = from;
    if (buffer != nullptr) std::memcpy(buffer, data, size < capacity ? size : capacity);
    return size;
}

void UdpHubPort::RequestLobbyList(UserId user, const std::vector<LobbyListFilter>& filters,
                                  uint32_t maxResults) {
    Writer args;
    args.U32(maxResults);
    args.U32(static_cast<uint32_t>(filters.size()));
    for (const LobbyListFilter& f : filters) {
        args.Str(f.key);
        args.Str(f.value);
        args.U8(static_cast<uint8_t>(f.compare));
        args.U8(f.numeric ? 1 : 0);
    }
    std::vector<uint8_t> body;
    (void)Call(OpByte(Op::kRequestList), user, args.Bytes(), &body);
}

LobbyId UdpHubPort::GetLobbyListEntry(UserId user, uint32_t index) const {
    Writer args;
    args.U32(index);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kListEntry), user, args.Bytes(), &body) ? U64Of(body) : kNoLobby;
}

bool UdpHubPort::SendPacket(UserId from, UserId to, const void* bytes, uint32_t size, SendType type) {
    if (bytes == nullptr || size == 0 || size > kMaxCarriedPacket) return false;
    Writer args;
    args.U64(to);
    args.U8(static_cast<uint8_t>(type));
    args.Blob(bytes, size);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kSendPacket), from, args.Bytes(), &body) && FlagOf(body);
}

bool UdpHubPort::PeekPacket(UserId user, uint32_t* size) const {
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kPeekPacket), user, {}, &body)) return false;
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    const bool available = in.U8() != 0;
    const uint32_t length = in.U32();
    if (!in.Ok() || !available) return false;
    if (size != nullptr) *size = length;
    return true;
}

bool UdpHubPort::ReadPacket(UserId user, void* buffer, uint32_t capacity, uint32_t* size, UserId* from) {
    if (buffer == nullptr) return false;
    Writer args;
    args.U32(capacity);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kReadPacket), user, args.Bytes(), &body)) return false;
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    if (in.U8() == 0) return false;
    const UserId sender = in.U64();
    uint32_t length = 0;
    const uint8_t* data = in.Blob(&length);
    if (!in.Ok() || length > capacity) return false;
    if (length != 0) std::memcpy(buffer, data, length);
    if (size != nullptr) *size = length;
    if (from != nullptr) *from = sender;
    return true;
}

void UdpHubPort::AcceptSession(UserId user, UserId peer) {
    Writer args;
    args.U64(peer);
    std::vector<uint8_t> body;
    (void)Call(OpByte(Op::kAcceptSession), user, args.Bytes(), &body);
}

void UdpHubPort::CloseSession(UserId user, UserId peer) {
    Writer args;
    args.U64(peer);
    std::vector<uint8_t> body;
    (void)Call(OpByte(Op::kCloseSession), user, args.Bytes(), &body);
}

void UdpHubPort::SetRichPresence(UserId user, const std::string& key, const std::string& value) {
    Writer args;
    args.Str(key);
    args.Str(value);
    std::vector<uint8_t> body;
    (void)Call(OpByte(Op::kSetPresence), user, args.Bytes(), &body);
}

std::string UdpHubPort::GetRichPresence(UserId user, const std::string& key) const {
    Writer args;
    args.U64(user);
    args.Str(key);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kGetPresence), user_, args.Bytes(), &body)) return {};
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    return in.Str();
}

uint32_t UdpHubPort::GetFriendCount(UserId user) const {
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kFriendCount), user, {}, &body) ? U32Of(body) : 0;
}

UserId UdpHubPort::GetFriendByIndex(UserId user, uint32_t index) const {
    Writer args;
    args.U32(index);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kFriendByIndex), user, args.Bytes(), &body) ? U64Of(body) : kNoUser;
}

bool UdpHubPort::InviteUserToLobby(UserId user, LobbyId lobby, UserId invitee) {
    Writer args;
    args.U64(lobby);
    args.U64(invitee);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kInviteToLobby), user, args.Bytes(), &body) && FlagOf(body);
}

bool UdpHubPort::SetStat(UserId user, const std::string& name, int32_t value) {
    Writer args;
    args.Str(name);
    args.U32(static_cast<uint32_t>(value));
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kSetStat), user, args.Bytes(), &body) && FlagOf(body);
}

bool UdpHubPort::SetStats(UserId user, std::span<const StatValue> values) {
    if (values.size() > kMaxStatsPerWrite) return false;
    Writer args;
    args.U32(static_cast<uint32_t>(values.size()));
    for (const StatValue& stat : values) {
        args.Str(stat.name);
        args.U32(static_cast<uint32_t>(stat.value));
    }
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kSetStats), user, args.Bytes(), &body) && FlagOf(body);
}

bool UdpHubPort::GetStat(UserId user, const std::string& name, int32_t* value) const {
    Writer args;
    args.Str(name);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kGetStat), user, args.Bytes(), &body)) return false;
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    const bool found = in.U8() != 0;
    const auto got = static_cast<int32_t>(in.U32());
    if (!in.Ok() || !found) return false;
    if (value != nullptr) *value = got;
    return true;
}

bool UdpHubPort::SetAchievement(UserId user, const std::string& name, bool unlocked) {
    Writer args;
    args.Str(name);
    args.U8(unlocked ? 1 : 0);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kSetAchievement), user, args.Bytes(), &body) && FlagOf(body);
}

bool UdpHubPort::GetAchievement(UserId user, const std::string& name) const {
    Writer args;
    args.Str(name);
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kGetAchievement), user, args.Bytes(), &body) && FlagOf(body);
}

bool hubwire::ReadEventPage(std::span<const uint8_t> body, std::vector<HubEvent>* out, uint32_t* remaining) {
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    const uint32_t count = in.U32();
    *remaining = in.U32();
    if (!in.Ok() || count > hubwire::kMaxEventsPerPage) return false;
    for (uint32_t i = 0; i < count; ++i) {
        HubEvent e;
        const uint8_t kind = in.U8();
        e.ok = in.U8() != 0;
        e.lobby = in.U64();
        e.member = in.U64();
        e.changedBy = in.U64();
        e.value = in.U32();
        // An event of a kind this program does not know is passed over.
        if (!in.Ok()) return false;
        if (kind > static_cast<uint8_t>(HubEvent::kLastKind)) continue;
        e.kind = static_cast<HubEvent::Kind>(kind);
        out->push_back(e);
    }
    return true;
}

void UdpHubPort::TakeEvents(UserId user, std::vector<HubEvent>* out) {
    out->clear();
    uint32_t remaining = 0;
    uint32_t pages = 0;
    do {
        std::vector<uint8_t> body;
        if (!Call(OpByte(Op::kTakeEvents), user, {}, &body) || !hubwire::ReadEventPage(body, out, &remaining)) return;
    } while (remaining != 0 && ++pages < kMaxEventPagesPerRun);
}

BoardId UdpHubPort::FindBoard(const std::string& name) const {
    Writer args;
    args.Str(name);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kFindBoard), user_, args.Bytes(), &body)) return 0;
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    const BoardId board = in.U64();
    return in.Ok() ? board : 0;
}

bool UdpHubPort::UploadBoardScore(UserId user, BoardId board, int32_t score,
                                  std::span<const int32_t> details) {
    if (details.size() > kMaxBoardDetails) return false;
    Writer args;
    args.U64(board);
    args.U32(static_cast<uint32_t>(score));
    args.U32(static_cast<uint32_t>(details.size()));
    for (const int32_t word : details) args.U32(static_cast<uint32_t>(word));
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kUploadScore), user, args.Bytes(), &body)) return false;
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    return in.U8() == 1 && in.Ok();
}

bool UdpHubPort::DownloadBoard(UserId user, BoardId board, BoardRequest request, int32_t first,
                               int32_t last, BoardPage* out) const {
    out->entries.clear();
    out->total = 0;
    Writer args;
    args.U64(board);
    args.U8(static_cast<uint8_t>(request));
    args.U32(static_cast<uint32_t>(first));
    args.U32(static_cast<uint32_t>(last));
    std::vector<uint8_t> body;
    return Call(OpByte(Op::kDownloadBoard), user, args.Bytes(), &body) && hubwire::ReadBoardPage(body, out);
}

int32_t hubwire::ReadAnswer(std::span<const uint8_t> datagram, uint32_t sequence, std::vector<uint8_t>* body) {
    body->clear();
    Reader in(datagram.data(), static_cast<uint32_t>(datagram.size()));
    if (in.U32() != kMagic || in.U32() != sequence || !in.Ok()) return -1;
    const uint8_t code = in.U8();
    if (!in.Ok()) return kAnswerRefused;
    if (code != kAnswerServed) {
        return code == kAnswerSessionReplaced || code == kAnswerBusy ? code : kAnswerRefused;
    }
    uint32_t length = 0;
    const uint8_t* data = in.Blob(&length);
    if (data != nullptr) body->assign(data, data + length);
    return 1;
}

bool hubwire::ReadBoardPage(std::span<const uint8_t> body, BoardPage* out) {
    out->entries.clear();
    out->total = 0;
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    const bool ok = in.U8() == 1;
    const auto total = static_cast<int32_t>(in.U32());
    const uint32_t count = in.U32();
    if (!ok || !in.Ok() || count > kMaxBoardPageEntries) return false;
    for (uint32_t i = 0; i < count; ++i) {
        BoardEntry entry;
        entry.user = in.U64();
        entry.globalRank = static_cast<int32_t>(in.U32());
        entry.score = static_cast<int32_t>(in.U32());
        entry.file = in.U64();
        const uint32_t words = in.U32();
        if (!in.Ok() || words > kMaxBoardDetails) {
            out->entries.clear();
            return false;
        }
        entry.details.resize(words);
        for (uint32_t w = 0; w < words; ++w) entry.details[w] = static_cast<int32_t>(in.U32());
        out->entries.push_back(std::move(entry));
    }
    if (!in.Ok()) {
        out->entries.clear();
        return false;
    }
    out->total = total;
    return true;
}

bool hubwire::ReadFileChunk(std::span<const uint8_t> body, std::vector<uint8_t>* bytes, uint32_t* total) {
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    const uint32_t chunkTotal = in.U32();
    uint32_t length = 0;
    const uint8_t* chunk = in.Blob(&length);
    const bool fits = in.Ok() && chunkTotal <= kMaxSharedFileSize && (bytes->empty() || chunkTotal == *total) &&
                      chunkTotal >= bytes->size() && length <= chunkTotal - bytes->size();
    if (!fits || (length == 0 && bytes->size() < chunkTotal)) return false;
    *total = chunkTotal;
    if (length != 0) bytes->insert(bytes->end(), chunk, chunk + length);
    return true;
}

bool UdpHubPort::WriteUserFile(UserId user, const std::string& name, std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxSharedFileSize) return false;
    const auto total = static_cast<uint32_t>(bytes.size());
    uint32_t offset = 0;
    do {
        const uint32_t chunk = std::min(hubwire::kFileChunkSize, total - offset);
        Writer args;
        args.Str(name);
        args.U32(total);
        args.U32(offset);
        args.Blob(bytes.data() + offset, chunk);
        std::vector<uint8_t> body;
        if (!Call(OpByte(Op::kWriteFileChunk), user, args.Bytes(), &body)) return false;
        offset += chunk;
        Reader in(body.data(), static_cast<uint32_t>(body.size()));
        const uint8_t written = in.U8();
        if (!in.Ok()) return false;
        if (offset == total) return written == 1;
    } while (offset < total);
    return false;
}

bool UdpHubPort::DeleteUserFile(UserId user, const std::string& name) {
    Writer args;
    args.Str(name);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kDeleteFile), user, args.Bytes(), &body)) return false;
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    return in.U8() == 1 && in.Ok();
}

SharedFileId UdpHubPort::ShareUserFile(UserId user, const std::string& name) {
    Writer args;
    args.Str(name);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kShareFile), user, args.Bytes(), &body)) return kNoSharedFile;
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    const SharedFileId file = in.U64();
    return in.Ok() ? file : kNoSharedFile;
}

bool UdpHubPort::AttachBoardFile(UserId user, BoardId board, SharedFileId file) {
    Writer args;
    args.U64(board);
    args.U64(file);
    std::vector<uint8_t> body;
    if (!Call(OpByte(Op::kAttachFile), user, args.Bytes(), &body)) return false;
    Reader in(body.data(), static_cast<uint32_t>(body.size()));
    return in.U8() == 1 && in.Ok();
}

bool UdpHubPort::DownloadSharedFile(SharedFileId file, std::vector<uint8_t>* bytes) const {
    bytes->clear();
    uint32_t total = 0;
    do {
        Writer args;
        args.U64(file);
        args.U32(static_cast<uint32_t>(bytes->size()));
        std::vector<uint8_t> body;
        if (!Call(OpByte(Op::kReadFileChunk), user_, args.Bytes(), &body) ||
            !hubwire::ReadFileChunk(body, bytes, &total)) {
            break;
        }
        if (bytes->size() == total) return true;
    } while (true);
    bytes->clear();
    return false;
}

}  // namespace platform::online
