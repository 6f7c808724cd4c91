#include "src/system/null/input.h"

namespace Input {
namespace {
bool g_initialized = false;
}  // namespace

void Initialize() { g_initialized = true; }
void Update() {}
void Terminate() { g_initialized = false; }
void ClearAllPlayerStates() {}
bool IsInitialized() { return g_initialized; }

}  // namespace Input
