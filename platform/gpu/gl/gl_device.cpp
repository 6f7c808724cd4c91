#include "platform/gpu/gl/gl_device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gpu/deferred_context.h"
#include "platform/gpu/format_info.h"
#include "platform/gpu/gl/egl_host.h"
#include "platform/gpu/gl/gl_context.h"
#include "platform/gpu/gl/gl_swap_chain.h"
#include "platform/gpu/gl/sdl_gl_host.h"
#include "platform/gpu/gl/gl_formats.h"
#include "platform/gpu/gl/gl_state_codes.h"
#include "platform/gpu/gl/gl_texture_io.h"
#include "platform/gpu/gl_device_factory.h"
#include "platform/gpu/gl_error_report.h"

namespace platform::gpu::gl {
namespace {

template <class T>
int32_t Hand(T* object, T** out) {
    *out = object;
    return kOk;
}

GLenum BufferUsageHint(Usage usage) {
    switch (usage) {
    case Usage::kDynamic: return GL_DYNAMIC_DRAW;
    case Usage::kStaging: return GL_STREAM_READ;
    case Usage::kImmutable: return GL_STATIC_DRAW;
    default: return GL_STATIC_DRAW;
    }
}

GLenum MinFilter(Filter filter) {
    const auto bits = static_cast<uint32_t>(filter);
    const bool minLinear = (bits & 0x10) != 0;
    const bool mipLinear = (bits & 0x01) != 0;
    if (minLinear) return mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    return mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
}

GLenum MagFilter(Filter filter) {
    return (static_cast<uint32_t>(filter) & 0x04) != 0 ? GL_LINEAR : GL_NEAREST;
}

// The GL target a view sees its texture as.
GLenum ViewTarget(ViewDimension dimension) {
    switch (dimension) {
    case ViewDimension::kTexture1D: return GL_TEXTURE_1D;
    case ViewDimension::kTexture1DArray: return GL_TEXTURE_1D_ARRAY;
    case ViewDimension::kTexture2D: return GL_TEXTURE_2D;
    case ViewDimension::kTexture2DArray: return GL_TEXTURE_2D_ARRAY;
    case ViewDimension::kTexture2DMS: return GL_TEXTURE_2D_MULTISAMPLE;
    case ViewDimension::kTexture2DMSArray: return GL_TEXTURE_2D_MULTISAMPLE_ARRAY;
    case ViewDimension::kTexture3D: return GL_TEXTURE_3D;
    case ViewDimension::kTextureCube: return GL_TEXTURE_CUBE_MAP;
    case ViewDimension::kTextureCubeArray: return GL_TEXTURE_CUBE_MAP_ARRAY;
    default: return 0;
    }
}

// A whole-resource view of a texture in its own format.
ViewDesc WholeTextureView(const TextureDesc& desc) {
    ViewDesc view;
    view.format = desc.format;
    view.mipLevels = desc.mipLevels;
    view.arraySize = desc.arraySize;
    switch (TextureTarget(desc)) {
    case GL_TEXTURE_1D: view.dimension = ViewDimension::kTexture1D; break;
    case GL_TEXTURE_1D_ARRAY: view.dimension = ViewDimension::kTexture1DArray; break;
    case GL_TEXTURE_3D: view.dimension = ViewDimension::kTexture3D; view.arraySize = 1; break;
    case GL_TEXTURE_CUBE_MAP: view.dimension = ViewDimension::kTextureCube; break;
    case GL_TEXTURE_CUBE_MAP_ARRAY: view.dimension = ViewDimension::kTextureCubeArray; view.arraySize /= 6; break;
    case GL_TEXTURE_2D_MULTISAMPLE: view.dimension = ViewDimension::kTexture2DMS; break;
    case GL_TEXTURE_2D_MULTISAMPLE_ARRAY: view.dimension = ViewDimension::kTexture2DMSArray; break;
    case GL_TEXTURE_2D_ARRAY: view.dimension = ViewDimension::kTexture2DArray; break;
    default: view.dimension = ViewDimension::kTexture2D; break;
    }
    return view;
}

void SetVertexAttribute(GLuint vertexArray, GLuint location, const InputElementDesc& element, uint32_t offset) {
    const GlFormat format = ToGlFormat(element.format);
    const FormatInfo info = GetFormatInfo(element.format);
    GLint components = 4;
    switch (format.pixelFormat) {
    case GL_RED: case GL_RED_INTEGER: components = 1; break;
    case GL_RG: case GL_RG_INTEGER: components = 2; break;
    case GL_RGB: case GL_RGB_INTEGER: components = 3; break;
    default: components = 4; break;
    }
    glEnableVertexArrayAttrib(vertexArray, location);
    if (element.format == kFormatB8G8R8A8Unorm) {
        glVertexArrayAttribFormat(vertexArray, location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset);
    } else if (format.integer) {
        glVertexArrayAttribIFormat(vertexArray, location, components, format.pixelType, offset);
    } else {
        const bool floating = format.pixelType == GL_FLOAT || format.pixelType == GL_HALF_FLOAT;
        glVertexArrayAttribFormat(vertexArray, location, components, format.pixelType,
                                  floating ? GL_FALSE : GL_TRUE, offset);
    }
    (void)info;
    glVertexArrayAttribBinding(vertexArray, location, element.inputSlot);
}

// A program that does not compile is refused through the device's own result with the
// compiler's log; only errors of GL calls are reported.
void APIENTRY ReportGlMessage(GLenum source, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message,
                              const void*) {
    if (type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER) OnGlErrorReported(message);
}

// Levels down to 1 x 1 (x 1) of the texture's largest side; GL refuses storage for more.
uint32_t FullMipChainLength(const TextureDesc& desc) {
    uint32_t side = std::max(desc.width, desc.height);
    if (TextureTarget(desc) == GL_TEXTURE_3D) side = std::max(side, desc.depth);
    uint32_t levels = 1;
    for (; side > 1; side >>= 1) ++levels;
    return levels;
}

// GL reports errors by a sticky flag; a creation call clears it first so that it only sees
// its own.
void DrainGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace

GlDevice::GlDevice(std::unique_ptr<ContextHost> host) : host_(std::move(host)) {}

GlDevice::~GlDevice() {
    if (immediate_ != nullptr) {
        immediate_->Release();
        immediate_ = nullptr;
    }
}

bool GlDevice::Initialize(std::string* error) {
    auto read = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return static_cast<uint32_t>(std::max(value, 0));
    };
    limits_.maxUniformBlockSize = read(GL_MAX_UNIFORM_BLOCK_SIZE);
    limits_.maxUniformBufferBindings = read(GL_MAX_UNIFORM_BUFFER_BINDINGS);
    limits_.maxTextureUnits = read(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    limits_.maxColorAttachments = std::min(read(GL_MAX_COLOR_ATTACHMENTS), read(GL_MAX_DRAW_BUFFERS));
    limits_.maxViewports = read(GL_MAX_VIEWPORTS);
    limits_.maxVertexAttributes = read(GL_MAX_VERTEX_ATTRIBS);
    limits_.maxTextureSize = read(GL_MAX_TEXTURE_SIZE);
    maxSamples_ = std::max(read(GL_MAX_SAMPLES), 1u);
    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    adapterName_ = std::string(vendor != nullptr ? vendor : "") + " " + (renderer != nullptr ? renderer : "");
    if (IsGlErrorReportingOn()) {
        // Debug output is off by default outside a debug context: without enabling it the
        // callback never runs. Synchronous, so the report comes inside the failing call.
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(ReportGlMessage, nullptr);
    }
    if (!CheckDeviceLimits(limits_, error)) return false;
    programCache_.ReadDriver();
    immediate_ = new GlContext(this);
    DrainGlErrors();
    if (!immediate_->Initialize()) {
        *error = "The OpenGL context refused the layer's initial state";
        return false;
    }
    return true;
}

void GlDevice::SetProgramCacheFolder(const std::string& folder) { programCache_.SetFolder(folder); }

void GlDevice::OnObjectCreated() { AddRef(); }

void GlDevice::OnObjectDestroyed(Object& object) {
    const bool heldDevice = object.GetKind() != ObjectKind::kDeviceContext;
    switch (object.GetKind()) {
    case ObjectKind::kBuffer:
        glDeleteBuffers(1, &object.handle);
        break;
    case ObjectKind::kTexture:
        glDeleteTextures(1, &object.handle);
        break;
    case ObjectKind::kShaderResourceView:
    case ObjectKind::kRenderTargetView:
    case ObjectKind::kDepthStencilView:
    case ObjectKind::kUnorderedAccessView:
        if (immediate_ != nullptr) immediate_->ForgetView(static_cast<View&>(object));
        if (object.auxHandle != 0) glDeleteTextures(1, &object.auxHandle);
        break;
    case ObjectKind::kSamplerState:
        glDeleteSamplers(1, &object.handle);
        break;
    case ObjectKind::kShader:
        glDeleteProgram(object.handle);
        break;
    case ObjectKind::kInputLayout:
        glDeleteVertexArrays(1, &object.handle);
        break;
    case ObjectKind::kQuery:
        glDeleteQueries(1, &object.handle);
        break;
    case ObjectKind::kBlendState:
        ForgetBlendState(object);
        break;
    default:
        break;
    }
    // Last: this may be the device's own last reference.
    if (heldDevice) Release();
}

int32_t GlDevice::CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, Buffer** buffer) {
    if (buffer == nullptr) return kErrorInvalidArgument;
    *buffer = nullptr;
    if (desc.byteWidth == 0 || (desc.usage == Usage::kImmutable && (initial == nullptr || initial->data == nullptr))) {
        return kErrorInvalidArgument;
    }
    DrainGlErrors();
    auto* created = new Buffer(this, desc);
    glCreateBuffers(1, &created->handle);
    glNamedBufferData(created->handle, desc.byteWidth, initial != nullptr ? initial->data : nullptr,
                      BufferUsageHint(desc.usage));
    if (glGetError() != GL_NO_ERROR) {
        created->Release();
        return kErrorOutOfMemory;
    }
    return Hand(created, buffer);
}

int32_t GlDevice::CreateTexture(const TextureDesc& desc, const SubresourceData* initial, Texture** texture) {
    if (texture == nullptr) return kErrorInvalidArgument;
    *texture = nullptr;
    const GlFormat format = ToGlStorage(desc.format, desc.bindFlags);
    if (format.internalFormat == 0 || desc.width == 0 || desc.height == 0 || desc.depth == 0 ||
        desc.mipLevels == 0 || desc.arraySize == 0 || desc.width > limits_.maxTextureSize ||
        desc.height > limits_.maxTextureSize || desc.sample.count > maxSamples_) {
        return kErrorInvalidArgument;
    }
    if ((desc.miscFlags & kMiscTextureCube) != 0 && desc.arraySize % 6 != 0) return kErrorInvalidArgument;
    if (desc.mipLevels > FullMipChainLength(desc)) return kErrorInvalidArgument;
    DrainGlErrors();
    auto* created = new Texture(this, desc);
    const GLenum target = TextureTarget(desc);
    glCreateTextures(target, 1, &created->handle);
    const auto levels = static_cast<GLsizei>(desc.mipLevels);
    const auto width = static_cast<GLsizei>(desc.width);
    const auto height = static_cast<GLsizei>(desc.height);
    const auto layers = static_cast<GLsizei>(desc.arraySize);
    switch (target) {
    case GL_TEXTURE_1D: glTextureStorage1D(created->handle, levels, format.internalFormat, width); break;
    case GL_TEXTURE_1D_ARRAY: glTextureStorage2D(created->handle, levels, format.internalFormat, width, layers); break;
    case GL_TEXTURE_2D:
    case GL_TEXTURE_CUBE_MAP: glTextureStorage2D(created->handle, levels, format.internalFormat, width, height); break;
    case GL_TEXTURE_2D_MULTISAMPLE:
        glTextureStorage2DMultisample(created->handle, static_cast<GLsizei>(desc.sample.count),
                                      format.internalFormat, width, height, GL_TRUE);
        break;
    case GL_TEXTURE_2D_MULTISAMPLE_ARRAY:
        glTextureStorage3DMultisample(created->handle, static_cast<GLsizei>(desc.sample.count),
                                      format.internalFormat, width, height, layers, GL_TRUE);
        break;
    case GL_TEXTURE_3D:
        glTextureStorage3D(created->handle, levels, format.internalFormat, width, height,
                           static_cast<GLsizei>(desc.depth));
        break;
    default: glTextureStorage3D(created->handle, levels, format.internalFormat, width, height, layers); break;
    }
    if (glGetError() != GL_NO_ERROR) {
        created->Release();
        return kErrorOutOfMemory;
    }
    if (initial != nullptr) {
        for (uint32_t i = 0; i < created->GetSubresourceCount(); ++i) {
            if (initial[i].data == nullptr) continue;
            UploadSubresource(*created, i, nullptr, initial[i].data, initial[i].rowPitch, initial[i].slicePitch);
        }
    }
    return Hand(created, texture);
}

GLuint GlDevice::MakeTextureView(const Texture& texture, const ViewDesc& desc, bool forTarget) {
    const TextureDesc& own = texture.GetDesc();
    const ViewDesc whole = WholeTextureView(own);
    const GLenum ownInternal = ToGlStorage(own.format, own.bindFlags).internalFormat;
    const GLenum viewInternal = desc.format != kFormatUnknown ? ToGlStorage(desc.format, own.bindFlags).internalFormat
                                                              : ownInternal;
    const bool sameFormat = viewInternal == ownInternal;
    if (forTarget && sameFormat) return 0;  // targets attach a mip and slice of the texture
    const GLenum target = forTarget ? TextureTarget(own) : ViewTarget(desc.dimension);
    const bool stencilRead = desc.format == kFormatX24TypelessG8Uint;
    if (!forTarget && sameFormat && target == TextureTarget(own) && desc.mostDetailedMip == 0 &&
        desc.mipLevels >= own.mipLevels && desc.firstArraySlice == 0 &&
        (desc.arraySize >= whole.arraySize || target == GL_TEXTURE_3D) && !stencilRead) {
        return 0;
    }
    DrainGlErrors();
    GLuint name = 0;
    glGenTextures(1, &name);
    uint32_t firstLayer = desc.firstArraySlice;
    uint32_t layers = std::max(desc.arraySize, 1u);
    if (target == GL_TEXTURE_CUBE_MAP) layers = 6;
    if (target == GL_TEXTURE_CUBE_MAP_ARRAY) layers *= 6;
    if (target == GL_TEXTURE_3D || target == GL_TEXTURE_1D || target == GL_TEXTURE_2D ||
        target == GL_TEXTURE_2D_MULTISAMPLE) {
        layers = target == GL_TEXTURE_3D ? 1 : layers;
        if (target != GL_TEXTURE_3D) layers = 1;
    }
    if (target == GL_TEXTURE_3D) firstLayer = 0;
    const uint32_t mips = forTarget ? 1 : std::min(desc.mipLevels, own.mipLevels - std::min(desc.mostDetailedMip, own.mipLevels));
    glTextureView(name, target, texture.handle, viewInternal, desc.mostDetailedMip, std::max(mips, 1u),
                  firstLayer, layers);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0xFFFFFFFFu;
    }
    if (stencilRead) glTextureParameteri(name, GL_DEPTH_STENCIL_TEXTURE_MODE, GL_STENCIL_INDEX);
    return name;
}

