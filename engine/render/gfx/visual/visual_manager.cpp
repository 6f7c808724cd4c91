#include "engine/render/gfx/visual/visual_manager.h"

#include <atomic>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/game_step_context.h"
#include "engine/render/gfx/visual/visual_model_instance.h"

namespace rk::gfx {
namespace {

const game::GameServiceClass kVisualManagerClass{"VisualManager", &VisualManager::Create};
// The one manager the visual components reach without a game object at hand.
std::atomic<VisualManager*> g_visualManagerInstance{nullptr};

}  // namespace

const game::ClassNode VisualManager::kClassNode{&game::GameService::kClassNode};
const game::GameServiceClass* VisualManager::GetStaticClass() { return &kVisualManagerClass; }

game::GameService* VisualManager::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) VisualManager(allocator) : nullptr;
}

VisualManager* VisualManager::GetInstance() { return g_visualManagerInstance.load(std::memory_order_acquire); }

VisualManager::VisualManager(qel::fnd::IAllocator* allocator)
    : game::GameService(allocator), visuals_(allocator), listeners_(allocator), owned_(allocator) {
    (void)visuals_.Reserve(kReservedVisuals);
    (void)listeners_.Reserve(kReservedListeners);
    (void)owned_.Reserve(kReservedListeners);
    // The first listener: the list of visual models that have an instance.
    if (auto* list = new (allocator) VisualModelList(allocator)) {
        AddStepListener(list);
        list_ = list;
    }
    g_visualManagerInstance.store(this, std::memory_order_release);
}

VisualManager::~VisualManager() {
    VisualManager* self = this;
    (void)g_visualManagerInstance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    for (VisualStepListener* listener : owned_) listener->Release();
}

void VisualManager::OnAddedToGame() {
    if (game::GameManager* manager = GetManager()) manager->AddGameStepListener(this);
}

void VisualManager::OnRemovedFromGame() {
    if (game::GameManager* manager = GetManager()) manager->RemoveGameStepListener(this);
}

void VisualManager::PostGameStep(game::GameManager* manager, const game::GameStepContext& context) {
    (void)manager;
    for (VisualStepListener* listener : owned_) listener->OnStep(&context.timing.deltaTime);
}

void VisualManager::AddVisual(GOCVisualModel* visual) {
    (void)visuals_.PushBack(visual);
    for (VisualListener* listener : listeners_) listener->OnVisualAdded(visual);
}

void VisualManager::RemoveVisual(GOCVisualModel* visual) {
    for (VisualListener* listener : listeners_) listener->OnVisualRemoved(visual);
    (void)visuals_.RemoveSwap(visual);
}

void VisualManager::NotifyVisualChanged(GOCVisualModel* visual) {
    for (VisualListener* listener : listeners_) listener->OnVisualChanged(visual);
}

void VisualManager::AddStepListener(VisualStepListener* listener) {
    if (listener == nullptr) return;
    listener->AddRef();
    (void)owned_.PushBack(listener);
    if (VisualListener* part = listener->GetVisualListener()) AddListener(part);
}

}  // namespace rk::gfx
