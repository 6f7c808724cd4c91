#pragma once
#include <cstdint>

namespace rk::fnd {

class FileLoader;
class LoadOperation;

// Names one requester of one shared operation.
struct LoadRequestHandle {
    uint64_t operationId = 0;
    uint32_t requesterId = 0;
    uint8_t valid = 0;
};

// What FileLoader::Load gives back: a plain value the caller keeps in its own arrays and
// through which it polls, waits for, cancels and finally finishes the load. A zero-filled
// record is the empty request. Every valid request must be finished exactly once; until then
// it keeps its operation (and the operation's result) alive.
struct LoadRequest {
    static constexpr uint32_t kLanguageCapacity = 16;

    [[nodiscard]] bool IsValid() const { return primary.valid != 0; }
    // Pairs this request with another one's load of a language variant.
    void SetSecondary(const char* languageCode, const LoadRequest& other);

    [[nodiscard]] LoadOperation* GetPrimaryOperation() const;
    [[nodiscard]] LoadOperation* GetSecondaryOperation() const;
    // Every operation of the request has finished (an operation that no longer exists counts
    // as finished).
    [[nodiscard]] bool IsDone() const;
    // Cancels this request's part in its operations; an operation stops only once all of its
    // requesters have cancelled. Nothing for a cancelled or finished request.
    void Cancel();
    // Lets go of the operations; nothing when finished already.
    void Finish();
    // Blocks until every operation of the request has finished. Never call it on a worker
    // that the awaited operation needs.
    void Wait() const;

    FileLoader* owner = nullptr;
    LoadRequestHandle primary;
    uint8_t cancelled = 0;
    uint8_t finished = 0;
    uint8_t partner = 0;
    LoadRequestHandle secondary;
    char language[kLanguageCapacity] = {};
};

}  // namespace rk::fnd