int32_t GlDevice::CreateShaderResourceView(Resource* resource, const ViewDesc* desc, ShaderResourceView** view) {
    if (view == nullptr || resource == nullptr) return kErrorInvalidArgument;
    *view = nullptr;
    if (resource->GetKind() == ObjectKind::kBuffer) {
        // Buffer views read the buffer as a buffer texture of the view's format.
        if (desc == nullptr) return kErrorInvalidArgument;
        const auto& buffer = static_cast<const Buffer&>(*resource);
        const Format format = (desc->flags & kBufferViewRaw) != 0 || desc->format == kFormatUnknown
                                  ? kFormatR32Uint
                                  : desc->format;
        const uint32_t elementSize = desc->format == kFormatUnknown && buffer.GetDesc().structureByteStride != 0
                                         ? buffer.GetDesc().structureByteStride
                                         : GetFormatInfo(format).bytesPerElement;
        const uint64_t offset = static_cast<uint64_t>(desc->firstElement) * elementSize;
        const uint64_t size = static_cast<uint64_t>(desc->numElements) * elementSize;
        if (elementSize == 0 || size == 0 || offset + size > buffer.GetDesc().byteWidth) return kErrorInvalidArgument;
        DrainGlErrors();
        auto* created = new ShaderResourceView(this, resource, *desc);
        glCreateTextures(GL_TEXTURE_BUFFER, 1, &created->auxHandle);
        created->handle = created->auxHandle;
        glTextureBufferRange(created->handle, ToGlFormat(format).internalFormat, buffer.handle,
                             static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size));
        if (glGetError() != GL_NO_ERROR) {
            created->Release();
            return kErrorInvalidArgument;
        }
        return Hand(created, view);
    }
    const auto& texture = static_cast<const Texture&>(*resource);
    const ViewDesc viewDesc = desc != nullptr ? *desc : WholeTextureView(texture.GetDesc());
    if (ViewTarget(viewDesc.dimension) == 0) return kErrorInvalidArgument;
    const GLuint name = MakeTextureView(texture, viewDesc, false);
    if (name == 0xFFFFFFFFu) return kErrorInvalidArgument;
    auto* created = new ShaderResourceView(this, resource, viewDesc);
    created->auxHandle = name;
    created->handle = name != 0 ? name : texture.handle;
    if (name == 0 && ToGlStorage(texture.GetDesc().format, texture.GetDesc().bindFlags).stencil) {
        glTextureParameteri(texture.handle, GL_DEPTH_STENCIL_TEXTURE_MODE, GL_DEPTH_COMPONENT);
    }
    return Hand(created, view);
}

