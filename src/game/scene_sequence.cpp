#include "src/game/scene_sequence.h"

#include <array>
#include <string>

#include "engine/framework/app/application.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/game_object_system.h"
#include "engine/resource/loader/resource_loader.h"
#include "src/system/task_ref.h"
#include "src/system/task_base.h"
#include "src/ui/outgame_context.h"

namespace {

// The program's loader: the packages of the current scene as pack files, kept alive until
// the next switch releases them.
class EnginePackageLoader final : public ScenePackageLoader {
public:
    void Open() {
        Close();
        GameObjectSystemAllocator();
        if (allocator_ == nullptr) return;
        loader_ = new (allocator_) rk::fnd::ResourceLoader(allocator_);
        if (loader_ != nullptr) loader_->AddRef();
    }
    void Close() {
        if (loader_ != nullptr) loader_->Release();
        loader_ = nullptr;
    }
    void Queue(const char* packagePath) override {
        if (loader_ == nullptr) return;
        const std::string path = std::string(packagePath) + ".pac";
        loader_->LoadFile(path.c_str(), rk::fnd::ResourceLoader::kModeAsync);
    }
    [[nodiscard]] bool HasPending() const override {
        return loader_ != nullptr && (loader_->GetRequestCount() != 0 || loader_->GetWaitingPackCount() != 0);
    }
    void ReleaseAll() override {
        if (loader_ != nullptr) loader_->UnloadAll();
    }

private:
    void GameObjectSystemAllocator() {
        const rk::game::GameObjectSystem* system = rk::game::GameObjectSystem::GetInstance();
        allocator_ = system != nullptr ? system->GetObjectAllocator() : nullptr;
    }

    qel::fnd::IAllocator* allocator_ = nullptr;
    rk::fnd::ResourceLoader* loader_ = nullptr;
};

struct Sequence {
    bool initialised = false;
    uint32_t current = 0;
    uint32_t requested = 0;
    uint32_t previous = SceneSequence::kNoScene;
    uint32_t state = SceneSequence::kStateLoad;
    std::array<uint32_t, SceneSequence::kReturnStackSize> stack{};
    int16_t top = 0;
    std::array<uint32_t, SceneSequence::kParamSlotCount> params{SceneSequence::kNoScene, SceneSequence::kNoScene};
    // Empties itself when the scene's task is killed, also when the task ends itself.
    TaskRef sceneTask;
    rk::game::GameObjectHandle sceneObject;
    uint32_t subState = 0;
    std::array<SceneTaskCreator, SceneSequence::kSceneCount> taskCreators{};
    std::array<const rk::game::GameObjectClass*, SceneSequence::kSceneCount> objectClasses{};
    std::array<bool, SceneSequence::kSceneCount> played{};
    bool tablesFilled = false;
};

// One per program: the scene sequence is the program's own flow between its top-level
// screens, above any match (a match's state lives in its context, never here).
Sequence g_sequence;
EnginePackageLoader g_engineLoader;
ScenePackageLoader* g_loader = nullptr;
// Set while static objects are made, so it must be constant-initialised.
constinit const SceneDefaults* g_sceneDefaults = nullptr;
const char* const kSceneSequenceNoPackages[] = {nullptr};

SceneTaskCreator SceneDefaultTaskCreator(uint32_t id) {
    if (g_sceneDefaults == nullptr || g_sceneDefaults->taskCreator == nullptr) return nullptr;
    return g_sceneDefaults->taskCreator(id);
}

const rk::game::GameObjectClass* SceneDefaultObjectClass(uint32_t id) {
    if (g_sceneDefaults == nullptr || g_sceneDefaults->objectClass == nullptr) return nullptr;
    return g_sceneDefaults->objectClass(id);
}

const char* const* SceneDefaultPackages(uint32_t id) {
    if (g_sceneDefaults == nullptr || g_sceneDefaults->packages == nullptr) return kSceneSequenceNoPackages;
    return g_sceneDefaults->packages(id);
}

ScenePackageLoader& Loader() { return g_loader != nullptr ? *g_loader : g_engineLoader; }

bool IsSceneId(uint32_t id) { return id < SceneSequence::kSceneCount; }

void FillTables() {
    if (g_sequence.tablesFilled) return;
    for (uint32_t id = 0; id < SceneSequence::kSceneCount; ++id) {
        g_sequence.taskCreators[id] = SceneDefaultTaskCreator(id);
        g_sequence.objectClasses[id] = SceneDefaultObjectClass(id);
    }
    g_sequence.tablesFilled = true;
}

void CloseCurrentScene() {
    g_sequence.sceneTask.KillAndReset();
    if (rk::game::GameManager::GetInstance() != nullptr) {
        if (rk::game::GameObject* object = g_sequence.sceneObject.Get()) object->Kill();
    }
    g_sequence.sceneObject = rk::game::GameObjectHandle();
}

void LoadPackages() {
    for (const char* const* path = SceneSequence::GetScenePackages(g_sequence.current); *path != nullptr; ++path) {
        Loader().Queue(*path);
    }
    g_sequence.state = SceneSequence::kStateWaitForLoad;
}

void CreateScene(rk::game::GameManager* manager) {
    const uint32_t id = g_sequence.current;
    // A pad unplugged during the start-up notices shows no banner over them.
    const SceneStartupNoticeHook hook = app::ui::OutgameContext::Current().sceneStartupNoticeHook;
    if (id <= SceneSequence::kSceneAutoSaveNotice && manager != nullptr && hook != nullptr) {
        hook(manager);
    }
    const rk::game::GameObjectClass* objectClass = g_sequence.objectClasses[id];
    if (objectClass != nullptr && manager != nullptr) {
        if (rk::game::GameObject* object = rk::game::GameObjectClass::Instantiate(objectClass)) {
            manager->AddGameObject(object);
            g_sequence.sceneObject = rk::game::GameObjectHandle(object);
        }
    }
    if (id == SceneSequence::kExitScene) rk::fw::Application::RequestExit(0);
    if (g_sequence.sceneObject.IsAlive()) {
        g_sequence.state = SceneSequence::kStateRunning;
        return;
    }
    if (id != SceneSequence::kExitScene && g_sequence.taskCreators[id] != nullptr) {
        g_sequence.sceneTask.Set(g_sequence.taskCreators[id](nullptr, manager));
    }
    g_sequence.state = SceneSequence::kStateRunning;
}

void SwitchScene() {
    g_sequence.previous = g_sequence.current;
    g_sequence.current = g_sequence.requested;
    g_sequence.state = SceneSequence::kStateLoad;
    g_sequence.sceneTask.Reset();
    g_sequence.sceneObject = rk::game::GameObjectHandle();
    Loader().ReleaseAll();
}

}  // namespace

