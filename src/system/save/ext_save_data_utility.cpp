#include "src/system/save/ext_save_data_utility.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "src/system/checksum.h"
#include "src/system/save/data_bin.h"

namespace {

constexpr uint8_t kReplayMagic[4] = {'Q', 'R', 'E', 'P'};
constexpr uint32_t kFirstSaveSlot = 1;
constexpr uint32_t kLastSaveSlot = 100;  // slot 0 is never chosen for a save
constexpr size_t kImageAlignment = 16;
static_assert(alignof(std::max_align_t) >= kImageAlignment, "calloc's blocks hold the image's alignment");

ExtSaveDataUtility* g_instance = nullptr;
ExtSaveDataUtility::SameReplayTest g_sameReplayTest = nullptr;
uint8_t* g_saveBuffer = nullptr;
uint32_t g_saveBufferSize = 0;
// Set while part of the save buffer is still only in the file.
ExtSaveDataUtility::SaveBufferReader g_saveBufferReader = nullptr;

// The image's changed bytes since the last write to the file, kept as separate ranges in
// image order, so that a save writes its slot, not the whole 14 MiB image. Each slot an erase
// list clears adds its body and header; the checksum adds one more.
constexpr uint32_t kMaxDirtyRanges = 2 * ExtSaveDataUtility::kEraseListSize + 1;
struct DirtyRange {
    uint32_t start;
    uint32_t end;
};
DirtyRange g_dirty[kMaxDirtyRanges];
uint32_t g_dirtyCount = 0;

void StoreLe32(uint8_t* at, uint32_t value) {
    for (uint32_t i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool HasSaveBuffer() {
    return g_saveBuffer != nullptr && g_saveBufferSize >= ExtSaveDataUtility::kImageSize;
}

// The save buffer, read whole; false when there is none or its unread part cannot be read.
bool SaveBufferIsRead() {
    if (!HasSaveBuffer()) return false;
    if (g_saveBufferReader != nullptr && g_saveBufferReader(g_saveBuffer)) g_saveBufferReader = nullptr;
    return g_saveBufferReader == nullptr;
}

// Ranges that overlap or touch become one; past the table's room, everything becomes one
// range from the lowest start to the highest end.
void ExtendDirtyRange(uint32_t offset, uint32_t length) {
    if (length == 0) return;
    DirtyRange added{offset, offset + length};
    uint32_t kept = 0;
    for (uint32_t i = 0; i < g_dirtyCount; ++i) {
        const DirtyRange range = g_dirty[i];
        if (range.end < added.start || added.end < range.start) {
            g_dirty[kept++] = range;
        } else {
            added = {std::min(range.start, added.start), std::max(range.end, added.end)};
        }
    }
    if (kept == kMaxDirtyRanges) {
        added = {std::min(added.start, g_dirty[0].start), std::max(added.end, g_dirty[kept - 1].end)};
        kept = 0;
    }
    const auto byStart = [](const DirtyRange& a, const DirtyRange& b) { return a.start < b.start; };
    const DirtyRange* place = std::upper_bound(g_dirty, g_dirty + kept, added, byStart);
    const auto at = static_cast<uint32_t>(place - g_dirty);
    std::move_backward(g_dirty + at, g_dirty + kept, g_dirty + kept + 1);
    g_dirty[at] = added;
    g_dirtyCount = kept + 1;
}

void ClearDirtyRanges() { g_dirtyCount = 0; }

uint32_t HeaderOffset(uint32_t slot) {
    return ExtSaveDataUtility::kHeaderTableOffset + ExtSaveDataUtility::kHeaderSize * slot;
}

uint32_t BodyOffset(uint32_t slot) {
    return ExtSaveDataUtility::kBodyTableOffset + ExtSaveDataUtility::kBodySize * slot;
}

std::unique_ptr<uint8_t[]> NewZeroed(uint32_t size) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]());
}

}  // namespace

void ExtSaveDataUtility::AlignedFree::operator()(uint8_t* p) const { std::free(p); }

void ExtSaveDataUtility::Create() {
    if (g_instance == nullptr) g_instance = new ExtSaveDataUtility();
}