int32_t GlDevice::CreateRenderTargetView(Resource* resource, const ViewDesc* desc, RenderTargetView** view) {
    if (view == nullptr || resource == nullptr || resource->GetKind() != ObjectKind::kTexture) {
        return kErrorInvalidArgument;
    }
    *view = nullptr;
    const auto& texture = static_cast<const Texture&>(*resource);
    ViewDesc viewDesc = desc != nullptr ? *desc : WholeTextureView(texture.GetDesc());
    if (desc == nullptr) viewDesc.mipLevels = 1;
    const GLuint name = MakeTextureView(texture, viewDesc, true);
    if (name == 0xFFFFFFFFu || viewDesc.mostDetailedMip >= texture.GetDesc().mipLevels) return kErrorInvalidArgument;
    auto* created = new RenderTargetView(this, resource, viewDesc);
    created->auxHandle = name;
    created->handle = name != 0 ? name : texture.handle;
    return Hand(created, view);
}

int32_t GlDevice::CreateDepthStencilView(Resource* resource, const ViewDesc* desc, DepthStencilView** view) {
    if (view == nullptr || resource == nullptr || resource->GetKind() != ObjectKind::kTexture) {
        return kErrorInvalidArgument;
    }
    *view = nullptr;
    const auto& texture = static_cast<const Texture&>(*resource);
    if (!ToGlStorage(texture.GetDesc().format, texture.GetDesc().bindFlags).depth) return kErrorInvalidArgument;
    ViewDesc viewDesc = desc != nullptr ? *desc : WholeTextureView(texture.GetDesc());
    if (viewDesc.mostDetailedMip >= texture.GetDesc().mipLevels) return kErrorInvalidArgument;
    viewDesc.format = texture.GetDesc().format;  // depth attaches the texture's own storage
    auto* created = new DepthStencilView(this, resource, viewDesc);
    created->handle = texture.handle;
    return Hand(created, view);
}

