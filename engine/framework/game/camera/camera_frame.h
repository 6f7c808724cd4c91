#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/math/matrix.h"
#include "engine/framework/game/camera/camera_blend_tree.h"
#include "engine/framework/game/camera/camera_parameter.h"
#include "engine/framework/game/game_object.h"

namespace app_cmn::camera {

class CameraController;
class CameraInterpolator;
class CameraModifier;

// A game object that keeps a priority-ordered set of camera controllers, blends from the
// shown one to a newly shown one, and once per step turns the result into a view matrix for
// its listener. It is driven by messages (push, pop, finish blend, reset).
class CameraFrame : public rk::game::GameObject {
public:
    static constexpr uint32_t kFlagEnabled = 0x01;
    static constexpr uint32_t kFlagViewComputed = 0x02;
    static constexpr uint32_t kFlagTreeEvaluated = 0x04;
    static constexpr uint32_t kFlagMakeViewportRecord = 0x10;

    // The one listener of a frame (the application's camera bridge).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnStart(const CameraProjection& projection) = 0;
        virtual void OnUpdate(const qel::math::Matrix44& viewMatrix, const CameraProjection& projection) = 0;
    };

    // What a frame with kFlagMakeViewportRecord makes at start.
    struct ViewportRecord {
        uint32_t frameHandle;
        void* reserved;
        float aspect;
    };

    struct Entry {
        CameraController* controller;
        uint32_t priority;
    };

    static const rk::game::ClassNode kClassNode;

    explicit CameraFrame(qel::fnd::IAllocator* allocator);
    ~CameraFrame() override;

    [[nodiscard]] const void* GetClass() const override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // Offers the message to the pushed controllers, last pushed entry first.
    bool OnMessage(rk::fnd::Message& message) override;
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    // Entries stay in descending priority; a new entry goes before older ones of equal
    // priority. The first entry is the shown controller.
    void PushCamera(CameraController* controller, uint32_t priority, CameraInterpolator* blend);
    void PopCamera(CameraController* controller, CameraInterpolator* blend);
    void FinishBlend() { tree_.FinishBlend(); }
    void ResetControllers();

    // The look-at matrix of a view.
    [[nodiscard]] static qel::math::Matrix44 GetViewMatrix(const CameraView& view);

    void SetListener(Listener* listener) { listener_ = listener; }
    void AddModifier(CameraModifier* modifier) { modifiers_.PushBack(modifier); }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    void SetStartProjection(const CameraProjection& projection) { startProjection_ = projection; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    [[nodiscard]] uint32_t GetFlags() const { return flags_; }

    [[nodiscard]] const CameraParameter& GetCurrent() const { return current_; }
    [[nodiscard]] const CameraParameter& GetOutput() const { return output_; }
    [[nodiscard]] const CameraView& GetView() const { return view_; }
    [[nodiscard]] const qel::math::Matrix44& GetViewMatrixResult() const { return viewMatrix_; }
    [[nodiscard]] const qel::ut::Array<Entry>& GetEntries() const { return entries_; }
    [[nodiscard]] const CameraBlendTree& GetTree() const { return tree_; }
    [[nodiscard]] const ViewportRecord* GetViewportRecord() const { return viewportRecord_; }

private:
    void ReleaseEverything();

    CameraProjection startProjection_;
    CameraProjection outProjection_;
    CameraParameter current_;
    CameraParameter output_;
    CameraView view_;
    qel::ut::Array<Entry> entries_;
    CameraBlendTree tree_;
    qel::ut::Array<CameraModifier*> modifiers_;
    Listener* listener_ = nullptr;
    qel::math::Matrix44 viewMatrix_;
    int32_t viewport_ = -1;
    float timeScale_ = 1.0f;
    uint32_t flags_ = kFlagEnabled;
    ViewportRecord* viewportRecord_ = nullptr;
};

}  // namespace app_cmn::camera
