#include "src/game/klotan/klotan_manager.h"

namespace Klotan {
namespace {
Manager* g_current = nullptr;
}  // namespace

Manager::Manager(TaskBase* parent) : TaskBase(1, parent) { g_current = this; }

Manager::~Manager() {
    if (g_current == this) g_current = nullptr;
}

Manager* Manager::GetCurrent() { return g_current; }

}  // namespace Klotan