int32_t GlDevice::CreateUnorderedAccessView(Resource* resource, const ViewDesc* desc, UnorderedAccessView** view) {
    if (view == nullptr || resource == nullptr) return kErrorInvalidArgument;
    *view = nullptr;
    ViewDesc viewDesc;
    if (desc != nullptr) {
        viewDesc = *desc;
    } else if (resource->GetKind() == ObjectKind::kTexture) {
        viewDesc = WholeTextureView(static_cast<const Texture&>(*resource).GetDesc());
    }
    if (resource->GetKind() == ObjectKind::kTexture &&
        static_cast<const Texture&>(*resource).GetDesc().sample.count > 1) {
        return kErrorInvalidArgument;
    }
    auto* created = new UnorderedAccessView(this, resource, viewDesc);
    created->handle = resource->handle;
    return Hand(created, view);
}

int32_t GlDevice::CreateSamplerState(const SamplerDesc& desc, SamplerState** state) {
    if (state == nullptr) return kErrorInvalidArgument;
    auto* created = new SamplerState(this, desc);
    glCreateSamplers(1, &created->handle);
    const GLuint s = created->handle;
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, MinFilter(desc.filter));
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, MagFilter(desc.filter));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, ToGlAddress(desc.addressU));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, ToGlAddress(desc.addressV));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_R, ToGlAddress(desc.addressW));
    glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, desc.mipLodBias);
    glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, std::max(desc.minLod, -1000.0f));
    glSamplerParameterf(s, GL_TEXTURE_MAX_LOD, std::min(desc.maxLod, 1000.0f));
    glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, desc.borderColor);
    if (desc.filter == Filter::kAnisotropic) {
        glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY, static_cast<float>(std::clamp(desc.maxAnisotropy, 1u, 16u)));
    }
    *state = created;
    return kOk;
}

