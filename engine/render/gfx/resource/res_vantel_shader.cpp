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

void ResVantelShader::Hold(vadrel::IRenderResource* shader) {
    if (shader != nullptr) shader->AddRef();
    if (shader_ != nullptr) shader_->Release();
    shader_ = shader;
}

void ResVantelShader::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    vadrel::ImplGpu::RenderingDeviceGpu* device = graphics != nullptr ? graphics->GetRenderingDevice() : nullptr;
    vadrel::IRenderResource* made = nullptr;
    if (device != nullptr && data != nullptr) {
        switch (stage_) {
            case Stage::Vertex: made = device->CreateVertexShader(data, size); break;
            case Stage::Pixel: made = device->CreatePixelShader(data, size); break;
            case Stage::Compute: made = device->CreateComputeShader(data, size); break;
        }
    }
    Hold(made);
}

void ResVantelShader::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    Hold(nullptr);
}

}  // namespace rk::gfnd
