#include "engine/ui/orvanite/cast.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/text_layout.h"

namespace Orvanite {
namespace {

constexpr uint32_t kCropUseMask = 0x20001800u;
constexpr uint32_t kCropUseSlot1Only = 0x800u;
constexpr uint32_t kCropUseSlot0Only = 0u;
constexpr uint16_t kNoCrop = 0xFFFF;

uint32_t PivotTypeOf(uint32_t flags) { return (flags >> 19) & 0xF; }

std::array<float, 4> TransformPoint(const Matrix44& m, float x, float y) {
    std::array<float, 4> out{};
    for (int c = 0; c < 4; ++c) {
        out[c] = x * m[0][c] + y * m[1][c] + m[3][c];
    }
    return out;
}

uint8_t Lerp8(uint8_t a, uint8_t b, float t) {
    if (a == b) {
        return a;
    }
    return static_cast<uint8_t>(static_cast<int32_t>((static_cast<float>(b) - static_cast<float>(a)) * t + static_cast<float>(a)));
}

uint32_t LerpColor(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= static_cast<uint32_t>(Lerp8(static_cast<uint8_t>(a >> shift), static_cast<uint8_t>(b >> shift), t)) << shift;
    }
    return out;
}

}  // namespace

void DrawRecord::SetVertexColor(int32_t n, uint32_t color) {
    vertexColors[static_cast<size_t>(n & 3)] = color;
    const uint32_t bit = 1u << (n & 3);
    visibleMask = (color >> 24) != 0 ? (visibleMask | bit) : (visibleMask & ~bit);
}

void GetPivotOffset(uint32_t pivotType, float w, float h, float customX, float customY, float* x, float* y) {
    static constexpr float kX[9] = {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f};
    static constexpr float kY[9] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};
    if (pivotType <= 8) {
        *x = w * kX[pivotType];
        *y = h * kY[pivotType];
    } else {
        *x = customX;
        *y = customY;
    }
}

void SetSlotCoordinates(DrawRecord::TextureSlot* slot, const CropRect& rect, uint32_t flags) {
    float l = rect.left;
    float r = rect.right;
    float t = rect.top;
    float b = rect.bottom;
    if ((flags & 0x10) != 0) {
        std::swap(l, r);
    }
    if ((flags & 0x20) != 0) {
        std::swap(t, b);
    }
    using UV = std::array<float, 2>;
    switch (flags & 0xC0) {
        case 0x40: slot->uv = {UV{r, t}, UV{l, t}, UV{r, b}, UV{l, b}}; break;
        case 0x80: slot->uv = {UV{r, b}, UV{r, t}, UV{l, b}, UV{l, t}}; break;
        case 0xC0: slot->uv = {UV{l, b}, UV{r, b}, UV{l, t}, UV{r, t}}; break;
        default: slot->uv = {UV{l, t}, UV{l, b}, UV{r, t}, UV{r, b}}; break;
    }
}

