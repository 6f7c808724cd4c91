#pragma once
#include <cstdint>

namespace app::ui {

// The story's one-point tutorial as the settings screen asks for it: it takes the tutorial's
// id and a request to open. There is no tutorial window yet, so a request finishes at once
// and the screen goes on taking input.
class UIOnePointTutorial final {
public:
    void SetTutorialId(uint32_t id) { tutorialId_ = id; }
    void Request() {
        requested_ = true;
        finished_ = true;
    }
    [[nodiscard]] bool IsFinished() const { return finished_; }
    [[nodiscard]] bool IsRequested() const { return requested_; }
    [[nodiscard]] uint32_t GetTutorialId() const { return tutorialId_; }

private:
    uint32_t tutorialId_ = 0;
    bool requested_ = false;
    bool finished_ = true;
};

}  // namespace app::ui
