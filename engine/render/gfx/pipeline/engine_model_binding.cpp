#include "engine/render/gfx/pipeline/engine_model_binding.h"

#include <cstring>
#include <iterator>
#include <new>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/renderer_type_id.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/device/shared_object_registry.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_stages.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/vertex_layout.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::gfx {
namespace {

constexpr uint32_t kBindingHandleKeyMask = 0xFFFFu;
constexpr uint32_t kBindingHandleSlotShift = 16;
constexpr uint32_t kBindingFloat4 = 4;
// The integer element formats blend indices are read in: four bytes (narrow or the wide
// indices' narrowed form) or four 16-bit words.
constexpr uint8_t kBindingBlendIndexFormat8 = 3;
constexpr uint8_t kBindingBlendIndexFormatWide8 = 4;
constexpr uint8_t kBindingBlendIndexFormat16 = 23;
// The skinned fill's inputs, by place.
constexpr uint8_t kBindingSkinnedInputs[] = {vadrel::kVertexPosition, vadrel::kVertexNormal, vadrel::kVertexBlendWeight,
                                             vadrel::kVertexBlendIndices};
constexpr uint32_t kBindingBlendIndicesInput = 3;
// The renderer's shared textures are registered under this type.
constexpr uint32_t kBindingTextureType = vadrel::RendererTypeId("Texture");
// A model is skinned with two or more nodes.
constexpr uint32_t kBindingSkinnedNodes = 2;

// What a material without surface values of its own is drawn with.
constexpr EngineSurfaceValues kBindingDefaultSurface{
    {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.04f, 0.6f, 1.0f, 0.0f}};

// The binding a draw gets when its handle names nothing the table made.
const vadrel::MaterialBinding kBindingEmpty{};

// One gathered draw's binding with the values it carries, in one piece of scratch memory.
struct BindingBoundDraw {
    vadrel::MaterialBinding binding;
    EngineDrawValues values;
};

float* BindingSurfaceTarget(EngineSurfaceValues& values, uint32_t which) {
    switch (which) {
    case 0:
        return values.baseColour;
    case 1:
        return values.emission;
    default:
        return values.surface;
    }
}

// Copies the first float4 of every surface value stage 0 of the material holds.
void BindingReadSurface(const vadrel::Material& material, EngineSurfaceValues& out) {
    const vadrel::RefPtr<vadrel::MaterialStageSet> stages(vadrel::MaterialStageSet::Create(material));
    if (!stages || stages->GetStageCount() == 0) return;
    const vadrel::MaterialStageParameters* parameters = stages->GetStage(0).parameters;
    if (parameters == nullptr) return;
    const auto* names = static_cast<const vadrel::NameSymbolEntry* const*>(parameters->names[vadrel::kStageFloatVectors]);
    const auto* values = static_cast<const vadrel::StageVectorValue*>(parameters->values[vadrel::kStageFloatVectors]);
    if (names == nullptr || values == nullptr) return;
    for (uint32_t i = 0; i < parameters->counts[vadrel::kStageFloatVectors]; ++i) {
        if (names[i] == nullptr || values[i].vectors == nullptr || values[i].count == 0) continue;
        for (uint32_t v = 0; v < kEngineSurfaceValueCount; ++v) {
            if (std::strcmp(names[i]->GetText(), kEngineSurfaceValueNames[v]) != 0) continue;
            std::memcpy(BindingSurfaceTarget(out, v), values[i].vectors, sizeof(float) * kBindingFloat4);
        }
    }
}

// The material and item a key of the table stands for: the key is the address of the
// item's second draw inputs.
bool BindingFindItem(const vadrel::ModelInstanceDescription& description, uint64_t key, uint32_t* material,
                     const vadrel::MaterialDrawItem** item) {
    for (uint32_t m = 0; m < description.materialCount && description.materialLists != nullptr; ++m) {
        const vadrel::MaterialDrawItemList& list = description.materialLists[m];
        for (uint32_t i = 0; i < list.count && list.items != nullptr; ++i) {
            if (reinterpret_cast<uint64_t>(list.items[i].inputsB) != key) continue;
            *material = m;
            *item = &list.items[i];
            return true;
        }
    }
    return false;
}

vadrel::ImplGpu::ShaderObjectGpu* BindingBuiltinShader(vadrel::RenderManagerBase& manager, const char* name,
                                                       bool vertex) {
    const vadrel::BuiltinContainer container = manager.FindBuiltinContainer(name);
    if (container.data == nullptr) return nullptr;
    vadrel::ShaderCache& cache = manager.GetShaderCache();
    return vertex ? cache.GetVertexShader(container.data, container.size)
                  : cache.GetPixelShader(container.data, container.size);
}

void BindingHold(vadrel::ImplGpu::ShaderObjectGpu*& slot, vadrel::ImplGpu::ShaderObjectGpu* shader) {
    if (shader != nullptr) shader->AddRef();
    slot = shader;
}

void BindingReleaseLayouts(std::vector<vadrel::ImplGpu::InputLayoutGpu*>& layouts) {
    for (vadrel::ImplGpu::InputLayoutGpu* layout : layouts) {
        if (layout != nullptr) layout->Release();
    }
    layouts.clear();
}

// Per value slot of the key, the input layout of that geometry's vertex format for the
// vertex program; none without the device's registry.
void BindingMakeLayouts(const vadrel::BindingKeyTable::Record& record, vadrel::ImplGpu::ShaderObjectGpu* vertex,
                        vadrel::ImplGpu::SharedObjectRegistry* registry,
                        std::vector<vadrel::ImplGpu::InputLayoutGpu*>& layouts) {
    layouts.assign(record.valueCount, nullptr);
    for (uint32_t v = 0; v < record.valueCount && registry != nullptr && vertex != nullptr; ++v) {
        auto* resource = reinterpret_cast<vadrel::IRenderResource*>(record.values[v]);
        auto* format = resource != nullptr ? static_cast<vadrel::ImplGpu::VertexFormatGpu*>(
                                                 resource->QueryInterface(vadrel::ImplGpu::kTagVertexFormat))
                                           : nullptr;
        if (format != nullptr) (void)registry->FindOrCreateInputLayout(format, vertex, &layouts[v]);
    }
}

// The device's input layouts feed a format's elements to the program's inputs by their
// place in the format, so the skinned program takes the geometries whose first four
// elements are what it reads, in its order: position, normal, blend weights and blend
// indices, the indices in an integer format (a format without blend elements has default
// ones there, which repeat its first element's format, never an integer one).
bool BindingFormatIsBlended(const vadrel::ImplGpu::VertexFormatGpu& format) {
    const vadrel::ImplGpu::VertexFormatGpu::Elements& elements = format.GetElements();
    if (elements.elements == nullptr || elements.count < std::size(kBindingSkinnedInputs)) return false;
    for (uint32_t i = 0; i < std::size(kBindingSkinnedInputs); ++i) {
        const vadrel::ImplGpu::VertexElement& e = elements.elements[i];
        if (e.semantic != kBindingSkinnedInputs[i] || e.semanticIndex != 0) return false;
    }
    const uint8_t indices = elements.elements[kBindingBlendIndicesInput].surfaceFormat;
    return indices == kBindingBlendIndexFormat8 || indices == kBindingBlendIndexFormatWide8 ||
           indices == kBindingBlendIndexFormat16;
}

// The value slots whose geometry is blended take a layout for the skinned vertex program
// in place of the plain one, and are marked.
void BindingMakeSkinnedLayouts(const vadrel::BindingKeyTable::Record& record, vadrel::ImplGpu::ShaderObjectGpu* vertex,
                               vadrel::ImplGpu::SharedObjectRegistry* registry,
                               std::vector<vadrel::ImplGpu::InputLayoutGpu*>& layouts, std::vector<uint8_t>& skinned) {
    skinned.assign(record.valueCount, 0);
    for (uint32_t v = 0; v < record.valueCount && registry != nullptr && vertex != nullptr; ++v) {
        auto* resource = reinterpret_cast<vadrel::IRenderResource*>(record.values[v]);
        auto* format = resource != nullptr ? static_cast<vadrel::ImplGpu::VertexFormatGpu*>(
                                                 resource->QueryInterface(vadrel::ImplGpu::kTagVertexFormat))
                                           : nullptr;
        if (format == nullptr || !BindingFormatIsBlended(*format)) continue;
        vadrel::ImplGpu::InputLayoutGpu* layout = nullptr;
        if (!registry->FindOrCreateInputLayout(format, vertex, &layout) || layout == nullptr) continue;
        if (layouts[v] != nullptr) layouts[v]->Release();
        layouts[v] = layout;
        skinned[v] = 1;
    }
}

// The skinned build of a caster's vertex program, for a model of two or more nodes: the
// depth program (opaque or punch-through casters) and the two planar programs each have one.
// None for a caster that keeps a program of its own material (a custom transform).
const char* BindingSkinnedCasterProgram(const vadrel::ModelInstanceDescription& description,
                                        vadrel::RenderManagerBase& manager, const EngineDrawProgramEntry& entry) {
    const vadrel::MeshResource* model = description.sourceModel;
    if (entry.vertex == nullptr || model == nullptr || model->GetNodeCount() < kBindingSkinnedNodes) return nullptr;
    for (const auto& [plain, skinned] : EngineModelBinding::kSkinnedCasterPrograms) {
        if (entry.vertex == BindingBuiltinShader(manager, plain, true)) return skinned;
    }
    return nullptr;
}

vadrel::ImplGpu::InputLayoutGpu* BindingLayoutOf(const std::vector<vadrel::ImplGpu::InputLayoutGpu*>& layouts,
                                                 uint32_t slot) {
    return slot < layouts.size() ? layouts[slot] : nullptr;
}

}  // namespace

