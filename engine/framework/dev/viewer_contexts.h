#pragma once
#include <vector>

#include "engine/core/dev/viewer_base.h"

namespace rk::game {

class GameManager;
class GameObject;

// Told when a game viewer context starts or stops listing a game manager, when the
// developer selects other objects and when a selected object goes away.
class GameViewerContextListener {
public:
    virtual ~GameViewerContextListener() = default;
    virtual void OnGameManagerAdded(GameManager* manager) { (void)manager; }
    virtual void OnGameManagerRemoved(GameManager* manager) { (void)manager; }
    virtual void OnSelectionChanged() {}
    virtual void OnSelectedObjectRemoved(GameObject* object) { (void)object; }
};

// The developer tools' list of the running game managers.
class GameViewerContext : public dev::ViewerContext {
public:
    static const uint8_t ClassRecord;

    explicit GameViewerContext(qel::fnd::IAllocator* allocator = nullptr) noexcept
        : ViewerContext(&ClassRecord, allocator) {}

    void AddGameManager(GameManager* manager);
    void RemoveGameManager(GameManager* manager);
    [[nodiscard]] const std::vector<GameManager*>& GetGameManagers() const { return managers_; }

    // The objects the developer selected, the first being the one viewers preview.
    void SelectObjects(std::vector<GameObject*> objects);
    // Drops a selected object that goes away, after telling the listeners.
    void RemoveSelectedObject(GameObject* object);
    [[nodiscard]] const std::vector<GameObject*>& GetSelectedObjects() const { return selected_; }

    // Plain pointers: listeners leave before they go.
    void AddListener(GameViewerContextListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(GameViewerContextListener* listener);

private:
    std::vector<GameManager*> managers_;
    std::vector<GameObject*> selected_;
    std::vector<GameViewerContextListener*> listeners_;
};

// Told when the object viewer selects another game manager.
class ObjectViewerContextListener {
public:
    virtual ~ObjectViewerContextListener() = default;
    virtual void OnGameManagerSelectionChanged(GameManager* manager) { (void)manager; }
};

// The game manager the developer's object viewer looks at.
class ObjectViewerContext : public dev::ViewerContext {
public:
    static const uint8_t ClassRecord;

    explicit ObjectViewerContext(qel::fnd::IAllocator* allocator = nullptr) noexcept
        : ViewerContext(&ClassRecord, allocator) {}

    void SelectGameManager(GameManager* manager);
    [[nodiscard]] GameManager* GetSelectedGameManager() const { return selected_; }

    void AddListener(ObjectViewerContextListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(ObjectViewerContextListener* listener);

private:
    GameManager* selected_ = nullptr;
    std::vector<ObjectViewerContextListener*> listeners_;
};

}  // namespace rk::game
