#pragma once
#include <cstdint>

class TaskBase;
namespace rk::game {
class GameManager;
class GameObject;
class GameObjectClass;
}  // namespace rk::game

// Where the scene sequence's UI packages come from. The engine's loader serves the program;
// tests hand in their own.
class ScenePackageLoader {
public:
    virtual ~ScenePackageLoader() = default;
    virtual void Queue(const char* packagePath) = 0;
    [[nodiscard]] virtual bool HasPending() const = 0;
    // Lets go of every package queued since the last release.
    virtual void ReleaseAll() = 0;
};

// Called as a scene of the start-up notices is made, before it: the device-disconnection
// service hangs its banner-silencing here, since a pad unplugged then shows no banner.
using SceneStartupNoticeHook = void (*)(rk::game::GameManager* manager);

// A scene's legacy task, made with no parent and the game manager; null makes no scene.
using SceneTaskCreator = TaskBase* (*)(TaskBase* parent, rk::game::GameManager* manager);

// What each scene id starts as before a subsystem registers its own: the least scene's task
// or object and the UI packages loaded before it. The scene table above the out-game screens
// fills it in as the program starts; without it a scene makes nothing and loads no package.
struct SceneDefaults {
    SceneTaskCreator (*taskCreator)(uint32_t id) = nullptr;
    const rk::game::GameObjectClass* (*objectClass)(uint32_t id) = nullptr;
    // Null-terminated; an empty list for an id without packages or outside the table.
    const char* const* (*packages)(uint32_t id) = nullptr;
};

// The one top-level scene switcher: exactly one scene (logo, title, a menu session, a match,
// a story screen...) is current. A request closes the current scene at once; the next scene
// is made two updates later, once the old one has been collected and the new one's packages
// have loaded. Scene changes never happen anywhere but in Update, so any main-thread code may
// request one at any time.
class SceneSequence {
public:
    static constexpr uint32_t kSceneCount = 42;
    static constexpr uint32_t kNoScene = 42;
    static constexpr uint32_t kReturnStackSize = 16;
    static constexpr uint32_t kParamSlotCount = 2;
    static constexpr uint32_t kExitScene = 41;

    enum State : uint32_t {
        kStateLoad = 0,
        kStateWaitForLoad = 1,
        kStateCreate = 2,
        kStateRunning = 3,
        kStateRequested = 4,
        kStateSwitch = 5,
    };

    // Scene ids of the start-up flow and the scenes other screens name.
    static constexpr uint32_t kSceneLogo = 0;
    static constexpr uint32_t kSceneAttention = 1;
    static constexpr uint32_t kSceneAutoSaveNotice = 2;
    static constexpr uint32_t kSceneTitle = 3;
    static constexpr uint32_t kSceneDemo = 4;
    static constexpr uint32_t kSceneMainMenu = 5;
    static constexpr uint32_t kSceneCharacterSelect = 8;
    static constexpr uint32_t kSceneTeamSelect = 9;
    static constexpr uint32_t kSceneTeamSelectTournament = 11;
    static constexpr uint32_t kSceneLessonManager = 13;
    static constexpr uint32_t kSceneMatch = 16;
    static constexpr uint32_t kSceneAdventureMap = 18;
    static constexpr uint32_t kSceneOnlineMenu = 21;
    static constexpr uint32_t kSceneClubSelect = 26;
    static constexpr uint32_t kSceneInternetError = 29;
    static constexpr uint32_t kSceneMixedMatch = 34;
    static constexpr uint32_t kScenePuzzleLeagueMenu = 38;

    static void Init(uint32_t firstScene);
    static void Update(rk::game::GameManager* manager);
    // False (and nothing changes) for an id outside the scene table.
    static bool RequestScene(uint32_t id);
    static bool ChangeScene(uint32_t id) { return RequestScene(id); }
    // Requests the scene, then drops the lowest return-stack entry holding it and everything
    // above (the bottom entry stays).
    static bool ChangeSceneUnwind(uint32_t id);
    // Ignored on a full stack and for an id outside the scene table.
    static void PushScene(uint32_t id);
    // Requests the top entry's scene; the bottom entry is never popped.
    static void PopScene();

    [[nodiscard]] static uint32_t GetCurrentScene();
    static void SetCurrentScene(uint32_t id);
    [[nodiscard]] static uint32_t GetPreviousScene();
    [[nodiscard]] static uint32_t GetParam(uint32_t slot);
    static void SetParam(uint32_t value, uint32_t slot);
    static void ResetParam(uint32_t slot);
    static void SetSubState(uint32_t value);
    static void Shutdown();

    [[nodiscard]] static bool IsInitialised();
    [[nodiscard]] static uint32_t GetState();
    [[nodiscard]] static uint32_t GetRequestedScene();
    [[nodiscard]] static int32_t GetReturnStackTop();
    [[nodiscard]] static uint32_t GetReturnStackEntry(uint32_t index);
    [[nodiscard]] static uint32_t GetSubState();
    [[nodiscard]] static TaskBase* GetSceneTask();
    [[nodiscard]] static rk::game::GameObject* GetSceneObject();

    // Scenes of the subsystems above this one are made through what they register here; a
    // null entry puts back the least scene that stands in for them. False for an id outside
    // the table.
    static bool SetSceneTaskCreator(uint32_t id, SceneTaskCreator creator);
    static bool SetSceneObjectClass(uint32_t id, const rk::game::GameObjectClass* objectClass);
    // A scene whose own task or object has been registered, not a least scene's.
    [[nodiscard]] static bool IsSceneRegistered(uint32_t id);
    // A higher layer that plays a scene beside its least scene (the menus' matches) says so
    // here, so that the menus may send players there. False for an id outside the table.
    static bool SetScenePlayed(uint32_t id, bool played);
    // A scene a player may be sent to: its own task or object is registered, or a higher layer
    // plays it. The menus show their "not ready" notice instead of any other scene.
    [[nodiscard]] static bool IsSceneReady(uint32_t id);
    // The defaults are not owned and outlive the sequence; set them before the first scene.
    static void SetSceneDefaults(const SceneDefaults* defaults);
    // Null calls nothing. The service sets it when it is made, so it is set whenever the
    // service can be found.
    static void SetStartupNoticeHook(SceneStartupNoticeHook hook);
    // Null restores the engine's loader. The loader is not owned.
    static void SetPackageLoader(ScenePackageLoader* loader);
    // The package list of a scene, null-terminated; an empty list for scenes without packages.
    [[nodiscard]] static const char* const* GetScenePackages(uint32_t id);
};