vadrel::IRenderResource* EngineModelBinding::SharedTextures::Resolve(uint64_t tag,
                                                                     const vadrel::NameSymbolEntry* name) {
    const vadrel::RenderResourceRegistry* shared = manager_ != nullptr ? manager_->GetResourceRegistry() : nullptr;
    if (tag != vadrel::kTagTexture || name == nullptr || shared == nullptr) return nullptr;
    return dynamic_cast<vadrel::IRenderResource*>(shared->Find(kBindingTextureType, name));
}

EngineSurfaceValues ReadEngineSurfaceValues(const EngineDrawValues& values) {
    const EngineDrawProgramEntry& entry = *values.entry;
    EngineSurfaceValues out;
    std::memcpy(out.baseColour, entry.baseColour, sizeof(out.baseColour));
    std::memcpy(out.emission, entry.emission, sizeof(out.emission));
    std::memcpy(out.surface, entry.surface, sizeof(out.surface));
    const vadrel::MaterialSlotSet::Slot* slot =
        values.instance != nullptr && entry.surfaceNames != nullptr ? values.instance->GetMaterialSlot(entry.materialSlot)
                                                                    : nullptr;
    if (slot == nullptr || slot->parameters == nullptr) return out;
    const vadrel::ParameterValueSet& set = slot->parameters->Set();
    for (uint32_t v = 0; v < kEngineSurfaceValueCount; ++v) {
        const uint32_t index = set.FindIndex(entry.surfaceNames[v]);
        if (index >= set.GetCount(vadrel::kParameterConstants) || set.GetFloat4ArrayCount(index) == 0) continue;
        if (const float* current = set.GetFloat4ArrayData(index)) {
            std::memcpy(BindingSurfaceTarget(out, v), current, sizeof(float) * kBindingFloat4);
        }
    }
    return out;
}

