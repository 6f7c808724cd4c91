#include "engine/framework/input/pointer_block.h"

#include <algorithm>

namespace rk::fw {
namespace {

PointerBlockSource* g_source = nullptr;

}  // namespace

void SetPointerBlockSource(PointerBlockSource* source) { g_source = source; }

PointerBlockSource* GetPointerBlockSource() { return g_source; }

PointerBlockRef PointerBlockList::AcquirePointerBlock() {
    // Released tokens go first so the list never grows past the tokens in use.
    static_cast<void>(IsPointerBlocked());
    PointerBlockRef token = std::make_shared<PointerBlockToken>();
    tokens_.push_back(token);
    return token;
}

bool PointerBlockList::IsPointerBlocked() {
    std::erase_if(tokens_, [](const PointerBlockRef& token) { return token.use_count() <= 1; });
    return !tokens_.empty();
}

}  // namespace rk::fw
