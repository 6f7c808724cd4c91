#include "engine/render/gfx/visual/visual_model_instance.h"

#include <algorithm>
#include <cmath>

#include "engine/framework/game/game_object.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/gfx/engine/render_texture_provider.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/resource/item_pool.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"

namespace rk::gfx {
namespace {

// The first three columns of every row, the translation row included.
bool VisualMatrixMoved(const float* a, const float* b) {
    for (uint32_t row = 0; row < 4; ++row) {
        for (uint32_t column = 0; column < 3; ++column) {
            if (std::fabs(a[row * 4 + column] - b[row * 4 + column]) > VisualModelInstance::kMatrixTolerance) return true;
        }
    }
    return false;
}

void AddVisualProperty(ModelPropertyMap& map, const char* name, bool when, uint32_t value = 1) {
    if (when) map[name] = value;
}

}  // namespace

ModelPropertyMap VisualModelInstance::BuildProperties(const VisualModelDescription& description) {
    ModelPropertyMap map;
    const uint32_t flags = description.renderFlags;
    const bool gi = description.giTextures[0] != nullptr;
    AddVisualProperty(map, "IsSky", description.isSky != 0);
    AddVisualProperty(map, "UseGI", gi);
    AddVisualProperty(map, "UseGIPRT", gi && description.useGiPrt != 0);
    AddVisualProperty(map, "UseGISG", gi && description.useGiSg != 0);
    AddVisualProperty(map, "IsOccluder", description.isOccluder != 0);
    AddVisualProperty(map, "DisableColorDraw", description.disableColorDraw != 0);
    AddVisualProperty(map, "UseSkeltalAnim", description.skeleton != nullptr || description.parentId != 0);
    AddVisualProperty(map, "IsHeightmapReactor", (flags & kHeightmapReactor) != 0);
    AddVisualProperty(map, "NoMaterialOptimize", (flags & kNoMaterialOptimize) != 0);
    AddVisualProperty(map, "NoControlRenderOption", (flags & kNoControlRenderOption) != 0);
    // An explicit "off" differs from saying nothing.
    if ((flags & kShadowCastOn) != 0) {
        map["IsShadowCaster"] = 1;
    } else if ((flags & kShadowCastGiven) != 0) {
        map["IsShadowCaster"] = 0;
    }
    if ((flags & kShadowReceiveOn) != 0) {
        map["IsShadowReceive"] = 1;
    } else if ((flags & kShadowReceiveGiven) != 0) {
        map["IsShadowReceive"] = 0;
    }
    AddVisualProperty(map, "RenderColorMask", (flags & kRenderColorMask) != 0);
    AddVisualProperty(map, "SceneEditorRender", (flags & kSceneEditorRender) != 0);
    return map;
}

int32_t VisualModelInstance::SortValueOf(uint32_t flags) {
    if ((flags & kSortMinusOne) != 0) return -1;
    if ((flags & kSortMinusTwo) != 0) return -2;
    return kDefaultSortValue;
}

// The category of a model is its first material's; a model whose first material is not
// bound (or is no material) has category 0.
uint32_t VisualModelInstance::FirstMaterialCategory(const vadrel::MeshResource& model) {
    const vadrel::Material* first = model.GetMaterialCount() != 0 ? model.GetMaterial(0) : nullptr;
    return first != nullptr ? first->GetCategory() : 0;
}

bool VisualModelInstance::Create(GOCVisualModel& component, const VisualModelDescription& description) {
    if (description.model == nullptr) return false;
    Graphics* graphics = Graphics::GetInstance();
    RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    if (engine == nullptr) return false;
    ModelDescription model;
    std::copy(std::begin(description.giTextures), std::end(description.giTextures), model.giTextures);
    model.model = description.model->GetModelData();
    model.properties = BuildProperties(description);
    vadrel::ModelData* object = engine->CreateModelInstance(model);
    if (object == nullptr) return false;
    vadrel::VisualModelInstance* made = engine->CreateModel(object, model);
    object->Release();
    if (made == nullptr) return false;
    if (instance_ != nullptr) instance_->Release();
    instance_ = made;
    renderFlags_ = BuildModelRenderFlags(model.properties);
    category_ = description.categoryOverride != VisualModelDescription::kNone ? description.categoryOverride
                                                                              : FirstMaterialCategory(*model.model);
    if (description.userValue != VisualModelDescription::kNoUserValue) {
        instance_->SetValue(static_cast<uint32_t>(description.userValue));
    }
    if ((description.renderFlags & kShadowReceiveOn) != 0) instance_->SetBoolParameter2(true);
    if (selection_ >= 1) {
        const int32_t index = selection_;
        selection_ = -1;
        SetSelection(index);
    }
    sortValue_ = SortValueOf(description.renderFlags);
    cullingEnabled_ = description.cullingEnabled != 0;
    // The instance keeps its model's box unless the component never culls it.
    if (!cullingEnabled_) instance_->SetBounds(nullptr, false);
    component.Update(0, game::StepTiming{});
    if (description.itemPoolGroup != VisualModelDescription::kNone) {
        RenderTextureProvider* provider = engine->GetRenderTextureProvider();
        auto* pool = provider != nullptr ? dynamic_cast<vadrel::ItemPool*>(provider->GetInstanceList(
                                               static_cast<int32_t>(description.itemPoolGroup), category_))
                                         : nullptr;
        if (pool != nullptr) (void)vadrel::ItemPool::Attach(pool, instance_, nullptr, 0, ~0u, vadrel::ModelInstance::kTag);
    }
    return true;
}

bool VisualModelInstance::Recreate(GOCVisualModel& component, const VisualModelDescription& description) {
    Release();
    return Create(component, description);
}

void VisualModelInstance::Release() {
    if (instance_ == nullptr) return;
    vadrel::ItemPool::DetachObject(instance_);
    instance_->bounds = nullptr;
    instance_->Release();
    instance_ = nullptr;
}

qel::math::Aabb VisualModelInstance::GetBounds() const {
    float box[8];
    if (instance_ == nullptr || !instance_->GetBoundingBox(box)) return {};
    return {{box[0] * scale_, box[1] * scale_, box[2] * scale_, 0.0f}, {box[4] * scale_, box[5] * scale_, box[6] * scale_, 0.0f}};
}

void VisualModelInstance::SetSelection(int32_t index) {
    if (index == selection_) return;
    selection_ = index;
    if (instance_ == nullptr) return;
    selectionMask_.enable = 1;
    selectionMask_.changed = 1;
    selectionMask_.mask = 1u << (static_cast<uint32_t>(index) & 31u);
}

void VisualModelInstance::HandBounds(const float box[6], bool world) {
    std::copy(box, box + 6, bounds_);
    instance_->SetBounds(bounds_, world);
}

void VisualModelInstance::ApplyWorldMatrix(const qel::math::Matrix44& world) {
    float scaled[16];
    for (uint32_t row = 0; row < 4; ++row) {
        const float factor = row < 3 ? scale_ : 1.0f;
        for (uint32_t column = 0; column < 4; ++column) scaled[row * 4 + column] = world.m[row][column] * factor;
    }
    if (!instance_->IsFlag30Set()) {
        instance_->SetWorldMatrix(scaled);
        return;
    }
    // A committed instance takes only a matrix that really moved, and drops the commit
    // around the change.
    const auto* current = reinterpret_cast<const float*>(instance_->GetWorldHistory().GetCurrent());
    if (current != nullptr && !VisualMatrixMoved(scaled, current)) return;
    instance_->SetFlag30(false);
    instance_->SetWorldMatrix(scaled);
    instance_->SetFlag30(true);
}

void VisualModelInstance::OnVisualChanged(GOCVisualModel& component, uint32_t kind, uint32_t argument,
                                          const void* data) {
    (void)argument;
    if (kind == GOCVisual::kVisibilityChanged) {
        if (instance_ != nullptr) instance_->SetVisible(component.IsVisible());
    } else if (kind == GOCVisual::kTransformChanged) {
        if (instance_ != nullptr && data != nullptr) ApplyWorldMatrix(*static_cast<const qel::math::Matrix44*>(data));
        math::Transform node;
        if (cullingEnabled_ && boundsNode_ >= 0 && instance_ != nullptr &&
            component.GetNodeTransform(GOCVisualModel::kModelSpace, boundsNode_, &node)) {
            const qel::math::Aabb& local = component.GetLocalBounds();
            const float box[6] = {local.min.x + node.position.x, local.min.y + node.position.y,
                                  local.min.z + node.position.z, local.max.x + node.position.x,
                                  local.max.y + node.position.y, local.max.z + node.position.z};
            HandBounds(box, true);
        }
        transformApplied_ = 1;
    } else if (kind == GOCVisual::kBoundsOriginChanged) {
        if (!cullingEnabled_ || instance_ == nullptr || data == nullptr || scale_ == 0.0f) return;
        const auto* box = static_cast<const qel::math::Aabb*>(data);
        const float scaled[6] = {box->min.x / scale_, box->min.y / scale_, box->min.z / scale_,
                                 box->max.x / scale_, box->max.y / scale_, box->max.z / scale_};
        HandBounds(scaled, false);
    }
}

bool VisualModelInstance::SetParameterVector(const char* name, const float value[4]) {
    vadrel::ParameterValueSet* slot = instance_ != nullptr ? instance_->GetFirstSlotParameters() : nullptr;
    return slot != nullptr && slot->SetFloat4ArrayByName(name, value, 1);
}

bool VisualModelInstance::SetParameterBool(const char* name, uint8_t value) {
    vadrel::ParameterValueSet* slot = instance_ != nullptr ? instance_->GetFirstSlotParameters() : nullptr;
    return slot != nullptr && slot->SetBoolByName(name, value);
}

void VisualModelInstance::ClearMaterialAnimation() {
    if (instance_ != nullptr) instance_->SetMaterialColorPlayer(nullptr);
}
void VisualModelInstance::ClearTexturePatternAnimation() {
    if (instance_ != nullptr) instance_->SetPatternPlayer(nullptr);
}
void VisualModelInstance::ClearTextureSrtAnimation() {
    if (instance_ != nullptr) instance_->SetTexCoordPlayer(nullptr);
}
void VisualModelInstance::ClearVisibilityAnimation() {
    if (instance_ != nullptr) instance_->SetVisibilityPlayer(nullptr);
}
void VisualModelInstance::ResetMaterialAnimation() {
    if (instance_ != nullptr) instance_->RestoreMaterialColors();
}
void VisualModelInstance::ResetTextureSrtAnimation() {
    if (instance_ != nullptr) instance_->ResetTexCoordAnimation();
}
void VisualModelInstance::ResetVisibilityAnimation() {
    if (instance_ != nullptr) instance_->ResetVisibility();
}

void VisualModelInstance::SetBoneMatrix(uint32_t bone, const float matrix[16]) {
    if (instance_ != nullptr) instance_->SetNodeMatrix(bone, matrix);
}

VisualModelList::VisualModelList(qel::fnd::IAllocator* allocator) : VisualStepListener(allocator), visuals_(allocator) {
    (void)visuals_.Reserve(kReserved);
}

bool VisualModelList::Counts(const GOCVisualModel* visual) {
    return visual != nullptr && visual->GetModelInstance() != nullptr && !visual->GetInstanceHolder()->IsListExempt();
}

void VisualModelList::OnVisualRemoved(GOCVisualModel* visual) {
    if (Counts(visual)) (void)visuals_.RemoveSwap(visual);
}

void VisualModelList::OnVisualChanged(GOCVisualModel* visual) {
    if (Counts(visual) && !visuals_.Contains(visual)) (void)visuals_.PushBack(visual);
}

}  // namespace rk::gfx