bool IsEnginePassNamed(uint64_t passName, const char* text) {
    const auto* entry = reinterpret_cast<const vadrel::NameSymbolEntry*>(passName);
    return entry != nullptr && std::strcmp(entry->GetText(), text) == 0;
}

EngineModelBinding::EngineModelBinding(const vadrel::BindingKeyTable& table,
                                       const vadrel::ModelInstanceDescription& description,
                                       vadrel::RenderManagerBase* manager)
    : sharedTextures_(manager) {
    sharedTextures = &sharedTextures_;
    const vadrel::MeshResource* mesh = description.sourceModel;
    for (uint32_t m = 0; mesh != nullptr && m < mesh->GetMaterialCount(); ++m) {
        materialOfEntry.push_back(static_cast<uint16_t>(m));
        EngineSurfaceValues values = kBindingDefaultSurface;
        if (const vadrel::Material* material = mesh->GetMaterial(m)) BindingReadSurface(*material, values);
        materialValues_.push_back(values);
    }
    for (uint32_t v = 0; v < kEngineSurfaceValueCount; ++v) {
        surfaceNames_[v] = vadrel::NameSymbolTable::Intern(kEngineSurfaceValueNames[v]);
    }
    entries_.resize(table.GetCount());
    for (uint64_t k = 0; k < table.GetCount(); ++k) FillEntry(entries_[k], table.GetRecords()[k], description, manager);
}

