#include "engine/devtools/gfx/aabb_viewer.h"

#include "engine/core/dev/debug_drawer.h"
#include "engine/framework/game/game_object.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/visual/goc_visual_user_model.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"

namespace rk::gfx {

namespace {

// A list that owns no buffer yet: the first growth takes one from the allocator.
template <class T>
qel::ut::Array<T*> EmptyAabbViewerList(qel::fnd::IAllocator* allocator) {
    return qel::ut::Array<T*>(nullptr, 0, 0, allocator);
}

template <class T>
void CollectAabbViewerComponents(const game::GameObject& object, qel::ut::Array<T*>& list) {
    for (game::GOComponent* component : object.GetComponentList()) {
        if (component->GetClassRecord() != nullptr && T::GetStaticClass()->Matches(component->GetClassRecord())) {
            (void)list.PushBack(static_cast<T*>(component));
        }
    }
}

void DrawAabbViewerBox(dbg::DebugDrawer& drawer, const GOCVisual& visual, const vadrel::ModelInstance* instance) {
    if (!visual.IsVisible() || instance == nullptr || instance->bounds == nullptr) return;
    const float* box = instance->bounds;
    drawer.DrawBoxMinMax({box[0], box[1], box[2], 0.0f}, {box[3], box[4], box[5], 0.0f}, AabbViewer::kBoxColor,
                         0.0f, dbg::DebugDrawFilter{});
}

template <class T>
void ReleaseAabbViewerList(qel::ut::Array<T*>& list) {
    qel::fnd::IAllocator* allocator = list.GetAllocator();
    list.Release();
    list = EmptyAabbViewerList<T>(allocator);
}

}  // namespace

dev::ViewerBase* AabbViewer::Create(qel::fnd::IAllocator* allocator) { return new (allocator) AabbViewer(allocator); }

AabbViewer::AabbViewer(qel::fnd::IAllocator* allocator) noexcept
    : ViewerContextBase(allocator),
      visualModels_(EmptyAabbViewerList<GOCVisualModel>(allocator)),
      userModels_(EmptyAabbViewerList<GOCVisualUserModel>(allocator)) {}

AabbViewer::~AabbViewer() {
    ReleaseAabbViewerList(userModels_);
    ReleaseAabbViewerList(visualModels_);
}

void AabbViewer::CollectComponents(const game::GameObject& object) {
    CollectAabbViewerComponents(object, visualModels_);
    CollectAabbViewerComponents(object, userModels_);
}

void AabbViewer::DrawBoxes(dbg::DebugDrawer& drawer) const {
    for (const GOCVisualModel* model : visualModels_) DrawAabbViewerBox(drawer, *model, model->GetModelInstance());
    for (const GOCVisualUserModel* model : userModels_) DrawAabbViewerBox(drawer, *model, model->GetModelInstance());
}

void AabbViewer::ClearComponents() {
    visualModels_.Clear();
    userModels_.Clear();
}

}  // namespace rk::gfx
