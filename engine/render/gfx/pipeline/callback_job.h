#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {

// Calls a plain function at its place in a pipeline's job list, for one view or any.
class CallbackJob final : public RenderJobBase {
public:
    static constexpr uint32_t kAnyView = 0xFFFFFFFFu;
    static constexpr const char* kName = "CallbackJob";
    static constexpr uint32_t kTypeId = ClassNameHash("CallbackJob");

    using Callback = void (*)(void* viewContext, uint32_t viewIndex, void* user);

    CallbackJob(Callback callback, void* user, uint32_t viewIndex = 0)
        : viewIndex_(viewIndex), callback_(callback), user_(user) {}

    // Calls the callback unless the job is bound to a view the context does not have.
    void Run(void* viewContext, uint32_t contextViewCount) const {
        if (viewIndex_ != kAnyView && viewIndex_ >= contextViewCount) {
            return;
        }
        if (callback_ != nullptr) {
            callback_(viewContext, viewIndex_, user_);
        }
    }

    // The view context is the render view; its camera count is the frame's view count.
    void ExecuteImpl(RenderView& view) override { Run(&view, view.frame.cameraCount); }

    [[nodiscard]] uint32_t GetViewIndex() const { return viewIndex_; }
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(CallbackJob); }

private:
    uint32_t viewIndex_;
    Callback callback_;
    void* user_;
};

}  // namespace rk::vadrel
