#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/system/save/storage.h"

// The replay store: a 14 MiB image of 101 replay slots kept behind the save blocks of
// "data.bin". One instance owns a working copy (or works in the save buffer itself), queues
// requests from the replay screens and the match's saver, and runs them one state per frame
// so that no frame stalls on a save.
class ExtSaveDataUtility {
public:
    static constexpr uint32_t kImageSize = 0xE00000;
    static constexpr uint32_t kSlotCount = 101;
    static constexpr uint32_t kHeaderSize = 436;
    static constexpr uint32_t kBodySize = 144512;
    static constexpr uint32_t kReplaySize = kHeaderSize + kBodySize;
    static constexpr uint32_t kHeaderTableOffset = 8;
    static constexpr uint32_t kHeaderTableSize = kSlotCount * kHeaderSize;
    static constexpr uint32_t kBodyTableOffset = kHeaderTableOffset + kHeaderTableSize;
    static constexpr uint32_t kChecksumCoverage = 4096;  // only the start of the header table
    static constexpr uint32_t kStampOffset = 14639768;
    static constexpr uint32_t kStampWord0 = 0xF0581138;
    static constexpr uint32_t kStampWord1 = 48;
    static constexpr uint32_t kStampSize = 32;
    static constexpr uint32_t kChecksumSize = 4;
    static constexpr uint32_t kFileOffset = 0x6E000;
    static constexpr uint32_t kQueueCapacity = 16;
    static constexpr uint32_t kEraseListSize = 50;
    static constexpr uint32_t kNoSlot = 0xFFFFFFFF;

    enum class Result : uint8_t { kNone = 0, kWritten = 1, kAlreadySaved = 2, kNoFreeSlot = 3 };

    // Two headers describe the same recorded match. The match core registers its test; until
    // it does, no save is refused as a duplicate.
    using SameReplayTest = bool (*)(const void* headerA, const void* headerB);

    static void Create();
    // A store that works in the save buffer itself, without an image of its own: for a buffer
    // nobody else reads while the store runs, that outlives it (one save or load of a store
    // file). A change is in the buffer at once. Without a save buffer, or with one still to
    // be read, it is Create's store.
    static void CreateInSaveBuffer();
    static void Destroy();
    [[nodiscard]] static ExtSaveDataUtility* GetInstance();

    static void SetSameReplayTest(SameReplayTest test);
    // Marks the replay-store part of a newly built save file as an empty store.
    static void InitImage(uint8_t* saveBuffer, uint32_t size);
    // The only bytes InitImage sets in `store`, as ranges of "data.bin" at their offsets there:
    // the rest of an empty store is zeros.
    [[nodiscard]] static std::vector<Storage::Range> EmptyStoreFileRanges(const uint8_t* store);
    // Reads into the save buffer what of it is still only in the file; false when that cannot
    // be read.
    using SaveBufferReader = bool (*)(uint8_t* saveBuffer);
    // A buffer given with a reader is read through it once the store first needs the buffer.
    // Until it is read whole, the store neither copies from it nor writes to the file, and it
    // refuses the requests that would: a store that cannot be read is not an empty one.
    static void SetSaveBuffer(uint8_t* saveBuffer, uint32_t size, SaveBufferReader reader = nullptr);

    ExtSaveDataUtility();
    ~ExtSaveDataUtility();
    ExtSaveDataUtility(const ExtSaveDataUtility&) = delete;
    ExtSaveDataUtility& operator=(const ExtSaveDataUtility&) = delete;

    [[nodiscard]] bool IsBusy() const { return state_ != 0 || count_ != 0; }
    void Update();

