#pragma once
#include <cstdint>
#include <memory>

#include "src/game/match/replay/replay_body.h"
#include "src/game/match/replay/save_dialog.h"
#include "src/system/task_base.h"

namespace Gumo::Replay {

// What the recorder and the replay player share: the sequence that puts a finished image into
// the replay store, asking the player through the save dialog. The store works on its own
// requests; the sequence polls it once a frame and waits while it is busy.
class ReplayBase : public TaskBase::WorkClass {
public:
    static constexpr uint32_t kClassLimit = 50;
    static constexpr uint32_t kFirstSlot = 1;
    static constexpr uint32_t kLastSlot = 100;
    static constexpr uint32_t kDialogHoldFrames = 61;

    explicit ReplayBase(TaskBase* owner);
    ~ReplayBase() override;

    // The dialog the sequence asks through; null restores the agreeing one.
    void SetSaveDialog(SaveDialog* dialog);
    // One frame of the save sequence (the work step runs it while a save is under way).
    void StepSave();

    [[nodiscard]] bool IsSaving() const { return saveState_ != 0; }
    [[nodiscard]] bool IsSaved() const { return saved_; }
    [[nodiscard]] bool IsClosed() const { return closed_; }
    [[nodiscard]] uint32_t GetSaveState() const { return saveState_; }
    // The slot chosen for replacement when the image's class was full (0 when none).
    [[nodiscard]] uint32_t GetReplacedSlot() const { return oldestSlot_; }
    [[nodiscard]] virtual bool IsFull() const { return false; }

protected:
    // Starts the sequence for `image`: copies the store's headers and begins at state 1.
    // False when no store exists, the header copy cannot be made or a save runs already.
    bool StartSave(const Image* image, bool askFirst);

private:
    void EndSave();
    void ScanStore();
    void RequestStoreSave();

    const Image* saveImage_ = nullptr;
    uint32_t imageSize_ = sizeof(Image);
    std::unique_ptr<uint8_t[]> headerCopy_;
    uint32_t saveState_ = 0;
    uint32_t frames_ = 0;
    uint8_t classCount_[2] = {0, 0};
    uint8_t imageClass_ = 0;
    bool askFirst_ = false;
    uint32_t oldestSlot_ = 0;
    uint32_t oldestDay_ = 0;
    SaveDialog* dialog_;
    AgreeingSaveDialog agreeing_;
    bool saved_ = false;
    bool closed_ = false;
};

// The day number of a header's creation date (the store replaces the oldest replay first).
[[nodiscard]] uint32_t CreationDayNumber(const Header& header);
// Registers the replay's identity test with the replay store, so that one match is never
// saved twice. Safe to call more than once.
void RegisterReplayStoreTests();

}  // namespace Gumo::Replay
