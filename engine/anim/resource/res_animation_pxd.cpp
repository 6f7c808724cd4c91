#include "engine/anim/resource/res_animation_pxd.h"

#include "engine/anim/resource/anim_file_check.h"
#include "engine/anim/resource/anim_file_format.h"
#include "engine/anim/resource/res_skeleton_pxd.h"
#include "engine/anim/source/animation_source.h"
#include "engine/anim/source/skeleton_mirror.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::anim {

namespace {
const fnd::ResourceTypeInfo kTypeInfo = {"ResAnimation", "ResAnimationPxd", sizeof(ResAnimationPxd),
                                          fnd::ResourceTypeInfo::kFlagBina,
                                          &fnd::CreateResourceObject<ResAnimationPxd>};
fnd::ResourceTypeRegistration gResAnimationPxdRegistration{&kTypeInfo, "anm.pxd"};
fnd::ResourceTypeRegistrationEntry gResAnimationPxdEntry(gResAnimationPxdRegistration);
}  // namespace

const fnd::ResourceTypeInfo* ResAnimationPxd::GetTypeInfo() { return &kTypeInfo; }

ResAnimationPxd::ResAnimationPxd(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}

ResAnimationPxd::~ResAnimationPxd() { ReleaseSource(); }

void ResAnimationPxd::ReleaseSource() {
    if (source_ != nullptr) source_->Release();
    if (mirror_ != nullptr) mirror_->Release();
    if (mirrorSkeleton_ != nullptr) mirrorSkeleton_->Release();
    if (mirrored_ != nullptr) mirrored_->Release();
    for (auto it = sequenceMembers_.rbegin(); it != sequenceMembers_.rend(); ++it) (*it)->Release();
    sequenceMembers_.clear();
    source_ = nullptr;
    mirror_ = nullptr;
    mirrorSkeleton_ = nullptr;
    mirrored_ = nullptr;
}

void ResAnimationPxd::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    TakeFile(data, size);
}

void ResAnimationPxd::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    ReleaseSource();
    SetData(nullptr);
}

void ResAnimationPxd::OnReload(void* data, uint64_t size) { TakeFile(data, size); }

bool ResAnimationPxd::TakeFile(void* data, uint64_t size) {
    const char* reason = "";
    if (data == nullptr || !CheckAnimationFile(data, size, &reason)) {
        loadError_ = reason;
        return false;
    }
    ReleaseSource();
    const auto* header = static_cast<const PxdAnimationHeader*>(data);
    SetData(data);
    SetSize(size);
    additive_ = header->blendType == PxdAnimationHeader::kBlendAdditive;
    if (header->noSource == 0) {
        source_ = new (GetAllocator()) ClipAnimation(GetAllocator(), reinterpret_cast<const PxdClip*>(header->clip));
        if (source_ != nullptr) source_->AddRef();
    }
    loadError_ = "";
    return true;
}

float ResAnimationPxd::GetDuration() const { return source_ != nullptr ? source_->GetDuration() : 0.0f; }
int32_t ResAnimationPxd::GetFrameCount() const { return source_ != nullptr ? source_->GetFrameCount() : 0; }
int32_t ResAnimationPxd::GetTrackCount() const { return source_ != nullptr ? source_->GetTrackCount() : 0; }

void ResAnimationPxd::Sample(float time, std::vector<Transform>* pose) const {
    pose->resize(static_cast<size_t>(GetTrackCount()), Transform::Identity());
    if (source_ != nullptr) source_->SampleAll(time, pose->data(), nullptr);
}

ResAnimationPxd* ResAnimationPxd::CreateMirrored(qel::fnd::IAllocator* allocator, ResSkeletonPxd* skeleton) {
    if (source_ == nullptr || skeleton == nullptr) return nullptr;
    auto* copy = new (allocator) ResAnimationPxd(allocator);
    if (copy == nullptr) return nullptr;
    copy->AddRef();
    copy->SetName(GetName());
    copy->mirror_ = skeleton->GetMirror();
    if (copy->mirror_ == nullptr) {
        copy->Release();
        return nullptr;
    }
    skeleton->AddRef();
    copy->mirrorSkeleton_ = skeleton;
    AddRef();
    copy->mirrored_ = this;
    copy->additive_ = additive_;
    copy->source_ = new (allocator) MirrorAnimation(allocator, source_, copy->mirror_);
    if (copy->source_ != nullptr) copy->source_->AddRef();
    return copy;
}

bool ResAnimationPxd::CreateSequence(const std::vector<SequenceSegment>& segments) {
    std::vector<SequenceAnimation::Entry> entries;
    for (const SequenceSegment& segment : segments) {
        if (segment.animation == nullptr || segment.animation->GetSource() == nullptr) return false;
        entries.push_back({segment.firstFrame, segment.trimFrames, segment.speed, segment.animation->GetSource()});
    }
    auto* sequence = new (GetAllocator()) SequenceAnimation(GetAllocator(), entries);
    if (sequence == nullptr) return false;
    ReleaseSource();
    sequence->AddRef();
    source_ = sequence;
    // The members' sources read their files: the members stay loaded while the sequence plays.
    for (const SequenceSegment& segment : segments) {
        segment.animation->AddRef();
        sequenceMembers_.push_back(segment.animation);
    }
    SetName("Compo");
    return true;
}

int32_t ResAnimationPxd::GetMirrorBone(int32_t bone) const {
    if (bone < 0) return -1;
    return mirror_ != nullptr ? mirror_->GetPartner(bone) : bone;
}

}  // namespace rk::anim
