#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "src/game/mode/tutorial.h"
#include "src/system/task_manager.h"

namespace mode_test {

// The lesson script of a tutorial scene of the test's own: records the events the fields
// report through the tutorial bridge while it lives.
class TutorialScriptRecorder : public Gumo::TutorialScriptOwner {
public:
    TutorialScriptRecorder() : scene_(new TaskBase(2, nullptr)) { (new Gumo::Tutorial(scene_))->SetOwner(this); }
    ~TutorialScriptRecorder() {
        TaskBase::Kill(scene_);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    TutorialScriptRecorder(const TutorialScriptRecorder&) = delete;
    TutorialScriptRecorder& operator=(const TutorialScriptRecorder&) = delete;

    void RunPhaseFrom(uint32_t phase, uint8_t value) override { runs.emplace_back(phase, value); }

    [[nodiscard]] std::vector<uint32_t> Phases() const {
        std::vector<uint32_t> phases;
        for (const auto& run : runs) phases.push_back(run.first);
        return phases;
    }

    std::vector<std::pair<uint32_t, uint8_t>> runs;

private:
    TaskBase* scene_;
};

}  // namespace mode_test
