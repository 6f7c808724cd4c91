#include "engine/ui/orvanite/user_data.h"

#include <cstring>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layout_data.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"

namespace Orvanite {

int32_t UserDataValue::AsInt() const {
    if (type == kFloat) return static_cast<int32_t>(floatValue);
    if (type == kBool) return boolValue ? 1 : 0;
    return intValue;
}

float UserDataValue::AsFloat() const {
    if (type == kInt) return static_cast<float>(intValue);
    if (type == kBool) return boolValue ? 1.0f : 0.0f;
    return floatValue;
}

const UserDataBlock* FindUserDataBlock(const Cast& cast) {
    const LayoutData& data = cast.GetLayer()->Data();
    const auto* block = data.Get<UserDataBlock>(cast.GetUserDataPointer());
    if (block == nullptr || data.Get<UserDataItem>(block->items, block->count) == nullptr) {
        return nullptr;
    }
    return block;
}

std::optional<UserDataValue> FindUserData(const Cast& cast, std::string_view name) {
    const UserDataBlock* block = FindUserDataBlock(cast);
    if (block == nullptr) {
        return std::nullopt;
    }
    const LayoutData& data = cast.GetLayer()->Data();
    const auto* items = data.Get<UserDataItem>(block->items, block->count);
    for (uint32_t i = 0; i < block->count; ++i) {
        const UserDataItem& item = items[i];
        if (data.Name(item.name) != name) {
            continue;
        }
        UserDataValue value;
        value.type = item.type;
        switch (item.type) {
            case UserDataValue::kInt:
            case UserDataValue::kFloat: {
                const auto* bytes = data.Get<uint8_t>(item.value, 4);
                if (bytes == nullptr) return std::nullopt;
                std::memcpy(item.type == UserDataValue::kInt ? static_cast<void*>(&value.intValue)
                                                             : static_cast<void*>(&value.floatValue),
                            bytes, 4);
                return value;
            }
            case UserDataValue::kBool: {
                const auto* byte = data.Get<uint8_t>(item.value);
                if (byte == nullptr) return std::nullopt;
                value.boolValue = *byte != 0;
                return value;
            }
            case UserDataValue::kString: {
                const char* text = data.String(item.value);
                if (text == nullptr) return std::nullopt;
                value.text = text;
                return value;
            }
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace Orvanite
