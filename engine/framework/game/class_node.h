#pragma once

namespace rk::game {

// Identity of an engine class without language type information: a static node whose first
// word points to the parent class's node. Chains of classes derived from the messenger end
// at the messenger's own record, which carries no data; other chains end at null.
struct ClassNode {
    const void* parent;
};

// True when `wanted` is `node` or one of the nodes above it.
[[nodiscard]] bool IsClassOnChain(const void* node, const void* wanted);

}  // namespace rk::game
