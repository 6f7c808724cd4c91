#include "engine/framework/dev/viewer_contexts.h"

#include <algorithm>

namespace rk::game {

namespace {

template <class T>
void Erase(std::vector<T*>& items, T* item) {
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

}  // namespace

const uint8_t GameViewerContext::ClassRecord = 0;
const uint8_t ObjectViewerContext::ClassRecord = 0;

void GameViewerContext::AddGameManager(GameManager* manager) {
    managers_.push_back(manager);
    // A listener may leave while it is told; walk a copy.
    const auto listeners = listeners_;
    for (GameViewerContextListener* listener : listeners) {
        listener->OnGameManagerAdded(manager);
    }
}

void GameViewerContext::RemoveGameManager(GameManager* manager) {
    if (std::find(managers_.begin(), managers_.end(), manager) == managers_.end()) {
        return;
    }
    const auto listeners = listeners_;
    for (GameViewerContextListener* listener : listeners) {
        listener->OnGameManagerRemoved(manager);
    }
    Erase(managers_, manager);
}

void GameViewerContext::SelectObjects(std::vector<GameObject*> objects) {
    selected_ = std::move(objects);
    const auto listeners = listeners_;
    for (GameViewerContextListener* listener : listeners) {
        listener->OnSelectionChanged();
    }
}

void GameViewerContext::RemoveSelectedObject(GameObject* object) {
    if (std::find(selected_.begin(), selected_.end(), object) == selected_.end()) {
        return;
    }
    const auto listeners = listeners_;
    for (GameViewerContextListener* listener : listeners) {
        listener->OnSelectedObjectRemoved(object);
    }
    Erase(selected_, object);
}

void GameViewerContext::RemoveListener(GameViewerContextListener* listener) { Erase(listeners_, listener); }

void ObjectViewerContext::SelectGameManager(GameManager* manager) {
    selected_ = manager;
    const auto listeners = listeners_;
    for (ObjectViewerContextListener* listener : listeners) {
        listener->OnGameManagerSelectionChanged(manager);
    }
}

void ObjectViewerContext::RemoveListener(ObjectViewerContextListener* listener) { Erase(listeners_, listener); }

}  // namespace rk::game
