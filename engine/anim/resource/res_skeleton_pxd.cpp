#include "engine/anim/resource/res_skeleton_pxd.h"

#include <cstring>

#include "engine/anim/resource/anim_file_check.h"
#include "engine/anim/resource/anim_file_format.h"
#include "engine/anim/source/skeleton_mirror.h"
#include "engine/resource/container/bina_file.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::anim {

namespace {
const fnd::ResourceTypeInfo kResSkeletonPxdTypeInfo = {"ResSkeleton", "ResSkeletonPxd", sizeof(ResSkeletonPxd),
                                          fnd::ResourceTypeInfo::kFlagBina,
                                          &fnd::CreateResourceObject<ResSkeletonPxd>};
fnd::ResourceTypeRegistration gResSkeletonPxdRegistration{&kResSkeletonPxdTypeInfo, "skl.pxd"};
fnd::ResourceTypeRegistrationEntry gResSkeletonPxdEntry(gResSkeletonPxdRegistration);
}  // namespace

const fnd::ResourceTypeInfo* ResSkeletonPxd::GetTypeInfo() { return &kResSkeletonPxdTypeInfo; }

ResSkeletonPxd::ResSkeletonPxd(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}

ResSkeletonPxd::~ResSkeletonPxd() {
    if (mirror_ != nullptr) mirror_->Release();
}

void ResSkeletonPxd::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    if (TakeFile(data, size)) SetData(data);
}

void ResSkeletonPxd::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    SetData(nullptr);
}

void ResSkeletonPxd::OnReload(void* data, uint64_t size) {
    const auto* header = static_cast<const PxdSkeletonHeader*>(data);
    if (size >= sizeof(PxdSkeletonHeader) && header->names.count != static_cast<uint64_t>(GetBoneCount())) {
        loadError_ = "a reload may not change the bone count";
        return;
    }
    if (TakeFile(data, size)) SetData(data);
}

bool ResSkeletonPxd::TakeFile(const void* data, uint64_t size) {
    const char* reason = "";
    if (data == nullptr || !CheckSkeletonFile(data, size, &reason)) {
        loadError_ = reason;
        return false;
    }
    const auto* header = static_cast<const PxdSkeletonHeader*>(data);
    const auto bones = static_cast<size_t>(header->names.count);
    Clear();
    parents_.resize(bones);
    names_.resize(bones);
    referencePose_.resize(bones);
    flags_.assign(bones, 0);
    if (bones != 0) {
        std::memcpy(parents_.data(), reinterpret_cast<const void*>(header->parents.data), bones * sizeof(int16_t));
        std::memcpy(static_cast<void*>(referencePose_.data()), reinterpret_cast<const void*>(header->referencePose.data),
                    bones * sizeof(Transform));
        const auto* names = reinterpret_cast<const PxdBoneName*>(header->names.data);
        for (size_t i = 0; i < bones; ++i) names_[i] = reinterpret_cast<const char*>(names[i].name);
    }
    loadError_ = "";
    loaded_ = true;
    return true;
}

void ResSkeletonPxd::Clear() {
    nameIndex_.clear();
    if (mirror_ != nullptr) {
        mirror_->Release();
        mirror_ = nullptr;
    }
}

int32_t ResSkeletonPxd::FindBone(std::string_view name) {
    if (const auto found = nameIndex_.find(name); found != nameIndex_.end()) return found->second;
    if (nameIndex_.empty()) nameIndex_.reserve(names_.size());
    for (auto k = static_cast<int32_t>(nameIndex_.size()); k < GetBoneCount(); ++k) {
        // The first bone of a name keeps it, as a scan in bone order would find it.
        nameIndex_.emplace(names_[k], k);
        if (names_[k] == name) return k;
    }
    return -1;
}

const char* ResSkeletonPxd::GetBoneName(int32_t bone) const { return IsBone(bone) ? names_[bone].c_str() : nullptr; }

void ResSkeletonPxd::SetBoneName(int32_t bone, std::string_view name) {
    if (!IsBone(bone)) return;
    nameIndex_.clear();  // its keys view the names
    names_[bone].assign(name);
}

int32_t ResSkeletonPxd::GetParent(int32_t bone) const { return IsBone(bone) ? parents_[bone] : -1; }

void ResSkeletonPxd::SetParent(int32_t bone, uint16_t parent) {
    if (IsBone(bone)) parents_[bone] = static_cast<int16_t>(parent);
}

Transform ResSkeletonPxd::GetReferenceTransform(int32_t bone) const {
    return IsBone(bone) ? referencePose_[bone] : Transform::Identity();
}

void ResSkeletonPxd::SetReferenceTransform(int32_t bone, const Transform& transform) {
    if (IsBone(bone)) referencePose_[bone] = transform;
}

void ResSkeletonPxd::GetSubtreeMask(int32_t bone, uint8_t* mask) const {
    const int32_t count = GetBoneCount();
    for (int32_t k = 0; k < count; ++k) {
        const int16_t parent = parents_[k];
        mask[k] = k < bone ? 0 : k == bone ? 1 : (parent >= 0 && parent < k ? mask[parent] : 0);
    }
}

bool ResSkeletonPxd::IsBoneFlagged(int32_t bone) const { return IsBone(bone) && flags_[bone] != 0; }

void ResSkeletonPxd::SetBoneFlag(int32_t bone, uint8_t flag) {
    if (IsBone(bone)) flags_[bone] = flag;
}

void ResSkeletonPxd::CreateBones(int32_t count) {
    Clear();
    const auto bones = static_cast<size_t>(count > 0 ? count : 0);
    parents_.assign(bones, -1);
    names_.assign(bones, std::string());
    referencePose_.assign(bones, Transform::Identity());
    flags_.assign(bones, 0);
    loaded_ = true;
}

void ResSkeletonPxd::CopyFrom(const ResSkeletonPxd& other) {
    CreateBones(other.GetBoneCount());
    parents_ = other.parents_;
    names_ = other.names_;
    referencePose_ = other.referencePose_;
    flags_ = other.flags_;
}

SkeletonMirror* ResSkeletonPxd::GetMirror() {
    if (mirror_ == nullptr) {
        mirror_ = SkeletonMirror::Create(GetAllocator(), this);
        if (mirror_ == nullptr) return nullptr;
        mirror_->AddRef();  // the skeleton's own
    }
    mirror_->AddRef();
    return mirror_;
}

}  // namespace rk::anim