Cast::Cast(Layer* layer, const CastRecord* record, Transform* transform, int32_t referenceDepth)
    : layer_(layer), record_(record), transform_(transform), flags_(record->flags), threeD_(layer->Is3D()) {
    const LayoutData& data = layer->Data();
    const uint32_t kind = record->flags & kCastKindMask;
    if (kind == kCastKindImage && (image_ = data.Get<ImageRecord>(record->kind)) != nullptr) {
        kind_ = kCastKindImage;
        width_ = image_->width;
        height_ = image_->height;
        std::copy(std::begin(image_->vertexColors), std::end(image_->vertexColors), vertexColors_);
        cropIndex_[0] = image_->startCrop[0];
        cropIndex_[1] = image_->startCrop[1];
        pivotType_ = PivotTypeOf(image_->flags);
        records_.resize(1);
        const auto* text = data.Get<TextRecord>(image_->text);
        if (text != nullptr && text->font != 0 && data.String(text->text) != nullptr) {
            text_ = std::make_unique<TextLayout>(this, image_, text);
        }
        CreateEffect(image_->effectKind, image_->effect);
    } else if (kind == kCastKindSlice && (slice_ = data.Get<SliceRecord>(record->kind)) != nullptr) {
        const uint64_t cellCount = static_cast<uint64_t>(slice_->columns) * slice_->rows;
        const auto* cells = data.Get<SliceCellRecord>(record->kind + sizeof(SliceRecord), cellCount);
        // A grid without cells has nothing to draw and no first cell to size its rows by.
        if (cells != nullptr && cellCount != 0) {
            kind_ = kCastKindSlice;
            width_ = slice_->width;
            height_ = slice_->height;
            std::copy(std::begin(slice_->vertexColors), std::end(slice_->vertexColors), vertexColors_);
            pivotType_ = PivotTypeOf(slice_->flags);
            for (uint64_t i = 0; i < cellCount; ++i) {
                cells_.push_back(SliceCell{&cells[i], 0.0f, 0.0f});
            }
            records_.resize(cellCount);
            CreateEffect(slice_->effectKind, slice_->effect);
        } else {
            slice_ = nullptr;
        }
    } else if (kind == kCastKindReference && (reference_ = data.Get<ReferenceRecord>(record->kind)) != nullptr) {
        kind_ = kCastKindReference;
        const auto* shown = data.Get<LayerRecord>(reference_->layer);
        if (shown != nullptr && referenceDepth < kMaxReferenceDepth && layer->GetScene()->GetProject()->TakeShownLayer()) {
            shownLayer_ = std::make_unique<Layer>(layer->GetScene(), shown, this, referenceDepth + 1);
            shownLayer_->SetAnimationById(reference_->animationId);
        }
    }
    transform_->dirty |= Transform::kDirtyGeometry | Transform::kDirtyCrop;
}

Cast::~Cast() = default;

ReferenceCast* Cast::AsReference() {
    return (record_->flags & kCastKindMask) == kCastKindReference ? static_cast<ReferenceCast*>(this) : nullptr;
}

void Cast::CreateEffect(uint32_t kind, uint64_t record) {
    const LayoutData& data = layer_->Data();
    const auto count = static_cast<uint32_t>(records_.size());
    if ((kind & 0xF) == 1) {
        if (const auto* trail = data.Get<TrailRecord>(record)) {
            const Project* project = layer_->GetScene() != nullptr ? layer_->GetScene()->GetProject() : nullptr;
            trail_ = std::make_unique<TrailEffect>(*trail, count, project != nullptr ? project->GetFrameRate() : 60.0f);
        }
    } else if ((kind & 0xF) == 2) {
        if (const auto* reflection = data.Get<ReflectionRecord>(record)) {
            reflection_ = std::make_unique<ReflectionEffect>(*reflection, count, threeD_);
        }
    }
}

const CropRef* Cast::GetSliceCropRefs(uint32_t* count) const {
    const CropRef* refs = slice_ != nullptr ? Data().Get<CropRef>(slice_->crops, slice_->cropCount) : nullptr;
    *count = refs != nullptr ? slice_->cropCount : 0;
    return refs;
}

uint32_t Cast::GetQuadFlags() const {
    if (image_ != nullptr) return image_->flags;
    return slice_ != nullptr ? slice_->flags : 0;
}

uint32_t Cast::BlendModeOf(uint32_t quadFlags) const {
    const Cast* shower = layer_->GetParentCast();
    if (shower != nullptr && shower->reference_ != nullptr && (shower->reference_->flags & 0x2) != 0) {
        return (shower->reference_->flags >> 2) & 0x3;
    }
    return quadFlags & 0xF;
}

bool Cast::ShowsText() const { return text_ != nullptr && image_ != nullptr && (image_->flags & 0x100) != 0; }

void Cast::SetText(const char* text) {
    if (text_ != nullptr) {
        text_->SetText(text);
    }
}

std::string_view Cast::GetName() const { return layer_->Data().Name(record_->name); }

const LayoutData& Cast::Data() const { return layer_->Data(); }

void Cast::SetHidden(bool hidden) { flags_ = hidden ? (flags_ | kCastHidden) : (flags_ & ~kCastHidden); }

