#pragma once
// A screen of the program on the picture tests' fixture: the renderer, the legacy 2D layer,
// the game image's packs, a game with the UI manager and the program's layout programs, texts
// and fonts, at 1280 x 720. Its frame runs as the game step runs it, split into the screen's
// logic (the legacy tasks, the game's objects and their messages) and the UI's evaluation
// (the fonts' glyphs, the sprites' layouts and the compositions), then draws through the
// main pipeline. A screen builds its objects in Build.
#include <cstdint>

#include "bench/src/app/screen_frame.h"
#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/task_manager.h"
#include "tests/src/app/layout_screen_picture.h"

namespace bench_screen {

class ProgramScreenFrame : public ScreenFrame, protected app_picture::LayoutScreenPicture {
public:
    static constexpr uint32_t kScreenWidth = 1280;
    static constexpr uint32_t kScreenHeight = 720;

    // A screen of the title's scene sequence runs with the sequence started at the title.
    enum class Sequence { kNone, kFromTitle };

    explicit ProgramScreenFrame(Sequence sequence = Sequence::kNone) : sequence_(sequence) {
        width_ = kScreenWidth;
        height_ = kScreenHeight;
    }
    ~ProgramScreenFrame() override {
        if (!prepared_) return;
        TearDown();
        if (sequence_ == Sequence::kFromTitle) SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    ProgramScreenFrame(const ProgramScreenFrame&) = delete;
    ProgramScreenFrame& operator=(const ProgramScreenFrame&) = delete;

    bool Prepare(const char** why) final {
        GameState::Reset();
        TaskManager::Init();
        if (sequence_ == Sequence::kFromTitle) {
            MenuSelectionState::Reset();
            SceneSequence::Init(SceneSequence::kSceneTitle);
        }
        prepared_ = true;
        SetUp();
        if (HasFatalFailure()) {
            *why = "the renderer, the game image or the UI modules could not be started";
            return false;
        }
        if (!Build(why)) return false;
        // Warm frames: the glyphs, targets and batches later frames reuse exist.
        for (int i = 0; i < kWarmFrames; ++i) {
            Update();
            Evaluate();
            Draw();
        }
        return true;
    }

    // The legacy task frame first, as the frame bridge runs it before the game's objects.
    void Update() override {
        StepTasks();
        const rk::game::StepTiming timing{kFrame};
        const auto& objects = world_.Game()->GetObjects();
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            if (!objects[i]->IsKilled()) objects[i]->Update(timing, objectPhase_);
        }
        ObjectsUpdated();
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        world_.Game()->RemoveKilledObjects();
    }

    void Evaluate() override {
        const rk::game::StepTiming timing{kFrame};
        modules_.GetFonts()->Update();
        const auto& objects = world_.Game()->GetObjects();
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            for (rk::game::GOComponent* component : objects[i]->GetComponentList()) {
                if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrame);
                if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                    composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                }
            }
        }
    }

    void Draw() override { graphics_->Draw(); }

protected:
    // Makes the screen's objects and plays them to the frame worth measuring; false with the
    // reason in `why` when it cannot.
    [[nodiscard]] virtual bool Build(const char** why) = 0;

    // The legacy tasks' frame.
    virtual void StepTasks() {
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    // After the objects' updates of a frame, before their messages.
    virtual void ObjectsUpdated() {}

    // Whole frames as Update and Evaluate run them, not drawn.
    void PlayFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Update();
            Evaluate();
        }
    }

    // The update phase the game's objects are stepped in.
    uint32_t objectPhase_ = 1;

private:
    static constexpr int kWarmFrames = 3;

    void TestBody() override {}

    Sequence sequence_;
    bool prepared_ = false;
};

}  // namespace bench_screen
