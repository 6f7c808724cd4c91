#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "src/game/rules/mixed_rule_settings.h"
#include "src/system/task_manager.h"

class GameState;
namespace ParamEdit {
class ParameterEditor;
}

namespace Gumo {
class IManager;
class ManagerBase;
class NetPlay;
class Manager;
class IMatchSound;
struct ModeContext;
namespace Fire {
class IManager;
class Manager;
}  // namespace Fire
namespace GameMode {
class IMode;
class IMatchMode;
class Base;
}  // namespace GameMode
namespace Effect {
class Base;
}
namespace ChainSeed {
class Manager;
}
namespace Replay {
class ObjReplayInfo;
class Player;
class Record;
class MatchLink;
}  // namespace Replay
namespace Main {
class Base;
class Services;
class ReplayLink;
}  // namespace Main
namespace Input {
class IWirelessLink;
}
namespace Operate {
class IOperationSource;
class IOperationSink;
}  // namespace Operate
namespace P2P {
struct ActionLogParts;
class Bg2P;
struct MatchPartMakers;
}  // namespace P2P
namespace Replay {
class SaveDialog;
}  // namespace Replay
}  // namespace Gumo
namespace Klotan {
class Manager;
namespace Fire {
class Manager;
}
}  // namespace Klotan
class SetCounter;
namespace Platform {
struct SettingsFileHolder;
}

namespace KloGumo {
struct ActiveRuleSettings;
struct SmallRuleSettings;
namespace Effect {
class Base;
}
namespace Fire {
class Manager;
}
namespace GameMode {
class Base;
}
}  // namespace KloGumo

namespace Gumo {

// One match's shared state: the generator word its draws step, the records it plays from,
// the operation source and sink of its replay, its task tree, and the objects the "current"
// accessors of the match code answer. The match scene owns one and installs it on the thread that steps
// the match, so two matches on two threads never see each other's objects or draws. Code
// outside any match reads the process's own context.
struct MatchContext {
    static constexpr uint32_t kOnceCueCount = 6;

    // The generator word shared by the match's draws and its cosmetic draws.
    uint32_t randomWord = 0;
    // The game-state record the match reads and writes; null is the process's record.
    GameState* gameState = nullptr;
    // The game modes' part (rule settings, brain makers, voice repeaters); null is the
    // process's part.
    ModeContext* mode = nullptr;
    // The makers of the match's displays, menu and result windows (null: none, as in a match
    // nobody watches).
    const P2P::MatchPartMakers* partMakers = nullptr;
    // The window that asks before the match's replay is saved, owned by the match's context and
    // gone with it (null: every question is agreed, as in a match nobody watches). Held as a
    // shared pointer only because the window's type is not known at this layer: its deleter
    // travels with it; nothing else holds it.
    std::shared_ptr<Replay::SaveDialog> replaySaveDialog;
    // The match's action log with the view that draws it (online sessions only), made by the
    // match scene, which lets it go before the recorder it listens to. Shared for the same
    // reason as the window above.
    std::shared_ptr<P2P::ActionLogParts> actionLog;
    // The match's run-time tunables list (made by its manager, deleted with it).
    ParamEdit::ParameterEditor* parameterList = nullptr;
    // The match's own legacy tasks: a step of the match runs these and no other match's.
    TaskManager::Tree taskTree;

    Operate::IOperationSource* operationSource = nullptr;
    Operate::IOperationSink* operationSink = nullptr;
    // The block skin the displays loaded for the match (-1: none); the four-block rules read it.
    int32_t blockSkin = -1;
    // The once-per-frame sound cues already played this frame.
    std::array<bool, kOnceCueCount> onceCuesPlayed{};
    // The player's settings file as this context reads it (the platform layer's holder, made
    // when first asked for). The process's own context holds the program's; a match's context
    // holds one only when it is given one, and otherwise reads the program's. Shared only
    // because the holder's type is not known at this layer: its deleter travels with it.
    std::shared_ptr<Platform::SettingsFileHolder> settingsFile;
    // The set's win counter of this context (one at a time), and the counts and points it keeps
    // for a match scene rebuilt between the games of a set.
    ::SetCounter* setCounter = nullptr;
    struct SetCounterMirror {
        std::array<uint16_t, 4> wins{};
        std::array<uint16_t, 4> pointsWon{};
    };
    SetCounterMirror setCounterMirror;