void ExtSaveDataUtility::CreateInSaveBuffer() {
    if (g_instance == nullptr) g_instance = new ExtSaveDataUtility(true);
}

void ExtSaveDataUtility::Destroy() {
    delete g_instance;
    g_instance = nullptr;
}

ExtSaveDataUtility* ExtSaveDataUtility::GetInstance() { return g_instance; }

void ExtSaveDataUtility::SetSameReplayTest(SameReplayTest test) { g_sameReplayTest = test; }

std::vector<Storage::Range> ExtSaveDataUtility::EmptyStoreFileRanges(const uint8_t* store) {
    return {{kFileOffset, store, kChecksumSize}, {uint64_t{kFileOffset} + kStampOffset, store + kStampOffset, kStampSize}};
}

void ExtSaveDataUtility::InitImage(uint8_t* saveBuffer, uint32_t size) {
    SetSaveBuffer(saveBuffer, size);
    if (!HasSaveBuffer()) return;
    StoreLe32(saveBuffer, Checksum32(saveBuffer + kHeaderTableOffset, kChecksumCoverage));
    std::memset(saveBuffer + kStampOffset, 0, kStampSize);
    StoreLe32(saveBuffer + kStampOffset, kStampWord0);
    StoreLe32(saveBuffer + kStampOffset + 4, kStampWord1);
}

void ExtSaveDataUtility::SetSaveBuffer(uint8_t* saveBuffer, uint32_t size, SaveBufferReader reader) {
    g_saveBuffer = saveBuffer;
    g_saveBufferSize = size;
    g_saveBufferReader = reader;
}

uint32_t ExtSaveDataUtility::GetDirtyStart() { return g_dirtyCount == 0 ? 0 : g_dirty[0].start; }
uint32_t ExtSaveDataUtility::GetDirtyEnd() { return g_dirtyCount == 0 ? 0 : g_dirty[g_dirtyCount - 1].end; }
uint32_t ExtSaveDataUtility::GetDirtyRangeCount() { return g_dirtyCount; }

ExtSaveDataUtility::ExtSaveDataUtility() : ExtSaveDataUtility(false) {}

ExtSaveDataUtility::ExtSaveDataUtility(bool inSaveBuffer)
    : inSaveBuffer_(inSaveBuffer && HasSaveBuffer() && g_saveBufferReader == nullptr) {
    if (inSaveBuffer_) {
        work_ = g_saveBuffer;
        std::fill(std::begin(bodyMirrored_), std::end(bodyMirrored_), true);
    } else {
        // A block this large comes as fresh zero pages of the system: calloc skips writing
        // 14 MiB of zeros that aligned_alloc and memset would touch.
        image_.reset(static_cast<uint8_t*>(std::calloc(1, kImageSize)));
        work_ = image_.get();
    }
    std::fill(std::begin(eraseList_), std::end(eraseList_), kNoSlot);
}

ExtSaveDataUtility::~ExtSaveDataUtility() {
    for (uint32_t i = 0; i < count_; ++i) {
        if (queue_[i].ownsData) delete[] queue_[i].data;
    }
}

bool ExtSaveDataUtility::Enqueue(Kind kind, const void* source, uint32_t size, void* target,
                                 uint32_t argument) {
    if (count_ >= kQueueCapacity) return false;
    if (kind != Kind::kHoldReplay && HasSaveBuffer() && !SaveBufferIsRead()) return false;
    Request request;
    request.kind = kind;
    request.argument = argument;
    if (source != nullptr) {
        request.data = new (std::nothrow) uint8_t[size];
        if (request.data == nullptr) return false;
        std::memcpy(request.data, source, size);
        request.ownsData = true;
    } else {
        request.data = static_cast<uint8_t*>(target);
    }
    queue_[count_++] = request;
    return true;
}

bool ExtSaveDataUtility::RequestSaveReplay(const void* replay) {
    return replay != nullptr && Enqueue(Kind::kSave, replay, kReplaySize, nullptr, 0);
}

bool ExtSaveDataUtility::RequestSaveReplayInPlace(const void* replay) {
    // A save only reads its data.
    return replay != nullptr && Enqueue(Kind::kSave, nullptr, 0, const_cast<void*>(replay), 0);
}

