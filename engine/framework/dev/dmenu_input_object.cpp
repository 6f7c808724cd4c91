#include "engine/framework/dev/dmenu_input_object.h"

#include "engine/framework/game/input_manager.h"

namespace rk::game {

namespace {

constexpr const char* kActionNames[DmenuInputObject::kActionCount] = {
    "DmenuDecide",   "DmenuCancel",     "DmenuFastStep",   "DmenuCursorUp",
    "DmenuCursorDown", "DmenuCursorLeft", "DmenuCursorRight",
};

constexpr uint32_t kAllLayers = 255;

bool Has(uint8_t value, uint8_t bit) { return (value & bit) != 0; }

}  // namespace

DmenuInputObject::DmenuInputObject(qel::fnd::IAllocator* allocator, InputManager* manager)
    : ReferencedObject(allocator) {
    InputReceiverDesc desc;
    desc.playerIndex = 0;
    desc.layer = kAllLayers;
    desc.priority = 0;
    desc.actionSlotCount = kActionCount;
    desc.name = "DmenuControl";
    receiver_ = InputReceiver::Create(allocator, desc, manager);
    if (receiver_ == nullptr) {
        return;
    }
    receiver_->AddRef();
    receiver_->SetEnabled(false);
    if (manager != nullptr) {
        manager->RegisterReceiver(receiver_);
    }
    for (uint32_t slot = 0; slot < kActionCount; ++slot) {
        receiver_->BindAction(kActionNames[slot], static_cast<int32_t>(slot));
    }
}

DmenuInputObject::~DmenuInputObject() {
    if (receiver_ == nullptr) {
        return;
    }
    if (InputManager* manager = receiver_->GetManager()) {
        manager->UnregisterReceiver(receiver_);
    }
    receiver_->Release();
}

void DmenuInputObject::SetEnabled(bool enabled) {
    if (receiver_ != nullptr) {
        receiver_->SetEnabled(enabled);
    }
}

void DmenuInputObject::Update() {
    uint8_t values[kActionCount] = {};
    if (receiver_ != nullptr) {
        for (uint32_t slot = 0; slot < kActionCount; ++slot) {
            values[slot] = receiver_->GetActionValue(static_cast<int32_t>(slot));
        }
    }
    inputBits_ = ComputeInputBits(values);
}

uint32_t DmenuInputObject::ComputeInputBits(const uint8_t values[kActionCount]) {
    uint32_t bits = 0;
    if (Has(values[kDecide], kActionPressed)) bits |= kBitDecide;
    if (Has(values[kCancel], kActionPressed)) bits |= kBitCancel;
    if (Has(values[kCursorUp], kActionRepeat)) bits |= kBitUp;
    if (Has(values[kCursorDown], kActionRepeat)) bits |= kBitDown;
    if (Has(values[kCursorLeft], kActionRepeat)) bits |= kBitLeft;
    if (Has(values[kCursorRight], kActionRepeat)) bits |= kBitRight;
    const bool fast = Has(values[kFastStep], kActionDown);
    if ((bits & kBitRight) != 0) {
        bits |= kBitIncrease;
        if (fast) bits |= kBitIncreaseFast;
    }
    if ((bits & kBitLeft) != 0) {
        bits |= kBitDecrease;
        if (fast) bits |= kBitDecreaseFast;
    }
    return bits;
}

}  // namespace rk::game
