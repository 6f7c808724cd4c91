#include "engine/render/device/shader_program_gpu.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/render/device/constant_buffer_fill.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/rendering_device_gpu.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kMaxElement = 0xFF;
constexpr uint32_t kTemplateAlignment = 8;
// Resource groups of a variant and the parameter kinds that supply them.
constexpr uint32_t kResourceGroups[3] = {kBindingTextures, kBindingSamplers, kBindingBuffers};
constexpr uint32_t kResourceKinds[3] = {kParameterTexture, kParameterSampler, kParameterBufferObject};
// Constant-buffer member groups in template range order, with their parameter kinds.
constexpr uint32_t kMemberGroups[3] = {kBindingConstants, kBindingVectors, kBindingBooleans};
constexpr uint32_t kMemberKinds[3] = {kParameterConstants, kParameterVectors, kParameterBool};

uint32_t FindParameter(const ParameterValueSet& set, uint32_t kind, const NameSymbolEntry* name) {
    const uint32_t count = set.GetCount(kind);
    for (uint32_t i = 0; i < count; ++i) {
        if (set.GetName(kind, i) == name) return i;
    }
    return count;
}

// Places the bits of `value`, lowest first, into the positions below `bitCount` that are
// clear in `mask`.
uint16_t DepositOutsideMask(uint32_t value, uint16_t mask, uint32_t bitCount) {
    uint32_t result = 0;
    uint32_t next = 0;
    for (uint32_t p = 0; p < bitCount; ++p) {
        if (((mask >> p) & 1) != 0) continue;
        if (((value >> next) & 1) != 0) result |= 1u << p;
        ++next;
    }
    return static_cast<uint16_t>(result);
}

void PutU16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void AppendU16(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

struct Supplier {
    uint32_t set = 0;
    uint32_t element = 0;
    bool found = false;
};

}  // namespace

uint16_t ProgramTemplate::Flags() const {
    return bytes.size() >= 2 ? static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)) : 0;
}

// Works out one program; owns the program until it is handed over.
class ShaderProgramBuilder {
public:
    ShaderProgramBuilder(RenderingDeviceGpu& device, const ShaderProgramDesc& desc) : device_(device), desc_(desc) {}
    ~ShaderProgramBuilder() {
        if (program_ != nullptr) program_->DestroyThis();
    }

    ShaderProgramGpu* Build() {
        if (!Valid()) return nullptr;
        program_ = new ShaderProgramGpu();
        if (program_ == nullptr || !CopySets()) return nullptr;
        for (uint32_t p = 0; p < desc_.passCount; ++p) AddPass(desc_.passes[p]);
        if (!BuildStaticBuffers()) return nullptr;
        if (desc_.layoutCount != 0) {
            program_->layout_ = device_.CreateVertexLayout(desc_.layout, desc_.layoutCount);
            if (program_->layout_ == nullptr) return nullptr;
        }
        ShaderProgramGpu* built = program_;
        program_ = nullptr;
        return built;
    }

private:
    [[nodiscard]] bool Valid() const {
        if (desc_.setCount > kProgramMaxSets || (desc_.setCount != 0 && desc_.sets == nullptr)) return false;
        if (desc_.passCount != 0 && desc_.passes == nullptr) return false;
        for (uint32_t p = 0; p < desc_.passCount; ++p) {
            const ProgramPassDesc& pass = desc_.passes[p];
            if (pass.setCount != 0 && pass.sets == nullptr) return false;
            for (uint32_t i = 0; i < pass.setCount; ++i) {
                if (pass.sets[i] >= desc_.setCount) return false;
            }
        }
        return true;
    }

    [[nodiscard]] uint32_t SetFlags(uint32_t set) const {
        return desc_.setFlags != nullptr && set < desc_.setCount ? desc_.setFlags[set] : 0;
    }

