#include "engine/framework/game/go_component.h"

#include "engine/core/handle/handle_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_update_queue.h"

namespace rk::game {
namespace {

rk::fnd::HandleManager* gComponentHandleTable = nullptr;

}  // namespace

const ClassNode GOComponent::kClassNode{nullptr};

void SetComponentHandleTable(rk::fnd::HandleManager* table) { gComponentHandleTable = table; }

rk::fnd::HandleManager* GetComponentHandleTable() { return gComponentHandleTable; }

GOComponent::GOComponent(qel::fnd::IAllocator* allocator) : RefByHandleObject(allocator) {
    if (gComponentHandleTable != nullptr) {
        (void)gComponentHandleTable->Add(this);
    }
}

GOComponent::~GOComponent() {
    owner_ = nullptr;
    if (gComponentHandleTable != nullptr) {
        gComponentHandleTable->Remove(this);
    }
}

const ClassNode* GOComponent::GetClass() const { return &kClassNode; }

void GOComponent::Update(uint32_t /*phase*/, const StepTiming& /*timing*/) {}

void GOComponent::ScheduleUpdate(uint32_t /*phase*/, const StepTiming& /*timing*/,
                                 GameUpdatePass& pass) {
    pass.queue->PushComponent(pass, this);
}

bool GOComponent::ProcessMessage(rk::fnd::Message& /*message*/) { return false; }

void GOComponent::Setup(const void* /*setupRecord*/) {}

void GOComponent::OnGOCEvent(uint32_t /*event*/, GameObject* /*object*/, void* /*argument*/) {}

GOComponent* GOComponent::GetSiblingComponent(const GOComponentClass* record) const {
    return owner_ != nullptr ? owner_->GetComponent(record) : nullptr;
}

GameService* GOComponent::GetService(const GameServiceClass* record) const {
    return owner_ != nullptr ? owner_->GetService(record) : nullptr;
}

uint32_t GOComponent::HashName(const char* text, uint32_t seed) {
    uint32_t h = seed;
    for (const char* c = text; *c != '\0'; ++c) {
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*c)));
    }
    return h & 0x7FFFFFFFu;
}

void GOComponent::SetName(const char* name) {
    uint32_t count = 0;
    if (name != nullptr) {
        while (name[count] != '\0') {
            ++count;
        }
    }
    name_ = count == 0 ? 0 : HashName(name, count);
}

void GOComponent::SetUpdatePhase(uint32_t phase, bool on) {
    if (phase >= kPhaseCount) {
        return;
    }
    const uint8_t bit = static_cast<uint8_t>(1u << phase);
    phaseBits_ = on ? static_cast<uint8_t>(phaseBits_ | bit) : static_cast<uint8_t>(phaseBits_ & ~bit);
}

void GOComponent::SetUpdatePriority(uint32_t phase, int8_t priority) {
    if (phase < kPhaseCount) {
        priorities_[phase] = priority;
    }
}

void GOComponent::Attach(GameObject* owner, uint16_t stamp) {
    AddRef();
    owner_ = owner;
    stamp_ = stamp;
    if ((flags_ & (kFlagAttachEvent | kFlagAttachEventAlt)) != 0) {
        OnGOCEvent(kEventAttached, owner, nullptr);
    }
}

}  // namespace rk::game
