#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/dev/viewer_base.h"
#include "engine/devtools/anim/asm_viewer_context.h"
#include "engine/framework/dev/viewer_contexts.h"
#include "engine/framework/game/game_object_handle.h"

namespace rk::game {
class GameManager;
class GameObject;
}  // namespace rk::game

namespace rk::anim {

class AnimatorBinding;
class AnimatorEditItem;
class GOCAnimator;

// Previews what the state-machine editor edits: an "AsmViewerObject" next to the first
// selected object, with the model's skeleton, animated by clip playback or by the state
// machine as the editor's commands ask.
class AsmViewer final : public dev::ViewerBase, public AsmViewerListener, public game::GameViewerContextListener {
public:
    enum Mode : uint8_t { kModeNone = 0, kModeClip = 1, kModeJump = 2, kModeChange = 3 };

    // Takes the game viewer context and the state-machine viewer context of the viewer
    // manager and listens to both.
    explicit AsmViewer(qel::fnd::IAllocator* allocator);
    ~AsmViewer() override;

    void OnAnimatorChanged(AnimatorEditModel* model) override;
    void PlayClip(AnimatorEditModel* model, const std::string& name) override;
    void JumpToState(AnimatorEditModel* model, const std::string& name) override;
    void ChangeState(AnimatorEditModel* model, const std::string& name) override;
    void ResetLayer(AnimatorEditModel* model, int32_t layer) override;
    void OnSelectionChanged() override;
    void OnSelectedObjectRemoved(game::GameObject* object) override;

    // Null while there is no preview.
    [[nodiscard]] game::GameObject* GetPreview() const;
    [[nodiscard]] Mode GetMode() const { return mode_; }
    [[nodiscard]] AnimatorBinding* GetBinding() const { return binding_.get(); }
    [[nodiscard]] GOCAnimator* GetAnimator() const;

private:
    void MakePreview();
    void TearDown();
    void Subscribe(AnimatorEditModel* model);
    void OnModelSet(AnimatorEditItem* item);
    void OnBeforeChange(AnimatorEditItem* item);
    void OnVariableChanged(AnimatorEditItem* item);
    void AddVisualModel();
    void RemoveVisualModel();
    void BindAnimator();
    void RemoveAnimation();
    GOCAnimator* AddAnimator();
    [[nodiscard]] game::GameManager* GetTargetManager() const;

    game::GameViewerContext* gameContext_ = nullptr;
    AsmViewerContext* asmContext_ = nullptr;
    AnimatorEditModel* model_ = nullptr;  // subscribed to; held by the context
    Mode mode_ = kModeNone;
    game::GameObjectHandle preview_;
    std::unique_ptr<AnimatorBinding> binding_;
    qel::fnd::IAllocator* allocator_;
};

}  // namespace rk::anim
