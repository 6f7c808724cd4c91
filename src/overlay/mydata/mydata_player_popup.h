#pragma once
#include <cstdint>

#include "src/overlay/mydata/mydata_player_tab_base.h"

namespace app::ui {

// The profile screen's pop-up: its questions, its notices and the saving message, which stays
// at least half a second and until the save's writes are done, and then says whether they
// were written.
class MydataPlayer_Popup {
public:
    static constexpr int32_t kButtonNo = 0;
    static constexpr int32_t kButtonYes = 1;
    static constexpr int32_t kButtonOk = 2;
    static constexpr int32_t kCancelled = -1;
    static constexpr uint16_t kSavingFrames = 31;

    MydataPlayer_Popup(OptionView& view, ProfileStore& store) : view_(view), store_(store) {}

    void Enter(int32_t kind);
    // One frame; true once the pop-up has closed, its answer then read.
    bool Update();
    void MoveCursor();
    void Decide();
    void Cancel();

    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] int32_t GetKind() const { return kind_; }
    // The chosen button, or kCancelled.
    [[nodiscard]] int32_t GetAnswer() const { return cursor_; }
    [[nodiscard]] bool HasYesNo() const;
    // After the saving message: whether one of its writes failed.
    [[nodiscard]] bool WriteFailed() const { return writeFailed_; }

private:
    void ShowButtons();
    void RequestClose();

    OptionView& view_;
    ProfileStore& store_;
    int32_t kind_ = 0;
    int32_t cursor_ = 0;
    uint16_t frames_ = 0;
    bool open_ = false;
    bool closing_ = false;
    bool writeFailed_ = false;
};

}  // namespace app::ui
