#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/math/anim_math.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::anim {

class SkeletonMirror;
struct RetargetMap;

// A skeleton: one parent index, name and bind (reference) transform per bone, parents
// before their children. A file is checked whole before it replaces what the skeleton
// holds; the skeleton keeps its own copy, so it never reads a file that has been let go.
class ResSkeletonPxd : public fnd::ManagedResource {
public:
    explicit ResSkeletonPxd(qel::fnd::IAllocator* allocator);
    ~ResSkeletonPxd() override;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    // A reload that would change the bone count is ignored: poses sized for the skeleton
    // stay valid.
    void OnReload(void* data, uint64_t size) override;

    [[nodiscard]] bool IsLoaded() const { return loaded_; }
    // Why the last file was refused; empty when it was taken.
    [[nodiscard]] const char* GetLoadError() const { return loadError_; }

    [[nodiscard]] int32_t GetBoneCount() const { return static_cast<int32_t>(parents_.size()); }
    // Names are indexed lazily in bone order: each look-up goes on from where the last one
    // stopped, so a skeleton whose names are never asked for never builds the index.
    [[nodiscard]] int32_t FindBone(std::string_view name);
    [[nodiscard]] const char* GetBoneName(int32_t bone) const;
    void SetBoneName(int32_t bone, std::string_view name);
    [[nodiscard]] int32_t GetParent(int32_t bone) const;
    void SetParent(int32_t bone, uint16_t parent);
    [[nodiscard]] Transform GetReferenceTransform(int32_t bone) const;
    void SetReferenceTransform(int32_t bone, const Transform& transform);
    // Marks `bone` and every bone below it with 1, all others with 0.
    void GetSubtreeMask(int32_t bone, uint8_t* mask) const;
    [[nodiscard]] bool IsBoneFlagged(int32_t bone) const;
    void SetBoneFlag(int32_t bone, uint8_t flag);
    // Replaces the skeleton with `count` root bones in the identity transform, unnamed.
    void CreateBones(int32_t count);
    void CopyFrom(const ResSkeletonPxd& other);

    [[nodiscard]] const int16_t* GetParents() const { return parents_.data(); }
    [[nodiscard]] const Transform* GetReferencePose() const { return referencePose_.data(); }
    // The left/right mirror of this skeleton, built on first use; the caller gets its own
    // reference.
    [[nodiscard]] SkeletonMirror* GetMirror();
    // The map that carries another skeleton's poses onto this one; null when none.
    [[nodiscard]] const RetargetMap* GetRetargetMap() const { return retargetMap_; }
    void SetRetargetMap(const RetargetMap* map) { retargetMap_ = map; }
    // How many names the lazy index holds.
    [[nodiscard]] int32_t GetIndexedNameCount() const { return static_cast<int32_t>(nameIndex_.size()); }

private:
    [[nodiscard]] bool IsBone(int32_t bone) const { return bone >= 0 && bone < GetBoneCount(); }
    bool TakeFile(const void* data, uint64_t size);
    void Clear();

    std::vector<int16_t> parents_;
    std::vector<std::string> names_;
    std::vector<Transform> referencePose_;
    std::vector<uint8_t> flags_;
    std::unordered_map<std::string_view, int32_t> nameIndex_;
    SkeletonMirror* mirror_ = nullptr;
    const RetargetMap* retargetMap_ = nullptr;  // owned by whoever set it
    const char* loadError_ = "";
    bool loaded_ = false;
};

}  // namespace rk::anim