void Cast::SetSize(float width, float height) {
    width_ = width;
    height_ = height;
    transform_->dirty |= Transform::kDirtyGeometry | (kind_ == kCastKindSlice ? Transform::kDirtyTransform : 0);
}

void Cast::SetVertexColorDirect(int32_t n, uint32_t color) {
    vertexColors_[static_cast<size_t>(n & 3)] = color;
    transform_->dirty |= Transform::kDirtyVertexColor;
}

bool Cast::UsesSlot(int32_t slot) const {
    if (image_ == nullptr) {
        return false;
    }
    const uint32_t use = image_->flags & kCropUseMask;
    return slot == 0 ? use != kCropUseSlot1Only : use != kCropUseSlot0Only;
}

const CropRef* Cast::GetCropRefs(int32_t slot, uint32_t* count) const {
    if (image_ == nullptr) {
        *count = 0;
        return nullptr;
    }
    *count = image_->cropCount[slot & 1];
    const CropRef* refs = Data().Get<CropRef>(image_->crops[slot & 1], *count);
    if (refs == nullptr) {
        *count = 0;
    }
    return refs;
}

bool Cast::SetCropIndex(int32_t index) {
    if (image_ == nullptr) {
        return false;
    }
    const int32_t slot = (image_->flags & kCropUseMask) == kCropUseSlot1Only ? 1 : 0;
    uint32_t count = 0;
    (void)GetCropRefs(slot, &count);
    if (index != -1 && (index < 0 || static_cast<uint32_t>(index) >= count)) {
        return false;
    }
    cropIndex_[slot] = index;
    transform_->dirty |= Transform::kDirtyCrop;
    return true;
}

void Cast::SetCropIndexAt(int32_t slot, int32_t index) {
    if (cropIndex_[slot & 1] != index) {
        cropIndex_[slot & 1] = index;
        transform_->dirty |= Transform::kDirtyCrop;
    }
}

void Cast::SetAnimatedCrop(int32_t slot, bool has, const CropRect& rect) {
    animatedCrop_[slot & 1] = has;
    if (has) {
        animatedRect_[slot & 1] = rect;
        transform_->dirty |= Transform::kDirtyCrop;
    }
}

void Cast::CopyStateFrom(const Cast& source) {
    flags_ = source.flags_;
    width_ = source.width_;
    height_ = source.height_;
    std::copy(std::begin(source.vertexColors_), std::end(source.vertexColors_), vertexColors_);
    cropIndex_[0] = source.cropIndex_[0];
    cropIndex_[1] = source.cropIndex_[1];
    animatedCrop_[0] = source.animatedCrop_[0];
    animatedCrop_[1] = source.animatedCrop_[1];
    animatedRect_[0] = source.animatedRect_[0];
    animatedRect_[1] = source.animatedRect_[1];
}

void Cast::AddChild(Cast* child) {
    child->parent_ = this;
    children_.push_back(child);
}

const Transform* Cast::ParentTransform(Cast* stop) const {
    if (parent_ != nullptr) {
        return parent_->transform_;
    }
    if (stop != nullptr) {
        return stop->transform_;
    }
    return layer_ != nullptr ? layer_->GetRootTransform() : nullptr;
}

void Cast::MarkChildren(uint32_t bits, uint32_t requiredFlag) {
    for (Cast* child : children_) {
        if (requiredFlag == 0 || (child->flags_ & requiredFlag) != 0) {
            child->transform_->dirty |= bits;
        }
    }
    if (shownLayer_ != nullptr) {
        for (Cast* root : shownLayer_->GetRootCasts()) {
            if (requiredFlag == 0 || (root->flags_ & requiredFlag) != 0) {
                root->transform_->dirty |= bits;
            }
        }
    }
}