int32_t GlDevice::CreateRasterizerState(const RasterizerDesc& desc, RasterizerState** state) {
    if (state == nullptr) return kErrorInvalidArgument;
    *state = new RasterizerState(this, desc);
    return kOk;
}

int32_t GlDevice::CreateDepthStencilState(const DepthStencilDesc& desc, DepthStencilState** state) {
    if (state == nullptr) return kErrorInvalidArgument;
    *state = new DepthStencilState(this, desc);
    return kOk;
}

int32_t GlDevice::CreateBlendState(const BlendDesc& desc, BlendState** state) {
    if (state == nullptr) return kErrorInvalidArgument;
    const std::lock_guard lock(blendStatesLock_);
    for (BlendState* made : blendStates_) {
        if (made->GetDesc() == desc && made->TryAddRef()) {
            *state = made;
            return kOk;
        }
    }
    auto* created = new BlendState(this, desc);
    blendStates_.push_back(created);
    *state = created;
    return kOk;
}

void GlDevice::ForgetBlendState(const Object& state) {
    const std::lock_guard lock(blendStatesLock_);
    // Compared as objects: the state is part way through its destruction.
    std::erase_if(blendStates_, [&state](const Object* made) { return made == &state; });
}

int32_t GlDevice::CreateShader(ShaderStage stage, const void* code, uint64_t size, Shader** shader) {
    if (shader == nullptr) return kErrorInvalidArgument;
    *shader = nullptr;
    if (code == nullptr || size == 0 || size > 0x7FFFFFFF) return kErrorInvalidArgument;
    std::string text(static_cast<const char*>(code), size);
    const GLenum type = stage == ShaderStage::kVertex ? GL_VERTEX_SHADER
                        : stage == ShaderStage::kPixel ? GL_FRAGMENT_SHADER
                                                        : GL_COMPUTE_SHADER;
    const auto stageNumber = static_cast<uint32_t>(stage);
    if (const GLuint cached = programCache_.Load(stageNumber, text); cached != 0) {
        auto* created = new Shader(this, stage, std::move(text));
        created->handle = cached;
        *shader = created;
        return kOk;
    }
    const char* source = text.c_str();
    const GLuint program = glCreateShaderProgramv(type, 1, &source);
    GLint linked = GL_FALSE;
    if (program != 0) glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) (void)programCache_.Store(program, stageNumber, text);
    if (linked != GL_TRUE) {
        char log[1024] = {};
        if (program != 0) glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        std::fprintf(stderr, "GPU program of stage %u refused: %s\n", static_cast<unsigned>(stage), log);
        glDeleteProgram(program);
        return kErrorInvalidArgument;
    }
    auto* created = new Shader(this, stage, std::move(text));
    created->handle = program;
    *shader = created;
    return kOk;
}

