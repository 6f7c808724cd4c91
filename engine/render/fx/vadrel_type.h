#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"

namespace rk::vadrel {

// The text a type's id is interned from, given per type with RK_VADREL_TYPE_NAME.
template <class T>
struct VadrelTypeName;

// The renderer's per-type id: the interned entry of the type's name text, the same for
// every call with one type and different between types. Ids are compared as pointers.
template <class T>
struct VadrelType {
    // The first call on any thread builds the symbol (function-local statics are made once,
    // thread-safely); it is released at process exit.
    [[nodiscard]] static const NameSymbolEntry* ID() {
        static const NameSymbol symbol(VadrelTypeName<T>::kText);
        return symbol.GetEntry();
    }
};

}  // namespace rk::vadrel

// Names a type of namespace rk::vadrel for its id; `kind` is struct or class.
#define RK_VADREL_TYPE_NAME(kind, type)                                                        \
    template <>                                                                                \
    struct rk::vadrel::VadrelTypeName<rk::vadrel::type> {                                      \
        static constexpr const char* kText = "rk::vadrel::VadrelType<" #kind " rk::vadrel::" #type ">::ID"; \
    }