EngineModelBinding::~EngineModelBinding() {
    for (vadrel::NameSymbolEntry* name : surfaceNames_) {
        if (name != nullptr) name->Release();
    }
    for (EngineDrawProgramEntry& entry : entries_) {
        for (vadrel::ImplGpu::ShaderObjectGpu* shader :
             {entry.vertex, entry.pixel, entry.transparentVertex, entry.transparentPixel, entry.skinnedVertex,
              entry.transparentSkinnedVertex}) {
            if (shader != nullptr) shader->Release();
        }
        BindingReleaseLayouts(entry.layouts);
        BindingReleaseLayouts(entry.transparentLayouts);
        if (entry.alphaTexture != nullptr) entry.alphaTexture->Release();
    }
}

void EngineModelBinding::FillEntry(EngineDrawProgramEntry& entry, const vadrel::BindingKeyTable::Record& record,
                                   const vadrel::ModelInstanceDescription& description,
                                   vadrel::RenderManagerBase* manager) {
    uint32_t material = 0;
    const vadrel::MaterialDrawItem* item = nullptr;
    if (manager == nullptr || !BindingFindItem(description, record.key, &material, &item)) return;
    // An item that names its pass is a hook's; the shadow caster's carries its programs. The
    // material's own items draw the surface into the G-buffer.
    const uint64_t pass = item->inputsA[1];
    const bool punchThrough = IsEnginePassNamed(pass, kShadowPunchThroughPassName);
    if (IsEnginePassNamed(pass, kShadowPassName) || punchThrough) {
        entry.program = EngineDrawProgram::kShadowCaster;
        BindingHold(entry.vertex, reinterpret_cast<vadrel::ImplGpu::ShaderObjectGpu*>(item->inputsB[0]));
        BindingHold(entry.pixel, reinterpret_cast<vadrel::ImplGpu::ShaderObjectGpu*>(item->inputsB[1]));
        entry.alphaThreshold = punchThrough ? kPunchThroughAlphaThreshold : 0.0f;
        if (const char* skinned = BindingSkinnedCasterProgram(description, *manager, entry)) {
            BindingHold(entry.skinnedVertex, BindingBuiltinShader(*manager, skinned, true));
        }
        // A punch-through caster cuts by the alpha of its material's base texture.
        const vadrel::MeshResource* model = description.sourceModel;
        const vadrel::Material* owner = model != nullptr ? model->GetMaterial(material) : nullptr;
        if (punchThrough && owner != nullptr) {
            entry.alphaTexture = vadrel::Material::FindSlotTexture(*owner, kPunchThroughTextureSlot, &sharedTextures_);
            if (entry.alphaTexture != nullptr) entry.alphaTexture->AddRef();
        }
    } else if (pass == 0) {
        entry.program = EngineDrawProgram::kGBufferFill;
        BindingHold(entry.vertex, BindingBuiltinShader(*manager, kGBufferVertexProgram, true));
        BindingHold(entry.pixel, BindingBuiltinShader(*manager, kGBufferPixelProgram, false));
        BindingHold(entry.transparentVertex, BindingBuiltinShader(*manager, kTransparentVertexProgram, true));
        BindingHold(entry.transparentPixel, BindingBuiltinShader(*manager, kTransparentPixelProgram, false));
        const vadrel::MeshResource* model = description.sourceModel;
        if (model != nullptr && model->GetNodeCount() >= kBindingSkinnedNodes) {
            BindingHold(entry.skinnedVertex, BindingBuiltinShader(*manager, kGBufferSkinnedVertexProgram, true));
            BindingHold(entry.transparentSkinnedVertex,
                        BindingBuiltinShader(*manager, kTransparentSkinnedVertexProgram, true));
        }
    }
    if (entry.vertex == nullptr) {
        entry.program = EngineDrawProgram::kNone;
        return;
    }
    if (material < materialValues_.size()) {
        const EngineSurfaceValues& values = materialValues_[material];
        std::memcpy(entry.baseColour, values.baseColour, sizeof(entry.baseColour));
        std::memcpy(entry.emission, values.emission, sizeof(entry.emission));
        std::memcpy(entry.surface, values.surface, sizeof(entry.surface));
    }
    // The map has one entry, and so an instance one slot, per material.
    entry.materialSlot = material;
    entry.surfaceNames = surfaceNames_;
    vadrel::ImplGpu::RenderingDeviceGpu* device = manager->GetRenderingDevice();
    vadrel::ImplGpu::SharedObjectRegistry* registry =
        device != nullptr && device->GetDeviceObject() != nullptr ? device->GetDeviceObject()->Registry() : nullptr;
    BindingMakeLayouts(record, entry.vertex, registry, entry.layouts);
    BindingMakeSkinnedLayouts(record, entry.skinnedVertex, registry, entry.layouts, entry.skinnedSlots);
    if (entry.transparentPixel != nullptr) {
        BindingMakeLayouts(record, entry.transparentVertex, registry, entry.transparentLayouts);
        BindingMakeSkinnedLayouts(record, entry.transparentSkinnedVertex, registry, entry.transparentLayouts,
                                  entry.transparentSkinnedSlots);
    }
}

