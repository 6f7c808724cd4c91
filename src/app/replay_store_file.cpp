#include "src/app/replay_store_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <new>
#include <vector>

#include "src/game/match/replay/replay_base.h"
#include "src/system/save/data_bin.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/save/storage.h"

namespace app {
namespace {

// The store runs one state per frame; a save takes a handful.
constexpr uint32_t kMaxStoreSteps = 1000;
// Every stored replay's header begins with it.
constexpr char kStoredReplayMagic[4] = {'Q', 'R', 'E', 'P'};

// How much of the store a save reads: the checksum word and the header table. A save looks
// only at the headers and writes only its own slot and the checksum, so the bodies of the
// other slots stay unread (zero) in its buffer and untouched in the file.
constexpr uint32_t kSaveReadSize = ExtSaveDataUtility::kBodyTableOffset;

enum class StoreRead : uint8_t { kRead, kNoStore, kFailed };

// Reads the first `size` bytes of the store's part of the save file. A missing file, or one
// too short to hold a whole store, has no store yet; one that holds a store it cannot be read
// from is not taken for empty, so that no empty store is written over its replays.
StoreRead ReadStore(const char* path, uint8_t* buffer, uint32_t size) {
    std::error_code code;
    const uintmax_t fileSize = std::filesystem::file_size(path, code);
    if (code || fileSize < uintmax_t{ExtSaveDataUtility::kFileOffset} + ExtSaveDataUtility::kImageSize) {
        return std::filesystem::exists(path, code) && !code && !std::filesystem::is_regular_file(path, code)
                   ? StoreRead::kFailed
                   : StoreRead::kNoStore;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return StoreRead::kFailed;
    const bool read = std::fseek(file, ExtSaveDataUtility::kFileOffset, SEEK_SET) == 0 &&
                      std::fread(buffer, 1, size, file) == size;
    std::fclose(file);
    return read ? StoreRead::kRead : StoreRead::kFailed;
}

// The size of a save file that holds a store.
constexpr uint64_t kStoreFileSize = uint64_t{ExtSaveDataUtility::kFileOffset} + ExtSaveDataUtility::kImageSize;

// Only a file known to be missing is made anew; one that cannot be looked at is left to the
// writes that refuse it.
bool IsMissing(const char* path) {
    std::error_code code;
    return !std::filesystem::exists(path, code) && !code;
}

// The end of the last range, zero when they are all empty.
uint64_t EndOf(std::span<const Storage::Range> ranges) {
    uint64_t end = 0;
    for (const Storage::Range& range : ranges) {
        if (range.size != 0) end = std::max(end, range.offset + range.size);
    }
    return end;
}

// Writes byte ranges of the save file as one change, making the file when it does not exist:
// an interrupted write leaves the previous file or the new one. A new file holds zeros
// around the ranges, and only the ranges are written.
bool WriteStoreRanges(const char* path, std::span<const Storage::Range> ranges) {
    const uint64_t end = EndOf(ranges);
    if (end == 0 || !IsMissing(path)) return Storage::WriteRangesAtPath(path, ranges);
    return Storage::WriteNewFileAtPath(path, end, ranges);
}

bool WriteRange(const char* path, uint32_t offset, const void* source, uint32_t size) {
    const Storage::Range range{offset, source, size};
    return WriteStoreRanges(path, {&range, 1});
}

// The whole store goes to the file once, so that it never holds half a store. A new file is
// written from the empty store's few set bytes: the 14 MiB of zeros around them are neither
// read nor written.
bool WriteEmptyStore(const char* path, const uint8_t* store) {
    if (IsMissing(path)) return Storage::WriteNewFileAtPath(path, kStoreFileSize, ExtSaveDataUtility::EmptyStoreFileRanges(store));
    return WriteRange(path, ExtSaveDataUtility::kFileOffset, store, ExtSaveDataUtility::kImageSize);
}

// A new file of an empty store with the ranges a save writes into it, made at once.
bool WriteNewStore(const char* path, const uint8_t* store, std::span<const Storage::Range> ranges) {
    std::vector<Storage::Range> all = ExtSaveDataUtility::EmptyStoreFileRanges(store);
    all.insert(all.end(), ranges.begin(), ranges.end());
    return Storage::WriteNewFileAtPath(path, kStoreFileSize, all);
}

// The first `readSize` bytes of the store's part of the file in a new buffer of the store's
// size (the rest zero), or an empty store in it (`made`) when the file has none yet; null
// with the reason when the store cannot be read.
ReplayStoreBuffer LoadStore(const char* path, uint32_t readSize, bool* made, std::string* error) {
    *made = false;
    // Fresh zero pages: what is not read costs nothing.
    ReplayStoreBuffer buffer(static_cast<uint8_t*>(std::calloc(1, ExtSaveDataUtility::kImageSize)));
    if (!buffer) {
        *error = "no memory for the replay store";
        return nullptr;
    }
    switch (ReadStore(path, buffer.get(), readSize)) {
        case StoreRead::kRead:
            return buffer;
        case StoreRead::kFailed:
            *error = std::string("cannot read the replay store in ") + path;
            return nullptr;
        case StoreRead::kNoStore:
            break;
    }
    ExtSaveDataUtility::InitImage(buffer.get(), ExtSaveDataUtility::kImageSize);
    *made = true;
    return buffer;
}

// LoadStore, with an empty store written to the file when it has none yet.
ReplayStoreBuffer LoadOrMakeStore(const char* path, uint32_t readSize, std::string* error) {
    bool made = false;
    ReplayStoreBuffer buffer = LoadStore(path, readSize, &made, error);
    if (buffer && made && !WriteEmptyStore(path, buffer.get())) {
        *error = std::string("cannot write ") + path;
        return nullptr;
    }
    return buffer;
}

}  // namespace

void ReplayStoreBufferFree::operator()(uint8_t* bytes) const { std::free(bytes); }

std::string ProgramReplayStorePath() { return Storage::MakePath(DataBin::kFileName); }

bool SaveReplayToStore(const void* image, uint32_t size, const char* path, uint32_t* slot, std::string* error) {
    if (size != ExtSaveDataUtility::kReplaySize) {
        *error = "the replay image has the wrong size";
        return false;
    }
    // The header table is read, a free slot chosen and the replay written under one hold of
    // the file: another saver (a second copy of the program on the same file) waits meanwhile,
    // so that two saves never take the same slot.
    const Storage::FileHold hold(path);
    if (!hold.Held()) {
        *error = std::string("cannot write ") + path;
        return false;
    }
    bool made = false;
    ReplayStoreBuffer buffer = LoadStore(path, kSaveReadSize, &made, error);
    if (!buffer) return false;
    // A store new with its file goes to the disk once, with the replay in it: one new file,
    // which a process that dies meanwhile leaves missing, rather than an empty store and then
    // a journalled change of it. A file that holds other bytes takes the store first.
    bool storeUnwritten = made && IsMissing(path);
    if (made && !storeUnwritten && !WriteEmptyStore(path, buffer.get())) {
        *error = std::string("cannot write ") + path;
        return false;
    }
    bool writeFailed = false;
    const uint8_t* storeBytes = buffer.get();
    DataBin::SetRangeWriter([path, storeBytes, &storeUnwritten, &writeFailed](std::span<const Storage::Range> ranges) {
        const bool ok = storeUnwritten ? WriteNewStore(path, storeBytes, ranges) : WriteStoreRanges(path, ranges);
        storeUnwritten = storeUnwritten && !ok;
        writeFailed = writeFailed || !ok;
        return ok;
    });
    ExtSaveDataUtility::SetSaveBuffer(buffer.get(), ExtSaveDataUtility::kImageSize);
    // The buffer is this save's alone: the store works in it rather than in a copy.
    ExtSaveDataUtility::CreateInSaveBuffer();
    Gumo::Replay::RegisterReplayStoreTests();
    ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
    // The image outlives the store, which runs to its end here.
    bool queued = store != nullptr && store->RequestSaveReplayInPlace(image);
    for (uint32_t i = 0; queued && i < kMaxStoreSteps && store->IsBusy(); ++i) store->Update();
    const ExtSaveDataUtility::Result result = store != nullptr ? store->GetResult() : ExtSaveDataUtility::Result::kNone;
    const uint32_t saved = store != nullptr ? store->GetSlot() : 0;
    ExtSaveDataUtility::Destroy();
    ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
    DataBin::SetRangeWriter(nullptr);
    // A save that wrote nothing still leaves the file the store it was found without.
    if (storeUnwritten && !writeFailed && !WriteEmptyStore(path, storeBytes)) writeFailed = true;
    if (!queued) {
        *error = "the replay store did not take the replay";
        return false;
    }
    if (writeFailed) {
        *error = std::string("cannot write ") + path;
        return false;
    }
    switch (result) {
        case ExtSaveDataUtility::Result::kWritten:
            *slot = saved;
            return true;
        case ExtSaveDataUtility::Result::kAlreadySaved:
            *error = "this match is in the store already";
            return false;
        case ExtSaveDataUtility::Result::kNoFreeSlot:
            *error = "the replay store is full";
            return false;
        default:
            *error = "the replay store did not finish";
            return false;
    }
}

bool LoadReplayFromStore(const char* path, uint32_t slot, std::vector<uint8_t>* image, std::string* error) {
    if (slot >= ExtSaveDataUtility::kSlotCount) {
        *error = "slot " + std::to_string(slot) + " is outside the replay store";
        return false;
    }
    ReplayStoreBuffer buffer(static_cast<uint8_t*>(std::malloc(ExtSaveDataUtility::kImageSize)));
    if (!buffer) {
        *error = "no memory for the replay store";
        return false;
    }
    // No save lands while the store is read; a file in a folder that takes no lock has no
    // writer to wait for.
    const Storage::FileHold hold(path);
    switch (ReadStore(path, buffer.get(), ExtSaveDataUtility::kImageSize)) {
        case StoreRead::kRead:
            break;
        case StoreRead::kNoStore:
            *error = std::string(path) + " holds no replay store";
            return false;
        case StoreRead::kFailed:
            *error = std::string("cannot read the replay store in ") + path;
            return false;
    }
    ExtSaveDataUtility::SetSaveBuffer(buffer.get(), ExtSaveDataUtility::kImageSize);
    ExtSaveDataUtility::CreateInSaveBuffer();
    ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
    const bool queued = store != nullptr && store->RequestLoadReplay(slot);
    for (uint32_t i = 0; queued && i < kMaxStoreSteps && store->IsBusy(); ++i) store->Update();
    const uint8_t* loaded = queued && !store->IsBusy() ? store->GetLoadedReplay() : nullptr;
    if (loaded != nullptr) image->assign(loaded, loaded + ExtSaveDataUtility::kReplaySize);
    ExtSaveDataUtility::Destroy();
    ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
    if (loaded == nullptr) {
        *error = "the replay store did not load slot " + std::to_string(slot);
        return false;
    }
    if (std::memcmp(image->data(), kStoredReplayMagic, sizeof kStoredReplayMagic) != 0) {
        image->clear();
        *error = "slot " + std::to_string(slot) + " of the replay store holds no replay";
        return false;
    }
    return true;
}

OpenReplayStore::OpenReplayStore(const char* path) : path_(path) {
    buffer_ = LoadOrMakeStore(path, ExtSaveDataUtility::kImageSize, &error_);
    if (!buffer_) return;
    ExtSaveDataUtility::SetSaveBuffer(buffer_.get(), ExtSaveDataUtility::kImageSize);
    ExtSaveDataUtility::Create();
    Gumo::Replay::RegisterReplayStoreTests();
    if (ExtSaveDataUtility::GetInstance() == nullptr) {
        ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
        buffer_.reset();
        error_ = "no memory for the replay store";
    }
}

OpenReplayStore::~OpenReplayStore() {
    if (!buffer_) return;
    RunOut();
    ExtSaveDataUtility::Destroy();
    ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
}

// Whatever is still queued is run out, so no replay the person saved is lost; the file is
// let go once it is.
void OpenReplayStore::RunOut() {
    const ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
    for (uint32_t i = 0; buffer_ && store != nullptr && i < kMaxStoreSteps && store->IsBusy(); ++i) Update();
    hold_.reset();
}

// A request runs over several frames. The file is held from the frame it starts in to the
// frame it is done, and read again as it starts, so that what it chooses from (a free slot)
// is what the file holds when its writes land, whatever another writer saved since the store
// was opened.
void OpenReplayStore::HoldWhileARequestRuns() {
    if (hold_ != nullptr) return;
    hold_ = std::make_unique<Storage::FileHold>(path_);
    if (hold_->Held() && ReadStore(path_.c_str(), buffer_.get(), ExtSaveDataUtility::kImageSize) == StoreRead::kFailed) {
        writeFailed_ = true;
    }
}

// The range writer is the file's only while the store runs, so the save file's own writes
// elsewhere in the frame still reach the save file.
void OpenReplayStore::Update() {
    ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
    if (!buffer_ || store == nullptr || !store->IsBusy()) return;
    HoldWhileARequestRuns();
    DataBin::SetRangeWriter([this](std::span<const Storage::Range> ranges) {
        const bool ok = WriteStoreRanges(path_.c_str(), ranges);
        writeFailed_ = writeFailed_ || !ok;
        return ok;
    });
    store->Update();
    DataBin::SetRangeWriter(nullptr);
    if (!store->IsBusy()) hold_.reset();
}

uint32_t OpenReplayStore::GetSavedSlot() const {
    const ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
    return buffer_ && store != nullptr ? store->GetSlot() : 0;
}

}  // namespace app
