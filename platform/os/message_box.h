#pragma once
#include <cstdint>

namespace platform::os {

// Styles and answers of a message box, in the values the engine passes and reads.
inline constexpr uint32_t kMessageBoxOk = 0x0;
inline constexpr int32_t kMessageBoxAnswerOk = 1;

// Shows a modal message. Without a presenter the text goes to standard error as
// "<caption>: <text>" and the answer is OK.
int32_t MessageBox(const char* text, const char* caption, uint32_t style);

// Where message boxes go instead (the window layer shows them on screen; tests capture
// them). Null restores standard error. Answers the previous presenter.
struct MessageBoxPresenter {
    int32_t (*show)(void* user, const char* text, const char* caption, uint32_t style) =
        nullptr;
    void* user = nullptr;
};
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace platform::os
