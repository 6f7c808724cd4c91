#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/render/gfx/effect/effect_frame_parameters.h"
#include "engine/render/gfx/effect/effect_handle.h"
#include "engine/render/gfx/effect/effect_instance.h"
#include "engine/render/gfx/effect/effect_work_queue.h"

namespace rk::vadrel {
class PrimitivePrograms;
class VisualModelInstance;
}
namespace rk::gfx {
class RenderingEngine;
}

namespace rk::eff {

class ResEffect;
class EffectPassRenderable;

// What the effect system hands the runtime with each new effect.
struct EffectCreateInfo {
    const ResEffect* resource = nullptr;
    // The model instance of the visual model the effect is attached to (none when null),
    // held while the effect is made, and two of its values: its first material slot's
    // parameters and its count of skinning nodes (0 for fewer than two).
    const vadrel::VisualModelInstance* modelInstance = nullptr;
    const void* modelData = nullptr;
    uint32_t modelValue = 0;
};

// The create info of an effect of `resource` attached to `instance` (null: to none).
[[nodiscard]] EffectCreateInfo MakeEffectCreateInfo(const ResEffect* resource,
                                                    const vadrel::VisualModelInstance* instance);

// The particle runtime: it makes the running effects, simulates them in the process jobs of
// each game step, prepares their sprites in the frame's prepare jobs and draws them through
// a renderable in each render list: an effect is drawn in the list its draw group names, or,
// with a draw group that names none, in the list of its draw pass's group.
class EffectRuntime {
public:
    static constexpr uint32_t kDrawPassCount = 4;
    static constexpr uint32_t kLayerCount = 32;
    static constexpr uint32_t kRenderListCount = 10;
    static constexpr size_t kRenderableSize = 96;

    EffectRuntime();
    EffectRuntime(const EffectRuntime&) = delete;
    EffectRuntime& operator=(const EffectRuntime&) = delete;
    ~EffectRuntime();

    // The programs the particles are drawn with; without them the graphics object's main
    // pipeline's primitive programs, and without those nothing is drawn.
    void SetPrimitivePrograms(const vadrel::PrimitivePrograms* programs) { programs_ = programs; }

    // Writes the new effect's handle, or the null handle when the runtime is shut down or
    // there is no effect data. A relocated image is required.
    void CreateInstance(EffectHandle* out, const void* effectData, const EffectCreateInfo& info, uint32_t reserved0,
                        uint32_t userValue, uint32_t reserved1);

    [[nodiscard]] EffectWorkQueue* GetProcessQueue() { return &processQueue_; }
    [[nodiscard]] EffectWorkQueue* GetSerialQueue() { return &serialQueue_; }
    [[nodiscard]] EffectWorkQueue* GetPrepareQueue() { return &prepareQueue_; }

    // Ends the finished effects and queues the others for this step's simulation.
    void BeginProcess(float deltaTime, uint32_t stepWord, uint32_t mode);
    void AfterProcess();
    void CommitFrameParameters();
    void BeginUpdate();
    void UpdateStageA();
    [[nodiscard]] bool IsReadyForPrepare() const { return readyForPrepare_.load(std::memory_order_acquire); }
    void UpdateStageB(uint32_t mode);
    // Publishes the prepared sprites for the draw passes.
    void FinishFrame();
    // Queues every started effect for the asynchronous prepare jobs.
    void PrepareRender(const EffectRenderContext& context);
    void PrepareRenderMesh(const EffectRenderContext& context);
    // Puts a renderable in each render list that has sprites to draw (and takes it out of the
    // others); the next frame the renderer draws draws the sprites FinishFrame published last.
    void Render(const EffectRenderContext& context);
    void SetView(uint32_t viewIndex, const qel::math::Matrix44& view, const qel::math::Matrix44& projection,
                 float nearDistance, float farDistance);
    void Pause();
    void Resume();
    void SetFrameParameters(const EffectFrameParameters& parameters);
    [[nodiscard]] const EffectFrameParameters& GetFrameParameters() const { return pending_; }
    void SetLayerTimeScales(const float* scales, uint32_t count);
    // Ends every effect; every handle of this runtime is dead afterwards.
    void Shutdown(uint32_t mode);

    // A render list whose effects stand in a space of their own (a 2D layout's scene units,
    // say) is drawn with that space's camera instead of the camera of the view it is drawn
    // in; the camera stays until cleared.
    void SetListCamera(uint32_t list, const qel::math::Matrix44& view, const qel::math::Matrix44& projection);
    void ClearListCamera(uint32_t list);
    [[nodiscard]] bool HasListCamera(uint32_t list) const;
    // The list's own camera; false, leaving both alone, when it has none.
    bool GetListCamera(uint32_t list, qel::math::Matrix44* view, qel::math::Matrix44* projection) const;
    // Where the list's particles are drawn among the list's other renderables (smaller keys
    // first): just after what they belong to, say. From then on the runtime's renderable is
    // put in again each frame, so that it runs first among the renderables of its key.
    void SetListSortKey(uint32_t list, uint8_t key);
    [[nodiscard]] uint8_t GetListSortKey(uint32_t list) const;