void Cast::UpdateTransform(Cast* stop, float seconds) {
    if (kind_ == kCastKindReference && (stop == this || IsHidden())) {
        return;
    }
    Transform& t = *transform_;
    const Transform* parent = ParentTransform(stop);
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    const uint32_t cell = (flags_ >> 19) & 0xF;
    if (parent_ != nullptr && parent_->kind_ == kCastKindSlice && cell > 0 && cell <= parent_->cells_.size()) {
        offsetX = parent_->cells_[cell - 1].centerX;
        offsetY = parent_->cells_[cell - 1].centerY;
    }
    if (threeD_) {
        UpdateTransform3D(stop, parent, offsetX, offsetY);
    } else if ((t.dirty & Transform::kDirtyTransform) != 0) {
        t.ComputeWorld(parent != nullptr ? &parent->world : nullptr, offsetX, offsetY, false, 1.0f);
        if (InheritanceMode() != 0 && parent != nullptr) {
            // Only the parent's position is inherited.
            const float x = t.world[3][0];
            const float y = t.world[3][1];
            Matrix44 inverse;
            t.world = Multiply(t.world, Matrix44Inverse(&inverse, parent->world) ? inverse : parent->world);
            t.world[3][0] = x;
            t.world[3][1] = y;
        }
        MarkChildren(Transform::kDirtyTransform, 0);
        t.dirty = (t.dirty & ~Transform::kDirtyTransform) | Transform::kDirtyGeometry;
    }
    if ((t.dirty & Transform::kDirtyColor) != 0) {
        t.worldColor = (flags_ & kCastInheritColor) != 0 && parent != nullptr ? MultiplyColor(t.color, parent->worldColor) : t.color;
        t.dirty = (t.dirty & ~Transform::kDirtyColor) | Transform::kDirtyWorldColor;
        MarkChildren(Transform::kDirtyColor, kCastInheritColor);
    }
    if ((t.dirty & Transform::kDirtyColor2) != 0) {
        t.worldColor2 = (flags_ & kCastInheritColor2) != 0 && parent != nullptr ? AddColor(t.color2, parent->worldColor2) : t.color2;
        t.dirty = (t.dirty & ~Transform::kDirtyColor2) | Transform::kDirtyWorldColor2;
        MarkChildren(Transform::kDirtyColor2, kCastInheritColor2);
    }
    TakeDisplay(parent);
    if (kind_ == kCastKindReference && shownLayer_ != nullptr) {
        shownLayer_->Update(seconds);
        valid_ = true;
    }
}

void Cast::TakeDisplay(const Transform* parent) {
    Transform& t = *transform_;
    t.worldDisplay = (flags_ & kCastInheritDisplay) != 0 && parent != nullptr ? (t.display != 0 && parent->worldDisplay != 0) : t.display;
}

void Cast::UpdateTransform3D(Cast* stop, const Transform* parent, float offsetX, float offsetY) {
    Transform& t = *transform_;
    const uint32_t mode = InheritanceMode();
    if ((t.dirty & Transform::kDirtyTransform) != 0) {
        if (parent == nullptr) {
            t.ComputeWorld(nullptr, offsetX, offsetY, true, 1.0f);
        } else if (mode == kInheritPositionOnly) {
            // Orientation and scale come from the grandparent; the position goes through the
            // parent's matrix.
            const Transform* grand = parent_ != nullptr && parent_->parent_ != nullptr ? parent_->parent_->transform_
                                     : stop != nullptr && parent_ != nullptr      ? stop->transform_
                                                                                  : nullptr;
            t.ComputeWorld(grand != nullptr ? &grand->world : nullptr, offsetX, offsetY, true, 1.0f);
            const Matrix44& p = parent->world;
            const float x = t.position[0];
            const float y = t.position[1];
            const float z = t.position[2];
            for (int column = 0; column < 3; ++column) {
                t.world[3][column] = x * p[0][column] + y * p[1][column] + z * p[2][column] + p[3][column];
            }
        } else {
            t.ComputeWorld(&parent->world, offsetX, offsetY, true, 1.0f);
        }
        MarkChildren(Transform::kDirtyTransform, 0);
        t.dirty = (t.dirty & ~Transform::kDirtyTransform) | Transform::kDirtyGeometry;
    }
    if (parent != nullptr && (mode == 1 || mode == 2 || mode == 6 || mode == 7)) {
        // Follows the parent's position only: the orientation is the cast's own.
        const std::array<float, 4> translation = t.world[3];
        t.ComputeWorld(nullptr, offsetX, offsetY, true, 1.0f);
        t.world[3] = translation;
    }
}

