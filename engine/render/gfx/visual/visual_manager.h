#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"

namespace rk::game {
class GameServiceClass;
}

namespace rk::gfx {

class GOCVisualModel;
class VisualModelList;

// Told when a visual model joins, leaves or changes.
class VisualListener {
public:
    virtual ~VisualListener() = default;
    virtual void OnVisualAdded(GOCVisualModel* visual) = 0;
    virtual void OnVisualRemoved(GOCVisualModel* visual) = 0;
    virtual void OnVisualChanged(GOCVisualModel* visual) = 0;
};

// A listener the manager owns: it also has work to do once per game step.
class VisualStepListener : public fnd::ReferencedObject {
public:
    explicit VisualStepListener(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}
    virtual void OnStep(const float* deltaTime) = 0;
    // The listener part, or null.
    [[nodiscard]] virtual VisualListener* GetVisualListener() = 0;
};

// The list of every attached visual model and the listeners told of its changes; runs its
// owned listeners' per-step work after the step's update phases. One exists at a time.
class VisualManager final : public game::GameService, public game::GameStepListener {
public:
    static constexpr uint32_t kReservedVisuals = 1024;
    static constexpr uint32_t kReservedListeners = 2;

    static const game::ClassNode kClassNode;
    [[nodiscard]] static const game::GameServiceClass* GetStaticClass();
    [[nodiscard]] static game::GameService* Create(qel::fnd::IAllocator* allocator);
    // The manager components reach, or null when none exists.
    [[nodiscard]] static VisualManager* GetInstance();

    explicit VisualManager(qel::fnd::IAllocator* allocator);
    ~VisualManager() override;
    VisualManager(const VisualManager&) = delete;
    VisualManager& operator=(const VisualManager&) = delete;

    [[nodiscard]] const void* GetClass() const override { return &kClassNode; }
    void OnAddedToGame() override;
    void OnRemovedFromGame() override;
    void PostGameStep(game::GameManager* manager, const game::GameStepContext& context) override;

    // Appends (no duplicate check), then tells every listener in order.
    void AddVisual(GOCVisualModel* visual);
    // Tells every listener, then removes the visual (the last takes its place); a visual not
    // listed leaves the list as it was.
    void RemoveVisual(GOCVisualModel* visual);
    void NotifyVisualChanged(GOCVisualModel* visual);

    void AddListener(VisualListener* listener) { (void)listeners_.PushBack(listener); }
    void RemoveListener(VisualListener* listener) { (void)listeners_.Remove(listener); }
    // Holds the object (a reference) and enters its listener part.
    void AddStepListener(VisualStepListener* listener);

    [[nodiscard]] uint64_t GetVisualCount() const { return visuals_.Count(); }
    [[nodiscard]] GOCVisualModel* GetVisual(uint64_t index) const { return visuals_[index]; }
    // The visual models that have a model instance (the first owned listener).
    [[nodiscard]] VisualModelList* GetModelList() const { return list_; }

private:
    qel::ut::Array<GOCVisualModel*> visuals_;
    qel::ut::Array<VisualListener*> listeners_;
    qel::ut::Array<VisualStepListener*> owned_;
    VisualModelList* list_ = nullptr;  // held through owned_
};

}  // namespace rk::gfx
