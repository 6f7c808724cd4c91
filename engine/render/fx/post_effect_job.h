#pragma once
#include <cstdint>

#include "engine/render/base/sampler_description.h"
#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/fx/render_job.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_target_handle.h"
#include "engine/render/vadrel/frame/render_target_table.h"

namespace rk::vadrel {

class RenderTargetTable;
namespace ImplGpu {
class RenderingContextGpu;
struct ScissorRect;
}  // namespace ImplGpu

// Blend factor and operation codes of the rendering context.
struct PostBlend {
    static constexpr uint32_t kZero = 0;
    static constexpr uint32_t kOne = 1;
    static constexpr uint32_t kSourceAlpha = 2;
    static constexpr uint32_t kDestAlpha = 3;
    static constexpr uint32_t kInverseSourceAlpha = 4;
    static constexpr uint32_t kSourceColor = 7;
    static constexpr uint32_t kAdd = 0;
};

// The display image's targets: the combine writes the render-size target 59 when an
// anti-aliasing mode follows, else the output-size target 60.
inline constexpr uint32_t kPostAntiAliasInputTarget = 59;
inline constexpr uint32_t kPostFinalTarget = 60;
[[nodiscard]] uint32_t DisplayTargetOf(FxAntiAliasing::AntiAliasingType aaType);

// The samplers the post effects read through.
inline constexpr SamplerDescription kPostLinearClamp{1, 1, 1, 2, 2, 2, 0, 0.0f};
inline constexpr SamplerDescription kPostPointClamp{0, 0, 0, 2, 2, 2, 0, 0.0f};
inline constexpr SamplerDescription kPostLinearWrap{1, 1, 1, 0, 0, 0, 0, 0.0f};

// What every post effect of the chain shares: the passes made from built-in containers, the
// view's FX records (their defaults when the view has no set), the view and render sizes,
// the target it draws into and full-screen draws into table targets or loose textures.
class PostEffectJob : public RenderJob {
public:
    PostEffectJob() { SetViewMask(0); }
    ~PostEffectJob() override = default;

    // The target the job draws its result into.
    void SetTarget(const RenderTargetHandle& target) { target_ = target; }
    [[nodiscard]] const RenderTargetHandle& GetTarget() const { return target_; }

    // The record of type T of the view's set, or T's defaults.
    template <class T>
    [[nodiscard]] static const T& Fx(const RenderView& view) {
        static const T kDefaults{};
        const auto* set = dynamic_cast<const FxParameterSet*>(view.fx);
        const FxParameterBlockOf<T>* block = set != nullptr ? set->Find<T>() : nullptr;
        return block != nullptr ? block->value : kDefaults;
    }

    // A pass of "simple_vs" (or `vertex`) and `pixel`; null when a container is missing or the
    // pass cannot be set up. Other jobs of the post-effect layer make their passes with it too.
    static PostEffectDrawPass* MakePass(const PipelineSetupDesc& desc, const char* pixel,
                                        const char* vertex = "simple_vs");
    static void ReleasePass(PostEffectDrawPass*& pass);

protected:

    // The view's camera (the first when its index is out of range).
    [[nodiscard]] static const FrameCamera& CameraOf(const RenderView& view);
    // The camera's (n f, f, n, n - f) that turns stored depth into view distance; false when
    // its distances give no usable depth (no camera, near not before far).
    [[nodiscard]] static bool DepthParametersOf(const FrameCamera& camera, float out[4]);

    [[nodiscard]] ImplGpu::RenderingContextGpu* Context() const;
    [[nodiscard]] RenderTargetTable* Table() const;
    // The view's drawn size: its view renderer's, else the render size.
    [[nodiscard]] TargetSize ViewSizeOf(const RenderView& view) const;
    // The scissor over the view's part of a target of `size`, scaled from the render size.
    [[nodiscard]] TargetSize ScaledToTarget(const RenderView& view, TargetSize size) const;
    void SetScissor(uint32_t right, uint32_t bottom) const;
    void SetBlend(bool enabled, uint32_t source, uint32_t dest) const;

    // Draws into a table target (viewport its size).
    bool DrawInto(uint32_t slot, PostEffectDrawPass* pass, const PostEffectBindings& bindings) const;
    bool DrawInto(const RenderTargetHandle& target, PostEffectDrawPass* pass, const PostEffectBindings& bindings) const;
    // Draws into a loose render target (viewport its size).
    bool DrawIntoTexture(IRenderResource* target, PostEffectDrawPass* pass, const PostEffectBindings& bindings) const;
    // A render-target texture and its view; false when the device refuses.
    bool MakeTexture(uint32_t width, uint32_t height, uint8_t format, IRenderResource** texture,
                     IRenderResource** view) const;
    static void ReleaseTexture(IRenderResource*& texture, IRenderResource*& view);
    // The view of a table slot.
    [[nodiscard]] IRenderResource* ViewOf(uint32_t slot) const;
    [[nodiscard]] TargetSize SizeOf(uint32_t slot) const;

    // Binds a texture and its sampler at the next free slot of `bindings`.
    static void AddTexture(PostEffectBindings& bindings, IRenderResource* texture, const SamplerDescription* sampler);

    PipelineSetupDesc setup_;

private:
    RenderTargetHandle target_;
};

}  // namespace rk::vadrel
