#include "src/game/rules/operation_hooks.h"

#include "src/game/rules/match_context.h"

namespace Gumo::Operate {

void SetOperationSource(IOperationSource* source) { MatchContext::Current().operationSource = source; }
IOperationSource* GetOperationSource() { return MatchContext::Current().operationSource; }
void SetOperationSink(IOperationSink* sink) { MatchContext::Current().operationSink = sink; }
IOperationSink* GetOperationSink() { return MatchContext::Current().operationSink; }

bool SubstituteOperation(uint32_t playerIndex, uint16_t* operation) {
    IOperationSource* source = GetOperationSource();
    uint8_t byte = 0;
    if (!source || !operation || !source->TakeOperation(playerIndex, &byte)) return false;
    *operation = byte;
    return true;
}

void RecordOperation(uint32_t playerIndex, uint8_t byte) {
    if (IOperationSink* sink = GetOperationSink()) sink->AddOperation(playerIndex, byte);
}

}  // namespace Gumo::Operate