void EngineModelBinding::MakeSlotLayouts() {
    slotLayoutsMade_ = true;
    for (const vadrel::NameSymbolEntry* name : surfaceNames_) {
        if (name == nullptr) return;
    }
    const vadrel::ParameterLayout& base = *slotLayout;
    for (const EngineSurfaceValues& values : materialValues_) {
        auto layout = std::make_unique<SlotLayout>();
        layout->values = values;
        for (uint32_t kind = 0; kind < vadrel::kParameterKindCount; ++kind) {
            layout->names[kind] = base.names != nullptr ? base.names[kind] : nullptr;
            layout->defaults[kind] = base.defaults != nullptr ? base.defaults[kind] : nullptr;
            layout->counts[kind] = base.counts != nullptr ? base.counts[kind] : 0;
        }
        // The slot layout's own constants keep their places: the instance binds some by index.
        const uint32_t kept = layout->counts[vadrel::kParameterConstants];
        const auto* keptNames = layout->names[vadrel::kParameterConstants];
        const auto* keptDefaults = static_cast<const vadrel::Float4ArraySlot*>(layout->defaults[vadrel::kParameterConstants]);
        for (uint32_t i = 0; i < kept; ++i) {
            layout->constantNames.push_back(keptNames != nullptr ? keptNames[i] : nullptr);
            layout->constantDefaults.push_back(keptDefaults != nullptr ? keptDefaults[i]
                                                                       : vadrel::Float4ArraySlot{nullptr, 0, 0});
        }
        for (uint32_t v = 0; v < kEngineSurfaceValueCount; ++v) {
            layout->constantNames.push_back(surfaceNames_[v]);
            layout->constantDefaults.push_back({BindingSurfaceTarget(layout->values, v), 1, 0});
        }
        layout->names[vadrel::kParameterConstants] = layout->constantNames.data();
        layout->defaults[vadrel::kParameterConstants] = layout->constantDefaults.data();
        layout->counts[vadrel::kParameterConstants] = static_cast<uint32_t>(layout->constantNames.size());
        layout->layout = {layout->names, layout->defaults, layout->counts};
        slotLayouts_.push_back(std::move(layout));
    }
}

