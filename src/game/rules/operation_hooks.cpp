#include "src/game/rules/operation_hooks.h"

namespace Gumo::Operate {

void SetOperationSource(IOperationSource* source) { MatchContext::Current().operationSource = source; }
IOperationSource* GetOperationSource() { return MatchContext::Current().operationSource; }
void SetOperationSink(IOperationSink* sink) { MatchContext::Current().operationSink = sink; }
IOperationSink* GetOperationSink() { return MatchContext::Current().operationSink; }

void RecordOperation(uint32_t playerIndex, uint8_t byte) {
    if (IOperationSink* sink = GetOperationSink()) sink->AddOperation(playerIndex, byte);
}

}  // namespace Gumo::Operate