    // The match's objects as the "current" accessors answer them (null when absent).
    IManager* manager = nullptr;
    ManagerBase* managerBase = nullptr;
    Manager* blobManager = nullptr;
    IMatchSound* matchSound = nullptr;
    Fire::IManager* fireManager = nullptr;
    Fire::Manager* blobFireManager = nullptr;
    GameMode::IMode* modeInterface = nullptr;
    GameMode::IMatchMode* matchMode = nullptr;
    GameMode::Base* gameMode = nullptr;
    Effect::Base* effect = nullptr;
    ChainSeed::Manager* chainSeeds = nullptr;
    Replay::ObjReplayInfo* replayInfo = nullptr;
    Replay::Player* replayPlayer = nullptr;
    Replay::Record* replayRecord = nullptr;
    Replay::MatchLink* replayMatchLink = nullptr;
    Main::Base* mainTask = nullptr;
    Main::Services* services = nullptr;
    Main::ReplayLink* replayLink = nullptr;
    bool matchSceneCreated = false;
    // The match scene's stage background task, while it lives.
    P2P::Bg2P* stageBackground = nullptr;
    Klotan::Manager* klotanManager = nullptr;
    Klotan::Fire::Manager* klotanFireManager = nullptr;
    KloGumo::Effect::Base* mixedEffect = nullptr;
    KloGumo::Fire::Manager* mixedFireManager = nullptr;
    KloGumo::GameMode::Base* mixedGameMode = nullptr;
    // The online match relay (null offline and in replays).
    NetPlay* netPlay = nullptr;
    // The shared-record link of online play without the relay (null when none).
    Input::IWirelessLink* wirelessLink = nullptr;
    // Told after every logic tick of the match, whatever the playback speed (a tool that
    // watches the match counts with it); null: nobody watches.
    void (*tickObserver)(void* context) = nullptr;
    void* tickObserverContext = nullptr;
    // The mixed modes' rule records the match plays from (a match starts from its mode
    // context's).
    KloGumo::ActiveRuleSettings mixedActiveRules = KloGumo::DefaultActiveRuleSettings();
    KloGumo::SmallRuleSettings mixedSmallRules = KloGumo::DefaultSmallRuleSettings();

    // The context of the match running on this thread, or the process's own. Read many
    // times a tick: one thread-local load, with no call and no initialisation check.
    [[nodiscard]] static MatchContext& Current() { return *current_; }
    // True while a match's own context is installed on this thread.
    [[nodiscard]] static bool IsInstalled();
    // The process's own context, the one read outside any match.
    [[nodiscard]] static MatchContext& Process();

private:
    friend class MatchContextScope;
    // Never null: the installed context, else the process's own.
    static constinit thread_local MatchContext* current_;
};

// Installs a context on this thread for its scope (with its generator word, game-state record,
// tunables list and, unless told to leave it, its task tree), and puts the ones that were
// installed before back when it ends.
class MatchContextScope {
public:
    enum class Tasks : uint8_t { kInstall, kLeave };
    explicit MatchContextScope(MatchContext* context, Tasks tasks = Tasks::kInstall);
    ~MatchContextScope();
    MatchContextScope(const MatchContextScope&) = delete;
    MatchContextScope& operator=(const MatchContextScope&) = delete;

private:
    static void Install(MatchContext* context);

    MatchContext* previous_;
    std::optional<TaskManager::TreeScope> tasks_;
};

// A game-state record of a match's own, as the program starts with it (the defaults of a
// reset): a match handed one plays from it and leaves the process's record alone.
[[nodiscard]] std::unique_ptr<GameState> MakeMatchRecord();

}  // namespace Gumo
