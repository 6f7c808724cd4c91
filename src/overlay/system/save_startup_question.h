#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object_handle.h"

namespace qel::fnd {
class IAllocator;
}
namespace rk::game {
class GameManager;
}
namespace app::ui {
class CommonInput;
}
namespace app::ui::ReplayDlg {
class ReplaySaveDialog;
}

namespace app {

// The save start-up's question to the player, in the system message window, before the first
// scene: damaged save data (Yes makes new data, No quits, the cursor starts on No), or save
// data that cannot be read or made (OK quits). The window makes no sound and shows no busy
// indicator; player 0 answers it.
class SaveStartupQuestion {
public:
    enum class Kind : uint32_t { kCannotUse = 1, kDamaged = 2 };
    enum class Answer : uint32_t { kNone = 0, kCreateNewData = 1, kQuit = 2 };
    // The window's texts: "savedata_create_error" and "savedata_break_error".
    static constexpr int32_t kCannotUseText = 20;
    static constexpr int32_t kDamagedText = 21;

    // The question asked by the start-up's text key: damaged data, else data it cannot use.
    [[nodiscard]] static Kind KindOfText(const char* textKey);
    // The start-up's message as the log says it: the key's text in the game's language, its
    // lines joined into one, or the key itself when no text has it.
    [[nodiscard]] static std::string LogText(const char* textKey);

    // Input: what the window reads (null: the input layer).
    SaveStartupQuestion(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator, Kind kind,
                        app::ui::CommonInput* input = nullptr);
    ~SaveStartupQuestion();
    SaveStartupQuestion(const SaveStartupQuestion&) = delete;
    SaveStartupQuestion& operator=(const SaveStartupQuestion&) = delete;

    // One frame; the answer once the player has given it (the window is then gone).
    Answer Step();

    [[nodiscard]] Kind GetKind() const { return kind_; }
    // The window is up and takes the player's buttons.
    [[nodiscard]] bool IsWaitingForAnswer() const;
    // The window while it is up, else null.
    [[nodiscard]] app::ui::ReplayDlg::ReplaySaveDialog* GetDialog() const;

private:
    enum class State : uint32_t { kMakeWindow, kWaitReady, kWaitAnswer, kAnswered };

    void MakeWindow();
    void CloseWindow();

    rk::game::GameManager* manager_;
    qel::fnd::IAllocator* allocator_;
    Kind kind_;
    app::ui::CommonInput* input_;
    State state_ = State::kMakeWindow;
    Answer answer_ = Answer::kNone;
    rk::game::GameObjectHandle dialog_;
};

}  // namespace app
