#include "engine/render/gfx/resource/res_vantel_shader.h"

#include "engine/render/base/render_resource.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/gfx/graphics.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

const fnd::ResourceTypeInfo kResVantelVertexShaderType{"ResVertexShader", "ResVantelVertexShader",
                                                       sizeof(ResVantelVertexShader), 0,
                                                       &fnd::CreateResourceObject<ResVantelVertexShader>};
fnd::ResourceTypeRegistration g_resVantelVertexShaderRegistration{&kResVantelVertexShaderType, "vso"};
fnd::ResourceTypeRegistrationEntry g_resVantelVertexShaderEntry(g_resVantelVertexShaderRegistration);

const fnd::ResourceTypeInfo kResVantelPixelShaderType{"ResFragmentShader", "ResVantelPixelShader",
                                                      sizeof(ResVantelPixelShader), 0,
                                                      &fnd::CreateResourceObject<ResVantelPixelShader>};
fnd::ResourceTypeRegistration g_resVantelPixelShaderRegistration{&kResVantelPixelShaderType, "pso"};
fnd::ResourceTypeRegistrationEntry g_resVantelPixelShaderEntry(g_resVantelPixelShaderRegistration);

const fnd::ResourceTypeInfo kResVantelComputeShaderType{"ResComputeShader", "ResVantelComputeShader",
                                                        sizeof(ResVantelComputeShader), 0,
                                                        &fnd::CreateResourceObject<ResVantelComputeShader>};
fnd::ResourceTypeRegistration g_resVantelComputeShaderRegistration{&kResVantelComputeShaderType, "cso"};
fnd::ResourceTypeRegistrationEntry g_resVantelComputeShaderEntry(g_resVantelComputeShaderRegistration);

}  // namespace

const fnd::ResourceTypeInfo* ResVantelVertexShader::GetTypeInfo() { return &kResVantelVertexShaderType; }
const fnd::ResourceTypeInfo* ResVantelPixelShader::GetTypeInfo() { return &kResVantelPixelShaderType; }
const fnd::ResourceTypeInfo* ResVantelComputeShader::GetTypeInfo() { return &kResVantelComputeShaderType; }

void ResVantelShader::Hold(vadrel::IRenderResource* shader) const {
    if (shader != nullptr) shader->AddRef();
    if (shader_ != nullptr) shader_->Release();
    shader_ = shader;
}

vadrel::IRenderResource* ResVantelShader::MakeShader(const void* data, uint64_t size) const {
    gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    vadrel::ImplGpu::RenderingDeviceGpu* device = graphics != nullptr ? graphics->GetRenderingDevice() : nullptr;
    if (device == nullptr || data == nullptr) return nullptr;
    switch (stage_) {
        case Stage::Vertex: return device->CreateVertexShader(data, size);
        case Stage::Pixel: return device->CreatePixelShader(data, size);
        case Stage::Compute: return device->CreateComputeShader(data, size);
    }
    return nullptr;
}

namespace {
bool ResVantelShaderDeviceExists() {
    gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    return graphics != nullptr && graphics->GetRenderingDevice() != nullptr;
}
}  // namespace

void ResVantelShader::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    waiting_.clear();
    if (data != nullptr && size != 0 && !ResVantelShaderDeviceExists()) {
        // The resource's bytes need not outlive the load: keep them for the device to come.
        const auto* bytes = static_cast<const uint8_t*>(data);
        waiting_.assign(bytes, bytes + size);
        Hold(nullptr);
        return;
    }
    Hold(MakeShader(data, size));
}

vadrel::IRenderResource* ResVantelShader::GetShader() const {
    if (shader_ == nullptr && !waiting_.empty() && ResVantelShaderDeviceExists()) {
        Hold(MakeShader(waiting_.data(), waiting_.size()));
        // Bytes the device refused once stay refused.
        std::vector<uint8_t>().swap(waiting_);
    }
    return shader_;
}

void ResVantelShader::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    std::vector<uint8_t>().swap(waiting_);
    Hold(nullptr);
}

}  // namespace rk::gfnd