bool ExtSaveDataUtility::RequestWriteHeader(uint32_t slot, const void* header) {
    if (slot >= kSlotCount || header == nullptr) return false;
    return Enqueue(Kind::kWriteHeader, header, kHeaderSize, nullptr, slot);
}

bool ExtSaveDataUtility::RequestWriteHeaderTable(const void* headerTable) {
    return headerTable != nullptr &&
           Enqueue(Kind::kWriteHeaderTable, headerTable, kHeaderTableSize, nullptr, 0);
}

bool ExtSaveDataUtility::RequestEraseSlot(uint32_t slot) {
    if (slot >= kSlotCount) return false;
    return Enqueue(Kind::kEraseSlot, nullptr, 0, nullptr, slot);
}

bool ExtSaveDataUtility::RequestEraseList() {
    return Enqueue(Kind::kEraseList, nullptr, 0, nullptr, 0);
}

bool ExtSaveDataUtility::RequestLoadHeaderTable(void* destination) {
    return destination != nullptr &&
           Enqueue(Kind::kLoadHeaderTable, nullptr, 0, destination, 0);
}

bool ExtSaveDataUtility::RequestLoadReplay(uint32_t slot) {
    if (slot >= kSlotCount) return false;
    return Enqueue(Kind::kLoadReplay, nullptr, 0, nullptr, slot);
}

bool ExtSaveDataUtility::RequestHoldReplay(const void* replay) {
    return replay != nullptr && Enqueue(Kind::kHoldReplay, replay, kReplaySize, nullptr, 0);
}

void ExtSaveDataUtility::CopyImageFromSaveBuffer() {
    if (!SaveBufferIsRead() || work_ == nullptr || inSaveBuffer_) return;
    std::memcpy(work_, g_saveBuffer, kImageSize);
    std::fill(std::begin(bodyMirrored_), std::end(bodyMirrored_), true);
}

// The checksum word, the header table and what follows the bodies; the bodies wait until
// they are needed.
void ExtSaveDataUtility::CopyHeadFromSaveBuffer() {
    if (!SaveBufferIsRead() || work_ == nullptr || inSaveBuffer_) return;
    std::memcpy(work_, g_saveBuffer, kBodyTableOffset);
    const uint32_t tail = BodyOffset(kSlotCount);
    std::memcpy(work_ + tail, g_saveBuffer + tail, kImageSize - tail);
    std::fill(std::begin(bodyMirrored_), std::end(bodyMirrored_), false);
}

// Brings into the image, from the save buffer, the bodies the byte range touches that it
// does not hold yet. A write (`writing`) takes over the bodies it covers whole without a copy;
// once written, the image's bytes of a body are the ones that count.
void ExtSaveDataUtility::MirrorBodies(uint32_t offset, uint32_t size, bool writing) {
    const uint64_t end = uint64_t{offset} + size;
    if (work_ == nullptr || size == 0 || end <= kBodyTableOffset || offset >= BodyOffset(kSlotCount)) return;
    const uint32_t first = offset < kBodyTableOffset ? 0 : (offset - kBodyTableOffset) / kBodySize;
    const auto last = static_cast<uint32_t>(std::min<uint64_t>((end - 1 - kBodyTableOffset) / kBodySize, kSlotCount - 1));
    for (uint32_t slot = first; slot <= last; ++slot) {
        if (bodyMirrored_[slot]) continue;
        const bool coveredWhole = offset <= BodyOffset(slot) && BodyOffset(slot) + uint64_t{kBodySize} <= end;
        if (!(writing && coveredWhole)) {
            if (!SaveBufferIsRead()) {
                if (writing) bodyMirrored_[slot] = true;
                continue;
            }
            std::memcpy(work_ + BodyOffset(slot), g_saveBuffer + BodyOffset(slot), kBodySize);
        }
        bodyMirrored_[slot] = true;
    }
}

