#pragma once
#include <cstdint>
#include <memory>
#include <string>

// Loaded data shared by reference count. A second request for the same file or archive
// member returns the record already loaded; records are found by the full path they came
// from (and the member), so two paths never share a record. The 32-bit read id is kept as
// the records' handle for callers that test it.
class ResDat {
public:
    // Waits for the record's background read first.
    ~ResDat();
    ResDat(const ResDat&) = delete;
    ResDat& operator=(const ResDat&) = delete;

    // A record over caller data, on no list.
    static ResDat* Create(const void* data, uint32_t size);
    // A loose file (localised) read whole; null when it is missing, empty or packed.
    static ResDat* LoadFile(const char* path, uint32_t pathMode);
    // An archive member; null for an empty member, a bad handle or a packed member.
    static ResDat* LoadMember(int32_t archive, uint32_t member);
    // As LoadFile, but read in the background: the record is pending (no data yet) until
    // File::UpdateAsyncReads completes the read; a failed or packed read leaves it empty.
    // Null when the read cannot start (missing file, every request in use).
    static ResDat* LoadFileAsync(const char* path, uint32_t pathMode);
    // The member is read at once (through the archive's stream when it is not in memory).
    static ResDat* LoadMemberAsync(int32_t archive, uint32_t member) { return LoadMember(archive, member); }
    // Deletes every listed record (shut-down).
    static void ReleaseAll();
    [[nodiscard]] static uint32_t ListedCount();

    void AddRef() { ++count_; }
    // Drops a reference; the record is deleted with the last one.
    void Release();

    [[nodiscard]] const uint8_t* Data() const { return data_; }
    [[nodiscard]] uint32_t Size() const { return size_; }
    [[nodiscard]] uint32_t Id() const { return id_; }
    [[nodiscard]] const std::string& Key() const { return key_; }
    // A background read still fills the record.
    [[nodiscard]] bool IsPending() const { return pending_; }

    // Read ids: a loose file's is the 16-bit checksum of its path with the top bit set; an
    // archive member's is the archive handle's checksum part and the member.
    [[nodiscard]] static uint32_t MakeFileReadId(const char* path);
    [[nodiscard]] static uint32_t MakeMemberReadId(int32_t archive, uint32_t member);

private:
    ResDat() = default;
    static ResDat* Find(const std::string& key);
    static void OnReadDone(void* context, std::unique_ptr<uint8_t[]> bytes, uint32_t size);
    static ResDat* List(std::string key, uint32_t id, std::unique_ptr<uint8_t[]> bytes, uint32_t size);

    uint32_t count_ = 1;
    uint32_t id_ = 0;
    std::string key_;
    const uint8_t* data_ = nullptr;
    std::unique_ptr<uint8_t[]> owned_;
    uint32_t size_ = 0;
    bool listed_ = false;
    bool pending_ = false;
};
