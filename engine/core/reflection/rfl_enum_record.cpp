#include "engine/core/reflection/rfl_enum_record.h"

#include <cstring>

namespace rk::fnd {

bool RflEnumRecord::FindValue(const char* valueName, int32_t* value) const {
    if (valueName == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (values[i].name != nullptr && std::strcmp(values[i].name, valueName) == 0) {
            *value = values[i].value;
            return true;
        }
    }
    return false;
}

}  // namespace rk::fnd