    bool CopySets() {
        for (uint32_t i = 0; i < desc_.setCount; ++i) {
            const ParameterValueSet* set = desc_.sets[i];
            const uint32_t flags = SetFlags(i);
            if (set != nullptr && (flags & kSetPrivateCopy) != 0 && set->HasBlock()) {
                ParameterValueSetObject* copy = ParameterValueSet::Create(set->AsLayout(), set->GetFlags());
                if (copy == nullptr) return false;
                copy->AddRef();
                program_->privateCopies_.push_back(copy);
                set = &copy->Set();
            }
            if (set != nullptr && (flags & kSetHoldObjects) != 0) HoldObjects(*set);
            program_->sets_.push_back(set);
            program_->setFlags_.push_back(flags);
        }
        return true;
    }

    void HoldObjects(const ParameterValueSet& set) {
        for (uint32_t i = 0; i < set.GetCount(kParameterTexture); ++i) Hold(set.GetTexture(i));
        for (uint32_t i = 0; i < set.GetCount(kParameterBufferObject); ++i) Hold(set.GetBufferObject(i));
    }
    void Hold(IRenderResource* object) {
        if (object == nullptr) return;
        object->AddRef();
        program_->heldObjects_.push_back(object);
    }

    // The last set of the pass's list that has a parameter of this kind and name.
    [[nodiscard]] Supplier FindSupplier(const ProgramPassDesc& pass, uint32_t kind, const NameSymbolEntry* name) const {
        Supplier supplier;
        for (uint32_t i = 0; i < pass.setCount; ++i) {
            const uint32_t s = pass.sets[i];
            const ParameterValueSet* set = program_->sets_[s];
            if (set == nullptr) continue;
            const uint32_t element = FindParameter(*set, kind, name);
            if (element < set->GetCount(kind) && element <= kMaxElement) supplier = {s, element, true};
        }
        return supplier;
    }

    void AddPass(const ProgramPassDesc& desc) {
        ProgramPass pass;
        pass.state = desc.state;
        for (uint32_t stage = 0; stage < kProgramStageCount; ++stage) {
            if (desc.stages[stage] == nullptr) continue;
            pass.stages[stage] = static_cast<int32_t>(program_->stages_.size());
            pass.stageMask |= 1u << stage;
            ++pass.stageCount;
            program_->stages_.push_back(AnalyseStage(desc, *desc.stages[stage]));
        }
        program_->passes_.push_back(pass);
    }

    ProgramStage AnalyseStage(const ProgramPassDesc& pass, ShaderObjectGpu& shader) {
        ProgramStage stage;
        shader.AddRef();
        stage.shader = &shader;
        stage.flagCount = static_cast<uint16_t>(shader.GetFlagCount());
        std::vector<uint32_t> otherSources;
        for (uint32_t bit = 0; bit < stage.flagCount; ++bit) {
            ClassifyFlag(pass, *shader.GetFlagName(bit), bit, stage, otherSources);
        }
        stage.perInstanceSourceCount = static_cast<uint32_t>(stage.dynamicSources.size());
        stage.dynamicSources.insert(stage.dynamicSources.end(), otherSources.begin(), otherSources.end());
        const uint16_t allFlags = static_cast<uint16_t>((1u << stage.flagCount) - 1);
        stage.defaultMask = static_cast<uint16_t>(stage.fixedValues | (shader.GetDefaultMask() & ~stage.fixedMask & allFlags));
        stage.freeCount = static_cast<uint16_t>(stage.flagCount - std::popcount(stage.fixedMask));
        const uint32_t permutations = 1u << stage.freeCount;
        stage.permutations.assign(permutations, kNoVariant);
        for (uint32_t i = 0; i < permutations; ++i) {
            const uint16_t full = static_cast<uint16_t>(DepositOutsideMask(i, stage.fixedMask, stage.flagCount) |
                                                        stage.fixedValues);
            const uint16_t block = shader.GetBlockIndex(full);
            if (block == ShaderObjectGpu::kNoBlock) continue;  // never used as an index
            uint16_t variant = kNoVariant;
            for (size_t v = 0; v < stage.variants.size(); ++v) {
                if (stage.variants[v].block == block) variant = static_cast<uint16_t>(v);
            }
            if (variant == kNoVariant) {
                variant = static_cast<uint16_t>(stage.variants.size());
                stage.variants.push_back(AnalyseVariant(pass, block, shader.GetBlockBindingTable(block)));
            }
            stage.permutations[i] = variant;
        }
        return stage;
    }

