#include "src/game/gumo/field/field_listeners.h"

#include <algorithm>

namespace Gumo::Field {

void FieldListeners::Add(GumoFieldListener* listener) {
    if (listener) listeners_.push_back(listener);
}

void FieldListeners::Remove(GumoFieldListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

}  // namespace Gumo::Field
