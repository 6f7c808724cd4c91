#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Klotan {

// A small task present in every match that keeps a copy of the match seed; while it exists
// it is the current four-block manager (the four-block displays test for it).
class Manager : public TaskBase {
public:
    explicit Manager(TaskBase* parent);
    ~Manager() override;

    static Manager* GetCurrent();
    void SetSeed(int32_t seed) { seed_ = seed; }
    int32_t GetSeed() const { return seed_; }

private:
    int32_t seed_ = 0;
};

}  // namespace Klotan
