#include "engine/render/resource/renderer_file_kinds.h"

#include <string>
#include <string_view>

#include "engine/render/base/blob_object.h"
#include "engine/render/base/type_tag.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/resource/animation_resources.h"
#include "engine/render/resource/effect_resource.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/relocatable_data.h"
#include "engine/render/resource/resource_archive.h"
#include "platform/os/replace_file.h"

namespace rk::vadrel {
namespace {

// Resolves the blob's offsets for the span of one build and unresolves them after.
class ResolvedBlobScope {
public:
    explicit ResolvedBlobScope(BlobObject* blob)
        : blob_(blob), resolved_(blob != nullptr && RelocatableData::ResolveOffsets(blob->Data(), blob->Size()).done) {}
    ~ResolvedBlobScope() {
        if (resolved_) (void)RelocatableData::UnresolveOffsets(blob_->Data(), blob_->Size());
    }
    ResolvedBlobScope(const ResolvedBlobScope&) = delete;
    ResolvedBlobScope& operator=(const ResolvedBlobScope&) = delete;
    [[nodiscard]] bool Resolved() const { return resolved_; }

private:
    BlobObject* blob_;
    bool resolved_;
};

IRenderResource* HeldForCaller(IRenderResource* object) {
    if (object != nullptr) object->AddRef();
    return object;
}

// The camera channels that hold distances: position and target, and the two offsets.
bool IsCameraDistanceChannel(uint32_t channel) {
    switch (channel) {
        case 0: case 1: case 2: case 6: case 7: case 8: case 10: case 11: return true;
        default: return false;
    }
}

// The animation readers as create handlers: the object with one reference for the caller.
template <typename Object, Object* (*Read)(ImplGpu::RenderingDeviceGpu*, BlobObject*, const char**)>
IRenderResource* CreateAnimationFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob) {
    return HeldForCaller(Read(device, blob, nullptr));
}

constexpr uint32_t kFileKindCount = 17;
constexpr FileKindRecord kFileKindList[kFileKindCount] = {
    {kTagCameraAnimation, ".cam-anim", CreateAnimationFromBlob<CameraAnimation, ReadCameraAnimation>, nullptr,
     &kFileKindList[1]},
    {kTagLightAnimation, ".lit-anim", CreateAnimationFromBlob<LightAnimation, ReadLightAnimation>, nullptr,
     &kFileKindList[2]},
    {kTagMorphAnimation, ".morph-anim", CreateAnimationFromBlob<MorphAnimation, ReadMorphAnimation>, nullptr,
     &kFileKindList[3]},
    {kTagTexturePatternAnimation, ".pt-anim",
     CreateAnimationFromBlob<TexturePatternAnimation, ReadTexturePatternAnimation>, nullptr, &kFileKindList[4]},
    {kTagUvAnimation, ".uv-anim", CreateAnimationFromBlob<UvAnimation, ReadUvAnimation>, nullptr, &kFileKindList[5]},
    {kTagVisibilityAnimation, ".vis-anim", CreateAnimationFromBlob<VisibilityAnimation, ReadVisibilityAnimation>,
     nullptr, &kFileKindList[6]},
    {kTagMaterialAnimation, ".mat-anim", CreateAnimationFromBlob<MaterialAnimation, ReadMaterialAnimation>, nullptr,
     &kFileKindList[7]},
    {kTagComputeShader, ".cso", CreateComputeShaderFromBlob, nullptr, &kFileKindList[8]},
    {kTagPixelShader, ".pso", CreatePixelShaderFromBlob, nullptr, &kFileKindList[9]},
    {kTagVertexShader, ".vso", CreateVertexShaderFromBlob, nullptr, &kFileKindList[10]},
    {kTagTexture, ".gtx", CreateTextureFromBlob, nullptr, &kFileKindList[11]},
    {kTagTexture, ".tga", CreateTextureFromBlob, nullptr, &kFileKindList[12]},
    {kTagTexture, ".dds", CreateTextureFromBlob, nullptr, &kFileKindList[13]},
    {kTagMeshResource, ".model", nullptr, LoadModelBlob, &kFileKindList[14]},
    {kTagMeshResource, ".terrain-model", CreateTerrainModelFromBlob, nullptr, &kFileKindList[15]},
    {kTagMaterial, ".material", CreateMaterialFromBlob, LoadMaterialBlob, &kFileKindList[16]},
    {kTagEffectResource, ".fxo", CreateEffectFromBlob, nullptr, nullptr},
};

}  // namespace