// The header table a save looks at over its next steps. A store in its save buffer is the
// buffer's only user while it runs, so its table stays as it is until the save writes; a store
// with its own image takes a copy, as its save buffer may change meanwhile.
const uint8_t* ExtSaveDataUtility::TakeHeaderTable() {
    if (inSaveBuffer_) return work_ + kHeaderTableOffset;
    headerBuffer_ = NewZeroed(kHeaderTableSize);
    if (headerBuffer_) LoadHeaderTable(headerBuffer_.get());
    return headerBuffer_.get();
}

void ExtSaveDataUtility::LoadHeaderTable(void* destination) {
    CopyHeadFromSaveBuffer();
    if (destination != nullptr && work_ != nullptr) {
        std::memcpy(destination, work_ + kHeaderTableOffset, kHeaderTableSize);
    }
}

void ExtSaveDataUtility::Update() {
    if (work_ == nullptr) return;
    if (state_ == 0 && count_ != 0) {
        if (started_) RetireFront();
        if (count_ != 0) StartFront();
    }
    if (state_ != 0) Step();
}

void ExtSaveDataUtility::RetireFront() {
    started_ = false;
    if (queue_[0].ownsData) delete[] queue_[0].data;
    std::move(queue_ + 1, queue_ + count_, queue_);
    --count_;
    queue_[count_] = Request{};
}

void ExtSaveDataUtility::StartFront() {
    const Request& request = queue_[0];
    started_ = true;
    commit_ = true;
    switch (request.kind) {
        case Kind::kSave:
            result_ = Result::kNone;
            slot_ = kFirstSaveSlot;
            current_ = request.data;
            state_ = 1;
            break;
        case Kind::kWriteHeader:
            slot_ = request.argument;
            current_ = request.data;
            state_ = 6;
            break;
        case Kind::kWriteHeaderTable:
            current_ = request.data;
            state_ = 8;
            break;
        case Kind::kEraseSlot:
        case Kind::kEraseList:
            slot_ = request.argument;
            scratch_ = NewZeroed(kReplaySize);
            current_ = scratch_.get();
            result_ = Result::kNone;
            state_ = scratch_ ? (request.kind == Kind::kEraseSlot ? 4 : 5) : 0;
            break;
        case Kind::kLoadHeaderTable:
            loadTarget_ = request.data;
            state_ = 9;
            break;
        case Kind::kLoadReplay:
            loadedReplay_ = NewZeroed(kReplaySize);
            loadSlot_ = request.argument;
            state_ = loadedReplay_ ? 10 : 0;
            break;
        case Kind::kHoldReplay:
            state_ = 11;
            break;
    }
}

void ExtSaveDataUtility::Step() {
    switch (state_) {
        case 1:
            result_ = Result::kNone;
            headers_ = TakeHeaderTable();
            state_ = headers_ != nullptr ? 2 : 0;
            break;
        case 2:
            if (IsAlreadySaved()) {
                headerBuffer_.reset();
                headers_ = nullptr;
                result_ = Result::kAlreadySaved;
                state_ = 0;
            } else {
                state_ = 3;
            }
            break;
        case 3: {
            const bool found = FindFreeSlot();
            headerBuffer_.reset();
            headers_ = nullptr;
            if (!found) result_ = Result::kNoFreeSlot;
            state_ = found ? 4 : 0;
            break;
        }
        case 4:
        case 5: {
            const uint32_t slot = state_ == 4 ? slot_ : eraseList_[eraseIndex_];
            if (slot >= kSlotCount) {
                if (state_ == 4) slot_ = 0; else eraseList_[eraseIndex_] = 0;
                eraseIndex_ = 0;
                scratch_.reset();
                state_ = 0;
                break;
            }
            slot_ = slot;
            WriteBody(slot, current_);
            state_ = state_ == 4 ? 6 : 7;
            break;
        }
        case 6:
        case 7:
            if (slot_ >= kSlotCount) {  // requests are checked when queued; never write past
                scratch_.reset();
                state_ = 0;
                break;
            }
            WriteHeader(slot_, current_);
            if (state_ == 7 && eraseIndex_ + 1 < kEraseListSize &&
                eraseList_[eraseIndex_ + 1] != kNoSlot) {
                ++eraseIndex_;
                state_ = 5;
                break;
            }
            eraseIndex_ = 0;
            scratch_.reset();
            result_ = Result::kWritten;
            state_ = 12;
            break;
        case 8:
            WriteToImage(kHeaderTableOffset, current_, kHeaderTableSize);
            scratch_.reset();
            result_ = Result::kWritten;
            state_ = 12;
            break;
        case 9:
            result_ = Result::kNone;
            LoadHeaderTable(loadTarget_);
            state_ = 0;
            break;
        case 10:
            CopyHeadFromSaveBuffer();
            if (loadSlot_ < kSlotCount) {
                MirrorBodies(BodyOffset(loadSlot_), kBodySize, false);
                std::memcpy(loadedReplay_.get(), work_ + HeaderOffset(loadSlot_), kHeaderSize);
                std::memcpy(loadedReplay_.get() + kHeaderSize, work_ + BodyOffset(loadSlot_),
                            kBodySize);
            }
            state_ = 0;
            break;
        case 11:
            loadedReplay_ = NewZeroed(kReplaySize);
            if (loadedReplay_) std::memcpy(loadedReplay_.get(), queue_[0].data, kReplaySize);
            state_ = 0;
            break;
        case 12:
            state_ = 13;
            break;
        case 13:
            Commit();
            state_ = 14;
            break;
        default:
            state_ = 0;
            break;
    }
}