    // Each request is copied where it carries data; false when the queue is full or the slot
    // lies outside the store.
    [[nodiscard]] bool RequestSaveReplay(const void* replay);
    // A save that reads the replay where it lies instead of copying it: for a caller that keeps
    // it unchanged until the store is idle again (a save run to its end at once).
    [[nodiscard]] bool RequestSaveReplayInPlace(const void* replay);
    [[nodiscard]] bool RequestWriteHeader(uint32_t slot, const void* header);
    [[nodiscard]] bool RequestWriteHeaderTable(const void* headerTable);
    [[nodiscard]] bool RequestEraseSlot(uint32_t slot);
    [[nodiscard]] bool RequestEraseList();
    // The header table is copied into the caller's buffer when the request runs.
    [[nodiscard]] bool RequestLoadHeaderTable(void* destination);
    [[nodiscard]] bool RequestLoadReplay(uint32_t slot);
    [[nodiscard]] bool RequestHoldReplay(const void* replay);

    // The whole save buffer into the store's image.
    void CopyImageFromSaveBuffer();
    void LoadHeaderTable(void* destination);

    [[nodiscard]] Result GetResult() const { return result_; }
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetSlot() const { return slot_; }
    [[nodiscard]] const uint8_t* GetLoadedReplay() const { return loadedReplay_.get(); }
    [[nodiscard]] const uint8_t* GetImage() const { return work_; }
    // The slots an erase-list request clears, filled by its caller; kNoSlot ends the list.
    [[nodiscard]] uint32_t* GetEraseList() { return eraseList_; }
    // The changed bytes not yet in the file: the lowest start and highest end of the ranges
    // they form (0 and 0 when nothing is changed), and how many ranges there are.
    [[nodiscard]] static uint32_t GetDirtyStart();
    [[nodiscard]] static uint32_t GetDirtyEnd();
    [[nodiscard]] static uint32_t GetDirtyRangeCount();

private:
    enum class Kind : uint32_t {
        kSave = 1,
        kWriteHeader = 2,
        kWriteHeaderTable = 3,
        kEraseSlot = 4,
        kEraseList = 5,
        kLoadHeaderTable = 6,
        kLoadReplay = 7,
        kHoldReplay = 9,
    };
    struct Request {
        Kind kind = Kind::kSave;
        uint8_t* data = nullptr;
        uint32_t argument = 0;
        bool ownsData = false;
    };
    struct AlignedFree {
        void operator()(uint8_t* p) const;
    };

    explicit ExtSaveDataUtility(bool inSaveBuffer);

    bool Enqueue(Kind kind, const void* source, uint32_t size, void* target, uint32_t argument);
    void RetireFront();
    void StartFront();
    void Step();
    void WriteBody(uint32_t slot, const uint8_t* replay);
    void WriteHeader(uint32_t slot, const uint8_t* header);
    void WriteToImage(uint32_t offset, const void* source, uint32_t size);
    void CopyHeadFromSaveBuffer();
    const uint8_t* TakeHeaderTable();
    void MirrorBodies(uint32_t offset, uint32_t size, bool writing);
    void Commit();
    bool IsAlreadySaved() const;
    bool FindFreeSlot();

    uint32_t state_ = 0;
    Request queue_[kQueueCapacity];
    uint8_t count_ = 0;
    bool started_ = false;
    uint32_t slot_ = 0;
    const uint8_t* current_ = nullptr;
    std::unique_ptr<uint8_t[]> scratch_;
    std::unique_ptr<uint8_t[]> headerBuffer_;
    const uint8_t* headers_ = nullptr;  // the header table a save looks at
    uint8_t* loadTarget_ = nullptr;
    std::unique_ptr<uint8_t[]> loadedReplay_;
    uint32_t loadSlot_ = 0;
    bool commit_ = false;
    Result result_ = Result::kNone;
    // The image the requests work on: the store's own (image_), or the save buffer.
    bool inSaveBuffer_ = false;
    std::unique_ptr<uint8_t, AlignedFree> image_;
    uint8_t* work_ = nullptr;
    // The slots whose body in the image holds what the save buffer holds (or what was
    // written to it since): a body is copied from the buffer only before it is read or
    // committed, as a save reads the headers alone.
    bool bodyMirrored_[kSlotCount] = {};
    uint32_t eraseList_[kEraseListSize];
    uint32_t eraseIndex_ = 0;
};
