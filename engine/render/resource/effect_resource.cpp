#include "engine/render/resource/effect_resource.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/render/base/chunk_reader.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/render_allocator.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kEffectNoShader = 0xFFFFFFFFu;
constexpr uint64_t kEffectObjectBytes = (sizeof(EffectResource) + 15) / 16 * 16;

template <class T>
void ReleaseEffectHeld(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

// The shaders of the container in one list: vertex shaders, then pixel shaders.
class EffectShaderList {
public:
    ~EffectShaderList() {
        for (IRenderResource* shader : shaders_) ReleaseEffectHeld(shader);
    }
    void Add(IRenderResource* shader) {
        shader->AddRef();
        shaders_.push_back(shader);
    }
    [[nodiscard]] IRenderResource* At(uint64_t index) const { return index < shaders_.size() ? shaders_[index] : nullptr; }

private:
    std::vector<IRenderResource*> shaders_;
};

class EffectReader {
public:
    EffectReader(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size) : device_(device) {
        reader_.Init(data, size);
    }

    uint32_t Read(EffectPass* passes) {
        uint64_t end = 0;
        if (!reader_.EnterChunk("RKVADREL", &end, nullptr) || !reader_.EnterChunk("RKEFVAL1", &end, nullptr)) {
            return Refuse("the data is not an effect container");
        }
        if (!ReadShaders(false, &vertexCount_) || !ReadShaders(true, &pixelCount_)) return 0;
        uint32_t techniques = 0;
        if (!reader_.ReadU32(&techniques)) return Refuse("the technique list is cut short");
        uint32_t total = 0;
        for (uint32_t t = 0; t < techniques; ++t) {
            uint32_t count = 0;
            const char* nameB = nullptr;
            const char* nameA = nullptr;
            if (!reader_.ReadU32(&count) || !reader_.ReadString(&nameB) || !reader_.ReadString(&nameA)) {
                return Refuse("a technique is cut short");
            }
            for (uint32_t p = 0; p < count; ++p, ++total) {
                EffectPass* pass = passes != nullptr ? &passes[total] : nullptr;
                if (total == UINT32_MAX || !ReadPass(pass, p, nameA, nameB)) return 0;
            }
        }
        return total;
    }
    [[nodiscard]] const char* Reason() const { return reason_; }

private:
    uint32_t Refuse(const char* reason) {
        if (reason_ == nullptr) reason_ = reason;
        return 0;
    }

    bool ReadShaders(bool pixel, uint32_t* count) {
        if (!reader_.ReadU32(count)) return Refuse("the shader list is cut short");
        for (uint32_t i = 0; i < *count; ++i) {
            const char* ignored = nullptr;
            uint32_t bytes = 0;
            if (!reader_.ReadString(&ignored) || !reader_.ReadString(&ignored) || !reader_.ReadInnerSize(&bytes) ||
                reader_.GetPosition() > reader_.GetSize() || reader_.GetSize() - reader_.GetPosition() < bytes) {
                return Refuse("a shader is cut short");
            }
            const uint8_t* code = reader_.GetCurrent();
            reader_.SetPosition(reader_.GetPosition() + bytes);
            if (device_ == nullptr) continue;
            IRenderResource* shader =
                pixel ? device_->CreatePixelShader(code, bytes) : device_->CreateVertexShader(code, bytes);
            if (shader == nullptr) return Refuse("the device refused a shader of the effect");
            shaders_.Add(shader);
        }
        return true;
    }

    bool ReadPass(EffectPass* pass, uint32_t index, const char* nameA, const char* nameB) {
        const char* ignored = nullptr;
        uint64_t value1 = 0;
        uint64_t value2 = 0;
        uint32_t vertex = 0;
        uint32_t pixel = 0;
        if (!reader_.ReadString(&ignored) || !reader_.ReadU64(&value1) || !reader_.ReadU64(&value2) ||
            !reader_.ReadU32(&vertex) || !reader_.ReadString(&ignored) || !reader_.ReadString(&ignored) ||
            !reader_.ReadU32(&pixel) || !reader_.ReadString(&ignored) || !reader_.ReadString(&ignored)) {
            return Refuse("a pass is cut short");
        }
        if ((vertex != kEffectNoShader && vertex >= vertexCount_) || (pixel != kEffectNoShader && pixel >= pixelCount_)) {
            return Refuse("a pass names a shader past its list");
        }
        if (pass != nullptr) {
            pass->nameA = *nameA != '\0' ? NameSymbolTable::Intern(nameA) : nullptr;
            pass->nameB = *nameB != '\0' ? NameSymbolTable::Intern(nameB) : nullptr;
            pass->passIndex = index;
            pass->value1 = value1;
            pass->value2 = value2;
            if (vertex != kEffectNoShader) pass->shaders[0] = Held(shaders_.At(vertex));
            if (pixel != kEffectNoShader) pass->shaders[1] = Held(shaders_.At(uint64_t{vertexCount_} + pixel));
        }
        return ReadBindings(pass, false) && ReadBindings(pass, true);
    }

    static IRenderResource* Held(IRenderResource* object) {
        if (object != nullptr) object->AddRef();
        return object;
    }

    bool ReadBindings(EffectPass* pass, bool constants) {
        uint32_t count = 0;
        if (!reader_.ReadU32(&count)) return Refuse("a pass's bindings are cut short");
        if (count > EffectPass::kBindingsPerGroup) return Refuse("a pass has more than 4 bindings of a kind");
        const uint32_t group = constants ? EffectPass::kConstantGroup : EffectPass::kResourceGroup;
        for (uint32_t b = 0; b < count; ++b) {
            const char* name = nullptr;
            uint32_t values = 0;
            if (!reader_.ReadString(&name) || !reader_.ReadU32(&values)) return Refuse("a binding is cut short");
            if (constants && values > EffectPass::kMaxFloats) return Refuse("a constant binding has more than 4 floats");
            if (reader_.GetSize() - reader_.GetPosition() < uint64_t{values} * 4) return Refuse("a binding is cut short");
            for (uint32_t v = 0; v < values; ++v) {
                uint32_t word = 0;
                (void)reader_.ReadU32(&word);
                if (pass == nullptr) continue;
                if (constants) {
                    std::memcpy(&pass->constants[b][v], &word, sizeof(word));
                } else if (v == 0) {
                    pass->resourceValues[b] = word;
                }
            }
            if (pass != nullptr) {
                pass->bindings[group][b].name = NameSymbolTable::Intern(name);
                pass->bindingCounts[group] = b + 1;
            }
        }
        return true;
    }

    ImplGpu::RenderingDeviceGpu* device_;
    ChunkReader reader_;
    EffectShaderList shaders_;
    uint32_t vertexCount_ = 0;
    uint32_t pixelCount_ = 0;
    const char* reason_ = nullptr;
};

void ReleaseEffectPass(EffectPass& pass) {
    ReleaseEffectHeld(pass.nameA);
    ReleaseEffectHeld(pass.nameB);
    for (RefCountObject*& object : pass.objects) ReleaseEffectHeld(object);
    for (IRenderResource*& shader : pass.shaders) ReleaseEffectHeld(shader);
    for (auto& group : pass.bindings) {
        for (EffectPass::Binding& binding : group) {
            ReleaseEffectHeld(binding.name);
            ReleaseEffectHeld(binding.object);
        }
    }
    for (RefCountObject*& object : pass.further) ReleaseEffectHeld(object);
}

// The view material resolution reads: the pass's shaders and its resource bindings as
// texture slots.
void MakeEffectPassView(const EffectPass& pass, EffectPassRecord& view) {
    std::memset(&view, 0, sizeof(view));
    for (uint32_t stage = 0; stage < EffectPassRecord::kStageCount; ++stage) view.shaders[stage] = pass.shaders[stage];
    view.textureCount = pass.bindingCounts[EffectPass::kResourceGroup];
    for (uint32_t b = 0; b < view.textureCount; ++b) {
        view.textures[b].slot = pass.bindings[EffectPass::kResourceGroup][b].name;
    }
}

}  // namespace

