#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The users' save images in memory and the three save blocks inside them. Every block write
// stamps the block with its tag, version and a fresh 24-bit sequence number, refreshes the
// block's closing checksum and writes the changed byte range of the image to "data.bin".
namespace SaveData {

constexpr uint32_t kImageSize = 15130624;  // 0xE6E000
constexpr uint32_t kBlockCount = 3;
constexpr uint32_t kUserCount = 4;
constexpr uint32_t kStampOffset = 29200;
constexpr uint32_t kReplayStoreOffset = 450560;  // 0x6E000

struct BlockInfo {
    char magic[4];
    uint8_t version;
    uint32_t offset;
    uint32_t size;
};
inline constexpr BlockInfo kBlocks[kBlockCount] = {
    {{'G', 'A', 'M', 'E'}, 1, 0, 22528},
    {{'N', 'E', 'T', 'W'}, 0, 22528, 6640},
    {{'S', 'S', 'T', 'M'}, 0, 29168, 32},
};
static_assert(kBlocks[2].offset + kBlocks[2].size == kStampOffset);

// Results of the block operations.
enum : uint32_t {
    kOk = 0,
    kBusy = 1,
    kNotReady = 2,     // storage not ready, no image, or a failed write
    kAbsent = 3,       // no selected user, or the block is not in the image
    kDamaged = 4,      // the block's checksum does not match
};

// Sequence numbers are 24 bits; 0 is never stored.
[[nodiscard]] uint32_t NextSequence(uint32_t current);

// The platform user id the current-user selection asks for. Installed by the platform layer;
// none installed answers user 1.
using ActiveUserQuery = bool (*)(uint64_t* userId);
void SetActiveUserQuery(ActiveUserQuery query);

void ClearUsers();
// Selects the active platform user's entry; false when the query fails.
bool SelectCurrentUser();
void SelectUser(uint64_t userId);
[[nodiscard]] bool HasSelectedUser();

// Reads the selected user's "data.bin" into memory; false when none is selected or the file
// is missing or unreadable. Of a file of the image's size only the blocks and the image stamp
// are read at once: the rest, the replay store with it, is read when the store or WriteAll
// first needs it. A file that cannot be read, or one of the wrong size whose rebuilt file
// cannot be written, leaves the error word at 3 or 2.
bool LoadImage();
// Keeps a copy of the selected user's file aside before its damaged blocks are reset, once:
// true when one is kept (in this run, by the load or before), false when it cannot be made.
bool KeepDamagedCopy();
// The path of the copy kept aside in this run, empty when none.
[[nodiscard]] const std::string& GetKeptCopyPath();
// Takes an image read elsewhere for the selected user and finds its blocks. An image of the
// wrong size (a short file) holds no block.
bool AdoptImage(std::unique_ptr<uint8_t[]> image, uint32_t size);
// Copies a block of the image into destination (exactly the block's size) and checks it:
// kOk, kAbsent, or kDamaged (the block counts as absent from then on).
uint32_t ReadBlock(uint32_t block, void* destination, uint32_t size);
// Checks a block's bytes on their own, as ReadBlock does in the image: kAbsent when the size,
// tag or version is not the block's, kDamaged when the checksum does not match, else kOk with
// the block's sequence number.
uint32_t CheckBlock(uint32_t block, const uint8_t* bytes, uint32_t size, uint32_t* sequence);
// Stamps and stores a block record (the record's header is rewritten); with commit the dirty
// range goes to the file at once.
uint32_t WriteBlock(uint32_t block, void* record, uint32_t size, bool commit);
uint32_t WriteBlockCopy(uint32_t block, void* record, uint32_t size, bool commit);
// Writes the whole image, reading first what of it is unread; kNotReady when that fails.
uint32_t WriteAll();
// Builds a new image of the three records and writes it to "data.bin".
void CreateImage(const void* mainRecord, const void* networkRecord, const void* systemRecord);
// Stamps the three blocks with sequence 1 and their checksums and writes the image stamp.
void InitImage(uint8_t* image);
uint32_t PollBlockWrite(uint32_t block);
uint32_t PollWrites();
[[nodiscard]] bool IsWriteBusy();

// The selected user's image (null when none; its replay store part may be still unread, see
// LoadImage) and a block's current sequence (0 = absent).
[[nodiscard]] const uint8_t* GetImage();
[[nodiscard]] uint32_t GetImageSize();
[[nodiscard]] uint32_t GetBlockSequence(uint32_t block);

}  // namespace SaveData
