#pragma once
#include <cstddef>
#include <vector>

#include "src/game/gumo/field/gumo_field_listener.h"

namespace Gumo::Field {

// The listeners of one field, in the order they joined. Everyday news is told by walking
// the list; the loss, the win and the field's end go through TellEveryOnce.
class FieldListeners {
public:
    // A null listener is ignored; a listener added twice hears everything twice.
    void Add(GumoFieldListener* listener);
    // Removes the first entry of the listener, keeping the order of the others.
    void Remove(GumoFieldListener* listener);

    [[nodiscard]] auto begin() const { return listeners_.begin(); }
    [[nodiscard]] auto end() const { return listeners_.end(); }
    [[nodiscard]] size_t size() const { return listeners_.size(); }

    // A listener told of the loss, the win or the field's end may leave or join while it is
    // told: every listener there when the news starts hears it once, and no other.
    template <typename Tell>
    void TellEveryOnce(Tell tell) const {
        constexpr size_t kOnStack = 8;
        GumoFieldListener* onStack[kOnStack];
        std::vector<GumoFieldListener*> spilled;
        GumoFieldListener** told = onStack;
        const size_t count = listeners_.size();
        if (count > kOnStack) {
            spilled = listeners_;
            told = spilled.data();
        } else {
            for (size_t i = 0; i < count; ++i) onStack[i] = listeners_[i];
        }
        for (size_t i = 0; i < count; ++i) tell(told[i]);
    }

private:
    std::vector<GumoFieldListener*> listeners_;
};

}  // namespace Gumo::Field