void SceneSequence::Init(uint32_t firstScene) {
    if (!IsSceneId(firstScene)) return;
    FillTables();
    g_sequence.current = firstScene;
    g_sequence.requested = firstScene;
    g_sequence.state = kStateLoad;
    g_sequence.sceneTask.Reset();
    g_sequence.previous = kNoScene;
    g_sequence.sceneObject = rk::game::GameObjectHandle();
    g_sequence.top = 0;
    g_sequence.stack.fill(firstScene);
    g_sequence.params[0] = kNoScene;
    g_engineLoader.Open();
    g_sequence.initialised = true;
}

void SceneSequence::Update(rk::game::GameManager* manager) {
    if (!g_sequence.initialised) return;
    switch (g_sequence.state) {
        case kStateLoad:
            LoadPackages();
            [[fallthrough]];
        case kStateWaitForLoad:
            if (Loader().HasPending()) return;
            g_sequence.state = kStateCreate;
            [[fallthrough]];
        case kStateCreate:
            CreateScene(manager);
            return;
        case kStateRequested:
            // One update for the closed scene's task and object to be collected.
            g_sequence.state = kStateSwitch;
            return;
        case kStateSwitch:
            SwitchScene();
            return;
        default:
            return;
    }
}

bool SceneSequence::RequestScene(uint32_t id) {
    if (!IsSceneId(id)) return false;
    CloseCurrentScene();
    const bool switching = g_sequence.state == kStateRequested || g_sequence.state == kStateSwitch;
    if (switching && g_sequence.requested == id) return true;
    g_sequence.requested = id;
    g_sequence.state = kStateRequested;
    return true;
}

