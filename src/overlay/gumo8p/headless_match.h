#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "src/game/match/main/main_services.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/match_records.h"
#include "src/overlay/gumo2p/match_menu.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/screen_input.h"
#include "src/ui/outgame_context.h"

class GameState;

namespace Gumo::P2P {

class cGumo2P;

// A match scene without a screen, for tests and the command-line match runner: it writes the
// set-up into the game state, builds the scene under no parent and steps the task frame.
// Its services stand in for the screens above the match: no pads, fades done at once (or, when
// asked, on the screen), and a pause menu that answers the chosen end-menu item once the match
// is decided; or, with the people at the screen given, their pads and a menu they answer.
//
// The match owns its context (generator word, game-state record, task tree, current objects,
// rule settings, brain makers, part makers) and installs it around its building, every step
// and its end, so matches never meet, whether they are stepped on different threads or in
// turn on one. The first match on a thread also stays installed there for its life (all but
// its task tree, so the thread's own frame never steps the match's tasks). A match is built,
// stepped and destroyed on one thread.
class HeadlessMatch final : public Main::Services {
public:
    struct Setup {
        int32_t gameKind = 11;
        int32_t playContext = 1;
        uint8_t playerCount = 2;
        // The match context's generator word: every game's seed is drawn from it.
        uint32_t seed = 1;
        // Item taken in the end menu: 7 leaves the match (back where it came from).
        uint32_t endMenuItem = 7;
        // The people at the screen (it must outlive the match): their pause presses open the
        // match's menu, and they answer it and the end menu themselves; null answers the end
        // menu with `endMenuItem` and reads no pads.
        ScreenInput* people = nullptr;
        // Scene the match was started from (the scene sequence's parameter 0).
        uint32_t returnScene = 14;
        // A replay image to view; empty for a match that is played (and recorded). The image
        // is copied when the match is built; its own settings replace the ones above.
        std::span<const uint8_t> replay;
        // The game-state record the match plays from (the player setups are read from it and
        // the settings above written into it); null gives the match a record of its own, a
        // copy of the process's as it stands when the match is built. The caller keeps a
        // given record alive as long as the match.
        GameState* gameState = nullptr;
        // The rule settings and brain makers the match starts from; null takes a copy of the
        // process's (the settings the menus chose, the makers registered at start-up).
        const ModeContext* modeSettings = nullptr;
        // An internet match: the online layer's port of this machine's room member (it must
        // outlive the match) and the player index this machine plays. Null plays offline.
        NetPlayPort* online = nullptr;
        uint8_t localPlayerIndex = 0;
        // Where the match's start, statistics sessions and result are recorded; null records
        // nothing. The caller keeps it alive as long as the match.
        MatchRecorder* recorder = nullptr;
        // The scene's displays (field displays and their textures): on for a match someone
        // watches; only one match of a process should draw, since the legacy draw lists are
        // the process's.
        bool displays = false;
        // The match fades the screen (the legacy screen fade) in as each game begins and out
        // as it leaves, as the match scene does for the person watching it: for a match the
        // menus start, which they leave through a fade of their own. Off, the fades are done
        // at once and the screen's brightness is left alone.
        bool screenFade = false;
        // What the match's displays, menu and result windows are made by (copied into the
        // match); with displays off none of them is made.
        MatchPartMakers partMakers;
        // The match plays on the part makers' endless scene when they give one for its shape:
        // the endless games the menus start.
        bool endless = false;
    };

    // The setups of the players are the game state's; the caller fills them first.
    explicit HeadlessMatch(const Setup& setup);
    ~HeadlessMatch() override;
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    // Null when the scene could not be allocated.
    [[nodiscard]] cGumo2P* GetScene() const { return scene_; }
    // Replay viewing: why the replay was refused (empty when it loaded or none was given).
    [[nodiscard]] const std::string& GetReplayError() const { return replayError_; }
    // One frame: the online port's update, then the match's task tree.
    void Step();
    // One frame of the match's task tree alone, for a program whose own frame updates the
    // online layer.
    void StepTasks();
    // Steps until the match screen is left or the frame limit; true when it was left.
    bool RunUntilLeft(uint32_t frameLimit);
    [[nodiscard]] bool HasLeft() const;
    [[nodiscard]] uint32_t GetFrames() const { return frames_; }
    [[nodiscard]] uint32_t GetExitCode() const;
    // The scene the match asked for when it was left (0 before).
    [[nodiscard]] uint32_t GetChosenScene() const { return chosenScene_; }
    // The menus' return byte as the match left it: 1 when a retry leaves for the main menu,
    // which takes the players back into the match (0 until the match sets it).
    [[nodiscard]] uint32_t GetMenuReturnByte() const { return menuReturnByte_; }
    [[nodiscard]] const std::vector<uint32_t>& GetMenuLayouts() const { return menuLayouts_; }
    // The match's context and its modes' part (rule settings as the match changed them).
    [[nodiscard]] MatchContext& GetContext() { return context_; }
    // The record the match plays from: the one it was given, else its own.
    [[nodiscard]] GameState& GetGameStateRecord() { return *context_.gameState; }
    [[nodiscard]] const ModeContext& GetModeContext() const { return modeContext_; }
    // The rule settings a lesson's script changes while its match runs.
    [[nodiscard]] ModeContext& GetModeContext() { return modeContext_; }