void Cast::UpdateParentChain() {
    if (parent_ != nullptr) {
        parent_->UpdateParentChain();
    } else if (layer_ != nullptr && layer_->GetParentCast() != nullptr) {
        layer_->GetParentCast()->UpdateParentChain();
    }
    UpdateTransform(layer_ != nullptr ? layer_->GetParentCast() : nullptr, 0.0f);
}

std::array<float, 3> Cast::GetWorldPositionCached() const {
    const Matrix44& w = transform_->world;
    return {w[3][0], w[3][1], w[3][2]};
}

std::array<float, 3> Cast::GetWorldScaleCached() const {
    const Matrix44& w = transform_->world;
    std::array<float, 3> scale{};
    for (size_t row = 0; row < 3; ++row) {
        scale[row] = std::sqrt(w[row][0] * w[row][0] + w[row][1] * w[row][1] + w[row][2] * w[row][2]);
    }
    return scale;
}

std::array<float, 3> Cast::GetWorldRotationCached() const {
    const Matrix44& w = transform_->world;
    const std::array<float, 3> scale = GetWorldScaleCached();
    const float sx = scale[0] != 0.0f ? scale[0] : 1.0f;
    const float sy = scale[1] != 0.0f ? scale[1] : 1.0f;
    const float sz = scale[2] != 0.0f ? scale[2] : 1.0f;
    const float z = std::atan2(w[0][1] / sx, w[0][0] / sx);
    const float sineY = std::clamp(-w[0][2] / sx, -1.0f, 1.0f);
    float y = std::asin(sineY);
    float x = std::atan2(w[1][2] / sy, w[2][2] / sz);
    if (std::cos(y) < 0.0f) {
        y = kHalfTurn - y;
        x += kHalfTurn;
    }
    return {x, y, z};
}

std::array<float, 3> Cast::GetWorldPosition() {
    UpdateParentChain();
    return GetWorldPositionCached();
}

std::array<float, 3> Cast::GetWorldScale() {
    UpdateParentChain();
    return GetWorldScaleCached();
}

std::array<float, 3> Cast::GetWorldRotation() {
    UpdateParentChain();
    return GetWorldRotationCached();
}

std::array<float, 2> Cast::GetPivotPoint() const {
    if (image_ != nullptr) return {image_->pivotX, image_->pivotY};
    if (slice_ != nullptr) return {slice_->pivotX, slice_->pivotY};
    return {0.0f, 0.0f};
}

std::array<float, 2> Cast::GetWorldSize() {
    UpdateParentChain();
    const Matrix44& w = transform_->world;
    const float lengthX = std::sqrt(w[0][0] * w[0][0] + w[0][1] * w[0][1] + w[0][2] * w[0][2]);
    const float lengthY = std::sqrt(w[1][0] * w[1][0] + w[1][1] * w[1][1] + w[1][2] * w[1][2]);
    return {width_ * lengthX, height_ * lengthY};
}

void Cast::UpdateTree(float seconds, Cast* stop) {
    // Most casts of a frame changed nothing of their own; those only take their parent's
    // display, without the full update's set-up.
    const bool localChange = (transform_->dirty & kLocalChanges) != 0;
    if (!localChange && !threeD_ && kind_ != kCastKindReference) {
        TakeDisplay(ParentTransform(stop));
    } else {
        UpdateTransform(stop, seconds);
    }
    const bool changed = (transform_->dirty & Transform::kAllRender) != 0;
    if (changed && transform_->worldDisplay != 0) {
        RebuildVertices();
    }
    if (trail_ != nullptr || reflection_ != nullptr) {
        UpdateEffects(seconds, changed);
    }
    for (Cast* child : children_) {
        child->UpdateTree(seconds, stop);
    }
}

void Cast::StepShownLayer(float seconds) {
    if (shownLayer_ != nullptr && !IsHidden()) {
        shownLayer_->Update(seconds);
    }
}

