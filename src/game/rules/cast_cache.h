#pragma once
#include <typeinfo>

namespace Gumo {

// Remembers the result of a dynamic_cast for the object it was made from, so that code asking
// every tick for the same part through a wider interface (a player's field, input or brain)
// pays for the cast only when the part is replaced. The object's address and its dynamic type
// both key the result, so a new object built where an old one stood is cast afresh.
template <class To>
class CastCache {
public:
    template <class From>
    To* Get(From* from) {
        if (from == nullptr) return nullptr;
        const std::type_info* type = &typeid(*from);
        if (static_cast<const void*>(from) != source_ || type != type_) {
            source_ = from;
            type_ = type;
            target_ = dynamic_cast<To*>(from);
        }
        return target_;
    }

private:
    const void* source_ = nullptr;
    const std::type_info* type_ = nullptr;
    To* target_ = nullptr;
};

}  // namespace Gumo
