#include "engine/render/resource/material_reader.h"

#include <cstdio>
#include <cstring>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "engine/render/resource/record_nodes.h"

namespace rk::vadrel {
namespace {

NameSymbol gReaderPassHintGroup("GatherRenderingPassHint");
NameSymbol gReaderOtherAttribute("OtherAttribute");
NameSymbol gReaderUseExtendAabb("UseExtendAABB");
NameSymbol gReaderPriority("Priority");
NameSymbol gReaderTextureNameGroup("vantelres_type_texturename");

constexpr uint64_t kReaderPlainContextField = 12;
constexpr uint64_t kReaderContextPayload = 16;
// Material context fields.
constexpr uint64_t kReaderContextProgramName = 0;
constexpr uint64_t kReaderContextTextureNames = 8;
constexpr uint64_t kReaderContextTextures = 12;
constexpr uint64_t kReaderContextAlphaThreshold = 16;
constexpr uint64_t kReaderContextCulling = 17;
constexpr uint64_t kReaderContextBlend = 18;
constexpr uint64_t kReaderContextFloatCount = 20;
constexpr uint64_t kReaderContextIntCount = 21;
constexpr uint64_t kReaderContextBoolCount = 22;
constexpr uint64_t kReaderContextTextureCount = 23;
constexpr uint64_t kReaderContextFloats = 24;
constexpr uint64_t kReaderContextInts = 28;
constexpr uint64_t kReaderContextBools = 32;
// Parameter and texture record fields.
constexpr uint64_t kReaderParameterCount = 2;
constexpr uint64_t kReaderParameterName = 4;
constexpr uint64_t kReaderParameterValues = 8;
constexpr uint64_t kReaderTextureResourceName = 0;
constexpr uint64_t kReaderTextureTexcoord = 4;
constexpr uint64_t kReaderTextureAddressU = 5;
constexpr uint64_t kReaderTextureAddressV = 6;
constexpr uint64_t kReaderTextureSlotName = 8;

constexpr uint32_t kReaderCullNone = 0;
constexpr uint32_t kReaderCullDefault = 2;
constexpr uint8_t kReaderMaxAddressMode = 6;
constexpr uint32_t kReaderSuffixedSlotCapacity = 32;  // 31 characters and the NUL
constexpr uint32_t kReaderCategoryShift = 28;
constexpr uint32_t kReaderPriorityBias = 0x8000000u;
constexpr uint32_t kReaderPriorityMask = 0x0800FFFFu;
constexpr uint32_t kReaderIntegerEntryValueBytes = 16;
constexpr uint32_t kReaderNameBytes = 8;

struct MaterialBlendArguments {
    uint32_t source, dest, op;
};

MaterialBlendArguments MaterialBlendOfMode(uint8_t mode) {
    switch (mode) {
    case 1: return {2, 1, 0};
    case 2: return {0, 7, 0};
    case 3: return {2, 1, 2};
    default: return {2, 4, 0};
    }
}

const char* MaterialRenamedFloat(const char* name) {
    static const char* const kRenames[][2] = {{"diffuse", "diffuse_color"},
                                              {"ambient", "ambient_color"},
                                              {"emissive", "emissive_color"},
                                              {"specular", "specular_color"}};
    for (const auto& rename : kRenames) {
        if (std::strcmp(name, rename[0]) == 0) return rename[1];
    }
    return name;
}

uint8_t MaterialAddressMode(uint8_t mode) { return mode <= kReaderMaxAddressMode ? mode : 0; }

// The array of offsets at the field `arrayField`, when `count` items are listed: where it
// begins, checked to hold them.
uint64_t MaterialOffsetArray(const RecordView& view, uint64_t arrayField, uint32_t count) {
    if (count == 0) return 0;
    const uint64_t array = view.Follow(arrayField);
    view.CoversArray(array, count, 4);
    return array;
}

// Vector parameters (kinds 0 and 2) in order; those without values are skipped.
bool ReadMaterialVectors(const RecordView& view, uint64_t arrayField, uint32_t count, uint8_t kind,
                          MaterialBuilder& builder) {
    const uint64_t array = MaterialOffsetArray(view, arrayField, count);
    for (uint32_t i = 0; i < count && !view.Failed(); ++i) {
        const uint64_t parameter = view.Follow(array + 4 * i);
        const uint8_t vectors = view.U8(parameter + kReaderParameterCount);
        if (view.Failed() || vectors == 0) continue;
        const char* name = view.FollowText(parameter + kReaderParameterName);
        const uint64_t values = view.Follow(parameter + kReaderParameterValues);
        if (!view.CoversArray(values, vectors, 16)) break;
        if (kind == kMaterialValueFloatVectors) name = MaterialRenamedFloat(name);
        builder.AddVectors(kind, name, view.At(values), vectors);
    }
    return !view.Failed();
}

bool ReadMaterialBools(const RecordView& view, uint64_t arrayField, uint32_t count, MaterialBuilder& builder) {
    const uint64_t array = MaterialOffsetArray(view, arrayField, count);
    for (uint32_t i = 0; i < count && !view.Failed(); ++i) {
        const uint64_t parameter = view.Follow(array + 4 * i);
        const uint8_t vectors = view.U8(parameter + kReaderParameterCount);
        if (view.Failed() || vectors == 0) continue;
        const char* name = view.FollowText(parameter + kReaderParameterName);
        const uint32_t first = view.U32(view.Follow(parameter + kReaderParameterValues));
        if (!view.Failed()) builder.AddBool(name, first != 0 ? 1 : 0);
    }
    return !view.Failed();
}

// The texture-name attribute: the texture entry's name, valued by the slot name.
void AddTextureNameAttribute(MaterialBuilder& builder, const char* entryName, const char* slot) {
    if (builder.IsMeasuring()) {
        builder.AddAttribute(MaterialAttribute{});
        return;
    }
    NameSymbolEntry* name = NameSymbolTable::Intern(entryName);
    NameSymbolEntry* slotName = NameSymbolTable::Intern(slot);
    MaterialAttribute attribute{gReaderTextureNameGroup.GetEntry(), name, {0, 0, 0, 0}, 0, 0};
    std::memcpy(attribute.value, &slotName, sizeof(slotName));
    builder.AddAttribute(attribute);
    if (name != nullptr) name->Release();
    if (slotName != nullptr) slotName->Release();
}

bool ReadMaterialTextures(const RecordView& view, uint64_t context, uint32_t count, MaterialBuilder& builder) {
    const uint64_t names = MaterialOffsetArray(view, context + kReaderContextTextureNames, count);
    const uint64_t records = MaterialOffsetArray(view, context + kReaderContextTextures, count);
    for (uint32_t i = 0; i < count && !view.Failed(); ++i) {
        const uint64_t texture = view.Follow(records + 4 * i);
        const char* slot = view.FollowText(texture + kReaderTextureSlotName);
        uint32_t sameBefore = 0;
        for (uint32_t j = 0; j < i && !view.Failed(); ++j) {
            if (std::strcmp(view.FollowText(view.Follow(records + 4 * j) + kReaderTextureSlotName), slot) == 0) {
                ++sameBefore;
            }
        }
        char suffixed[kReaderSuffixedSlotCapacity];
        if (sameBefore > 0) {
            std::snprintf(suffixed, sizeof(suffixed), "%s%u", slot, sameBefore);
            slot = suffixed;
        }
        const char* resource = view.FollowText(texture + kReaderTextureResourceName);
        const char* entryName = view.FollowText(names + 4 * i);
        const uint32_t sampler[3] = {MaterialAddressMode(view.U8(texture + kReaderTextureAddressU)),
                                     MaterialAddressMode(view.U8(texture + kReaderTextureAddressV)),
                                     view.U8(texture + kReaderTextureTexcoord)};
        if (view.Failed()) break;
        builder.AddTextureBinding(slot, resource);
        AddTextureNameAttribute(builder, entryName, slot);
        builder.AddTextureSampling(slot, sampler);
    }
    return !view.Failed();
}

// A key that names no attribute of its own: kept as an "other" attribute, a switch and an
// integer vector under its eight characters.
void AddOtherMaterialAttribute(MaterialBuilder& builder, const char (&key)[9], uint32_t value) {
    const uint32_t values[4] = {value, 0, 0, 0};
    if (builder.IsMeasuring()) {
        builder.AddAttributeValue(nullptr, nullptr, values);
        builder.AddBool(static_cast<NameSymbolEntry*>(nullptr), 0);
        builder.RecordValue(kMaterialValueIntVectors, kReaderNameBytes + kReaderIntegerEntryValueBytes);
        return;
    }
    NameSymbolEntry* name = NameSymbolTable::Intern(key);
    builder.AddAttributeValue(gReaderOtherAttribute.GetEntry(), name, values);
    builder.AddBool(name, value != 0 ? 1 : 0);
    if (uint8_t* slot = builder.ReserveValue(kReaderIntegerEntryValueBytes)) {
        if (name != nullptr) name->AddRef();
        std::memcpy(slot, &name, sizeof(name));
        std::memcpy(slot + kReaderNameBytes, values, sizeof(values));
    }
    if (name != nullptr) name->Release();
}

void AddMaterialPassHint(MaterialBuilder& builder, NameSymbolEntry* name, const uint32_t (&values)[4]) {
    builder.AddAttributeValue(gReaderPassHintGroup.GetEntry(), name, values);
}

void AddMaterialBillboard(MaterialBuilder& builder, uint32_t transformType) {
    static constexpr uint8_t kBillboardModes[] = {0, 1, 2, 0};
    if (transformType >= sizeof(kBillboardModes)) return;
    const uint8_t mode = kBillboardModes[transformType];
    builder.AddBool("u_enable_billboard", mode >= 1 ? 1 : 0);
    builder.AddBool("u_enable_billboard_y", mode == 2 ? 1 : 0);
}

}  // namespace

bool MakeRenderPriority(const RenderPrioritySource& source, RenderPriority* out) {
    const bool priorityUsed = source.usePriority && source.hasPriority;
    if (!source.hasCategory && !priorityUsed) return false;
    RenderPriority result;
    if (source.hasCategory) result.word = source.category << kReaderCategoryShift;
    if (priorityUsed) {
        result.word |= (source.priority - kReaderPriorityBias) & kReaderPriorityMask;
        result.flag = 1;
    }
    *out = result;
    return true;
}

bool ReadMaterialAttributes(const RecordView& view, uint64_t node, uint64_t nodeEnd, MaterialBuilder& builder) {
    RenderPrioritySource priority;
    const bool walked = ForEachRecordChild(view, node, nodeEnd, [&](const RecordNode& attribute) {
        const uint32_t value = attribute.value;
        const uint32_t values[4] = {value, 0, 0, 0};
        if (attribute.Is("MaxAniso")) {
            builder.SetMaxAnisotropy(static_cast<uint8_t>(value));
        } else if (attribute.Is("MipBias ")) {
            float bias;
            std::memcpy(&bias, &value, sizeof(bias));
            builder.SetMipBias(bias);
        } else if (attribute.Is("ExtnAABB")) {
            AddMaterialPassHint(builder, gReaderUseExtendAabb.GetEntry(), values);
        } else if (attribute.Is("Property")) {
            const char* text = view.Text(attribute.at + RecordNode::kPayload);
            if (view.Failed()) return false;
            if (builder.IsMeasuring()) {
                AddMaterialPassHint(builder, nullptr, values);
            } else {
                NameSymbolEntry* name = NameSymbolTable::Intern(text);
                AddMaterialPassHint(builder, name, values);
                if (name != nullptr) name->Release();
            }
        } else if (attribute.Is("TrnsType")) {
            AddMaterialBillboard(builder, value);
        } else if (attribute.Is("TrnsPrio")) {
            priority.hasPriority = true;
            priority.priority = value;
        } else if (attribute.Is("UsePrior")) {
            priority.usePriority = value != 0;
        } else if (!attribute.Is("UseGrass")) {
            char key[9] = {};
            std::memcpy(key, attribute.tag, 8);
            if (attribute.Is("RenderCa")) {
                priority.hasCategory = true;
                priority.category = value;
            }
            AddOtherMaterialAttribute(builder, key, value);
        }
        return true;
    });
    if (!walked) return false;
    RenderPriority word;
    if (MakeRenderPriority(priority, &word)) {
        const uint32_t values[4] = {word.word, word.flag, 0, 0};
        AddMaterialPassHint(builder, gReaderPriority.GetEntry(), values);
    }
    return !view.Failed();
}

bool ReadMaterialContext(const RecordView& view, uint64_t context, MaterialBuilder& builder) {
    if (!view.Covers(context, kReaderContextBools + 4)) return false;
    const char* program = view.FollowText(context + kReaderContextProgramName);
    if (view.Failed()) return false;
    builder.AddProgramName(program);
    RenderStateKey& state = builder.PendingRenderState();
    state.Set(RenderStateKey::kCull, view.U8(context + kReaderContextCulling) != 0 ? kReaderCullNone : kReaderCullDefault);
    builder.AddAlphaThreshold(view.U8(context + kReaderContextAlphaThreshold));
    const MaterialBlendArguments blend = MaterialBlendOfMode(view.U8(context + kReaderContextBlend));
    state.SetBlend(blend.source, blend.dest, blend.op);
    return ReadMaterialVectors(view, context + kReaderContextFloats, view.U8(context + kReaderContextFloatCount),
                                kMaterialValueFloatVectors, builder) &&
           ReadMaterialVectors(view, context + kReaderContextInts, view.U8(context + kReaderContextIntCount),
                                kMaterialValueIntVectors, builder) &&
           ReadMaterialBools(view, context + kReaderContextBools, view.U8(context + kReaderContextBoolCount), builder) &&
           ReadMaterialTextures(view, context, view.U8(context + kReaderContextTextureCount), builder);
}

bool ReadMaterialRecord(const RecordView& view, uint64_t record, MaterialBuilder& builder) {
    if (!view.Covers(record, RecordNode::kPayload)) return false;
    if (!IsNodeFormRecord(view, record)) {
        const uint64_t offset = view.U32(record + kReaderPlainContextField);
        if (offset >= view.Size() - record) return view.Fail("the material context lies outside its data");
        return ReadMaterialContext(view, record + offset, builder);
    }
    builder.SetMaxAnisotropy(0);
    builder.SetMipBias(0.0f);
    return ForEachRecordChild(view, record, view.Size(), [&](const RecordNode& material) {
        if (!material.Is("Material") || !material.HasChildren()) return true;
        return ForEachRecordChild(view, material.at, material.end, [&](const RecordNode& child) {
            if (child.Is("SCAParam")) return ReadMaterialAttributes(view, child.at, child.end, builder);
            if (child.Is("Contexts")) return ReadMaterialContext(view, child.at + kReaderContextPayload, builder);
            return true;
        });
    });
}

bool BuildMaterial(const RecordView& view, uint64_t record, bool share, Material** out, const char** reason,
                   IMaterialBindingBuilder* stages) {
    *out = nullptr;
    ScratchAllocator scratch;
    MaterialBuilder builder(&scratch);
    auto refuse = [&](const char* why) {
        if (reason != nullptr) *reason = why;
        return false;
    };
    if (!ReadMaterialRecord(view, record, builder)) return refuse(view.Reason());
    if (!builder.EndMeasure(nullptr)) return refuse(builder.GetFailure());
    if (!ReadMaterialRecord(view, record, builder)) return refuse(view.Reason());
    Material* material = builder.Finish(share, stages);
    if (material == nullptr) return refuse(builder.GetFailure() != nullptr ? builder.GetFailure() : "no material");
    MaterialBuilder::ResetTransientValues(material, false);
    *out = material;
    return true;
}

}  // namespace rk::vadrel
