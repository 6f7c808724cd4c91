#include "engine/ui/orvanite/layer.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/track.h"

namespace Orvanite {
namespace {

constexpr float kFramesPerSecond = 60.0f;
constexpr uint16_t kLastTargetKind = 44;

uint8_t Channel(uint32_t color, int32_t channel) { return static_cast<uint8_t>(color >> (channel * 8)); }

uint32_t WithChannel(uint32_t color, int32_t channel, uint8_t value) {
    const uint32_t shift = static_cast<uint32_t>(channel) * 8;
    return (color & ~(0xFFu << shift)) | static_cast<uint32_t>(value) << shift;
}

uint32_t ColorOf(const TrackSample& sample, uint32_t fallback) {
    if (!sample.has) {
        return fallback;
    }
    uint32_t color = 0;
    std::memcpy(&color, sample.bytes, sizeof(color));
    return color;
}

// The order of the vertex-colour kinds: top-left, top-right, bottom-left, bottom-right;
// the cast keeps its colours in vertex order (top-left, bottom-left, top-right, bottom-right).
constexpr int32_t kVertexOfKind[4] = {0, 2, 1, 3};

std::unique_ptr<Cast> MakeCast(Layer* layer, const CastRecord* record, Transform* transform, int32_t referenceDepth) {
    if ((record->flags & kCastKindMask) == kCastKindReference) {
        return std::make_unique<ReferenceCast>(layer, record, transform, referenceDepth);
    }
    return std::make_unique<Cast>(layer, record, transform, referenceDepth);
}

}  // namespace

namespace {

// Records of `count` elements at `pointer` lie inside the image (none needed for a count of 0).
template <class T>
bool LayerArrayFits(const LayoutData& data, uint64_t pointer, uint64_t count) {
    return count == 0 || data.Get<T>(pointer, count) != nullptr;
}

}  // namespace

bool Layer::CountsFit(const LayoutData& data, const LayerRecord& record) {
    const bool threeD = (record.flags & kLayer3D) != 0;
    if (!LayerArrayFits<CastRecord>(data, record.casts, record.castCount) ||
        !(threeD ? LayerArrayFits<Transform3DRecord>(data, record.transforms, record.castCount)
                 : LayerArrayFits<Transform2DRecord>(data, record.transforms, record.castCount)) ||
        !LayerArrayFits<AnimationRecord>(data, record.animations, record.animationCount)) {
        return false;
    }
    const auto* animations = data.Get<AnimationRecord>(record.animations, record.animationCount);
    for (uint32_t a = 0; a < record.animationCount; ++a) {
        const AnimationRecord& animation = animations[a];
        if (!LayerArrayFits<LinkRecord>(data, animation.links, animation.linkCount)) {
            return false;
        }
        const auto* links = data.Get<LinkRecord>(animation.links, animation.linkCount);
        for (uint32_t l = 0; l < animation.linkCount; ++l) {
            if (!LayerArrayFits<TrackRecord>(data, links[l].tracks, links[l].trackCount)) {
                return false;
            }
            const auto* tracks = data.Get<TrackRecord>(links[l].tracks, links[l].trackCount);
            for (uint32_t t = 0; t < links[l].trackCount; ++t) {
                const uint64_t keySize = KeySize(tracks[t].flags & kInterpolationMask, tracks[t].flags & kValueTypeMask);
                if (!LayerArrayFits<uint8_t>(data, tracks[t].keys, keySize * tracks[t].keyCount)) {
                    return false;
                }
            }
        }
    }
    return true;
}

Layer::Layer(Scene* scene, const LayerRecord* record, Cast* parentCast, int32_t referenceDepth)
    : scene_(scene), record_(record), parentCast_(parentCast), flags_(record->flags),
      countsFit_(CountsFit(Data(), *record)), animationIndex_(record->startAnimation) {
    if (countsFit_) {
        BuildCasts(referenceDepth);
    } else {
        scene_->GetProject()->ReportCountsNotFitting();
    }
    if (parentCast_ != nullptr) {
        flags_ &= ~kLayerHidden;
    }
    ResetAnimation();
}

Layer::~Layer() = default;

const LayoutData& Layer::Data() const { return scene_->GetProject()->Data(); }

bool Layer::IsDrawn() const { return scene_->GetProject()->IsDrawn(); }

std::string_view Layer::GetName() const { return name_.empty() ? Data().Name(record_->name) : name_; }

void Layer::SetHidden(bool hidden) { flags_ = hidden ? (flags_ | kLayerHidden) : (flags_ & ~kLayerHidden); }

void Layer::BuildCasts(int32_t referenceDepth) {
    const LayoutData& data = Data();
    const uint32_t count = record_->castCount;
    const auto* records = data.Get<CastRecord>(record_->casts, count);
    if (records == nullptr || count == 0) {
        return;
    }
    transforms_.resize(count);
    const bool threeD = Is3D();
    const auto* transforms2D = threeD ? nullptr : data.Get<Transform2DRecord>(record_->transforms, count);
    const auto* transforms3D = threeD ? data.Get<Transform3DRecord>(record_->transforms, count) : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        Transform& t = transforms_[i];
        if (transforms2D != nullptr) {
            const Transform2DRecord& r = transforms2D[i];
            t.position = {r.x, r.y, 0.0f, 0.0f};
            // A 2D file stores the angle negated. The negation wraps (modulo 2^32, a whole
            // number of turns of 65536 units), so that no stored value overflows it.
            t.rotation = {0, 0, static_cast<int32_t>(0u - static_cast<uint32_t>(r.rotation))};
            t.scale = {r.scaleX, r.scaleY, 1.0f, 0.0f};
            t.color = r.color;
            t.color2 = r.color2;
            t.display = r.display;
        } else if (transforms3D != nullptr) {
            const Transform3DRecord& r = transforms3D[i];
            t.position = {r.position[0], r.position[1], r.position[2], r.position[3]};
            t.rotation = {r.rotation[0], r.rotation[1], r.rotation[2]};
            t.scale = {r.scale[0], r.scale[1], r.scale[2], r.scale[3]};
            t.color = r.color;
            t.color2 = r.color2;
            t.display = r.display;
        }
        t.dirty = Transform::kAllLocal | Transform::kAllRender;
    }
    casts_.resize(count);
    // Records are stored depth first, so a child or sibling always comes later: links that
    // point backwards (or outside the layer) are dropped, which also rules out loops. A cast
    // already made marks its record as taken.
    struct Chain {
        int32_t index;
        Cast* parent;
    };
    std::vector<Chain> pending = {{0, nullptr}};
    while (!pending.empty()) {
        const Chain chain = pending.back();
        pending.pop_back();
        for (int32_t at = chain.index; at >= 0 && static_cast<uint32_t>(at) < count && casts_[at] == nullptr;) {
            const CastRecord& cast = records[at];
            casts_[at] = MakeCast(this, &cast, &transforms_[at], referenceDepth);
            if (casts_[at]->GetKind() == kCastKindReference) {
                references_.push_back(casts_[at].get());
            }
            if (chain.parent != nullptr) {
                chain.parent->AddChild(casts_[at].get());
            } else {
                roots_.push_back(casts_[at].get());
            }
            if (cast.firstChild > at) {
                pending.push_back({cast.firstChild, casts_[at].get()});
            }
            at = cast.nextSibling > at ? cast.nextSibling : -1;
        }
    }
}

