#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace platform::online {
struct HubEvent;
struct BoardPage;
}

// Little-endian fields of the hub's UDP requests and answers. A reader that runs past its
// datagram stops and stays failed: every later field reads as zero or empty.
namespace platform::online::hubwire {

inline constexpr uint32_t kMagic = 0x42554848;  // "HHUB"

class Writer {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Blob(const void* data, uint32_t size) {
        U32(size);
        const auto* p = static_cast<const uint8_t*>(data);
        if (size != 0) bytes_.insert(bytes_.end(), p, p + size);
    }
    void Str(const std::string& s) { Blob(s.data(), static_cast<uint32_t>(s.size())); }
    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class Reader {
public:
    Reader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
    uint8_t U8() { return Take(1) ? data_[offset_ - 1] : 0; }
    uint32_t U32() {
        if (!Take(4)) return 0;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | data_[offset_ - 4 + static_cast<uint32_t>(i)];
        return v;
    }
    uint64_t U64() {
        if (!Take(8)) return 0;
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | data_[offset_ - 8 + static_cast<uint32_t>(i)];
        return v;
    }
    // The blob's bytes stay in the datagram; size 0 and null when it does not fit.
    const uint8_t* Blob(uint32_t* size) {
        const uint32_t length = U32();
        if (!ok_ || length > size_ - offset_) {
            ok_ = false;
            *size = 0;
            return nullptr;
        }
        const uint8_t* start = data_ + offset_;
        offset_ += length;
        *size = length;
        return start;
    }
    std::string Str() {
        uint32_t size = 0;
        const uint8_t* p = Blob(&size);
        return p != nullptr ? std::string(reinterpret_cast<const char*>(p), size) : std::string();
    }
    [[nodiscard]] bool Ok() const { return ok_; }

private:
    bool Take(uint32_t n) {
        if (!ok_ || n > size_ - offset_) {
            ok_ = false;
            return false;
        }
        offset_ += n;
        return true;
    }
    const uint8_t* data_;
    uint32_t size_;
    uint32_t offset_ = 0;
    bool ok_ = true;
};

// The operations a remote client asks of the hub.
enum class Op : uint8_t {
    kSignIn, kPersonaName, kCreateLobby, kJoinLobby, kLeaveLobby, kSetLobbyData, kGetLobbyData,
    kSetMemberData, kGetMemberData, kMemberCount, kMemberByIndex, kLobbyOwner, kSetLobbyOwner,
    kSetJoinable, kSetMemberLimit, kMemberLimit, kSendChat, kGetChat, kRequestList, kListEntry,
    kSendPacket, kPeekPacket, kReadPacket, kAcceptSession, kCloseSession, kSetPresence,
    kGetPresence, kFriendCount, kFriendByIndex, kSetStat, kGetStat, kSetAchievement,
    kGetAchievement, kTakeEvents, kFindBoard, kUploadScore, kDownloadBoard, kWriteFileChunk,
    kDeleteFile, kShareFile, kAttachFile, kReadFileChunk, kInviteToLobby, kSignOut, kSetStats, kCount
};

// Every request starts {magic u32, sequence u32, op u8, user u64}; every answer
// {magic u32, sequence u32, served u8} and, when served, the body as one blob. All fields
// little-endian, packed.
inline constexpr uint32_t kRequestHeadSize = 4 + 4 + 1 + 8;
inline constexpr uint32_t kAnswerHeadSize = 4 + 4 + 1 + 4;

// A sign-in carries the user's secret: the hub keeps a salted hash of the first one an id
// signs in with and refuses any other from then on.
inline constexpr uint32_t kSecretSize = 32;

// One event of a TakeEvents answer: {kind u8, ok u8, lobby u64, member u64, changedBy u64,
// value u32}. A page is {count u32, remaining u32, events}; events that do not fit one
// datagram stay at the hub for the next page.
inline constexpr uint32_t kEventRecordSize = 1 + 1 + 8 + 8 + 8 + 4;
inline constexpr uint32_t kEventPageHeadSize = 4 + 4;
inline constexpr uint32_t kMaxEventsPerPage = 1024;
static_assert(kAnswerHeadSize + kEventPageHeadSize + kMaxEventsPerPage * kEventRecordSize <= 65507,
              "an event page must fit one datagram");

// Reads one page into `out` (appending) and the count still waiting at the hub; false when
// the page is malformed (the events read so far stay).
[[nodiscard]] bool ReadEventPage(std::span<const uint8_t> body, std::vector<HubEvent>* out, uint32_t* remaining);

// An answer's served byte: served, or why the request was refused. Clients that know only
// "served" take every other value as a refusal.
inline constexpr uint8_t kAnswerRefused = 0;
inline constexpr uint8_t kAnswerServed = 1;
// The address's session was replaced by a sign-in of the same user from another address.
inline constexpr uint8_t kAnswerSessionReplaced = 2;
// Another writer holds the hub's database: the same request may pass later.
inline constexpr uint8_t kAnswerBusy = 3;

// The answer to request `sequence` in a datagram: kAnswerServed (its body in `body`), the
// refusal's code (kAnswerRefused for a code this side does not know), or -1 when it is not
// an answer to that request.
[[nodiscard]] int32_t ReadAnswer(std::span<const uint8_t> datagram, uint32_t sequence, std::vector<uint8_t>* body);
// A board download's answer; false (and no entries) when it is refused or malformed.
[[nodiscard]] bool ReadBoardPage(std::span<const uint8_t> body, BoardPage* out);
// One chunk of a shared file appended to `bytes`; false when it does not continue the file
// (its size changed or it passes the limit). `total` is set from the first chunk.
[[nodiscard]] bool ReadFileChunk(std::span<const uint8_t> body, std::vector<uint8_t>* bytes, uint32_t* total);

// Files cross in chunks of at most this many bytes, each its own request, so that a replay
// larger than one datagram still travels; a board page carries at most this many entries.
inline constexpr uint32_t kFileChunkSize = 32 * 1024;
inline constexpr uint32_t kMaxBoardPageEntries = 100;

}  // namespace platform::online::hubwire
