#include "engine/framework/input/pointer_block.h"

namespace rk::fw {
namespace {

PointerBlockSource* g_source = nullptr;

}  // namespace

void SetPointerBlockSource(PointerBlockSource* source) { g_source = source; }

PointerBlockSource* GetPointerBlockSource() { return g_source; }

}  // namespace rk::fw
