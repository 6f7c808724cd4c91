#include "engine/framework/dev/viewer_context_base.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::game {

namespace {

template <class T>
void Hold(T*& slot, T* context) {
    if (context != nullptr) {
        context->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = context;
}

ViewerRegistry*& RegistryInstance() {
    static ViewerRegistry* registry = nullptr;
    return registry;
}

constexpr uintptr_t kFollowNotificationsFlag = 0xFF;

}  // namespace

const uint8_t ViewerContextBase::ClassRecord = 0;

ViewerContextBase::ViewerContextBase(qel::fnd::IAllocator* allocator) noexcept : ViewerBase(allocator) {}

ViewerContextBase::~ViewerContextBase() { Detach(); }

void ViewerContextBase::Attach() {
    auto* objects = static_cast<ObjectViewerContext*>(GetContext(&ObjectViewerContext::ClassRecord));
    if (objects != nullptr && objectContext_ == nullptr) {
        Hold(objectContext_, objects);
        objectContext_->AddListener(this);
        SetSelectedGameManager(objectContext_->GetSelectedGameManager());
    }
    auto* games = static_cast<GameViewerContext*>(GetContext(&GameViewerContext::ClassRecord));
    if (games != nullptr && gameContext_ == nullptr) {
        Hold(gameContext_, games);
        gameContext_->AddListener(this);
        for (GameManager* manager : gameContext_->GetGameManagers()) {
            OnGameManagerAdded(manager);
        }
    }
}

void ViewerContextBase::Detach() {
    if (gameContext_ != nullptr) {
        const auto followed = followed_;
        for (GameManager* manager : followed) {
            OnGameManagerRemoved(manager);
        }
        gameContext_->RemoveListener(this);
        Hold(gameContext_, static_cast<GameViewerContext*>(nullptr));
    }
    if (selected_ != nullptr) {
        OnGameManagerDeselected(selected_);
        selected_ = nullptr;
    }
    if (objectContext_ != nullptr) {
        objectContext_->RemoveListener(this);
        Hold(objectContext_, static_cast<ObjectViewerContext*>(nullptr));
    }
}

void ViewerContextBase::SetSelectedGameManager(GameManager* manager) {
    if (manager == selected_) {
        return;
    }
    if (selected_ != nullptr) {
        OnGameManagerDeselected(selected_);
    }
    selected_ = manager;
    if (manager != nullptr) {
        OnGameManagerSelected(manager);
    }
}

void ViewerContextBase::SetFollowingNotifications(bool on) {
    words_[0] = on ? (words_[0] | kFollowNotificationsFlag) : (words_[0] & ~kFollowNotificationsFlag);
}

void ViewerContextBase::OnGameManagerAdded(GameManager* manager) {
    if (std::find(followed_.begin(), followed_.end(), manager) != followed_.end()) {
        return;
    }
    followed_.push_back(manager);
    manager->AddGameManagerListener(this);
}

void ViewerContextBase::OnGameManagerRemoved(GameManager* manager) {
    auto it = std::find(followed_.begin(), followed_.end(), manager);
    if (it == followed_.end()) {
        return;
    }
    followed_.erase(it);
    manager->RemoveGameManagerListener(this);
    if (manager == selected_) {
        SetSelectedGameManager(nullptr);
    }
}

void ViewerContextBase::Forward(GameManager* manager, GameManagerNotification notification, void* subject) {
    if (objectContext_ != nullptr && (words_[0] & kFollowNotificationsFlag) != 0) {
        OnGameManagerNotification(manager, notification, subject);
    }
}

void ViewerContextBase::OnGameObjectAdded(GameManager* manager, GameObject* object) {
    Forward(manager, GameManagerNotification::kObjectAdded, object);
}

void ViewerContextBase::OnGameObjectRemoved(GameManager* manager, GameObject* object) {
    Forward(manager, GameManagerNotification::kObjectRemoved, object);
}

void ViewerContextBase::OnServiceAdded(GameService* service) {
    Forward(service->GetManager(), GameManagerNotification::kServiceAdded, service);
}

void ViewerContextBase::OnServiceRemoved(GameService* service) {
    Forward(service->GetManager(), GameManagerNotification::kServiceRemoved, service);
}

GameServiceWatcher::GameServiceWatcher(const GameServiceClass* watched, qel::fnd::IAllocator* allocator) noexcept
    : ReferencedObject(allocator), watched_(watched) {}

GameServiceWatcher::~GameServiceWatcher() {
    Stop();
    Hold(gameContext_, static_cast<GameViewerContext*>(nullptr));
}

void GameServiceWatcher::Attach(dev::ViewerContext* const* contexts, uint64_t count) {
    auto* found = static_cast<GameViewerContext*>(
        dev::FindContextByClass(contexts, count, &GameViewerContext::ClassRecord));
    if (found != nullptr) {
        Hold(gameContext_, found);
    }
}

void GameServiceWatcher::Start() {
    if (gameContext_ == nullptr || started_) {
        return;
    }
    started_ = true;
    gameContext_->AddListener(this);
    for (GameManager* manager : gameContext_->GetGameManagers()) {
        OnGameManagerAdded(manager);
    }
}

void GameServiceWatcher::Stop() {
    if (gameContext_ == nullptr || !started_) {
        return;
    }
    for (GameManager* manager : gameContext_->GetGameManagers()) {
        OnGameManagerRemoved(manager);
    }
    gameContext_->RemoveListener(this);
    started_ = false;
}

void GameServiceWatcher::OnGameManagerAdded(GameManager* manager) {
    manager->AddGameManagerListener(this);
    if (GameService* service = manager->GetService(watched_)) {
        OnServiceFound(service);
    }
}

void GameServiceWatcher::OnGameManagerRemoved(GameManager* manager) {
    if (GameService* service = manager->GetService(watched_)) {
        OnServiceLost(service);
    }
    manager->RemoveGameManagerListener(this);
}

void GameServiceWatcher::OnServiceAdded(GameService* service) {
    if (IsWatched(service)) {
        OnServiceFound(service);
    }
}

void GameServiceWatcher::OnServiceRemoved(GameService* service) {
    if (IsWatched(service)) {
        OnServiceLost(service);
    }
}

bool GameServiceWatcher::IsWatched(const GameService* service) const {
    for (const GameServiceClass* record = service->GetClassRecord(); record != nullptr;
         record = record->GetParent()) {
        if (record == watched_) {
            return true;
        }
    }
    return false;
}

ViewerRegistry::ViewerRegistry(GameViewerContext* listened, qel::fnd::IAllocator* allocator) noexcept
    : listened_(nullptr) {
    if (allocator != nullptr) {
        SetAllocator(allocator);
    }
    Hold(listened_, listened);
    if (listened_ != nullptr) {
        listened_->AddListener(this);
    }
}

ViewerRegistry::~ViewerRegistry() {
    if (RegistryInstance() == this) {
        RegistryInstance() = nullptr;
    }
    if (listened_ != nullptr) {
        listened_->RemoveListener(this);
        Hold(listened_, static_cast<GameViewerContext*>(nullptr));
    }
}

ViewerRegistry* ViewerRegistry::GetInstance() { return RegistryInstance(); }

void ViewerRegistry::SetInstance(ViewerRegistry* registry) { RegistryInstance() = registry; }

void ViewerRegistry::RegisterViewer(dev::ViewerBase* viewer) {
    if (ViewerRegistry* registry = RegistryInstance()) {
        AddEntry(registry, viewer);
    }
}

void ViewerRegistry::AddEntry(ViewerRegistry* registry, dev::ViewerBase* viewer) {
    registry->viewers_.push_back(viewer);
}

}  // namespace rk::game