    // Draws render list `list`'s published sprites as camera-facing quads, through the
    // list's own camera when it has one; the renderables call it.
    void DrawList(uint32_t list, void* renderingContext, const qel::math::Matrix44& view, const qel::math::Matrix44& projection);
    // The pass an effect is drawn in: the user value when it names a pass, else the pass of
    // the image's draw mode.
    [[nodiscard]] static uint32_t SelectDrawPass(const EffectInstance& instance, uint32_t userValue);

    [[nodiscard]] bool IsEnabled() const { return enabled_ != 0; }
    [[nodiscard]] bool IsPaused() const { return paused_; }
    // Effects not stopped yet.
    [[nodiscard]] uint32_t GetRunningCount() const;
    // Effects the runtime still holds (running, or stopped and playing out).
    [[nodiscard]] uint32_t GetLiveCount() const;
    [[nodiscard]] uint32_t GetCreatedCount() const { return createdCount_; }
    [[nodiscard]] uint32_t GetLastUserValue() const { return lastUserValue_; }
    // What the last effect made was told of its model.
    [[nodiscard]] const EffectCreateInfo& GetLastCreateInfo() const { return lastCreateInfo_; }
    // The render list an effect is drawn in.
    [[nodiscard]] static uint32_t SelectRenderList(uint32_t drawGroup, uint32_t pass);
    // Sprites published for a render list, and the ones its last draw drew.
    [[nodiscard]] size_t GetPublishedSpriteCount(uint32_t list) const;
    [[nodiscard]] uint32_t GetDrawnSpriteCount(uint32_t list) const { return list < kRenderListCount ? drawn_[list] : 0; }
    [[nodiscard]] const EffectFrameParameters& GetCommittedFrameParameters() const { return committed_; }
    [[nodiscard]] uint32_t GetRenderCount() const { return renderCount_; }
    // Whether the runtime's renderable is in render list `list`.
    [[nodiscard]] bool IsListShown(uint32_t list) const;
    [[nodiscard]] uint32_t GetPauseChanges() const { return pauseChanges_; }

private:
    struct Entry {
        EffectSlot slot;
        std::unique_ptr<EffectInstance> instance;
        uint32_t pass = 0;
    };

    [[nodiscard]] Entry* TakeEntry();
    [[nodiscard]] const vadrel::PrimitivePrograms* ProgramsForDraw() const;
    void EndFinishedEffects();
    void RegisterRenderables();
    void DetachRenderables();

    // Entries never move, so slot addresses stay valid for the runtime's life. The game's
    // thread makes effects while the frame jobs walk the entries, hence the lock.
    mutable std::mutex entriesLock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    // Effects whose slots were taken over while the frame jobs may still hold them: deleted
    // at the next step, when no job runs.
    std::vector<std::unique_ptr<EffectInstance>> retired_;
    uint8_t enabled_ = 1;
    bool paused_ = false;
    uint32_t createdCount_ = 0;
    uint32_t lastUserValue_ = 0;
    EffectCreateInfo lastCreateInfo_;
    uint32_t seedCounter_ = 0;
    std::array<float, kLayerCount> layerScales_{};
    EffectWorkQueue processQueue_;
    EffectWorkQueue serialQueue_;
    EffectWorkQueue prepareQueue_;
    std::atomic<bool> readyForPrepare_{false};
    EffectFrameParameters pending_;
    EffectFrameParameters committed_;
    const vadrel::PrimitivePrograms* programs_ = nullptr;
    // Published sprites per pass; the draws read them while the next frame's jobs prepare.
    mutable std::mutex publishLock_;
    std::array<std::vector<ParticleSprite>, kRenderListCount> published_;
    std::array<uint32_t, kRenderListCount> drawn_{};
    struct ListCamera {
        bool set = false;
        qel::math::Matrix44 view{};
        qel::math::Matrix44 projection{};
    };
    // Read by the draws, written by the game's thread: under the publish lock.
    std::array<ListCamera, kRenderListCount> listCameras_{};
    // The lists given a sort key.
    std::array<bool, kRenderListCount> placed_{};
    // Renderer objects are made in place: the runtime owns their storage.
    struct RenderableStorage {
        alignas(16) std::byte bytes[kRenderableSize];
    };
    std::array<RenderableStorage, kRenderListCount> renderableStorage_{};
    std::array<EffectPassRenderable*, kRenderListCount> renderables_{};
    uint32_t renderCount_ = 0;
    uint32_t pauseChanges_ = 0;
};

}  // namespace rk::eff
