#include "src/game/gumo/operation_hooks.h"

namespace Gumo::Operate {
namespace {
IOperationSource* g_source = nullptr;
IOperationSink* g_sink = nullptr;
}  // namespace

void SetOperationSource(IOperationSource* source) { g_source = source; }
IOperationSource* GetOperationSource() { return g_source; }
void SetOperationSink(IOperationSink* sink) { g_sink = sink; }
IOperationSink* GetOperationSink() { return g_sink; }

bool SubstituteOperation(uint32_t playerIndex, uint16_t* operation) {
    uint8_t byte = 0;
    if (!g_source || !operation || !g_source->TakeOperation(playerIndex, &byte)) return false;
    *operation = byte;
    return true;
}

void RecordOperation(uint32_t playerIndex, uint8_t byte) {
    if (g_sink) g_sink->AddOperation(playerIndex, byte);
}

}  // namespace Gumo::Operate
