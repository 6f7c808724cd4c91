#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/class_node.h"
#include "engine/framework/game/tiny_fsm.h"

namespace rk::game {

class GameManager;

// One queued request: its kind, its identifier and an argument.
struct FsmRequest {
    uint32_t kind = 0;
    uint32_t id = 0;
    uint32_t argument = 0;
};

// A flat machine that works through a list of requests one at a time: idle until a request
// waits, then running it until the concrete class reports it done.
class RequestQueueFsm : public rk::fnd::ReferencedObject {
public:
    static const ClassNode kClassNode;

    explicit RequestQueueFsm(qel::fnd::IAllocator* allocator);
    ~RequestQueueFsm() override;

    [[nodiscard]] virtual const ClassNode* GetClass() const { return &kClassNode; }
    virtual bool OnAttach(GameManager* manager);
    virtual void OnDetach();
    virtual void StartRequest(const FsmRequest& request, const TinyFsmEvent& event) = 0;
    virtual void CancelRequest() = 0;
    virtual void PreUpdate(float deltaTime) = 0;
    virtual bool IsRequestDone(TinyFsmState* answer, const TinyFsmEvent& event) = 0;

    // Stores the manager; the first attach starts the machine in its idle state.
    void Attach(GameManager* manager);
    void Detach();
    // PreUpdate, then the update event to the machine.
    void Update(float deltaTime);

    void PushRequest(const FsmRequest& request) { requests_.PushBack(request); }
    [[nodiscard]] uint64_t GetPendingCount() const { return requests_.Count(); }
    [[nodiscard]] bool IsAttached() const { return attached_ != 0; }
    [[nodiscard]] bool IsRunningRequest() const;
    [[nodiscard]] GameManager* GetManager() const { return manager_; }

    // The object that carries the requests out (set by its owner, not owned).
    void SetHandler(void* handler) { handler_ = handler; }
    [[nodiscard]] void* GetHandler() const { return handler_; }

private:
    TinyFsmState StateIdle(const TinyFsmEvent& event);
    TinyFsmState StateRunning(const TinyFsmEvent& event);

    qel::fnd::IAllocator* allocator_;
    GameManager* manager_ = nullptr;
    TinyFsm machine_;
    uint8_t attached_ = 0;
    FsmRequest inlineRequests_[2] = {};
    qel::ut::Array<FsmRequest> requests_;
    void* handler_ = nullptr;
};

}  // namespace rk::game