int32_t GlDevice::CreateInputLayout(const InputElementDesc* elements, uint32_t count, InputLayout** layout) {
    if (layout == nullptr || (elements == nullptr && count != 0) || count > limits_.maxVertexAttributes) {
        return kErrorInvalidArgument;
    }
    *layout = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        if (ToGlFormat(elements[i].format).internalFormat == 0 || elements[i].inputSlot >= kVertexBufferSlots) {
            return kErrorInvalidArgument;
        }
    }
    auto* created = new InputLayout(this, elements, count);
    glCreateVertexArrays(1, &created->handle);
    uint32_t nextOffset[kVertexBufferSlots] = {};
    for (uint32_t i = 0; i < count; ++i) {
        const InputElementDesc& element = elements[i];
        uint32_t& slotOffset = nextOffset[element.inputSlot];
        const uint32_t offset = element.alignedByteOffset == kAppendAlignedElement ? slotOffset : element.alignedByteOffset;
        SetVertexAttribute(created->handle, i, element, offset);
        glVertexArrayBindingDivisor(created->handle, element.inputSlot,
                                    element.perInstance ? std::max(element.instanceStepRate, 1u) : 0);
        slotOffset = offset + GetFormatInfo(element.format).bytesPerElement;
    }
    *layout = created;
    return kOk;
}