// Out of line: few casts carry effects, and inlined they would make every cast's visit of the
// tree pay their set-up.
[[gnu::noinline]] void Cast::UpdateEffects(float seconds, bool changed) {
    if (trail_ != nullptr) {
        trail_->SetSuspended(transform_->worldDisplay == 0);
        trail_->Update(records_, seconds, changed);
    }
    if (reflection_ != nullptr) {
        reflection_->SetSuspended(transform_->worldDisplay == 0);
        if (changed) {
            reflection_->Update(records_);
        }
    }
}

void Cast::RebuildVertices() {
    if (kind_ == kCastKindImage) {
        RebuildImage();
    } else if (kind_ == kCastKindSlice) {
        RebuildSlice();
    }
    transform_->dirty &= ~Transform::kAllRender;
    valid_ = true;
}

void Cast::RebuildImage() {
    DrawRecord& record = records_[0];
    const Transform& t = *transform_;
    if (ShowsText()) {
        if ((t.dirty & (Transform::kDirtyGeometry | Transform::kDirtyVertexColor | Transform::kDirtyWorldColor |
                        Transform::kDirtyWorldColor2)) != 0) {
            text_->Rebuild();
        }
        return;
    }
    if ((t.dirty & Transform::kDirtyGeometry) != 0) {
        float px = 0.0f;
        float py = 0.0f;
        GetPivotOffset(pivotType_, width_, height_, image_->pivotX, image_->pivotY, &px, &py);
        const float x0 = -px;
        const float x1 = width_ - px;
        const float y0 = threeD_ ? py : -py;
        const float y1 = threeD_ ? py - height_ : height_ - py;
        record.corners = {TransformPoint(t.world, x0, y0), TransformPoint(t.world, x0, y1), TransformPoint(t.world, x1, y0),
                          TransformPoint(t.world, x1, y1)};
    }
    if ((t.dirty & (Transform::kDirtyVertexColor | Transform::kDirtyWorldColor)) != 0) {
        for (int32_t n = 0; n < 4; ++n) {
            record.SetVertexColor(n, MultiplyColor(vertexColors_[n], t.worldColor));
        }
    }
    record.flags = image_->flags;
    record.color2 = t.worldColor2;
    const std::vector<TextureList>& lists = layer_->GetScene()->GetProject()->GetTextureLists();
    for (int32_t slot = 0; slot < 2; ++slot) {
        if (!UsesSlot(slot)) {
            continue;
        }
        DrawRecord::TextureSlot& out = record.slots[slot];
        uint32_t count = 0;
        const CropRef* refs = GetCropRefs(slot, &count);
        const int32_t index = cropIndex_[slot];
        if (refs == nullptr || index < 0 || static_cast<uint32_t>(index) >= count || refs[index].list < 0 ||
            refs[index].texture < 0) {
            out.list = -1;
            out.texture = -1;
            continue;
        }
        if ((t.dirty & Transform::kDirtyCrop) == 0) {
            continue;
        }
        CropRect rect{};
        if (animatedCrop_[slot]) {
            rect = animatedRect_[slot];
            animatedCrop_[slot] = false;
        } else if (!TextureList::Resolve(lists, refs[index], &rect)) {
            rect = CropRect{};
        }
        out.list = refs[index].list;
        out.texture = refs[index].texture;
        SetSlotCoordinates(&out, rect, image_->flags);
    }
}

