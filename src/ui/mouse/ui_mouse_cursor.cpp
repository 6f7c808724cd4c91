#include "src/ui/mouse/ui_mouse_cursor.h"

#include <cstring>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/goc_tiny_fsm2.h"
#include "engine/resource/loader/resource_loader.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace app::ui {
namespace {

const rk::game::GameObjectClass kCursorClass("UIMouseCursor", sizeof(UIMouseCursor), &UIMouseCursor::Create);

using State = rk::game::TinyFsmState;
using Event = rk::game::TinyFsmEvent;

State CursorState(State (UIMouseCursor::*handler)(const Event&)) { return State::Bind(handler); }

// The answers every state gives to the machine's own events.
State AnswerMachine(const Event& event) {
    switch (event.id) {
        case Event::kParent: return State::TopState();
        case Event::kInitial: return State::Unhandled();
        default: return State::Handled();
    }
}

}  // namespace

rk::game::GameObject* UIMouseCursor::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIMouseCursor(allocator);
}

const rk::game::GameObjectClass* UIMouseCursor::GetStaticClass() { return &kCursorClass; }

UIMouseCursor::UIMouseCursor(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kLayer);
    GetNameString().Set(allocator, kObjectName, qel::ut::DynamicString::kWholeText);
}

UIMouseCursor::~UIMouseCursor() {
    task_.KillAndReset();
    if (loader_ != nullptr) loader_->Release();
}

void UIMouseCursor::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    // Without a resource manager there is nothing to load: the cursor starts at once, bare.
    if (rk::fnd::ResourceManager::GetInstance() != nullptr) {
        loader_ = new (GetAllocator()) rk::fnd::ResourceLoader(GetAllocator());
        if (loader_ != nullptr) {
            loader_->AddRef();
            LoadPackfileByName(loader_, kPackage, false);
        }
    }
    auto* machine = static_cast<rk::game::GOCTinyFsm2*>(CreateComponent(rk::game::GOCTinyFsm2::GetStaticClass()));
    if (machine == nullptr) return;
    rk::game::GOCTinyFsm2Setup setup;
    setup.initialState = CursorState(&UIMouseCursor::StateLoad);
    setup.updatePhase0 = 1;
    machine->Setup(setup);
    AddComponent(machine);
}

void UIMouseCursor::OnRemovedFromGame(rk::game::GameManager* manager) {
    task_.KillAndReset();
    rk::game::GameObject::OnRemovedFromGame(manager);
}

MouseCursorTask* UIMouseCursor::GetTask() const { return static_cast<MouseCursorTask*>(task_.Get()); }

bool UIMouseCursor::IsLoaded() const {
    if (loader_ == nullptr) return true;
    loader_->Update();
    return loader_->GetRequestCount() == 0 && loader_->GetWaitingPackCount() == 0;
}

State UIMouseCursor::StateLoad(const Event& event) {
    if (event.id != Event::kUpdate) return AnswerMachine(event);
    if (!IsLoaded()) return State::Handled();
    task_.Set(new MouseCursorTask(reader_));
    if (auto* machine = static_cast<rk::game::GOCTinyFsm2*>(GetComponent(rk::game::GOCTinyFsm2::GetStaticClass()))) {
        machine->ChangeState(CursorState(&UIMouseCursor::StateIdle));
    }
    return State::Handled();
}

State UIMouseCursor::StateIdle(const Event& event) {
    if (event.id == Event::kEnter) idle_ = true;
    return AnswerMachine(event);
}

UIMouseCursor* FindMouseCursor(rk::game::GameManager* manager) {
    if (manager == nullptr) return nullptr;
    for (rk::game::GameObject* object : manager->GetObjects()) {
        if (object != nullptr && !object->IsKilled() && object->GetName() != nullptr &&
            std::strcmp(object->GetName(), UIMouseCursor::kObjectName) == 0) {
            return static_cast<UIMouseCursor*>(object);
        }
    }
    return nullptr;
}

}  // namespace app::ui