bool SceneSequence::ChangeSceneUnwind(uint32_t id) {
    if (!RequestScene(id)) return false;
    for (int16_t i = 0; i <= g_sequence.top; ++i) {
        if (g_sequence.stack[i] == id) {
            g_sequence.top = static_cast<int16_t>(i == 0 ? 0 : i - 1);
            break;
        }
    }
    return true;
}

void SceneSequence::PushScene(uint32_t id) {
    if (!IsSceneId(id) || g_sequence.top >= static_cast<int16_t>(kReturnStackSize - 1)) return;
    g_sequence.stack[++g_sequence.top] = id;
}

void SceneSequence::PopScene() {
    RequestScene(g_sequence.stack[g_sequence.top]);
    if (g_sequence.top > 0) --g_sequence.top;
}

uint32_t SceneSequence::GetCurrentScene() { return g_sequence.current; }
void SceneSequence::SetCurrentScene(uint32_t id) {
    if (IsSceneId(id)) g_sequence.current = id;
}
uint32_t SceneSequence::GetPreviousScene() { return g_sequence.previous; }

uint32_t SceneSequence::GetParam(uint32_t slot) { return slot < kParamSlotCount ? g_sequence.params[slot] : kNoScene; }
void SceneSequence::SetParam(uint32_t value, uint32_t slot) {
    if (slot < kParamSlotCount) g_sequence.params[slot] = value;
}
void SceneSequence::ResetParam(uint32_t slot) { SetParam(kNoScene, slot); }
void SceneSequence::SetSubState(uint32_t value) { g_sequence.subState = value; }

void SceneSequence::Shutdown() {
    CloseCurrentScene();
    if (g_loader != nullptr) g_loader->ReleaseAll();
    g_engineLoader.Close();
}

bool SceneSequence::IsInitialised() { return g_sequence.initialised; }
uint32_t SceneSequence::GetState() { return g_sequence.state; }
uint32_t SceneSequence::GetRequestedScene() { return g_sequence.requested; }
int32_t SceneSequence::GetReturnStackTop() { return g_sequence.top; }
uint32_t SceneSequence::GetReturnStackEntry(uint32_t index) {
    return index < kReturnStackSize ? g_sequence.stack[index] : kNoScene;
}
uint32_t SceneSequence::GetSubState() { return g_sequence.subState; }
TaskBase* SceneSequence::GetSceneTask() { return g_sequence.sceneTask.Get(); }
rk::game::GameObject* SceneSequence::GetSceneObject() { return g_sequence.sceneObject.Get(); }

bool SceneSequence::SetSceneTaskCreator(uint32_t id, SceneTaskCreator creator) {
    if (!IsSceneId(id)) return false;
    FillTables();
    g_sequence.taskCreators[id] = creator != nullptr ? creator : SceneDefaultTaskCreator(id);
    return true;
}

bool SceneSequence::SetSceneObjectClass(uint32_t id, const rk::game::GameObjectClass* objectClass) {
    if (!IsSceneId(id)) return false;
    FillTables();
    g_sequence.objectClasses[id] = objectClass != nullptr ? objectClass : SceneDefaultObjectClass(id);
    return true;
}

bool SceneSequence::IsSceneRegistered(uint32_t id) {
    if (!IsSceneId(id)) return false;
    FillTables();
    return g_sequence.taskCreators[id] != SceneDefaultTaskCreator(id) ||
           g_sequence.objectClasses[id] != SceneDefaultObjectClass(id);
}

bool SceneSequence::SetScenePlayed(uint32_t id, bool played) {
    if (!IsSceneId(id)) return false;
    g_sequence.played[id] = played;
    return true;
}

bool SceneSequence::IsSceneReady(uint32_t id) { return IsSceneRegistered(id) || (IsSceneId(id) && g_sequence.played[id]); }

void SceneSequence::SetStartupNoticeHook(SceneStartupNoticeHook hook) {
    app::ui::OutgameContext::Current().sceneStartupNoticeHook = hook;
}

void SceneSequence::SetPackageLoader(ScenePackageLoader* loader) { g_loader = loader; }

const char* const* SceneSequence::GetScenePackages(uint32_t id) { return SceneDefaultPackages(id); }

void SceneSequence::SetSceneDefaults(const SceneDefaults* defaults) { g_sceneDefaults = defaults; }
