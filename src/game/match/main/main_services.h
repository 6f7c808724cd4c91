#pragma once
#include <cstdint>

namespace Gumo {
class NetPlayPort;
}

namespace Gumo::Main {

// What the match main task asks of the layers above the match core: the pause menu of the
// in-match HUD, the pads, the screen fade, the scene sequence, the loading screen, the set
// counter, sounds, statistics, the save writer and the network session. Those layers fill
// it and register the one current instance; without one the defaults answer as a headless
// offline match would: no pads pressed, fades done at once, no pause menu, no network.
class Services {
public:
    virtual ~Services() = default;

    // The registered instance, or the built-in headless one; never null.
    [[nodiscard]] static Services& Get();
    // Registers the current instance (null returns to the headless one).
    static void SetCurrent(Services* services);

    // --- Pause menu (in-match HUD) ---------------------------------------------------
    [[nodiscard]] virtual bool HasPauseMenu() const { return false; }
    // Whether the menu may open now; asked only once HasPauseMenu has answered yes.
    [[nodiscard]] virtual bool IsPauseMenuAvailable() const { return true; }
    [[nodiscard]] virtual bool IsPauseMenuOpen() const { return false; }
    // Opens the menu of a layout for a player with the pause message; `restoreVoices` asks the
    // menu to hand the match voices back on close.
    virtual void OnPlayerPause(uint32_t /*player*/, uint32_t /*layout*/, bool /*restoreVoices*/) {}
    // Opens the menu without the pause message.
    virtual void OpenPauseMenuForPlayer(uint32_t /*player*/, uint32_t /*layout*/) {}
    virtual void ResetPauseMenu() {}
    // Puts the menu's state machine back to a state (0: idle), as a new game of some modes asks.
    virtual void SetPauseMenuState(uint32_t /*state*/) {}
    virtual void ClosePauseMenu() {}
    // The item id the player chose, 0 while nothing is chosen.
    [[nodiscard]] virtual uint32_t GetPauseMenuItem() const { return 0; }
    [[nodiscard]] virtual uint32_t GetPauseMenuStateValue() const { return 0; }
    [[nodiscard]] virtual bool GetPauseMenuStateFlag() const { return false; }

    // --- Pads and keyboard (out-of-game button masks) --------------------------------
    [[nodiscard]] virtual bool IsPadRepeat(uint32_t /*pad*/, uint32_t /*mask*/) const { return false; }
    [[nodiscard]] virtual uint32_t GetPadHold(uint32_t /*pad*/) const { return 0; }
    [[nodiscard]] virtual bool IsPadConnected(uint32_t /*pad*/) const { return true; }
    [[nodiscard]] virtual bool IsKeyPressed(uint32_t /*keyCode*/) const { return false; }
    // False when nobody can press a pad or key of this match: the questions above then all
    // answer "nothing", and a test asked every frame need not put them seat by seat.
    [[nodiscard]] virtual bool TakesPadInput() const { return true; }
    // The pad of the pointer player (the one who drives the menus).
    [[nodiscard]] virtual uint32_t GetCurrentPointerPad() const { return 0; }
    virtual void SetMouseOwnerPlayer(uint32_t /*player*/) {}
    // 1 while a game is played, 0 otherwise.
    virtual void SetInputMode(uint32_t /*mode*/) {}

    // --- Screen fade: one step toward black or normal brightness; true once there. ---
    virtual bool StepFadeToBlack(uint32_t /*frames*/) { return true; }
    virtual bool StepFadeToNormal(uint32_t /*frames*/) { return true; }

    // --- Loading screen and resource loaders -----------------------------------------
    [[nodiscard]] virtual bool AreLoadersIdle() const { return true; }
    [[nodiscard]] virtual bool IsLoadingScreenShown() const { return false; }
    virtual void CloseLoadingScreen() {}

    // --- Scene sequence and the menus' return selection ------------------------------
    // Changes to a scene and drops it and every scene above it from the return stack.
    virtual void ChangeSceneUnwind(uint32_t /*scene*/) {}
    [[nodiscard]] virtual uint32_t GetCurrentScene() const { return 0; }
    // Parameter 0 of the scene sequence: the scene the match came from.
    [[nodiscard]] virtual uint32_t GetSceneParam() const { return 0; }
    virtual void ResetSceneParam() {}
    virtual void SetMenuOptionA(uint32_t /*value*/) {}
    [[nodiscard]] virtual uint32_t GetMenuOptionB() const { return 0; }
    virtual void SetMenuOptionB(uint32_t /*value*/) {}
    virtual void SetMenuReturnByte(uint32_t /*value*/) {}