const FileKindRecord* GetFileKinds() { return &kFileKindList[0]; }

void CameraAnimation::Scale(float factor) {
    for (uint32_t e = 0; e < entryCount; ++e) {
        Entry& entry = entries[e];
        for (float& value : entry.second) value *= factor;
        for (uint32_t i = 0; i < 3; ++i) entry.quadruple[i] *= factor;
        for (uint32_t i = 0; i < 2; ++i) entry.last[i] *= factor;
        for (uint32_t t = 0; t < entry.trackCount; ++t) {
            if (IsCameraDistanceChannel(entry.tracks[t].channel)) ScaleAnimationTrack(entry.tracks[t], factor);
        }
    }
}

IRenderResource* CreateTextureFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob) {
    if (device == nullptr || blob == nullptr) return nullptr;
    TextureDesc desc;
    desc.fileData = blob->Data();
    desc.fileSize = blob->Size();
    return HeldForCaller(device->CreateTexture(desc));
}

IRenderResource* CreateVertexShaderFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob) {
    if (device == nullptr || blob == nullptr) return nullptr;
    return HeldForCaller(device->CreateVertexShader(blob->Data(), blob->Size()));
}

IRenderResource* CreatePixelShaderFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob) {
    if (device == nullptr || blob == nullptr) return nullptr;
    return HeldForCaller(device->CreatePixelShader(blob->Data(), blob->Size()));
}

IRenderResource* CreateComputeShaderFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob) {
    if (device == nullptr || blob == nullptr) return nullptr;
    return HeldForCaller(device->CreateComputeShader(blob->Data(), blob->Size()));
}

IRenderResource* CreateMaterialFromBlob(ImplGpu::RenderingDeviceGpu*, BlobObject* blob) {
    const ResolvedBlobScope scope(blob);
    if (!scope.Resolved()) return nullptr;
    return CreateMaterialFromDataPlain(blob->Data(), blob->Size(), nullptr);
}

bool LoadMaterialBlob(ImplGpu::RenderingDeviceGpu*, BlobObject* blob, IRenderResource** out) {
    *out = nullptr;
    const ResolvedBlobScope scope(blob);
    if (!scope.Resolved()) return false;
    Material* material = nullptr;
    if (!CreateMaterialFromData(blob->Data(), blob->Size(), &material, nullptr)) return false;
    *out = material;
    return true;
}

bool LoadModelBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob, IRenderResource** out) {
    *out = nullptr;
    if (blob == nullptr) return false;
    if (IsResourceArchive(blob->Data(), blob->Size(), nullptr, nullptr)) {
        MeshResource* model = nullptr;
        if (!LoadModelFromArchive(device, blob->Data(), blob->Size(), false, &model, nullptr)) return false;
        *out = model;
        return true;
    }
    const ResolvedBlobScope scope(blob);
    if (!scope.Resolved()) return false;
    *out = CreateModelFromData(device, blob->Data(), blob->Size(), nullptr);
    return *out != nullptr;
}

IRenderResource* CreateTerrainModelFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob) {
    const ResolvedBlobScope scope(blob);
    if (!scope.Resolved()) return nullptr;
    return CreateModelFromDataSecondKind(device, blob->Data(), blob->Size(), nullptr);
}

IRenderResource* CreateEffectFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob) {
    if (blob == nullptr) return nullptr;
    return HeldForCaller(EffectResource::Create(device, blob->Data(), blob->Size()));
}

bool WriteBlobToFile(const char* path, BlobObject* blob) {
    if (path == nullptr || blob == nullptr) return false;
    const std::string_view bytes(static_cast<const char*>(blob->Data()), blob->Size());
    return platform::os::ReplaceFileContents(path, bytes);
}

}  // namespace rk::vadrel
