#include "src/script/script_stack.h"

std::unique_ptr<TScriptStack> TScriptStack::Create() { return std::make_unique<TScriptStack>(); }

bool TScriptStack::PushValue(int32_t value) {
    if (valueCount_ >= kCapacity) return false;
    values_[static_cast<size_t>(valueCount_++)] = value;
    return true;
}

bool TScriptStack::PopValue(int32_t& out) {
    if (valueCount_ <= 0) return false;
    out = values_[static_cast<size_t>(--valueCount_)];
    return true;
}

bool TScriptStack::PushByte(uint8_t value) {
    if (byteCount_ >= kCapacity) return false;
    bytes_[static_cast<size_t>(byteCount_++)] = value;
    return true;
}

bool TScriptStack::PopByte(uint8_t& out) {
    if (byteCount_ <= 0) return false;
    out = bytes_[static_cast<size_t>(--byteCount_)];
    return true;
}
