#pragma once

namespace app::ui {

// The story's automatic-difficulty question as the top main menu asks it: a request to put
// the yes/no question, then the finished, cancelled and answer bytes, and a reset to waiting.
// There is no question window yet: a request finishes at once with the reply it was given
// (by default not cancelled, the adjustment left off).
class UIAutoDifficultySetting final {
public:
    void RequestQuestion() {
        requested_ = true;
        finished_ = true;
        cancelled_ = replyCancelled_;
        answer_ = replyAnswer_;
    }
    void ResetToWaiting() {
        requested_ = false;
        finished_ = false;
        cancelled_ = false;
        answer_ = false;
    }
    // The reply the next requests get.
    void SetReply(bool cancelled, bool answer) {
        replyCancelled_ = cancelled;
        replyAnswer_ = answer;
    }
    [[nodiscard]] bool IsRequested() const { return requested_; }
    [[nodiscard]] bool IsFinished() const { return finished_; }
    [[nodiscard]] bool IsCancelled() const { return cancelled_; }
    [[nodiscard]] bool GetAnswer() const { return answer_; }

private:
    bool requested_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
    bool answer_ = false;
    bool replyCancelled_ = false;
    bool replyAnswer_ = false;
};

}  // namespace app::ui
