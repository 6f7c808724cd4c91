#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo::ColorBuf {

// The colour buffer of a match: the range of colour counts it serves.
class Base : public TaskBase::WorkClass {
public:
    Base(TaskBase* owner, uint8_t smallestCount);
    virtual void SetColorCountRange(uint8_t smallest);
    virtual uint8_t GetMinCount() const { return minCount_; }
    virtual uint8_t GetMaxCount() const { return maxCount_; }

private:
    uint8_t minCount_ = 3;
    uint8_t maxCount_ = 5;
};

}  // namespace Gumo::ColorBuf
