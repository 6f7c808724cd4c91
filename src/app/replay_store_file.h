#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/system/save/storage.h"

namespace app {

// The store's part of a save file as the program holds it (from calloc or malloc).
struct ReplayStoreBufferFree {
    void operator()(uint8_t* bytes) const;
};
using ReplayStoreBuffer = std::unique_ptr<uint8_t, ReplayStoreBufferFree>;

// The replay store of the program's own runs: the one in the save file ("data.bin") of the
// save folder, behind the save blocks, which the program holds for its life.
[[nodiscard]] std::string ProgramReplayStorePath();

// Puts one replay image into the replay store kept in the save file at `path` (the store's
// headers are read first and only the new slot is written, so earlier replays stay; a missing
// or short file gets an empty store). Answers the slot it went to; false with a reason when
// it was not saved. The file is held from the read to the write, so that savers at once (other
// copies of the program on the same file) each take a slot of their own.
[[nodiscard]] bool SaveReplayToStore(const void* image, uint32_t size, const char* path, uint32_t* slot,
                                     std::string* error);

// Reads the replay in `slot` of the replay store kept in the save file at `path` (the image
// as it was saved). False with a reason when the file has no store or the slot is outside it
// or holds no replay.
[[nodiscard]] bool LoadReplayFromStore(const char* path, uint32_t slot, std::vector<uint8_t>* image,
                                       std::string* error);

// The replay store of the save file at `path`, kept open while a match may save into it: the
// match's save sequence queues its requests on the store, and each Update runs one step of
// them and writes what it changed into the file. One may be open at a time (the store is the
// process's); a missing or short file gets an empty store, written whole before the first
// replay goes in. Each request is chosen and written under a hold of the file, from what the
// file holds when it starts.
class OpenReplayStore {
public:
    explicit OpenReplayStore(const char* path);
    ~OpenReplayStore();
    OpenReplayStore(const OpenReplayStore&) = delete;
    OpenReplayStore& operator=(const OpenReplayStore&) = delete;

    // False with the reason when the store could not be read or made.
    [[nodiscard]] bool IsOpen() const { return buffer_ != nullptr; }
    [[nodiscard]] const std::string& GetError() const { return error_; }
    // One step of the queued requests, once a frame.
    void Update();
    // Runs whatever is still queued to its end (a bounded number of steps), so that no replay
    // the person saved is lost and nothing queued outlives the memory it reads or fills.
    void RunOut();
    // A write of the file failed since the store was opened.
    [[nodiscard]] bool HasWriteFailed() const { return writeFailed_; }
    // The slot the last saved replay went to.
    [[nodiscard]] uint32_t GetSavedSlot() const;

private:
    void HoldWhileARequestRuns();

    std::string path_;
    ReplayStoreBuffer buffer_;
    std::unique_ptr<Storage::FileHold> hold_;
    std::string error_;
    bool writeFailed_ = false;
};

}  // namespace app
