#pragma once
#include <cstdint>

#include "src/overlay/mydata/mydata_tab_base.h"

namespace app::ui {

class MydataKansyou_Replay_Tab;

// What the gallery's replay pop-up asks of its screen.
class GalleryPopupHost {
public:
    virtual ~GalleryPopupHost() = default;
    virtual void RequestPopup(uint32_t kind) = 0;
    virtual void SetMenuInputEnabled(bool enabled) = 0;
};

// The gallery's pop-up over its replay lists: the replay menu (view, delete, back), the delete
// and delete-all questions (on no), the notice while a deletion runs, which closes by itself,
// and the two favourite notices.
class MydataKansyou_Popup {
public:
    enum Kind : int32_t { kMenu = 0, kDeleteQuestion = 1, kDeleting = 2, kDeleteAllQuestion = 3, kFavouriteRefused = 4,
                          kFirstFavourite = 5 };
    enum Button : int32_t { kDelete = 0, kView = 1, kBack = 2, kNo = 3, kYes = 4, kOk = 5, kButtonCount = 6 };
    static constexpr int32_t kNoButton = -1;

    // `replays` may be null (no replay page): viewing is then allowed and nothing is asked of it.
    MydataKansyou_Popup(MydataView& view, GalleryPopupHost& host, MydataKansyou_Replay_Tab* replays)
        : view_(view), host_(host), replays_(replays) {}

    void Enter(int32_t kind);
    // One frame; true once the pop-up has closed and its answer was acted on.
    bool Update();
    // Left (-1) or right (+1) along the kind's buttons.
    void MoveCursor(int32_t direction);
    // A pointer on a button: false when the button is not offered.
    bool SetCursor(int32_t button);
    void Decide();
    void Cancel();

    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] int32_t GetKind() const { return kind_; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    [[nodiscard]] bool IsViewAllowed() const { return viewAllowed_; }
    // The screen's pointer items of a kind: its buttons, the window and the backdrop.
    [[nodiscard]] static int32_t GetPointerItemCount(int32_t kind);
    [[nodiscard]] bool IsButtonOffered(int32_t button) const;
    [[nodiscard]] static const char* ButtonLayer(int32_t button);
    // The window cast a kind of pop-up shows its text in.
    [[nodiscard]] static const char* WindowCast(int32_t kind);
    // Open and taking answers (not yet on its way out).
    [[nodiscard]] bool TakesAnswers() const { return open_ && !closing_; }

private:
    void ShowHelp();
    void ShowButtons();
    void PlayOut();
    void ActOnAnswer();

    MydataView& view_;
    GalleryPopupHost& host_;
    MydataKansyou_Replay_Tab* replays_;
    int32_t kind_ = kMenu;
    int32_t cursor_ = kNoButton;
    int32_t answer_ = kNoButton;
    bool open_ = false;
    bool closing_ = false;
    bool viewAllowed_ = true;
    bool favourite_ = false;
};

}  // namespace app::ui