    // A flag is fixed by a static set's boolean of its name (to that value) or by a
    // texture, sampler or buffer of its name (on); otherwise a boolean of its name in a
    // per-draw or program set, else in a per-instance set, switches it per draw.
    void ClassifyFlag(const ProgramPassDesc& pass, const NameSymbolEntry& name, uint32_t bit, ProgramStage& stage,
                      std::vector<uint32_t>& otherSources) const {
        const uint16_t flagBit = static_cast<uint16_t>(1u << bit);
        int64_t drawSource = -1;
        int64_t instanceSource = -1;
        for (uint32_t i = 0; i < pass.setCount; ++i) {
            const uint32_t s = pass.sets[i];
            const ParameterValueSet* set = program_->sets_[s];
            if (set == nullptr) continue;
            const uint32_t updateClass = SetFlags(s) & kSetClassMask;
            const uint32_t boolean = FindParameter(*set, kParameterBool, &name);
            const bool hasBool = boolean < set->GetCount(kParameterBool) && boolean <= kMaxElement;
            const bool hasObject = FindParameter(*set, kParameterTexture, &name) < set->GetCount(kParameterTexture) ||
                                   FindParameter(*set, kParameterSampler, &name) < set->GetCount(kParameterSampler) ||
                                   FindParameter(*set, kParameterBufferObject, &name) <
                                       set->GetCount(kParameterBufferObject);
            if (hasObject) {
                stage.fixedMask |= flagBit;
                stage.fixedValues |= flagBit;
                return;
            }
            if (hasBool && updateClass == kSetStatic) {
                stage.fixedMask |= flagBit;
                if (set->GetBool(boolean) != 0) stage.fixedValues |= flagBit;
                return;
            }
            const int64_t source = (int64_t{s} << 16) | (int64_t{boolean} << 8) | bit;
            if (hasBool && (updateClass == kSetAsItStands || updateClass == kSetPerDraw)) drawSource = source;
            if (hasBool && updateClass == kSetPerInstance) instanceSource = source;
        }
        if (drawSource >= 0) {
            otherSources.push_back(static_cast<uint32_t>(drawSource));
        } else if (instanceSource >= 0) {
            stage.dynamicSources.push_back(static_cast<uint32_t>(instanceSource));
        }
    }

    ProgramVariant AnalyseVariant(const ProgramPassDesc& pass, uint16_t block, const VariantBindingTable* table) {
        ProgramVariant variant;
        variant.block = block;
        if (table == nullptr) return variant;
        uint16_t bufferObjects = 0;
        for (uint32_t g = 0; g < 3; ++g) {
            std::vector<uint32_t> perDraw;
            std::vector<uint32_t> others;
            const VariantBindingTable::Entry* entries = table->GroupBegin(kResourceGroups[g]);
            for (uint32_t i = 0; i < table->GroupSize(kResourceGroups[g]); ++i) {
                const Supplier supplier = FindSupplier(pass, kResourceKinds[g], entries[i].key);
                if (!supplier.found || entries[i].value.reg > 0xFF) continue;
                if (g == 2) bufferObjects = static_cast<uint16_t>(bufferObjects | (1u << entries[i].value.reg));
                const uint32_t word = (supplier.set << 16) | (supplier.element << 8) | entries[i].value.reg;
                ((SetFlags(supplier.set) & kSetClassMask) == kSetPerDraw ? perDraw : others).push_back(word);
            }
            variant.perDrawCount[g] = static_cast<uint16_t>(perDraw.size());
            variant.resources[g] = perDraw;
            variant.resources[g].insert(variant.resources[g].end(), others.begin(), others.end());
        }
        const VariantBindingTable::Entry* buffers = table->GroupBegin(kBindingBuffers);
        for (uint32_t i = 0; i < table->GroupSize(kBindingBuffers); ++i) {
            const BindingValue& buffer = buffers[i].value;
            if (buffer.reg >= gpu::kConstantBufferSlots || ((bufferObjects >> buffer.reg) & 1) != 0) continue;
            uint32_t setsRead = 0;
            std::vector<uint8_t> fill = MakeTemplate(pass, *table, buffer, &setsRead);
            const uint32_t index = AddTemplate(std::move(fill), setsRead);
            variant.constantBuffers.push_back((index << 16) | buffer.reg);
        }
        return variant;
    }

