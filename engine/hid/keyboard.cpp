#include "engine/hid/keyboard.h"

#include <cstring>

namespace rk::hid {
namespace {

// Key states are read eight at a time: most frames hold no key, or one.
constexpr uint32_t kStatesPerWord = sizeof(uint64_t);
static_assert(kKeyIndexCount % kStatesPerWord == 0);

uint64_t WordAt(const uint8_t* states) {
    uint64_t word;
    std::memcpy(&word, states, sizeof(word));
    return word;
}

// Left and right keys that also set their either-side index.
struct EitherKey {
    uint32_t left;
    uint32_t right;
    uint32_t either;
};
constexpr EitherKey kEitherKeys[] = {
    {0xE0, 0xE4, kKeyEitherControl},
    {0xE1, 0xE5, kKeyEitherShift},
    {0xE2, 0xE6, kKeyEitherAlt},
    {0xE3, 0xE7, kKeyEitherGui},
};
}  // namespace


Keyboard::Keyboard(qel::fnd::IAllocator* allocator) : Device(allocator) { activeCodes_.reserve(kMaxActiveCodes); }

float Keyboard::GetAnalog(uint32_t code) const {
    if (code < kKeyboardCodeBase || code >= kKeyboardCodeBase + kKeyIndexCount) return 0.0f;
    return keyStates_[code - kKeyboardCodeBase] != 0 ? 1.0f : 0.0f;
}

void Keyboard::Update(float /*deltaTime*/) {
    // Every state starts clear: clearing only the listed codes would leave keys beyond the
    // sixteen listed ones held after they are released.
    for (uint8_t& state : keyStates_) state = 0;
    activeCodes_.clear();
    if (!ReadKeys(keyStates_)) {
        for (uint8_t& state : keyStates_) state = 0;
    } else {
        for (const EitherKey& key : kEitherKeys) {
            keyStates_[key.either] |= static_cast<uint8_t>(keyStates_[key.left] | keyStates_[key.right]);
        }
        ListActiveCodes();
    }
    hasInput_ = GameWindowHasFocus() && !activeCodes_.empty() ? 1 : 0;
}

void Keyboard::ListActiveCodes() {
    for (uint32_t first = 0; first < kKeyIndexCount; first += kStatesPerWord) {
        if (WordAt(keyStates_ + first) == 0) continue;
        for (uint32_t i = first; i < first + kStatesPerWord; ++i) {
            if (keyStates_[i] == 0) continue;
            if (activeCodes_.size() == kMaxActiveCodes) return;
            activeCodes_.push_back(kKeyboardCodeBase + i);
        }
    }
}

}  // namespace rk::hid
