#pragma once
#include <cstdint>

namespace rk::vadrel {

class BlobObject;
class IRenderResource;
namespace ImplGpu {
class RenderingDeviceGpu;
}  // namespace ImplGpu

// The loose files the renderer recognises by extension, each with its interface tag and
// one or two load handlers over the file's bytes in a memory blob. Handlers answer null or
// false when the device, the reader or the archive refuses the data; one that resolved the
// blob's offsets unresolves them again whatever the outcome. Objects come with one
// reference for the caller.
using FileCreateHandler = IRenderResource* (*)(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob);
using FileLoadHandler = bool (*)(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob, IRenderResource** out);

struct FileKindRecord {
    uint64_t tag;
    const char* extension;  // with its dot
    FileCreateHandler create;
    FileLoadHandler load;
    const FileKindRecord* next;
};

// The head of the list of file kinds.
[[nodiscard]] const FileKindRecord* GetFileKinds();

IRenderResource* CreateTextureFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob);
IRenderResource* CreateVertexShaderFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob);
IRenderResource* CreatePixelShaderFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob);
IRenderResource* CreateComputeShaderFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob);
IRenderResource* CreateMaterialFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob);
bool LoadMaterialBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob, IRenderResource** out);
// A resource archive's first model, or a bare model record.
bool LoadModelBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob, IRenderResource** out);
IRenderResource* CreateTerrainModelFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob);
IRenderResource* CreateEffectFromBlob(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob);

// Writes the blob's bytes as the file at `path`. The bytes go to a temporary file beside it
// that replaces the file only once every byte is written, so a write that falls short
// answers false and leaves the file as it was.
[[nodiscard]] bool WriteBlobToFile(const char* path, BlobObject* blob);

}  // namespace rk::vadrel