    // The fill template of one constant buffer: its members that the pass's sets supply.
    std::vector<uint8_t> MakeTemplate(const ProgramPassDesc& pass, const VariantBindingTable& table,
                                      const BindingValue& buffer, uint32_t* setsReadOut) const {
        std::vector<uint8_t> commands;
        uint16_t rangeStart[4] = {};
        uint32_t setsRead = 0;
        uint16_t flags = 0;
        for (uint32_t range = 0; range < 3; ++range) {
            rangeStart[range] = static_cast<uint16_t>(commands.size());
            const VariantBindingTable::Entry* members = table.GroupBegin(kMemberGroups[range]);
            for (uint32_t i = 0; i < table.GroupSize(kMemberGroups[range]); ++i) {
                const BindingValue& member = members[i].value;
                if (member.set != buffer.reg) continue;
                const Supplier supplier = FindSupplier(pass, kMemberKinds[range], members[i].key);
                if (!supplier.found) continue;
                AppendU16(commands, supplier.set);
                AppendU16(commands, supplier.element);
                AppendU16(commands, member.offset);
                setsRead |= 1u << supplier.set;
                flags = static_cast<uint16_t>(flags | (1u << (SetFlags(supplier.set) & kSetClassMask)));
            }
        }
        rangeStart[3] = static_cast<uint16_t>(commands.size());
        AppendExpressions(pass, table, buffer, commands, setsRead, flags);
        std::vector<uint8_t> bytes(sizeof(FillTemplateHeader), 0);
        PutU16(bytes, 0, flags);
        PutU16(bytes, 2, (buffer.size + 15u) / 16u);
        PutU16(bytes, 4, static_cast<uint32_t>(std::popcount(setsRead)));
        for (uint32_t r = 0; r < 4; ++r) PutU16(bytes, 6 + 2 * r, rangeStart[r]);
        for (uint32_t r = 0; r < 3; ++r) PutU16(bytes, 14 + 2 * r, static_cast<uint32_t>(commands.size()));
        bytes.insert(bytes.end(), commands.begin(), commands.end());
        for (uint32_t s = 0; s < kProgramMaxSets; ++s) {
            if (((setsRead >> s) & 1) != 0) AppendU16(bytes, s);
        }
        bytes.resize((bytes.size() + kTemplateAlignment - 1) & ~size_t{kTemplateAlignment - 1}, 0);
        *setsReadOut = setsRead;
        return bytes;
    }

    // Range 4: the pass's expressions whose target is a member of this buffer, each with its
    // operands found in the program's sets in set order.
    void AppendExpressions(const ProgramPassDesc& pass, const VariantBindingTable& table, const BindingValue& buffer,
                           std::vector<uint8_t>& commands, uint32_t& setsRead, uint16_t& flags) const {
        for (uint32_t e = 0; e < pass.expressionCount; ++e) {
            const ProgramExpressionDesc& expression = pass.expressions[e];
            const BindingValue* member = table.Find(kBindingConstants, expression.target);
            const uint32_t listOffset = 2 + expression.tokenCount;
            if (member == nullptr || member->set != buffer.reg || listOffset > 0xFF || expression.operandCount > 0xFF ||
                (expression.tokenCount != 0 && expression.tokens == nullptr)) {
                continue;
            }
            std::vector<uint8_t> program = {static_cast<uint8_t>(listOffset),
                                            static_cast<uint8_t>(expression.operandCount)};
            program.insert(program.end(), expression.tokens, expression.tokens + expression.tokenCount);
            uint32_t reads = 0;
            uint16_t classes = 0;
            bool complete = true;
            for (uint32_t o = 0; o < expression.operandCount && complete; ++o) {
                const Supplier supplier = FindInProgramSets(expression.operands[o]);
                complete = supplier.found;
                AppendU16(program, supplier.set);
                AppendU16(program, supplier.element);
                reads |= 1u << supplier.set;
                classes = static_cast<uint16_t>(classes | (1u << (SetFlags(supplier.set) & kSetClassMask)));
            }
            if (!complete || commands.size() + program.size() + 2 > 0xFFFF) continue;
            AppendU16(program, member->offset);
            commands.insert(commands.end(), program.begin(), program.end());
            setsRead |= reads;
            flags = static_cast<uint16_t>(flags | classes);
        }
    }

