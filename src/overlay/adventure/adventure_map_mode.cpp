#include "src/overlay/adventure/adventure_map_mode.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/adventure/adventure_map.h"
#include "src/overlay/adventure/adventure_messages.h"
#include "src/overlay/adventure/primary_adventure_book.h"

namespace app::adventure {
namespace {

constexpr uint8_t kMapFadeScreen = 0;
constexpr uint8_t kOpeningSeenBit = 1u << 0;
constexpr uint8_t kMapDemoOpening = 1;
constexpr uint32_t kSceneDialogue = 19;

const rk::game::GameObjectClass kMapModeClass("AdventureMapMode", sizeof(AdventureMapMode), &AdventureMapMode::Create);

}  // namespace

rk::game::GameObject* AdventureMapMode::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) AdventureMapMode(allocator);
}

const rk::game::GameObjectClass* AdventureMapMode::GetStaticClass() { return &kMapModeClass; }

// The map mode hears the map's end on the story's mode layer.
AdventureMapMode::AdventureMapMode(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kAdventureModeLayer);
    SetOwnPhaseMask(kAdventureUpdatePhase);
}

AdventureMapMode::~AdventureMapMode() = default;

AdventureMap* AdventureMapMode::GetMap() const { return static_cast<AdventureMap*>(map_.Get()); }

void AdventureMapMode::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

bool AdventureMapMode::ProcessMessage(rk::fnd::Message& message) {
    if (message.GetId() == MsgAdventureMapFinishMapMode::kId) {
        cancelled_ = static_cast<MsgAdventureMapFinishMapMode&>(message).cancelled;
        if (state_ != State::kLeft) state_ = State::kLeave;
        return true;
    }
    return rk::game::GameObject::ProcessMessage(message);
}

void AdventureMapMode::Step() {
    switch (state_) {
        case State::kStart: Start(); return;
        case State::kFadeIn:
            if (ScreenFade::GetBrightness(kMapFadeScreen) == 0.0f ||
                ScreenFade::StepToNormal(kMapFadeScreen, kFadeFrames)) {
                state_ = State::kIdle;
            }
            return;
        case State::kIdle: return;
        case State::kLeave: Leave(); return;
        case State::kLeft: return;
    }
}

// The opening plays before the first map; the map is made on every later visit.
void AdventureMapMode::Start() {
    const uint8_t* profile = GetPrimarySaveProfile();
    if (profile != nullptr && (profile[0] & kOpeningSeenBit) == 0) {
        PrimaryAdventureBook book;
        if (AdventureSessionHead* session = book.Book().session) {
            session->demoKind = kMapDemoOpening;
            session->demoPart = 0;
        }
        openingRequested_ = true;
        state_ = State::kLeave;
        return;
    }
    if (rk::game::GameManager* manager = GetManager()) {
        if (rk::game::GameObject* map = AdventureMap::Create(manager->GetAllocator())) {
            manager->AddGameObject(map);
            AddChild(map);
            map_ = rk::game::GameObjectHandle(map);
        }
    }
    state_ = State::kFadeIn;
}

void AdventureMapMode::Leave() {
    if (openingRequested_) {
        state_ = State::kLeft;
        (void)SceneSequence::ChangeSceneUnwind(kSceneDialogue);
        return;
    }
    if (!ScreenFade::StepToBlack(kMapFadeScreen, kFadeFrames)) return;
    state_ = State::kLeft;
    if (cancelled_) {
        SceneSequence::PopScene();
    } else {
        (void)SceneSequence::ChangeSceneUnwind(kSceneDialogue);
    }
}

}  // namespace app::adventure
