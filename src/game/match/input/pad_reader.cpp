#include "src/game/match/input/pad_reader.h"

namespace Gumo::Input {
namespace {
// One per process: the pads are the machine's devices and the key configurations its loaded
// settings file; which seat reads which pad is each match's own (its players' setups).
IPadReader* g_reader = nullptr;
const app::rfl::GameConfigKeyBindParam* g_keyBinds = nullptr;
}  // namespace

void SetPadReader(IPadReader* reader) { g_reader = reader; }
IPadReader* GetPadReader() { return g_reader; }
void SetKeyBindRecord(const app::rfl::GameConfigKeyBindParam* record) { g_keyBinds = record; }
const app::rfl::GameConfigKeyBindParam* GetKeyBindRecord() { return g_keyBinds; }

}  // namespace Gumo::Input
