#include "src/game/save_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "src/system/checksum.h"
#include "src/system/save/data_bin.h"
#include "src/system/save/ext_save_data_utility.h"

namespace SaveData {
namespace {

constexpr uint32_t kSequenceMask = 0xFFFFFF;
constexpr uint8_t kImageStamp[5] = {0x38, 0x11, 0x58, 0xF0, 0x23};
constexpr uint32_t kImageStampSize = 32;
// What a load reads at once: the blocks and the stamp behind them. The rest of the image, the
// unused space before the replay store and the store itself, is read once something needs it.
constexpr uint32_t kLoadReadSize = kStampOffset + kImageStampSize;
static_assert(kLoadReadSize <= kReplayStoreOffset);

struct BlockState {
    uint32_t current = 0;
    uint32_t writeState = 0;
    uint32_t pending = 0;
};

// An image's bytes. Read images come from new[]; a created one from calloc, whose fresh zero
// pages cost nothing until written: a new image is 15 MB of which a few blocks hold anything.
struct ImageFree {
    bool fromCalloc = false;
    void operator()(uint8_t* bytes) const {
        if (fromCalloc) {
            std::free(bytes);
        } else {
            delete[] bytes;
        }
    }
};
using Image = std::unique_ptr<uint8_t[], ImageFree>;

struct UserEntry {
    uint64_t userId = 0;
    Image image;
    uint32_t imageSize = 0;
    uint64_t dirtyStart = 0;
    uint64_t dirtyEnd = 0;
    BlockState blocks[kBlockCount];
    bool active = false;
    bool loaded = false;
    // The image past the blocks and the stamp, the replay store's part with it, is still only
    // in the file: it is most of the file, and read once something needs it.
    bool tailUnread = false;
    // The path of the copy of the user's damaged file kept aside in this run, empty when none:
    // it holds what a repair overwrites, and is kept once however often the file is loaded.
    std::string keptAside;
};

struct Table {
    UserEntry users[kUserCount];
    UserEntry* selected = nullptr;
    ActiveUserQuery activeUser = nullptr;
};

Table& GetTable() {
    static Table table;
    return table;
}

bool QueryActiveUser(uint64_t* userId) {
    const ActiveUserQuery query = GetTable().activeUser;
    if (query == nullptr) {
        *userId = 1;
        return true;
    }
    return query(userId);
}

uint32_t LoadWord(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void StoreWord(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void StampHeader(uint8_t* block, const BlockInfo& info, uint32_t sequence) {
    std::memcpy(block, info.magic, 4);
    StoreWord(block + 4, info.version | (sequence << 8));
}

void RefreshActiveFlags(Table& table) {
    uint64_t active = 0;
    const bool known = QueryActiveUser(&active);
    for (UserEntry& user : table.users) user.active = known && user.userId != 0 && user.userId == active;
}

void Select(Table& table, uint64_t userId) {
    table.selected = nullptr;
    for (UserEntry& user : table.users) {
        if (user.userId == userId && userId != 0) table.selected = &user;
    }
    for (UserEntry& user : table.users) {
        if (table.selected == nullptr && user.userId == 0) {
            user.userId = userId;
            table.selected = &user;
        }
    }
    RefreshActiveFlags(table);
}

void ResetEntryImage(UserEntry& user) {
    user.image.reset();
    user.imageSize = 0;
    user.dirtyStart = 0;
    user.dirtyEnd = 0;
    user.tailUnread = false;
    for (BlockState& block : user.blocks) block = BlockState{};
}

// Reads what of the image is still only in the file. Whatever would write the image whole
// comes here first, so that no byte it writes was not read; a failure is said, never taken
// for an empty store.
bool ReadUnreadTail(UserEntry& user) {
    if (!user.tailUnread) return true;
    uint8_t* tail = user.image.get() + kLoadReadSize;
    if (!DataBin::Read(kLoadReadSize, tail, kImageSize - kLoadReadSize)) {
        std::fprintf(stderr, "save data: the replay store in %s cannot be read\n", DataBin::kFileName);
        DataBin::SetError(Storage::kErrorRead);
        return false;
    }
    user.tailUnread = false;
    return true;
}

// The replay store's reader of its part of a user's image.
bool ReadStoreOfImage(uint8_t* saveBuffer) {
    for (UserEntry& user : GetTable().users) {
        if (user.image && user.image.get() + kReplayStoreOffset == saveBuffer) return ReadUnreadTail(user);
    }
    return false;
}

// The block's tag and version at its start.
bool BlockHeaderMatches(const uint8_t* block, const BlockInfo& info) {
    return std::memcmp(block, info.magic, 4) == 0 && block[4] == info.version;
}

// The closing 16-bit checksum, little-endian, over everything before it.
bool ChecksumMatches(const uint8_t* bytes, uint32_t size) {
    const uint32_t stored = static_cast<uint32_t>(bytes[size - 2]) | static_cast<uint32_t>(bytes[size - 1]) << 8;
    return stored == static_cast<uint32_t>(Checksum16(bytes, size - 2));
}

void ExtendDirtyRange(UserEntry& user, uint64_t start, uint64_t end) {
    if (user.dirtyEnd == 0 || start < user.dirtyStart) user.dirtyStart = start;
    if (end > user.dirtyEnd) user.dirtyEnd = end;
}

uint32_t StoreBlock(uint32_t block, void* record, uint32_t size, bool commit) {
    Table& table = GetTable();
    UserEntry* user = table.selected;
    if (user == nullptr || block >= kBlockCount) return kAbsent;
    if (!user->image || user->imageSize != kImageSize) return kNotReady;
    if (DataBin::IsStorageReady() == 0) {
        DataBin::SetError(Storage::kErrorWrite);
        return kNotReady;
    }
    const BlockInfo& info = kBlocks[block];
    if (size != info.size) return kNotReady;  // a record of another size would tear the image
    BlockState& state = user->blocks[block];
    state.writeState = 0;
    state.pending = NextSequence(state.current);
    auto* bytes = static_cast<uint8_t*>(record);
    StampHeader(bytes, info, state.pending);
    uint8_t* target = user->image.get() + info.offset;
    std::memcpy(target, bytes, size);
    ExtendDirtyRange(*user, info.offset, static_cast<uint64_t>(info.offset) + size);
    WriteTrailingCrc16(target, size);
    if (!commit) return kOk;
    const uint64_t start = user->dirtyStart;
    const uint64_t end = user->dirtyEnd;
    user->dirtyStart = 0;
    user->dirtyEnd = 0;
    const bool written = DataBin::WriteRange(static_cast<uint32_t>(start), user->image.get() + start,
                                             static_cast<uint32_t>(end - start));
    if (!written) {
        // The file still holds the previous bytes: keep the range so the next commit retries it.
        state.pending = 0;
        ExtendDirtyRange(*user, start, end);
        return kNotReady;
    }
    return kOk;
}

}  // namespace

uint32_t NextSequence(uint32_t current) {
    const uint32_t next = (current + 1) & kSequenceMask;
    return next == 0 ? 1 : next;
}

void SetActiveUserQuery(ActiveUserQuery query) { GetTable().activeUser = query; }

void ClearUsers() {
    Table& table = GetTable();
    for (UserEntry& user : table.users) {
        user.userId = 0;
        user.loaded = false;
        user.keptAside.clear();
    }
}

bool SelectCurrentUser() {
    uint64_t userId = 0;
    if (!QueryActiveUser(&userId)) return false;
    Select(GetTable(), userId);
    return true;
}

void SelectUser(uint64_t userId) { Select(GetTable(), userId); }

bool HasSelectedUser() { return GetTable().selected != nullptr; }

namespace {

// A whole image holding the start of a file's bytes: the blocks the file holds whole check
// out, the others are repaired from there as any damaged block.
std::unique_ptr<uint8_t[]> ImageRebuiltFromFile(const Storage::FileImage& file) {
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[kImageSize]());
    if (image && file.bytes) {
        std::memcpy(image.get(), file.bytes.get(), static_cast<size_t>(std::min<uint64_t>(file.size, kImageSize)));
    }
    return image;
}

// A file of another size than the image (cut short, or grown) keeps the blocks it holds
// whole: they are copied into an image of the right size, the file itself is kept aside
// under a name of its own, and the image is written as a whole new file. When that cannot be
// written (a full disk) the damaged file gets its name back, its copy kept too, so that the
// next start finds it as it was; the image is then null and the error word 2.
std::unique_ptr<uint8_t[]> ResizeDamagedImage(UserEntry& user, const Storage::FileImage& file) {
    std::unique_ptr<uint8_t[]> image = ImageRebuiltFromFile(file);
    if (!image) {
        DataBin::SetError(Storage::kErrorRead);
        return image;
    }
    std::string aside;
    bool keptBefore = false;
    if (!Storage::SetFileAside(DataBin::kFileName, &aside, &keptBefore)) {
        std::fprintf(stderr, "save data: %s is %llu bytes instead of %u and cannot be kept aside\n", DataBin::kFileName,
                     static_cast<unsigned long long>(file.size), kImageSize);
        return image;
    }
    user.keptAside = aside;
    std::fprintf(stderr, "save data: %s was %llu bytes instead of %u: kept as %s%s; its whole blocks are read\n",
                 DataBin::kFileName, static_cast<unsigned long long>(file.size), kImageSize, aside.c_str(),
                 keptBefore ? " (there since an earlier start could not repair it)" : "");
    if (DataBin::WriteRange(0, image.get(), kImageSize)) return image;
    const bool putBack = Storage::PutBack(DataBin::kFileName, aside);
    std::fprintf(stderr, "save data: the repaired %s cannot be written (is the disk full?); %s, its copy kept as %s\n",
                 DataBin::kFileName, putBack ? "the damaged file is left as it was" : "the damaged file cannot be put back",
                 aside.c_str());
    DataBin::SetError(Storage::kErrorWrite);
    return nullptr;
}

// Takes the image for the user and finds its blocks; with tailUnread, the image past the blocks
// and the stamp is still to be read from the file.
bool Adopt(UserEntry& user, std::unique_ptr<uint8_t[]> image, uint32_t size, bool tailUnread) {
    ResetEntryImage(user);
    user.image = Image(image.release());
    user.imageSize = user.image ? size : 0;
    const bool whole = user.image && size == kImageSize;
    user.tailUnread = whole && tailUnread;
    if (user.active && whole) {
        ExtSaveDataUtility::SetSaveBuffer(user.image.get() + kReplayStoreOffset, kImageSize - kReplayStoreOffset,
                                          user.tailUnread ? &ReadStoreOfImage : nullptr);
    }
    for (uint32_t b = 0; whole && b < kBlockCount; ++b) {
        if (BlockHeaderMatches(user.image.get() + kBlocks[b].offset, kBlocks[b])) {
            user.blocks[b].current = LoadWord(user.image.get() + kBlocks[b].offset + 4) >> 8;
        }
    }
    user.loaded = true;
    return true;
}

bool LoadOtherSizedImage() {
    UserEntry* user = GetTable().selected;
    Storage::FileImage file = DataBin::ReadAll();
    if (!file.bytes || file.size > UINT32_MAX) {
        DataBin::ResetOpenResult();
        return false;
    }
    if (file.size == kImageSize) return Adopt(*user, std::move(file.bytes), kImageSize, false);
    std::unique_ptr<uint8_t[]> image = ResizeDamagedImage(*user, file);
    if (!image) {
        DataBin::ResetOpenResult();
        return false;
    }
    return Adopt(*user, std::move(image), kImageSize, false);
}

}  // namespace

// A file of the image's size keeps only its blocks read; any other size is read whole to be
// repaired.
bool LoadImage() {
    UserEntry* user = GetTable().selected;
    if (user == nullptr) return false;
    ResetEntryImage(*user);
    DataBin::Open(0);
    // Not zero-filled: the bytes past the blocks are read before anything looks at them.
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[kImageSize]);
    uint64_t fileSize = 0;
    if (!image) {
        DataBin::SetError(Storage::kErrorRead);
        DataBin::ResetOpenResult();
        return false;
    }
    if (!DataBin::ReadStart(image.get(), kLoadReadSize, &fileSize)) {
        DataBin::ResetOpenResult();
        return false;
    }
    if (fileSize != kImageSize) return LoadOtherSizedImage();
    return Adopt(*user, std::move(image), kImageSize, true);
}

bool KeepDamagedCopy() {
    UserEntry* user = GetTable().selected;
    if (user == nullptr) return false;
    if (!user->keptAside.empty()) return true;
    std::string aside;
    if (!Storage::KeepCopyAside(DataBin::kFileName, &aside)) {
        std::fprintf(stderr, "save data: a copy of the damaged %s cannot be kept aside (is the disk full?)\n",
                     DataBin::kFileName);
        return false;
    }
    user->keptAside = aside;
    std::fprintf(stderr, "save data: the damaged %s is kept as %s before it is repaired\n", DataBin::kFileName,
                 aside.c_str());
    return true;
}

const std::string& GetKeptCopyPath() {
    static const std::string none;
    const UserEntry* user = GetTable().selected;
    return user != nullptr ? user->keptAside : none;
}

bool AdoptImage(std::unique_ptr<uint8_t[]> image, uint32_t size) {
    UserEntry* user = GetTable().selected;
    if (user == nullptr) return false;
    return Adopt(*user, std::move(image), size, false);
}

uint32_t ReadBlock(uint32_t block, void* destination, uint32_t size) {
    UserEntry* user = GetTable().selected;
    if (user == nullptr || block >= kBlockCount) return kAbsent;
    BlockState& state = user->blocks[block];
    const BlockInfo& info = kBlocks[block];
    if (state.current == 0 || size != info.size) return kAbsent;
    if (user->image && user->imageSize == kImageSize) {
        std::memcpy(destination, user->image.get() + info.offset, info.size);
    } else if (!DataBin::Read(info.offset, destination, info.size)) {
        state.current = 0;
        return kAbsent;
    }
    if (!ChecksumMatches(static_cast<const uint8_t*>(destination), size)) {
        state.current = 0;
        return kDamaged;
    }
    return kOk;
}

uint32_t CheckBlock(uint32_t block, const uint8_t* bytes, uint32_t size, uint32_t* sequence) {
    if (block >= kBlockCount || bytes == nullptr || size != kBlocks[block].size) return kAbsent;
    const BlockInfo& info = kBlocks[block];
    if (!BlockHeaderMatches(bytes, info)) return kAbsent;
    if (!ChecksumMatches(bytes, size)) return kDamaged;
    if (sequence != nullptr) *sequence = LoadWord(bytes + 4) >> 8;
    return kOk;
}

uint32_t WriteBlock(uint32_t block, void* record, uint32_t size, bool commit) {
    return StoreBlock(block, record, size, commit);
}

uint32_t WriteBlockCopy(uint32_t block, void* record, uint32_t size, bool commit) {
    return StoreBlock(block, record, size, commit);
}

uint32_t WriteAll() {
    UserEntry* user = GetTable().selected;
    if (user == nullptr) return kAbsent;
    if (DataBin::IsStorageReady() == 0 || !user->image) {
        DataBin::SetError(Storage::kErrorWrite);
        return kNotReady;
    }
    if (!ReadUnreadTail(*user)) return kNotReady;
    return DataBin::WriteRange(0, user->image.get(), user->imageSize) ? kOk : kNotReady;
}

void InitImage(uint8_t* image) {
    for (const BlockInfo& info : kBlocks) {
        StampHeader(image + info.offset, info, 1);
        WriteTrailingCrc16(image + info.offset, info.size);
    }
    std::memset(image + kStampOffset, 0, kImageStampSize);
    std::memcpy(image + kStampOffset, kImageStamp, sizeof(kImageStamp));
}

namespace {

// The parts of a new image that hold anything: the blocks with the image stamp, and for the
// active user the empty replay store's set bytes.
std::vector<Storage::Range> NewImageRanges(const UserEntry& user) {
    static_assert(kReplayStoreOffset == ExtSaveDataUtility::kFileOffset);
    const uint8_t* image = user.image.get();
    std::vector<Storage::Range> ranges;
    if (user.active) ranges = ExtSaveDataUtility::EmptyStoreFileRanges(image + kReplayStoreOffset);
    ranges.push_back({0, image, kLoadReadSize});
    return ranges;
}

}  // namespace

void CreateImage(const void* mainRecord, const void* networkRecord, const void* systemRecord) {
    UserEntry* user = GetTable().selected;
    if (user == nullptr) return;
    ResetEntryImage(*user);
    user->image = Image(static_cast<uint8_t*>(std::calloc(1, kImageSize)), ImageFree{true});
    if (!user->image) {
        DataBin::SetError(Storage::kErrorWrite);
        return;
    }
    user->imageSize = kImageSize;
    const void* records[kBlockCount] = {mainRecord, networkRecord, systemRecord};
    for (uint32_t b = 0; b < kBlockCount; ++b) {
        std::memcpy(user->image.get() + kBlocks[b].offset, records[b], kBlocks[b].size);
        user->blocks[b].current = 1;
    }
    InitImage(user->image.get());
    if (user->active) {
        uint8_t* store = user->image.get() + kReplayStoreOffset;
        ExtSaveDataUtility::InitImage(store, kImageSize - kReplayStoreOffset);
        ExtSaveDataUtility::SetSaveBuffer(store, kImageSize - kReplayStoreOffset);
    }
    user->loaded = true;
    // The new file replaces whatever stood there before, in one piece; of the image only the
    // parts that hold anything are written.
    if (DataBin::IsStorageReady() == 0 || !DataBin::Replace(kImageSize, NewImageRanges(*user))) {
        DataBin::SetError(Storage::kErrorWrite);
    }
}

uint32_t PollBlockWrite(uint32_t block) {
    UserEntry* user = GetTable().selected;
    if (user == nullptr || block >= kBlockCount) return kAbsent;
    BlockState& state = user->blocks[block];
    if (state.pending == 0) return kOk;
    state.current = state.pending;  // writes complete before WriteBlock returns here
    state.pending = 0;
    return kOk;
}

uint32_t PollWrites() {
    if (GetTable().selected == nullptr) return kOk;
    uint32_t result = kOk;
    for (uint32_t b = 0; b < kBlockCount; ++b) {
        const uint32_t polled = PollBlockWrite(b);
        if (polled == kNotReady) return kNotReady;
        if (polled == kBusy) result = kBusy;
    }
    return result;
}

bool IsWriteBusy() { return false; }

const uint8_t* GetImage() {
    const UserEntry* user = GetTable().selected;
    return user != nullptr ? user->image.get() : nullptr;
}

uint32_t GetImageSize() {
    const UserEntry* user = GetTable().selected;
    return user != nullptr ? user->imageSize : 0;
}

uint32_t GetBlockSequence(uint32_t block) {
    const UserEntry* user = GetTable().selected;
    return user != nullptr && block < kBlockCount ? user->blocks[block].current : 0;
}

}  // namespace SaveData
