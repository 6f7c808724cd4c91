#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/camera/camera_parameter.h"

namespace app_cmn::camera {

class CameraController;
class CameraInterpolator;

// One node of a camera frame's blend tree: a shown controller, or a blend from an older
// branch to a newer one.
struct CameraBlendNode {
    CameraBlendNode* newer = nullptr;
    CameraBlendNode* older = nullptr;
    CameraController* controller = nullptr;  // one reference while set
    CameraInterpolator* blend = nullptr;     // one reference while set
    CameraParameter parameter;
    uint8_t showing = 0;  // the node activated its controller
};

// The blend tree of a camera frame. Nodes come from the allocator the tree was made with.
class CameraBlendTree {
public:
    explicit CameraBlendTree(qel::fnd::IAllocator* allocator) : allocator_(allocator) {}
    ~CameraBlendTree() { Clear(); }
    CameraBlendTree(const CameraBlendTree&) = delete;
    CameraBlendTree& operator=(const CameraBlendTree&) = delete;

    // Shows the controller: blended from the current tree when a blend is given, at once
    // otherwise. `current` seeds the older side of a blend that starts from no tree.
    void Show(CameraController* controller, CameraInterpolator* blend, const CameraParameter& current);
    // Every node showing the controller lets it go.
    void Forget(CameraController* controller);
    // The root blend ends at once: its newer side becomes the root.
    void FinishBlend();
    // Post-order evaluation; finished blends collapse into their newer side.
    void Evaluate(float deltaTime);
    // Destroys the tree, deactivating every controller a node still shows.
    void Clear();

    [[nodiscard]] CameraBlendNode* GetRoot() const { return root_; }
    [[nodiscard]] bool IsShowing(const CameraController* controller) const;

private:
    CameraBlendNode* MakeNode();
    void DestroyNode(CameraBlendNode* node);
    void DestroySubtree(CameraBlendNode* node);
    CameraBlendNode* EvaluateNode(CameraBlendNode* node, float deltaTime);

    qel::fnd::IAllocator* allocator_;
    CameraBlendNode* root_ = nullptr;
};

}  // namespace app_cmn::camera