void Cast::RebuildSlice() {
    const Transform& t = *transform_;
    const uint32_t columns = slice_->columns;
    const uint32_t rows = slice_->rows;
    float px = 0.0f;
    float py = 0.0f;
    GetPivotOffset(pivotType_, width_, height_, slice_->pivotX, slice_->pivotY, &px, &py);
    const float cw = columns != slice_->fixedColumns ? (width_ - slice_->fixedWidth) / static_cast<float>(columns - slice_->fixedColumns) : 0.0f;
    const float rh = rows != slice_->fixedRows ? (height_ - slice_->fixedHeight) / static_cast<float>(rows - slice_->fixedRows) : 0.0f;
    const auto* refs = Data().Get<CropRef>(slice_->crops, slice_->cropCount);
    const std::vector<TextureList>& lists = layer_->GetScene()->GetProject()->GetTextureLists();
    const bool colors = (t.dirty & (Transform::kDirtyVertexColor | Transform::kDirtyWorldColor)) != 0 ||
                        ((t.dirty & Transform::kDirtyGeometry) != 0 && (flags_ & kCastKeepVertexColors) == 0);
    float y = 0.0f;
    for (uint32_t r = 0; r < rows; ++r) {
        const SliceCellRecord& first = *cells_[r * columns].record;
        const float rowHeight = (first.flags & 2) != 0 ? first.fixedHeight : rh;
        float x = 0.0f;
        for (uint32_t c = 0; c < columns; ++c) {
            const size_t i = r * columns + c;
            SliceCell& cell = cells_[i];
            const SliceCellRecord& cr = *cell.record;
            DrawRecord& record = records_[i];
            const float width = (cr.flags & 1) != 0 ? cr.fixedWidth : cw;
            if ((t.dirty & Transform::kDirtyGeometry) != 0) {
                const float left = x - px;
                const float right = left + width;
                const float top = y - py;
                const float bottom = top + rowHeight;
                cell.centerX = (left + right) / 2.0f;
                cell.centerY = (top + bottom) / 2.0f;
                record.corners = {TransformPoint(t.world, left, -top), TransformPoint(t.world, left, -bottom),
                                  TransformPoint(t.world, right, -top), TransformPoint(t.world, right, -bottom)};
                if (c > 0) {
                    record.corners[0] = records_[i - 1].corners[2];
                    record.corners[1] = records_[i - 1].corners[3];
                }
                if (r > 0) {
                    record.corners[2] = records_[i - columns].corners[3];
                    if (c == 0) {
                        record.corners[0] = records_[i - columns].corners[1];
                    }
                }
            }
            if (colors) {
                const float u[2] = {width_ != 0.0f ? x / width_ : 0.0f, width_ != 0.0f ? (x + width) / width_ : 0.0f};
                const float v[2] = {height_ != 0.0f ? y / height_ : 0.0f, height_ != 0.0f ? (y + rowHeight) / height_ : 0.0f};
                for (int32_t n = 0; n < 4; ++n) {
                    const float un = u[n / 2];
                    const float vn = v[n % 2];
                    const uint32_t top = LerpColor(vertexColors_[0], vertexColors_[2], un);
                    const uint32_t bottom = LerpColor(vertexColors_[1], vertexColors_[3], un);
                    const uint32_t corner = LerpColor(top, bottom, vn);
                    record.SetVertexColor(n, MultiplyColor(MultiplyColor(MultiplyColor(t.worldColor, cr.color), cr.vertexColors[n]), corner));
                }
            }
            record.flags = slice_->flags;
            record.color2 = t.worldColor2;
            if ((cr.flags & 0x20000000u) == 0) {
                uint32_t blended = 0xFF000000u;
                const float ca = static_cast<float>(cr.color2 >> 24) / 255.0f;
                const float wa = static_cast<float>(t.worldColor2 >> 24) / 255.0f;
                for (int shift = 0; shift < 24; shift += 8) {
                    const float sum = static_cast<float>((cr.color2 >> shift) & 0xFF) * ca +
                                      static_cast<float>((t.worldColor2 >> shift) & 0xFF) * wa;
                    blended |= (sum > 255.0f ? 255u : static_cast<uint32_t>(sum)) << shift;
                }
                record.color2 = blended;
            }
            if ((t.dirty & Transform::kDirtyCrop) != 0) {
                CropRect rect{};
                if (refs != nullptr && cr.crop != kNoCrop && cr.crop < slice_->cropCount) {
                    record.slots[0].list = refs[cr.crop].list;
                    record.slots[0].texture = refs[cr.crop].texture;
                    if (!TextureList::Resolve(lists, refs[cr.crop], &rect)) {
                        rect = CropRect{};
                    }
                    SetSlotCoordinates(&record.slots[0], rect, cr.flags);
                } else {
                    record.slots[0].list = -1;
                    record.slots[0].texture = -1;
                }
            }
            x += width;
        }
        y += rowHeight;
    }
}

