#pragma once
#include <memory>

namespace rk::fw {

// A token that keeps pointer input away from the UI while anyone besides its source holds it.
struct PointerBlockToken {};
using PointerBlockRef = std::shared_ptr<PointerBlockToken>;

// What hands out pointer-block tokens: the UI's collision world registers itself as one. The input
// layer takes a token while it wants the pointer blocked and drops it when it no longer does.
class PointerBlockSource {
public:
    [[nodiscard]] virtual PointerBlockRef AcquirePointerBlock() = 0;

protected:
    ~PointerBlockSource() = default;
};

// The source tokens come from; null when none is registered (blocks are then not taken).
void SetPointerBlockSource(PointerBlockSource* source);
[[nodiscard]] PointerBlockSource* GetPointerBlockSource();

}  // namespace rk::fw
