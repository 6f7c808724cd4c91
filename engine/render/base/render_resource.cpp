#include "engine/render/base/render_resource.h"

namespace rk::vadrel {

void DebugName::Set(const char* name) {
    uint32_t i = 0;
    if (name != nullptr) {
        for (; i < kCapacity - 1 && name[i] != '\0'; ++i) {
            text[i] = name[i];
        }
    }
    text[i] = '\0';
}

}  // namespace rk::vadrel
