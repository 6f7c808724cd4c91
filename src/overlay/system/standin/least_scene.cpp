#include "src/overlay/system/standin/least_scene.h"

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_class.h"

namespace OutGameStandins {
namespace {

constexpr uint16_t kMenuTaskGroup = 1;

const char* const kSceneClassNames[] = {
    "clLogo",           "clAttention",         "AutoSaveCheck",     "TitleTask",
    "DemoPlay",         "MainMenuSeq",         "cGumoToko",         "cGumoToko",
    "MainMenuSeq",      "TeamSelectTask",      "TeamSelectTask",    "TeamSelectTask",
    "",                 "LessonManager",       "MainMenuSeq",       "",
    "cGumo2P",          "MainMenuSeq",         "MainMenuSeq",       "MainMenuSeq",
    "AdventureStaffRoll", "MainMenuSeq",       "MainMenuSeq",       "MainMenuSeq",
    "MainMenuSeq",      "MainMenuSeq",         "MainMenuSeq",       "MainMenuSeq",
    "MainMenuSeq",      "ErrorInetTask",       "MainMenuSeq",       "MainMenuSeq",
    "cGumo8P",          "cGumoToko8P",         "cKloGumo2P",        "cKloGumo8P",
    "cKloGumoToko",     "TournamentTask",      "MainMenuSeq",       "MainMenuSeq",
    "MainMenuSeq",      "",
};
constexpr uint32_t kSceneNameCount = sizeof(kSceneClassNames) / sizeof(kSceneClassNames[0]);

class LeastSceneObject final : public rk::game::GameObject {
public:
    explicit LeastSceneObject(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator) {
        return new (allocator) LeastSceneObject(allocator);
    }
};

const rk::game::GameObjectClass kTitleObject{"TitleObject", sizeof(LeastSceneObject), &LeastSceneObject::Create};
const rk::game::GameObjectClass kCharacterSelect{"UICharacterSelect", sizeof(LeastSceneObject),
                                                 &LeastSceneObject::Create};
const rk::game::GameObjectClass kAdventureMap{"AdventureMapMode", sizeof(LeastSceneObject), &LeastSceneObject::Create};
const rk::game::GameObjectClass kAdventureManzai{"AdventureManzaiMode", sizeof(LeastSceneObject),
                                                 &LeastSceneObject::Create};

}  // namespace

LeastSceneTask::LeastSceneTask(const char* className, uint32_t id, TaskBase* parent)
    : TaskBase(kMenuTaskGroup, parent), className_(className), id_(id) {}

const char* LeastSceneClassName(uint32_t sceneId) { return sceneId < kSceneNameCount ? kSceneClassNames[sceneId] : ""; }

TaskBase* MakeLeastSceneTask(uint32_t sceneId, TaskBase* parent) {
    return new LeastSceneTask(LeastSceneClassName(sceneId), sceneId, parent);
}

const rk::game::GameObjectClass* LeastSceneObjectClass(uint32_t sceneId) {
    switch (sceneId) {
        case 3: return &kTitleObject;
        case 8: return &kCharacterSelect;
        case 18: return &kAdventureMap;
        case 19: return &kAdventureManzai;
        default: return nullptr;
    }
}

}  // namespace OutGameStandins
