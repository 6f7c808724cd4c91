#pragma once
#include <cstdint>
#include <optional>

#include "platform/os/critical_section.h"

namespace CriticalSection {

// A lock its holder may enter again and others may try without waiting, with a count of
// the entries made through this object (meaningful only to the holder).
class CriticalSectionObj {
public:
    CriticalSectionObj() { InitIfNeeded(); }
    CriticalSectionObj(const CriticalSectionObj&) = delete;
    CriticalSectionObj& operator=(const CriticalSectionObj&) = delete;
    virtual ~CriticalSectionObj() = default;

    // Enter, Leave and TryEnter do nothing on a deleted section (TryEnter answers false).
    void Enter();
    void Leave();
    [[nodiscard]] bool TryEnter();
    void InitIfNeeded();
    void DeleteIfInitialized();

    [[nodiscard]] int32_t GetDepth() const { return depth_; }
    [[nodiscard]] bool IsInitialized() const { return lock_.has_value(); }

private:
    std::optional<platform::os::CriticalSection> lock_;
    int32_t depth_ = 0;
};

}  // namespace CriticalSection