vadrel::MaterialSlotSet* EngineModelBinding::MakeSlots(vadrel::ModelInstance& instance) {
    // Without the inputs every slot has, the slots have no parameters at all.
    if (slotLayout == nullptr) return MaterialMap::MakeSlots(instance);
    auto* set = new vadrel::MaterialSlotSet();
    if (set == nullptr) return nullptr;
    std::lock_guard<std::mutex> hold(slotLayoutLock_);
    if (!slotLayoutsMade_) MakeSlotLayouts();
    const vadrel::MeshResource* first = instance.FirstLevel();
    for (size_t i = 0; i < materialOfEntry.size(); ++i) {
        set->slots.push_back({static_cast<uint16_t>(i), static_cast<uint32_t>(i)});
        const vadrel::ParameterLayout& layout = i < slotLayouts_.size() ? slotLayouts_[i]->layout : *slotLayout;
        vadrel::ParameterValueSetObject* values =
            vadrel::ParameterValueSet::Create(layout, vadrel::ParameterValueSet::kHoldsObjects);
        // A slot the heap cannot give values to stays without them.
        if (values == nullptr) continue;
        // The common inputs the material has values of start from them; its surface values
        // are the extended layout's defaults already.
        const vadrel::Material* material = first != nullptr ? first->GetMaterial(materialOfEntry[i]) : nullptr;
        TakeMaterialValues(values->Set(), *slotLayout, material);
        TakeMaterialTextures(values->Set(), *slotLayout, material, sharedTextures);
        set->SetParameters(static_cast<uint32_t>(i), values);
    }
    return set;
}

void EngineModelBinding::Bind(vadrel::GatherCullingContext& context, uint32_t handle, vadrel::GatherDrawItem& item) {
    item.stateKey = 0;
    item.binding = &kBindingEmpty;
    const uint32_t key = handle & kBindingHandleKeyMask;
    const uint32_t slot = handle >> kBindingHandleSlotShift;
    if (key >= entries_.size() || entries_[key].program == EngineDrawProgram::kNone) return;
    const EngineDrawProgramEntry& entry = entries_[key];
    void* memory = context.cullingSide != nullptr ? context.cullingSide->Allocate(sizeof(BindingBoundDraw)) : nullptr;
    if (memory == nullptr) return;
    auto* bound = new (memory) BindingBoundDraw();
    bound->values.instance = context.instance;
    bound->values.entry = &entry;
    vadrel::ImplGpu::InputLayoutGpu* layout = BindingLayoutOf(entry.layouts, slot);
    bound->values.layout = layout != nullptr ? layout->GetNative() : nullptr;
    vadrel::ImplGpu::InputLayoutGpu* transparent = BindingLayoutOf(entry.transparentLayouts, slot);
    bound->values.transparentLayout = transparent != nullptr ? transparent->GetNative() : nullptr;
    bound->values.receivesShadows = shadowReceive != ShadowReceive::kNotReceives;
    bound->values.skinned = slot < entry.skinnedSlots.size() && entry.skinnedSlots[slot] != 0;
    bound->values.transparentSkinned =
        slot < entry.transparentSkinnedSlots.size() && entry.transparentSkinnedSlots[slot] != 0;
    bound->binding.identity = reinterpret_cast<uint64_t>(&entry);
    bound->binding.drawValues = &bound->values;
    item.binding = &bound->binding;
}

vadrel::RefCountObject* EngineModelBindingFactory::CreateBindingFromKeyTable(const vadrel::BindingKeyTable& table,
                                                                            uint64_t extra, uint32_t flags) {
    (void)flags;
    const auto* description = reinterpret_cast<const vadrel::ModelInstanceDescription*>(extra);
    if (description == nullptr || description->sourceModel == nullptr) return nullptr;
    auto* binding = new EngineModelBinding(table, *description, manager_);
    return binding != nullptr ? static_cast<vadrel::MaterialMap*>(binding) : nullptr;
}

}  // namespace rk::gfx