Cast* Layer::FindCast(std::string_view name) const {
    for (const auto& cast : casts_) {
        if (cast != nullptr && cast->GetName() == name) {
            return cast.get();
        }
    }
    return nullptr;
}

uint32_t Layer::GetAnimationCount() const { return countsFit_ ? record_->animationCount : 0; }

const AnimationRecord* Layer::Animation(uint32_t index) const {
    const auto* animations = Data().Get<AnimationRecord>(record_->animations, GetAnimationCount());
    return animations != nullptr && index < GetAnimationCount() ? &animations[index] : nullptr;
}

int32_t Layer::GetAnimationIndex(std::string_view name) const {
    for (uint32_t i = 0; i < GetAnimationCount(); ++i) {
        const AnimationRecord* animation = Animation(i);
        if (animation != nullptr && Data().Name(animation->name) == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

std::string_view Layer::GetCurrentAnimationName() const {
    const AnimationRecord* animation = Animation(animationIndex_);
    return animation != nullptr ? Data().Name(animation->name) : std::string_view();
}

float Layer::GetAnimationDuration(std::string_view name) const {
    const int32_t index = GetAnimationIndex(name);
    return index < 0 ? 0.0f : static_cast<float>(Animation(static_cast<uint32_t>(index))->frameCount) * 0.016666668f;
}

bool Layer::SetAnimation(std::string_view name) {
    const int32_t index = GetAnimationIndex(name);
    return index >= 0 && SetAnimationIndex(static_cast<uint32_t>(index));
}

bool Layer::SetAnimationIndex(uint32_t index) {
    if (Animation(index) == nullptr) {
        return false;
    }
    animationIndex_ = index;
    ResetAnimation();
    return true;
}

bool Layer::SetAnimationById(uint32_t id) {
    for (uint32_t i = 0; i < GetAnimationCount(); ++i) {
        const AnimationRecord* animation = Animation(i);
        if (animation != nullptr && animation->id == id) {
            return SetAnimationIndex(i);
        }
    }
    return false;
}

void Layer::BindAnimation(const AnimationRecord* animation) {
    trackSpan_ = TrackSpan{};
    const auto* links = animation != nullptr ? Data().Get<LinkRecord>(animation->links, animation->linkCount) : nullptr;
    for (const auto& cast : casts_) {
        if (cast == nullptr) {
            continue;
        }
        uint32_t link = Cast::kNoLink;
        for (uint32_t i = 0; links != nullptr && i < animation->linkCount; ++i) {
            if (links[i].castId == cast->GetId()) {
                link = i;
                break;
            }
        }
        cast->SetLinkIndex(link);
        if (link != Cast::kNoLink) {
            WidenTrackSpan(links[link]);
        }
    }
}

void Layer::WidenTrackSpan(const LinkRecord& link) {
    const auto* tracks = Data().Get<TrackRecord>(link.tracks, link.trackCount);
    for (uint32_t i = 0; tracks != nullptr && i < link.trackCount; ++i) {
        const TrackRecord& track = tracks[i];
        if (track.kind > kLastTargetKind) {
            continue;
        }
        trackSpan_.repeats = trackSpan_.repeats || (track.flags & kRepeatMask) == kRepeat;
        trackSpan_.firstFrame = std::min(trackSpan_.firstFrame, static_cast<float>(track.firstFrame));
        trackSpan_.lastFrame = std::max(trackSpan_.lastFrame, static_cast<float>(track.lastFrame));
    }
}

bool Layer::TracksFinished() const {
    if (force_ || trackSpan_.repeats) {
        return false;
    }
    // Each track's own span lies inside the layer's, so a frame pair past the layer's span is
    // past every track's and the walk over the links would apply none of them.
    if (!reverse_) {
        return trackSpan_.lastFrame <= previousFrame_ && trackSpan_.lastFrame <= evaluationFrame_;
    }
    return trackSpan_.firstFrame >= previousFrame_ && trackSpan_.firstFrame >= evaluationFrame_;
}

void Layer::ResetAnimation() {
    const AnimationRecord* animation = Animation(animationIndex_);
    BindAnimation(animation);
    if (animation == nullptr) {
        return;
    }
    startFrame_ = 0.0f;
    endFrame_ = static_cast<float>(animation->frameCount);
    frame_ = previousFrame_ = evaluationFrame_ = 0.0f;
    loopCount_ = 0;
    force_ = true;
    ended_ = false;
    if (!loopOverride_) {
        loop_ = animation->loop != 0;
    }
}

void Layer::SetFrame(float frame) {
    frame_ = previousFrame_ = evaluationFrame_ = frame;
    force_ = true;
    ended_ = false;
}

void Layer::SetLoop(bool loop) {
    loop_ = loop;
    loopOverride_ = loop;
}

void Layer::AdvanceFrames(float seconds) {
    previousFrame_ = frame_;
    const float d = seconds * kFramesPerSecond * speed_;
    if (!reverse_) {
        frame_ += d;
        evaluationFrame_ += d;
        if (frame_ < endFrame_) {
            return;
        }
        if (loop_) {
            ++loopCount_;
            frame_ = frame_ - endFrame_ + startFrame_;
            evaluationFrame_ = evaluationFrame_ - endFrame_ + startFrame_;
        } else {
            if (previousFrame_ < endFrame_) {
                loopCount_ = 1;
            }
            frame_ = endFrame_;
            ended_ = true;
        }
        return;
    }
    frame_ -= d;
    evaluationFrame_ -= d;
    if (frame_ > startFrame_) {
        return;
    }
    if (loop_) {
        ++loopCount_;
        frame_ = frame_ - startFrame_ + endFrame_;
        evaluationFrame_ = evaluationFrame_ - startFrame_ + endFrame_;
    } else {
        if (previousFrame_ > startFrame_) {
            loopCount_ = 1;
        }
        frame_ = startFrame_;
        ended_ = true;
    }
}

std::shared_ptr<Layer> Layer::Clone() const {
    auto copy = std::make_shared<Layer>(scene_, record_, nullptr, 0);
    copy->CopyStateFrom(*this);
    return copy;
}

void Layer::CopyStateFrom(const Layer& source) {
    if (source.record_ != record_) {
        return;
    }
    animationIndex_ = source.animationIndex_;
    frame_ = source.frame_;
    previousFrame_ = source.previousFrame_;
    startFrame_ = source.startFrame_;
    endFrame_ = source.endFrame_;
    speed_ = source.speed_;
    evaluationFrame_ = source.evaluationFrame_;
    flags_ = source.flags_;
    paused_ = source.paused_;
    loop_ = source.loop_;
    loopOverride_ = source.loopOverride_;
    ended_ = source.ended_;
    reverse_ = source.reverse_;
    loopCount_ = 0;
    force_ = true;
    root_ = source.root_;
    root_.dirty = Transform::kAllLocal | Transform::kAllRender;
    rootSet_ = source.rootSet_;
    for (size_t i = 0; i < source.transforms_.size() && i < transforms_.size(); ++i) {
        transforms_[i] = source.transforms_[i];
        transforms_[i].dirty = Transform::kAllLocal | Transform::kAllRender;
    }
    for (size_t i = 0; i < source.casts_.size() && i < casts_.size(); ++i) {
        if (source.casts_[i] != nullptr && casts_[i] != nullptr) {
            casts_[i]->CopyStateFrom(*source.casts_[i]);
        }
    }
    BindAnimation(Animation(animationIndex_));
}

void Layer::Update(float seconds) {
    if (IsHidden()) {
        return;
    }
    if (!paused_ && seconds != 0.0f) {
        AdvanceFrames(seconds);
    }
    const AnimationRecord* animation = TracksFinished() ? nullptr : Animation(animationIndex_);
    const auto* links = animation != nullptr ? Data().Get<LinkRecord>(animation->links, animation->linkCount) : nullptr;
    if (links != nullptr) {
        for (const auto& cast : casts_) {
            if (cast != nullptr && cast->GetLinkIndex() < animation->linkCount) {
                EvaluateLink(*cast, links[cast->GetLinkIndex()], evaluationFrame_, previousFrame_, force_, reverse_);
            }
        }
    }
    UpdateRoot();
    if (IsDrawn()) {
        for (Cast* root : roots_) {
            root->UpdateTree(seconds, parentCast_);
        }
    } else {
        for (Cast* reference : references_) {
            reference->StepShownLayer(seconds);
        }
    }
    force_ = false;
}

void Layer::ChangeRoot(void (*change)(Transform&, const float*), const float* values) {
    if (parentCast_ != nullptr) {
        return;  // a shown layer follows its reference cast
    }
    const uint32_t before = root_.dirty;
    root_.dirty = 0;
    change(root_, values);
    if (root_.dirty != 0) {
        rootSet_ = true;
    }
    root_.dirty |= before;
}

void Layer::SetPosition(float x, float y, float z) {
    const float values[] = {x, y, z};
    ChangeRoot([](Transform& t, const float* v) { t.SetPosition(v[0], v[1], v[2]); }, values);
}

void Layer::SetScale(float x, float y, float z) {
    const float values[] = {x, y, z};
    ChangeRoot([](Transform& t, const float* v) { t.SetScale(v[0], v[1], v[2]); }, values);
}

void Layer::SetRotation(float x, float y, float z) {
    const float values[] = {x, y, z};
    ChangeRoot(
        [](Transform& t, const float* v) {
            t.SetRotation(static_cast<int32_t>(v[0] * kRadiansToUnits), static_cast<int32_t>(v[1] * kRadiansToUnits),
                          static_cast<int32_t>(v[2] * kRadiansToUnits));
        },
        values);
}

void Layer::SetColor(uint32_t color) {
    if (parentCast_ == nullptr && color != root_.color) {
        root_.SetColor(color);
        rootSet_ = true;
    }
}

void Layer::SetColor2(uint32_t color) {
    if (parentCast_ == nullptr && color != root_.color2) {
        root_.SetColor2(color);
        rootSet_ = true;
    }
}

void Layer::UpdateRoot() {
    const auto markRoots = [this](uint32_t bit) {
        for (Cast* root : roots_) {
            root->GetTransform().dirty |= bit;
        }
    };
    if ((root_.dirty & Transform::kDirtyTransform) != 0) {
        root_.ComputeWorld(nullptr, 0.0f, 0.0f, Is3D(), 1.0f);
        root_.dirty &= ~Transform::kDirtyTransform;
        markRoots(Transform::kDirtyTransform);
    }
    if ((root_.dirty & Transform::kDirtyColor) != 0) {
        root_.worldColor = root_.color;
        root_.dirty &= ~Transform::kDirtyColor;
        markRoots(Transform::kDirtyColor);
    }
    if ((root_.dirty & Transform::kDirtyColor2) != 0) {
        root_.worldColor2 = root_.color2;
        root_.dirty &= ~Transform::kDirtyColor2;
        markRoots(Transform::kDirtyColor2);
    }
}

void Layer::Draw(DrawInterface& draw, void* context) {
    if (IsHidden() || roots_.empty()) {
        return;
    }
    draw.BeginLayer(context, *this);
    for (Cast* root : roots_) {
        root->DrawTree(draw, context);
    }
    draw.EndLayer(context, *this);
}

void Layer::EvaluateLink(Cast& cast, const LinkRecord& link, float frame, float previous, bool force, bool reverse) {
    const auto* tracks = Data().Get<TrackRecord>(link.tracks, link.trackCount);
    for (uint32_t i = 0; tracks != nullptr && i < link.trackCount; ++i) {
        const TrackRecord& track = tracks[i];
        if ((!force && !Track::IsActive(track, frame, previous, reverse)) || track.kind > kLastTargetKind) {
            continue;
        }
        ApplyTrack(cast, track, frame);
    }
}

void Layer::ApplyTrack(Cast& cast, const TrackRecord& track, float frame) {
    Transform& t = cast.GetTransform();
    TrackSample sample;
    if (!Track::Evaluate(Data(), track, frame, &sample)) {
        return;
    }
    const uint16_t kind = track.kind;
    const bool sized = cast.GetKind() == kCastKindImage || cast.GetKind() == kCastKindSlice;
    auto floatOr = [&](float current) { return sample.has ? sample.f : current; };
    auto intOr = [&](int32_t current) { return sample.has ? sample.i : current; };
    if (kind <= 2) {
        std::array<float, 3> p = {t.position[0], t.position[1], t.position[2]};
        p[kind] = floatOr(p[kind]);
        t.SetPosition(p[0], p[1], p[2]);
    } else if (kind <= 5) {
        std::array<int32_t, 3> r = t.rotation;
        r[kind - 3] = intOr(r[kind - 3]);
        t.SetRotation(r[0], r[1], r[2]);
    } else if (kind <= 8) {
        std::array<float, 3> s = {t.scale[0], t.scale[1], t.scale[2]};
        s[kind - 6] = floatOr(s[kind - 6]);
        t.SetScale(s[0], s[1], s[2]);
    } else if (kind == 9) {
        t.SetColor(ColorOf(sample, t.color));
    } else if (kind == 10) {
        if (sample.has) {
            t.display = sample.bytes[0];
        }
    } else if (kind == 11 || kind == 12) {
        if (sized && sample.has) {
            cast.SetSize(kind == 11 ? sample.f : cast.GetWidth(), kind == 12 ? sample.f : cast.GetHeight());
        }
    } else if (kind >= 13 && kind <= 16) {
        cast.ClearFlags(kCastKeepVertexColors);
        if (sized) {
            const int32_t vertex = kVertexOfKind[kind - 13];
            cast.SetVertexColorDirect(vertex, ColorOf(sample, cast.GetVertexColor(vertex)));
        }
    } else if (kind == 17 || kind == 18) {
        if (cast.GetKind() == kCastKindImage) {
            const int32_t slot = kind - 17;
            cast.SetAnimatedCrop(slot, false, CropRect{});
            if (cast.UsesSlot(slot) && sample.has) {
                uint32_t count = 0;
                const CropRef* refs = cast.GetCropRefs(slot, &count);
                const auto index = static_cast<int32_t>(static_cast<int16_t>(sample.i));
                CropRect rect{};
                const bool resolved = refs != nullptr && index >= 0 && static_cast<uint32_t>(index) < count &&
                                      TextureList::Resolve(scene_->GetProject()->GetTextureLists(), refs[index], &rect);
                cast.SetCropIndexAt(slot, index);
                cast.SetAnimatedCrop(slot, resolved, rect);
            }
        }
    } else if (kind == 20) {
        t.SetColor2(ColorOf(sample, t.color2));
    } else if (kind >= 21) {
        // Channel kinds: the sampled float is a channel from 0 to 1.
        const int32_t group = (kind - 21) / 4;  // 0 colour, 1-4 vertex colours, 5 second colour
        const int32_t channel = (kind - 21) % 4;
        uint32_t color = 0;
        int32_t vertex = 0;
        if (group == 0) {
            color = t.color;
        } else if (group == 5) {
            color = t.color2;
        } else {
            vertex = kVertexOfKind[group - 1];
            color = cast.GetVertexColor(vertex);
            cast.ClearFlags(kCastKeepVertexColors);
        }
        float value = static_cast<float>(Channel(color, channel)) * 0.003921569f;
        value = std::clamp(floatOr(value), 0.0f, 1.0f);
        color = WithChannel(color, channel, static_cast<uint8_t>(value * 255.0f));
        if (group == 0) {
            t.SetColor(color);
        } else if (group == 5) {
            t.SetColor2(color);
        } else if (sized) {
            cast.SetVertexColorDirect(vertex, color);
        }
    }
}

}  // namespace Orvanite