void Cast::DrawQuads(DrawInterface& draw, void* context, const DrawRecord* records, int32_t count) {
    if (count <= 0) {
        return;
    }
    const uint32_t blend = BlendModeOf(records[0].flags);
    const std::vector<TextureList>& lists = layer_->GetScene()->GetProject()->GetTextureLists();
    if (threeD_) {
        draw.DrawQuads3D(context, this, records, count, lists, blend);
    } else {
        draw.DrawQuads2D(context, this, records, count, lists, blend);
    }
}

void Cast::Draw(DrawInterface& draw, void* context) {
    if (IsHidden() || transform_->worldDisplay == 0) {
        return;
    }
    if (kind_ == kCastKindReference) {
        if (shownLayer_ != nullptr && !shownLayer_->IsHidden() && !shownLayer_->GetRootCasts().empty()) {
            draw.BeginLayer(context, *shownLayer_);
            for (Cast* root : shownLayer_->GetRootCasts()) {
                root->DrawTree(draw, context);
            }
            draw.EndLayer(context, *shownLayer_);
        }
        return;
    }
    if (!valid_ || records_.empty()) {
        return;
    }
    const std::vector<TextureList>& lists = layer_->GetScene()->GetProject()->GetTextureLists();
    if (hook_ != nullptr) {
        hook_->BeforeDraw(*this, draw, context);
    }
    if (kind_ == kCastKindImage) {
        if (ShowsText()) {
            text_->Draw(draw, context);
        } else if (records_[0].visibleMask != 0) {
            DrawEffects(draw, context, lists);
            DrawQuads(draw, context, records_.data(), 1);
        }
    } else if (std::any_of(records_.begin(), records_.end(), [](const DrawRecord& r) { return r.visibleMask != 0; })) {
        DrawEffects(draw, context, lists);
        DrawQuads(draw, context, records_.data(), static_cast<int32_t>(records_.size()));
    }
    if (hook_ != nullptr) {
        hook_->AfterDraw(*this, draw, context);
    }
}

void Cast::DrawEffects(DrawInterface& draw, void* context, const std::vector<TextureList>& lists) {
    if (trail_ != nullptr) {
        trail_->Draw(draw, context, this, threeD_, lists);
    }
    if (reflection_ != nullptr) {
        reflection_->Draw(draw, context, lists);
    }
}

void Cast::NotifyHook(DrawInterface& draw, void* context) const {
    if (hook_ != nullptr) {
        hook_->OnNotify(*this, draw, context);
    }
}

bool Cast::GetCorners(std::array<std::array<float, 4>, 4>* out) {
    if (kind_ != kCastKindImage && kind_ != kCastKindSlice) {
        return false;
    }
    if (!valid_) {
        UpdateParentChain();
        RebuildVertices();
    } else if (layer_ != nullptr && !layer_->IsDrawn()) {
        // Nothing walks the tree of a layer that is not drawn: its quads are brought up to
        // date when asked for, as the walk would have brought them.
        UpdateParentChain();
        if ((transform_->dirty & Transform::kAllRender) != 0) {
            RebuildVertices();
        }
    }
    if (records_.empty()) {
        return false;
    }
    if (kind_ == kCastKindImage) {
        *out = records_[0].corners;
        return true;
    }
    // The grid's outer corners.
    const size_t columns = slice_->columns;
    const size_t lastRow = records_.size() - columns;
    (*out)[0] = records_.front().corners[0];
    (*out)[1] = records_[lastRow].corners[1];
    (*out)[2] = records_[columns - 1].corners[2];
    (*out)[3] = records_.back().corners[3];
    return true;
}

void Cast::DrawTree(DrawInterface& draw, void* context) {
    Draw(draw, context);
    if (children_.empty()) {
        return;
    }
    if (hook_ != nullptr) {
        hook_->BeforeChildren(*this, draw, context);
    }
    for (Cast* child : children_) {
        child->DrawTree(draw, context);
    }
    if (hook_ != nullptr) {
        hook_->AfterChildren(*this, draw, context);
    }
}

}  // namespace Orvanite
