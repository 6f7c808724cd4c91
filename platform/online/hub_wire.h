#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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
    kDeleteFile, kShareFile, kAttachFile, kReadFileChunk, kInviteToLobby, kCount
};

// Files cross in chunks of at most this many bytes, each its own request, so that a replay
// larger than one datagram still travels; a board page carries at most this many entries.
inline constexpr uint32_t kFileChunkSize = 32 * 1024;
inline constexpr uint32_t kMaxBoardPageEntries = 100;

}  // namespace platform::online::hubwire