int32_t GlDevice::CreateQuery(const QueryDesc& desc, Query** query) {
    if (query == nullptr) return kErrorInvalidArgument;
    auto* created = new Query(this, desc);
    switch (desc.kind) {
    case QueryKind::kOcclusion: glCreateQueries(GL_SAMPLES_PASSED, 1, &created->handle); break;
    case QueryKind::kOcclusionPredicate: glCreateQueries(GL_ANY_SAMPLES_PASSED, 1, &created->handle); break;
    case QueryKind::kTimestamp: glCreateQueries(GL_TIMESTAMP, 1, &created->handle); break;
    default: break;
    }
    *query = created;
    return kOk;
}

int32_t GlDevice::CreateDeferredContext(DeviceContext** context) {
    if (context == nullptr) return kErrorInvalidArgument;
    *context = new DeferredContext(nullptr);
    return kOk;
}

int32_t GlDevice::CreateSwapChain(const SwapChainDesc& desc, SwapChain** swapChain) {
    if (swapChain == nullptr) return kErrorInvalidArgument;
    *swapChain = nullptr;
    uint32_t width = desc.width;
    uint32_t height = desc.height;
    if (width == 0 || height == 0) host_->GetDrawableSize(&width, &height);
    if (width == 0 || height == 0) return kErrorInvalidArgument;
    auto* made = new GlSwapChain(this, *host_, desc);
    if (!made->ResizeBuffers(width, height)) {
        made->Release();
        return kErrorInvalidArgument;
    }
    *swapChain = made;
    return kOk;
}

int32_t GlDevice::CheckMultisampleQualityLevels(Format format, uint32_t sampleCount, uint32_t* levels) {
    if (levels == nullptr) return kErrorInvalidArgument;
    *levels = ToGlFormat(format).internalFormat != 0 && sampleCount >= 1 && sampleCount <= maxSamples_ ? 1 : 0;
    return kOk;
}

void GlDevice::GetImmediateContext(DeviceContext** context) {
    if (context == nullptr) return;
    // Several devices may live in one process (a window's and one without); the context
    // handed out works on this device's GL context.
    (void)host_->MakeCurrent();
    *context = immediate_;
    if (immediate_ != nullptr) immediate_->AddRef();
}

}  // namespace platform::gpu::gl

namespace platform::gpu {

int32_t CreateWindowGlDevice(void* window, Device** device, std::string* error) {
    std::string ignored;
    std::string& message = error != nullptr ? *error : ignored;
    if (device == nullptr) return kErrorInvalidArgument;
    *device = nullptr;
    auto host = std::make_unique<gl::SdlGlHost>();
    if (!host->Create(window, &message)) return kErrorUnsupported;
    auto* created = new gl::GlDevice(std::move(host));
    if (!created->Initialize(&message)) {
        created->Release();
        return kErrorUnsupported;
    }
    *device = created;
    return kOk;
}

int32_t CreateGlDevice(void* window, Device** device, std::string* error, GlDevicePath* path) {
    return CreateGlDeviceWith(window, &CreateWindowGlDevice, &CreateHeadlessGlDevice, device, error, path);
}

int32_t CreateGlDeviceWith(void* window, WindowDeviceMaker makeWindowDevice, HeadlessDeviceMaker makeHeadlessDevice,
                           Device** device, std::string* error, GlDevicePath* path) {
    std::string ignored;
    std::string& message = error != nullptr ? *error : ignored;
    if (device == nullptr) return kErrorInvalidArgument;
    if (window != nullptr) {
        const int32_t result = makeWindowDevice(window, device, &message);
        if (IsOk(result)) {
            if (path != nullptr) *path = GlDevicePath::kWindow;
            return result;
        }
        std::fprintf(stderr, "The window has no OpenGL 4.5 context (%s); drawing without showing frames.\n",
                     message.c_str());
        message.clear();
    }
    if (path != nullptr) *path = GlDevicePath::kHeadless;
    return makeHeadlessDevice(device, &message);
}

int32_t CreateHeadlessGlDevice(Device** device, std::string* error) {
    std::string ignored;
    std::string& message = error != nullptr ? *error : ignored;
    if (device == nullptr) return kErrorInvalidArgument;
    *device = nullptr;
    auto host = std::make_unique<gl::EglHost>();
    if (!host->Create(&message)) return kErrorUnsupported;
    auto* created = new gl::GlDevice(std::move(host));
    if (!created->Initialize(&message)) {
        created->Release();
        return kErrorUnsupported;
    }
    *device = created;
    return kOk;
}

}  // namespace platform::gpu