    // --- The question whether to keep a player's new records (the results screens) ----
    struct RecordQuestion {
        bool keep = false;    // answered with its second button ("yes")
        bool closed = true;   // gone from the screen: the next player may be asked
    };
    // Asks the question for a player; false when nothing can ask it (headless), and the
    // record is then kept as if the player had said yes.
    virtual bool OpenRecordQuestion(uint32_t /*player*/) { return false; }
    [[nodiscard]] virtual RecordQuestion GetRecordQuestion() const { return {}; }
    // Removes the question once it has closed.
    virtual void CloseRecordQuestion() {}

    // --- Set counter (sets carried from one match screen to the next) ----------------
    [[nodiscard]] virtual bool HasSetCounter() const { return false; }
    virtual void LoadSetCounter() {}
    virtual void ResetSetCounter() {}
    virtual void SaveSetCounterWins() {}
    [[nodiscard]] virtual uint32_t GetSetCounterWins(uint32_t /*player*/) const { return 0; }
    virtual void SetSetCounterWins(uint32_t /*player*/, uint32_t /*count*/) {}
    // The win-star displays' per-round reset.
    virtual void ResetWinStars() {}

    // --- Sound ------------------------------------------------------------------------
    [[nodiscard]] virtual bool IsMatchSoundEnabled() const { return false; }
    virtual void PlaySeByName(const char* /*cue*/) {}
    virtual void PlayBgmSlot(uint32_t /*slot*/, uint32_t /*fade*/) {}
    // The sound front end's byte that holds the match voices while the pause menu is open.
    [[nodiscard]] virtual uint8_t GetVoiceHoldByte() const { return 0; }
    virtual void SetVoiceHoldByte(uint8_t /*value*/) {}

    // --- Statistics sink and presence -------------------------------------------------
    virtual void StatsUpdate() {}
    virtual void StatsFlush() {}
    virtual void StatsReportUser(bool /*matchLeft*/) {}
    virtual void StatsBeginSessions() {}
    virtual void StatsEndSessions() {}
    virtual void CountGamePlayed() {}
    virtual void PublishPresence() {}

    // --- Save writer -------------------------------------------------------------------
    // True while save writes are pending or the saving indicator is busy.
    [[nodiscard]] virtual bool IsSaveBusy() const { return false; }
    virtual void WriteMainSaveBlock() {}

    // --- Application window and platform overlay -------------------------------------
    [[nodiscard]] virtual bool IsWindowInactive() const { return false; }
    [[nodiscard]] virtual bool IsPlatformOverlayShown() const { return false; }
    // Whether an inactive window opens the pause menu: the configuration's "app" section,
    // key "opne_pause_menu_window_nonactive" (true when absent).
    [[nodiscard]] virtual bool PausesWhenWindowInactive() const;

    // --- Colour-accessibility filter ---------------------------------------------------
    virtual void SetColorFilterNeutral() {}
    virtual void SetColorFilterForPlayer(uint32_t /*player*/) {}
    virtual void ApplyColorSettings() {}

    // --- Game mode and tutorial --------------------------------------------------------
    virtual void NotifyModePause() {}
    virtual void NotifyTutorialEvent(uint32_t /*code*/, uint32_t /*value*/) {}
    [[nodiscard]] virtual bool HasTutorial() const { return false; }

    // --- Network session ---------------------------------------------------------------
    // An online session runs (the network manager active with a session); the online
    // exchanges and barriers come with the online relay.
    [[nodiscard]] virtual bool IsOnlineSession() const { return false; }
    [[nodiscard]] virtual bool IsLocalWirelessSession() const { return false; }
    [[nodiscard]] virtual bool IsNetworkBusy() const { return false; }
    [[nodiscard]] virtual bool IsNetworkIdle() const { return true; }
    [[nodiscard]] virtual bool IsConnectionLost() const { return false; }
    virtual void PostConnectionLost() {}
    virtual void NotifyNetworkTimeout() {}
    virtual void StopNetwork() {}
    // The online layer's port of an internet session, through which the match's relay speaks;
    // null offline.
    [[nodiscard]] virtual NetPlayPort* GetNetPlayPort() const { return nullptr; }
    // A barrier on a code across the machines of the session.
    [[nodiscard]] virtual bool Synchronise(uint32_t /*code*/) { return true; }
};

}  // namespace Gumo::Main
