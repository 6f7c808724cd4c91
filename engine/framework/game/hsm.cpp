#include "engine/framework/game/hsm.h"

#include "engine/core/memory/global_allocator.h"

namespace rk::game {

Hsm::Hsm(qel::fnd::IAllocator* allocator) : allocator_(allocator) {}

Hsm::~Hsm() { Stop(); }

int32_t Hsm::PathTo(int32_t state, int32_t* path) const {
    if (table_ == nullptr || !table_->IsValid(state)) {
        return 0;
    }
    int32_t reversed[kMaxDepth];
    int32_t count = 0;
    // A parent chain longer than the deepest stack (or one that loops) is cut there.
    for (int32_t id = state; table_->IsValid(id) && count < kMaxDepth; id = table_->At(id).parent) {
        reversed[count++] = id;
    }
    for (int32_t i = 0; i < count; ++i) {
        path[i] = reversed[count - 1 - i];
    }
    return count;
}

bool Hsm::Push(int32_t state, int32_t previous) {
    if (depth_ >= kMaxDepth || table_ == nullptr || !table_->IsValid(state) || table_->At(state).factory == nullptr) {
        return false;
    }
    qel::fnd::IAllocator* allocator = allocator_ != nullptr ? allocator_ : rk::fnd::GetGlobalAllocator();
    HsmState* object = table_->At(state).factory(allocator);
    if (object == nullptr) {
        return false;
    }
    object->id_ = state;
    object->context_ = context_;
    stack_[depth_++] = object;
    current_ = state;
    object->Enter(previous);
    return true;
}

void Hsm::Pop(int32_t next) {
    HsmState* object = stack_[--depth_];
    stack_[depth_] = nullptr;
    current_ = depth_ > 0 ? stack_[depth_ - 1]->id_ : -1;
    object->Leave(next);
    object->DeleteObject(rk::fnd::kDeleteFree);
}

void Hsm::FollowInitialTransitions() {
    int32_t child = -1;
    while (depth_ > 0 && depth_ < kMaxDepth && stack_[depth_ - 1]->InitialTransition(&child)) {
        if (!Push(child, current_)) {
            return;
        }
    }
}

bool Hsm::Start(const HsmStateTable* table, void* context, int32_t state) {
    Stop();
    table_ = table;
    context_ = context;
    int32_t path[kMaxDepth];
    const int32_t length = PathTo(state, path);
    if (length == 0) {
        return false;
    }
    for (int32_t i = 0; i < length; ++i) {
        if (!Push(path[i], -1)) {
            return false;
        }
    }
    FollowInitialTransitions();
    return true;
}

void Hsm::Stop() {
    while (depth_ > 0) {
        Pop(-1);
    }
    current_ = -1;
}

bool Hsm::ChangeState(int32_t target, int32_t level) {
    int32_t path[kMaxDepth];
    const int32_t length = PathTo(target, path);
    if (length == 0) {
        return false;
    }
    if (level < 1 || level > depth_) {
        level = depth_;
    }
    while (depth_ > level) {
        Pop(target);
    }
    const int32_t old = current_;
    if (depth_ > 0 && current_ == target) {
        Pop(target);
        (void)Push(target, old);
    } else {
        int32_t common = 0;
        while (common < depth_ && common < length && stack_[common]->id_ == path[common]) {
            ++common;
        }
        while (depth_ > common) {
            Pop(target);
        }
        for (int32_t i = common; i < length; ++i) {
            if (!Push(path[i], old)) {
                break;
            }
        }
    }
    FollowInitialTransitions();
    return true;
}

template <class Call>
bool Hsm::Offer(Call&& call) {
    // A handler may change the state, which pops states below the one being asked: the walk
    // goes on with whatever is live at the next outer level.
    for (int32_t i = depth_ - 1; i >= 0; --i) {
        if (i >= depth_) {
            continue;
        }
        if (call(stack_[i])) {
            return true;
        }
    }
    return false;
}

bool Hsm::Update(float deltaTime) {
    return Offer([deltaTime](HsmState* state) { return state->Update(deltaTime); });
}

bool Hsm::OnPhase(uint32_t phase, float deltaTime) {
    return Offer([phase, deltaTime](HsmState* state) { return state->OnPhase(phase, deltaTime); });
}

bool Hsm::OnImmediate(uint32_t phase, float deltaTime) {
    return Offer([phase, deltaTime](HsmState* state) { return state->OnImmediate(phase, deltaTime); });
}

bool Hsm::OnMessage(rk::fnd::Message& message) {
    return Offer([&message](HsmState* state) { return state->OnMessage(message); });
}

}  // namespace rk::game
