#include "engine/framework/game/goc_input.h"

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component_class.h"

namespace rk::game {
namespace {

GOComponent* MakeInput(qel::fnd::IAllocator* allocator) { return new (allocator) GOCInput(allocator); }

const GOComponentClass kInputClass{"GOCInput", &GOCInput::kClassNode, nullptr, &kEngineComponentFamily,
                                   sizeof(GOCInput), &MakeInput, 16, nullptr};

}  // namespace

const ClassNode GOCInput::kClassNode{&GOComponent::kClassNode};
const GOComponentClass* GOCInput::GetStaticClass() { return &kInputClass; }
const ClassNode* GOCInput::GetClass() const { return &kClassNode; }

GOCInput::GOCInput(qel::fnd::IAllocator* allocator) : GOComponent(allocator) {
    SetFlags(kFlagAttachEvent | kFlagDetachEvent);
}

GOCInput::~GOCInput() { DropReceiver(); }

void GOCInput::Setup(const GOCInputSetup& setup) {
    enabled_ = static_cast<uint8_t>(setup.enabled);
    playerIndex_ = static_cast<uint8_t>(setup.playerIndex);
    priority_ = static_cast<uint8_t>(setup.priority);
    actionSlotCount_ = static_cast<uint8_t>(setup.actionSlotCount);
    axisSlotCount_ = static_cast<uint8_t>(setup.axisSlotCount);
    vectorSlotCount_ = static_cast<uint8_t>(setup.vectorSlotCount);
}

void GOCInput::DropReceiver() {
    if (receiver_ == nullptr) return;
    receiver_->RemoveInputListener(this);
    if (InputManager* manager = receiver_->GetManager()) manager->UnregisterReceiver(receiver_);
    receiver_->Release();
    receiver_ = nullptr;
}

void GOCInput::OnGOCEvent(uint32_t event, GameObject* object, void* argument) {
    GOComponent::OnGOCEvent(event, object, argument);
    if (event == kEventDetached) {
        DropReceiver();
        return;
    }
    if (event != kEventAttached || object == nullptr) return;
    auto* manager = static_cast<InputManager*>(GetService(InputManager::GetStaticClass()));
    if (manager == nullptr) return;
    InputReceiverDesc desc;
    desc.playerIndex = playerIndex_;
    desc.layer = static_cast<uint32_t>(object->GetLayer());
    desc.priority = priority_;
    desc.actionSlotCount = actionSlotCount_;
    desc.axisSlotCount = axisSlotCount_;
    desc.vectorSlotCount = vectorSlotCount_;
    desc.name = object->GetName();
    InputReceiver* receiver = InputReceiver::Create(GetAllocator(), desc, manager);
    if (receiver == nullptr) return;
    receiver->AddRef();
    DropReceiver();
    receiver_ = receiver;
    receiver_->SetEnabled(enabled_ != 0);
    receiver_->AddInputListener(this);
    manager->RegisterReceiver(receiver_);
}

void GOCInput::SetActionSlotFlag(int32_t slot, bool consumes) {
    if (receiver_ != nullptr) receiver_->SetActionSlotFlag(slot, consumes);
}

}  // namespace rk::game