bool ExtSaveDataUtility::IsAlreadySaved() const {
    if (g_sameReplayTest == nullptr) return false;
    for (uint32_t slot = kFirstSaveSlot; slot <= kLastSaveSlot; ++slot) {
        const uint8_t* stored = headers_ + kHeaderSize * slot;
        if (g_sameReplayTest(current_, stored)) return true;
    }
    return false;
}

bool ExtSaveDataUtility::FindFreeSlot() {
    for (uint32_t slot = std::max(slot_, kFirstSaveSlot); slot <= kLastSaveSlot; ++slot) {
        const uint8_t* stored = headers_ + kHeaderSize * slot;
        if (std::memcmp(stored, kReplayMagic, sizeof(kReplayMagic)) != 0) {
            slot_ = slot;
            return true;
        }
    }
    return false;
}

void ExtSaveDataUtility::WriteBody(uint32_t slot, const uint8_t* replay) {
    WriteToImage(BodyOffset(slot), replay + kHeaderSize, kBodySize);
}

void ExtSaveDataUtility::WriteHeader(uint32_t slot, const uint8_t* header) {
    WriteToImage(HeaderOffset(slot), header, kHeaderSize);
}

void ExtSaveDataUtility::WriteToImage(uint32_t offset, const void* source, uint32_t size) {
    MirrorBodies(offset, size, true);
    std::memcpy(work_ + offset, source, size);
    if (!inSaveBuffer_ && SaveBufferIsRead()) std::memcpy(g_saveBuffer + offset, source, size);
    ExtendDirtyRange(offset, size);
}

// Only the changed ranges and the checksum go to the file, as one change of the storage: a
// write cut short leaves the file with the old ranges or the new ones. The save buffer takes
// the image's changed bytes first, so that what the file gets is what the image holds. A
// failed write keeps its ranges for the next commit to retry.
void ExtSaveDataUtility::Commit() {
    const uint32_t checksum = Checksum32(work_ + kHeaderTableOffset, kChecksumCoverage);
    StoreLe32(work_, checksum);
    ExtendDirtyRange(0, kChecksumSize);
    if (!SaveBufferIsRead()) return;
    Storage::Range ranges[kMaxDirtyRanges];
    for (uint32_t i = 0; i < g_dirtyCount; ++i) {
        const DirtyRange& dirty = g_dirty[i];
        const uint32_t size = dirty.end - dirty.start;
        MirrorBodies(dirty.start, size, false);
        if (!inSaveBuffer_) std::memcpy(g_saveBuffer + dirty.start, work_ + dirty.start, size);
        ranges[i] = {kFileOffset + dirty.start, g_saveBuffer + dirty.start, size};
    }
    if (commit_ && DataBin::WriteRanges({ranges, g_dirtyCount})) ClearDirtyRanges();
}