    // Services.
    // With displays on and a menu maker given, the match's own menu answers, and the end-menu
    // item is chosen in it as a player would; otherwise the item is answered at once.
    bool HasPauseMenu() const override { return true; }
    bool IsPauseMenuOpen() const override { return menu_ != nullptr ? menu_->IsOpen() : menuOpen_; }
    void OnPlayerPause(uint32_t player, uint32_t layout, bool restoreVoices) override;
    void OpenPauseMenuForPlayer(uint32_t player, uint32_t layout) override;
    void ResetPauseMenu() override;
    void SetPauseMenuState(uint32_t state) override;
    void ClosePauseMenu() override;
    uint32_t GetPauseMenuItem() const override;
    [[nodiscard]] MatchMenu* GetMenu() const { return menu_.get(); }
    bool PausesWhenWindowInactive() const override { return false; }
    uint32_t GetPadHold(uint32_t pad) const override;
    bool IsPadRepeat(uint32_t pad, uint32_t mask) const override;
    bool IsKeyPressed(uint32_t keyCode) const override;
    [[nodiscard]] bool IsKeyHeld(uint32_t keyCode) const;
    [[nodiscard]] bool UsesKeyboard(uint32_t pad) const;
    bool TakesPadInput() const override { return setup_.people != nullptr; }
    void SetInputMode(uint32_t mode) override;
    // The music the game set up on a slot starts (on the sound front end, when there is one).
    void PlayBgmSlot(uint32_t slot, uint32_t fade) override;
    bool StepFadeToBlack(uint32_t frames) override;
    bool StepFadeToNormal(uint32_t frames) override;
    void ChangeSceneUnwind(uint32_t scene) override { chosenScene_ = scene; }
    void SetMenuReturnByte(uint32_t value) override { menuReturnByte_ = value; }
    uint32_t GetSceneParam() const override { return setup_.returnScene; }
    bool IsOnlineSession() const override;
    // A lesson's match hands its events to the lesson's tutorial while one is registered.
    void NotifyTutorialEvent(uint32_t code, uint32_t value) override;
    [[nodiscard]] bool HasTutorial() const override { return modeContext_.tutorial != nullptr; }
    NetPlayPort* GetNetPlayPort() const override { return setup_.online; }
    void NotifyNetworkTimeout() override;
    void StatsUpdate() override;
    void StatsFlush() override;
    void StatsReportUser(bool matchLeft) override;
    void StatsBeginSessions() override;
    void StatsEndSessions() override;
    void PublishPresence() override;
    // With displays, people at the screen and a question maker, the question is asked on the
    // screen; otherwise nothing asks and the record is kept.
    bool OpenRecordQuestion(uint32_t player) override;
    RecordQuestion GetRecordQuestion() const override;
    void CloseRecordQuestion() override { recordQuestion_.reset(); }

private:
    // What decides the scene a match plays on.
    struct SceneShape {
        int32_t gameKind = 0;
        uint8_t playerCount = 0;
    };
    [[nodiscard]] static SceneShape SceneShapeOf(const Setup& setup);
    [[nodiscard]] cGumo2P* MakeScene(SceneShape shape) const;

    // The match's context and the set its displays and screens read (its colour filter, the
    // screens' pointers), installed together on this thread.
    class InstalledScope {
    public:
        explicit InstalledScope(HeadlessMatch* match,
                                MatchContextScope::Tasks tasks = MatchContextScope::Tasks::kInstall)
            : context_(&match->context_, tasks), screens_(&match->screens_) {}

    private:
        MatchContextScope context_;
        app::ui::ScreenSetScope screens_;
    };

    // Declared first: the scene is built and killed with them installed.
    std::unique_ptr<GameState> ownRecord_;
    ModeContext modeContext_;
    MatchContext context_;
    // Starts without a colour filter, so two matches never share its settings or a click.
    app::ui::ScreenSet screens_;
    // Installed for the match's life when the thread had no match yet, so that code outside
    // the steps (the program's own frame, a test's checks) reads this match.
    std::optional<InstalledScope> threadScope_;
    Setup setup_;
    cGumo2P* scene_ = nullptr;
    uint32_t frames_ = 0;
    bool menuOpen_ = false;
    std::unique_ptr<MatchMenu> menu_;
    std::unique_ptr<RecordQuestionPort> recordQuestion_;
    uint32_t chosenScene_ = 0;
    uint32_t menuReturnByte_ = 0;
    std::vector<uint32_t> menuLayouts_;
    std::string replayError_;
};

}  // namespace Gumo::P2P
