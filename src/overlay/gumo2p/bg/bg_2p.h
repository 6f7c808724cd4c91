#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo::P2P {

class StageBg;
class StagePackSource;

// The match's stage background as a task under the match scene: it loads the stage the
// match settings name (the game kind's own stage when that id has no background), can switch
// stages during a match, and is the current background task while it lives. The endless and
// lesson scenes derive their own background tasks and keep a pending and a spare background.
// The current one is its match context's, so a second match never sees it.
class Bg2P : public TaskBase {
public:
    static constexpr uint16_t kGroup = 2;
    static constexpr uint8_t kManyPlayers = 3;

    // `stagePacks` is what the match brings its stage packs in through (null when they were
    // loaded at start); it must outlive the task.
    Bg2P(TaskBase* scene, StagePackSource* stagePacks);
    ~Bg2P() override;

    void Update() override {}
    virtual void Setup() { Load(); }
    // Frees every background held; a pending background first takes the current one's place.
    virtual void Release();
    virtual void Load();

    // Hides and frees the current background and shows the one of `id` instead.
    void SwitchStage(int32_t id);

    [[nodiscard]] static Bg2P* GetCurrent();
    [[nodiscard]] StageBg* GetBackground() const { return current_; }
    // The stage the background shows; -1 with none.
    [[nodiscard]] int32_t GetStageId() const { return stageId_; }
    [[nodiscard]] StagePackSource* GetStagePacks() const { return stagePacks_; }

protected:
    StageBg* current_ = nullptr;
    StageBg* pending_ = nullptr;
    StageBg* spare_ = nullptr;
    int32_t stageId_ = -1;

private:
    StagePackSource* stagePacks_;
    static void Free(StageBg** background);
};

}  // namespace Gumo::P2P