uint32_t ReadEffectValues(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size, EffectPass* passes,
                          const char** reason) {
    EffectReader reader(device, data, size);
    const uint32_t count = reader.Read(passes);
    if (count == 0 && reason != nullptr) *reason = reader.Reason() != nullptr ? reader.Reason() : "the effect has no pass";
    return count;
}

EffectResource* EffectResource::Create(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size,
                                       const char** reason) {
    const uint32_t count = ReadEffectValues(nullptr, data, size, nullptr, reason);
    if (count == 0) return nullptr;
    const uint64_t bytes = kEffectObjectBytes + uint64_t{count} * (sizeof(EffectPass) + sizeof(EffectPassRecord));
    void* block = Allocate(bytes);
    if (block == nullptr) {
        if (reason != nullptr) *reason = "no memory for the effect";
        return nullptr;
    }
    std::memset(block, 0, bytes);
    auto* effect = new (block) EffectResource(count);
    if (ReadEffectValues(device, data, size, effect->Passes(), reason) != count) {
        effect->AddRef();
        effect->Release();  // gives back what the failed fill holds
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) MakeEffectPassView(effect->Passes()[i], effect->Views()[i]);
    return effect;  // count 0: the caller takes the first reference
}

EffectResource::~EffectResource() {
    for (uint32_t i = 0; i < passCount_; ++i) ReleaseEffectPass(Passes()[i]);
}

EffectPass* EffectResource::Passes() const {
    return reinterpret_cast<EffectPass*>(reinterpret_cast<uintptr_t>(this) + kEffectObjectBytes);
}

EffectPassRecord* EffectResource::Views() const { return reinterpret_cast<EffectPassRecord*>(Passes() + passCount_); }

const EffectPassRecord* EffectResource::GetPass(uint32_t index) const {
    return index < passCount_ ? &Views()[index] : nullptr;
}

}  // namespace rk::vadrel
