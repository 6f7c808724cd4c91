#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace rk::fw {

// A token that keeps pointer input away from the UI while anyone besides its list holds it.
struct PointerBlockToken {};
using PointerBlockRef = std::shared_ptr<PointerBlockToken>;

// What hands out pointer-block tokens: the UI's collision world registers one. The input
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

// A list of tokens: it keeps a reference to every token it handed out and answers whether
// any of them is still held elsewhere, forgetting those that are not.
class PointerBlockList final : public PointerBlockSource {
public:
    [[nodiscard]] PointerBlockRef AcquirePointerBlock() override;
    [[nodiscard]] bool IsPointerBlocked();
    [[nodiscard]] size_t GetTokenCount() const { return tokens_.size(); }

private:
    std::vector<PointerBlockRef> tokens_;
};

}  // namespace rk::fw
