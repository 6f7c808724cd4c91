#pragma once
#include <cstdint>

namespace Gumo::Replay {

// The replay save dialog as the save sequence drives it. The out-game layer's pop-up
// implements it; without one the sequence takes every question as agreed and every notice as
// read, which is what a match without a screen wants.
class SaveDialog {
public:
    enum class Kind : uint8_t {
        kSaved = 0,          // "replay_popup_saved"
        kSizeOver = 1,       // "replay_popup_sizeover"
        kWrite = 2,          // "replay_popup_write"
        kOverwrite = 3,      // "replay_popup_overwrite"
        kWriting = 4,        // "replay_popup_writing"
        kDelete = 5,         // "replay_popup_delete"
        kWrittenYours = 6,   // "replay_popup_writtenyours"
        kWrittenOthers = 7,  // "replay_popup_writtenothers"
        kOver = 8,           // "replay_popup_over"
    };
    enum class Answer : int8_t { kNone = -1, kYes = 0, kNo = 1, kClose = 2 };

    virtual ~SaveDialog() = default;
    // Shows a dialog; count and limit fill the "save_replaynum" values where it shows them.
    virtual void Open(Kind kind, uint32_t count, uint32_t limit) = 0;
    virtual void Close() = 0;
    // True while no dialog shows or animates.
    [[nodiscard]] virtual bool IsIdle() const = 0;
    [[nodiscard]] virtual Answer GetAnswer() const = 0;
};

// The dialog of a match without a screen: questions are agreed, notices read at once.
class AgreeingSaveDialog : public SaveDialog {
public:
    void Open(Kind kind, uint32_t, uint32_t) override { open_ = true; kind_ = kind; }
    void Close() override { open_ = false; }
    [[nodiscard]] bool IsIdle() const override { return true; }
    [[nodiscard]] Answer GetAnswer() const override;
    [[nodiscard]] Kind GetLastKind() const { return kind_; }

private:
    bool open_ = false;
    Kind kind_ = Kind::kSaved;
};

}  // namespace Gumo::Replay
