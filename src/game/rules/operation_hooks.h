#pragma once
#include <cstdint>

#include "src/game/rules/match_context.h"

// Where a player's operation bytes go and come from besides the pad: replay playback
// substitutes the recorded byte of a frame, and the recorder keeps the byte that took effect.
// Both register themselves with their match's context while they exist; every operate object
// (blob, four-block and mixed) asks them through the two functions below once per controlled
// frame.
namespace Gumo::Operate {

// Playback: the recorded operation of a player's controlled frame.
class IOperationSource {
public:
    virtual ~IOperationSource() = default;
    // True with the byte when this player's operation of the frame is substituted; false
    // leaves the player's own operation (a player that is not played back).
    virtual bool TakeOperation(uint32_t playerIndex, uint8_t* byte) = 0;
};

// Recording: the bits of the frame's operation that took effect.
class IOperationSink {
public:
    virtual ~IOperationSink() = default;
    virtual void AddOperation(uint32_t playerIndex, uint8_t byte) = 0;
};

// The instances of the current match (null when none); the owner clears its own registration.
void SetOperationSource(IOperationSource* source);
[[nodiscard]] IOperationSource* GetOperationSource();
void SetOperationSink(IOperationSink* sink);
[[nodiscard]] IOperationSink* GetOperationSink();

// Replaces *operation with the played-back byte when the current source substitutes this
// player's frame; true when it did. Inline, as it is asked every controlled frame of every
// seat and a match without playback pays only the context load and a test.
inline bool SubstituteOperation(uint32_t playerIndex, uint16_t* operation) {
    IOperationSource* source = MatchContext::Current().operationSource;
    uint8_t byte = 0;
    if (!source || !operation || !source->TakeOperation(playerIndex, &byte)) return false;
    *operation = byte;
    return true;
}

// Hands the effective byte to the current sink, when there is one. Out of line: a recording
// match's recorder is folded in here, where it costs fewer than at every caller.
void RecordOperation(uint32_t playerIndex, uint8_t byte);

}  // namespace Gumo::Operate
