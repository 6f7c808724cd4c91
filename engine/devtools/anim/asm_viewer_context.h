#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/dev/viewer_base.h"

namespace rk::anim {

class AnimatorEditModel;

// Told what the state-machine editor asks of the model it edits.
class AsmViewerListener {
public:
    virtual ~AsmViewerListener() = default;
    virtual void OnAnimatorChanged(AnimatorEditModel* model) = 0;
    virtual void PlayClip(AnimatorEditModel* model, const std::string& name) = 0;
    virtual void JumpToState(AnimatorEditModel* model, const std::string& name) = 0;
    virtual void ChangeState(AnimatorEditModel* model, const std::string& name) = 0;
    virtual void ResetLayer(AnimatorEditModel* model, int32_t layer) = 0;
};

// Holds the edit model the state-machine editor works on and passes its commands to the
// viewers listening. Found by its class record in the viewer manager.
class AsmViewerContext final : public dev::ViewerContext {
public:
    static const uint8_t ClassRecord;

    explicit AsmViewerContext(qel::fnd::IAllocator* allocator = nullptr) noexcept
        : ViewerContext(&ClassRecord, allocator) {}
    ~AsmViewerContext() override;

    // The listeners hear of the new model first; the old one is released afterwards.
    void SetAnimator(AnimatorEditModel* model);
    [[nodiscard]] AnimatorEditModel* GetAnimator() const { return model_; }
    void NotifyPlayClip(const std::string& name);
    void NotifyJumpToState(const std::string& name);
    void NotifyChangeState(const std::string& name);
    // Only for a layer the model's state machine has.
    void NotifyResetLayer(const std::string& layerName);

    void AddListener(AsmViewerListener* listener) { listeners_.push_back(listener); }
    // The first match; the order of the rest is kept.
    void RemoveListener(AsmViewerListener* listener);
    [[nodiscard]] const std::vector<AsmViewerListener*>& GetListeners() const { return listeners_; }

private:
    template <class Call>
    void Notify(Call&& call);

    AnimatorEditModel* model_ = nullptr;
    std::vector<AsmViewerListener*> listeners_;
};

}  // namespace rk::anim