    // The first of the program's sets, in set order, with a float4 array of that name.
    [[nodiscard]] Supplier FindInProgramSets(const NameSymbolEntry* name) const {
        for (uint32_t s = 0; s < program_->sets_.size(); ++s) {
            const ParameterValueSet* set = program_->sets_[s];
            if (set == nullptr) continue;
            const uint32_t element = FindParameter(*set, kParameterConstants, name);
            if (element < set->GetCount(kParameterConstants) && element <= kMaxElement) return {s, element, true};
        }
        return {};
    }

    uint32_t AddTemplate(std::vector<uint8_t> bytes, uint32_t setsRead) {
        std::vector<ProgramTemplate>& templates = program_->templates_;
        for (size_t t = 0; t < templates.size(); ++t) {
            if (templates[t].bytes == bytes) return static_cast<uint32_t>(t);
        }
        std::vector<uint16_t> sets;
        for (uint32_t set = 0; set < kProgramMaxSets; ++set) {
            if (((setsRead >> set) & 1) != 0) sets.push_back(static_cast<uint16_t>(set));
        }
        templates.push_back({std::move(bytes), nullptr, std::move(sets)});
        return static_cast<uint32_t>(templates.size() - 1);
    }

    // Buffers whose every member comes from static sets are filled once, now.
    bool BuildStaticBuffers() {
        const FillSources sources{program_->sets_.data(), static_cast<uint32_t>(program_->sets_.size())};
        for (ProgramTemplate& t : program_->templates_) {
            if ((t.Flags() & kSetClassMask) != (1u << kSetStatic)) continue;
            const uint32_t size = std::max<uint32_t>(ComputeFillSize(t.bytes.data(), t.bytes.size(), sources), 32u);
            std::vector<uint8_t> image((size + 15u) & ~15u, 0);
            FillConstantBuffer(t.bytes.data(), t.bytes.size(), image.data(), static_cast<uint32_t>(image.size()),
                               sources);
            BufferDesc bufferDesc;
            bufferDesc.size = static_cast<uint32_t>(image.size());
            bufferDesc.initialData = reinterpret_cast<uintptr_t>(image.data());
            bufferDesc.bindFlags = kEngineBindConstantBuffer;
            bufferDesc.usage = kEngineUsageImmutable;
            t.built = device_.CreateConstantBuffer(bufferDesc);
            if (t.built == nullptr) return false;
            t.built->AddRef();
        }
        return true;
    }

    RenderingDeviceGpu& device_;
    const ShaderProgramDesc& desc_;
    ShaderProgramGpu* program_ = nullptr;
};

ShaderProgramGpu::~ShaderProgramGpu() {
    for (ProgramStage& stage : stages_) stage.shader->Release();
    for (IRenderResource* object : heldObjects_) object->Release();
    for (ProgramTemplate& t : templates_) {
        if (t.built != nullptr) t.built->Release();
    }
    for (ParameterValueSetObject* copy : privateCopies_) copy->Release();
    gpu::ReleaseObject(layout_);
}

void* ShaderProgramGpu::QueryInterface(uint64_t tag) {
    if (tag == kTagShaderProgram || tag == kTagShaderProgramDraw || tag == kTagShaderContainer ||
        tag == kTagShaderObject) {
        return this;
    }
    return nullptr;
}

const ProgramStage* ShaderProgramGpu::GetStage(const ProgramPass& pass, uint32_t stage) const {
    if (stage >= kProgramStageCount || pass.stages[stage] < 0) return nullptr;
    return &stages_[static_cast<size_t>(pass.stages[stage])];
}

ShaderProgramGpu* BuildShaderProgram(RenderingDeviceGpu& device, const ShaderProgramDesc& desc) {
    return ShaderProgramBuilder(device, desc).Build();
}

}  // namespace rk::vadrel::ImplGpu
