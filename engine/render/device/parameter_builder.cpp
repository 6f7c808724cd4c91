#include "engine/render/device/parameter_builder.h"

#include <algorithm>
#include <cstring>

#include "engine/render/base/type_tag.h"
#include "engine/render/device/constant_buffer_fill.h"
#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/device_tags.h"
#include "engine/render/device/merge_render_state_words.h"
#include "engine/render/device/parameter_stream_gpu.h"
#include "engine/render/device/program_binding.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

constexpr uint64_t kForceAll = ~uint64_t{0};
constexpr uint32_t kMinimumFill = 32;
constexpr uint32_t kCountsPerStage = 4;
constexpr uint32_t kTemplateSetCountAt = 4;
constexpr uint32_t kTemplateEndAt = 14;
constexpr uint32_t kPerDrawOnly = 1u << kSetPerDraw;
constexpr uint32_t kPerInstanceOnly = 1u << kSetPerInstance;

uint16_t ReadU16At(const std::vector<uint8_t>& bytes, size_t at) {
    return at + 1 < bytes.size() ? static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)) : 0;
}

void WriteU64At(uint8_t* at, uint64_t value) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void WritePointer(uint8_t* at, const void* pointer) { std::memcpy(at, &pointer, sizeof(pointer)); }

uint32_t Fold(uint64_t value) { return static_cast<uint32_t>(value ^ (value >> 32)); }

// One stage's bindings, gathered before the block's size is known.
struct StageBindingList {
    gpu::Shader* shader = nullptr;
    // Per run (constant buffers, textures, samplers, buffer objects): slot and object.
    std::vector<std::pair<uint8_t, const void*>> runs[kCountsPerStage];
    // Constant-buffer entries still waiting for a deferred fill: (index in run 0, template).
    std::vector<std::pair<size_t, uint32_t>> pending;
};

}  // namespace

std::vector<uint16_t> ListedTemplateSets(const std::vector<uint8_t>& fillTemplate) {
    std::vector<uint16_t> sets;
    if (fillTemplate.size() < sizeof(FillTemplateHeader)) return sets;
    const uint32_t count = ReadU16At(fillTemplate, kTemplateSetCountAt);
    const size_t start = sizeof(FillTemplateHeader) + ReadU16At(fillTemplate, kTemplateEndAt);
    for (uint32_t i = 0; i < count && start + 2 * i + 1 < fillTemplate.size(); ++i) {
        sets.push_back(ReadU16At(fillTemplate, start + 2 * i));
    }
    return sets;
}

void ParameterBuildContext::AddRequests(uint32_t list, std::vector<std::unique_ptr<FillRequest>>& requests) {
    if (list >= kBuildRequestLists) return;
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& request : requests) lists_[list].push_back(std::move(request));
    requests.clear();
}

void ParameterBuildContext::KeepBlocks(std::vector<std::unique_ptr<uint8_t[]>>& blocks) {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& block : blocks) blocks_.push_back(std::move(block));
    blocks.clear();
}

std::vector<std::unique_ptr<FillRequest>> ParameterBuildContext::TakeList(uint32_t list) {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::unique_ptr<FillRequest>> taken;
    if (list < kBuildRequestLists) taken.swap(lists_[list]);
    return taken;
}

uint32_t ParameterBuildContext::CountPending() const {
    std::lock_guard<std::mutex> guard(lock_);
    uint32_t count = 0;
    for (const auto& list : lists_) count += static_cast<uint32_t>(list.size());
    return count;
}

void ParameterBuilder::BeginBuild(const ShaderProgramGpu& program) {
    if (program_ != &program) {
        program_ = &program;
        builderFills_.assign(program.GetTemplateCount(), nullptr);
        seenInstances_ = 0;
        instance_ = -1;
    }
}

bool ParameterBuilder::SelectPass(uint32_t instance) {
    if (program_ == nullptr || instance >= job_.instanceCount || instance >= kBuildMaxInstances) return false;
    const bool first = ((seenInstances_ >> instance) & 1) == 0;
    seenInstances_ |= uint64_t{1} << instance;
    const ParameterBuildInstance& record = job_.instances[instance];
    for (uint32_t i = 0; i < program_->GetSetCount(); ++i) {
        const bool perDraw = program_->GetSetClass(i) == kSetPerDraw;
        const ShaderProgramInstanceGpu* bound =
            job_.programInstance != nullptr && &job_.programInstance->GetProgram() == program_ ? job_.programInstance
                                                                                              : nullptr;
        sets_[i] = perDraw ? record.perDrawSets[i] : bound != nullptr ? bound->GetSet(i) : program_->GetSets()[i];
    }
    instance_ = static_cast<int32_t>(instance);
    passBlocks_.assign(program_->GetPassCount(), nullptr);
    instanceFills_.assign(program_->GetTemplateCount(), nullptr);
    instanceRequests_.assign(program_->GetTemplateCount(), nullptr);
    return first;
}

const uint8_t* ParameterBuilder::GetPassCommand(uint32_t pass) {
    if (program_ == nullptr || instance_ < 0 || ended_ || pass >= passBlocks_.size()) return nullptr;
    if (passBlocks_[pass] == nullptr) passBlocks_[pass] = BuildBlock(*program_->GetPass(pass));
    return passBlocks_[pass];
}

// The stage's flags for the current instance: the fixed values, flags from per-draw and
// program booleans by the instance's bit words, flags from per-instance sets by their values.
uint16_t ParameterBuilder::StageMask(const ProgramStage& stage) const {
    const ParameterBuildInstance& record = job_.instances[instance_];
    uint16_t mask = stage.fixedValues;
    for (size_t i = 0; i < stage.dynamicSources.size(); ++i) {
        const uint32_t source = stage.dynamicSources[i];
        const uint32_t set = source >> 16;
        const uint32_t element = (source >> 8) & 0xFF;
        const uint32_t bit = source & 0xFF;
        if (set >= kProgramMaxSets || bit >= 16) continue;
        bool on = false;
        if (i < stage.perInstanceSourceCount) {
            on = sets_[set] != nullptr && (sets_[set]->GetBool(element) & 1) != 0;
        } else {
            on = element < 32 && ((record.booleans[set] >> element) & 1) != 0;
        }
        if (on) mask = static_cast<uint16_t>(mask | (1u << bit));
    }
    return mask;
}

gpu::Buffer* ParameterBuilder::FillNow(const ProgramTemplate& fill) {
    const FillSources sources{sets_, program_->GetSetCount()};
    const uint32_t size = std::max(ComputeFillSize(fill.bytes.data(), fill.bytes.size(), sources), kMinimumFill);
    DeviceObjectGpu& device = job_.context->Device();
    gpu::Buffer* buffer = nullptr;
    if (job_.uploads == nullptr || device.GetNative() == nullptr) return nullptr;
    void* image = device.Uploads().AllocateUploadData(*job_.uploads, *device.GetNative(), &buffer, size);
    if (image == nullptr) return nullptr;  // the slot stays empty
    FillConstantBuffer(fill.bytes.data(), fill.bytes.size(), image, size, sources);
    return buffer;
}

// Per-draw-only buffers wait for the flush: one request per template and instance, keyed
// by the template and the sets it reads, so equal requests of other jobs merge.
void ParameterBuilder::RequestFill(uint32_t templateIndex, const ProgramTemplate& fill, uint8_t* target) {
    FillRequest*& request = instanceRequests_[templateIndex];
    if (request == nullptr) {
        auto made = std::make_unique<FillRequest>();
        made->fill = &fill;
        made->setCount = program_->GetSetCount();
        std::copy(sets_, sets_ + made->setCount, made->sets);
        uint64_t hash = reinterpret_cast<uintptr_t>(&fill);
        const std::vector<uint16_t>& listed = fill.sets;
        for (size_t i = 0; i < listed.size(); ++i) {
            if (listed[i] < kProgramMaxSets) hash ^= reinterpret_cast<uintptr_t>(sets_[listed[i]]) >> (i & 3);
        }
        made->hash = Fold(hash);
        request = made.get();
        requests_[made->hash % kBuildRequestLists].push_back(std::move(made));
    }
    request->targets.push_back(target);
}

const uint8_t* ParameterBuilder::BuildBlock(const ProgramPass& pass) {
    const MergedStateWords words = MergeRenderStateWords(job_.instances[instance_].state.word[0],
                                                         job_.instances[instance_].state.word[1], kForceAll,
                                                         pass.state.word[0], pass.state.word[1]);
    DeviceObjectGpu& device = job_.context->Device();
    StageBindingList stages[kProgramStageCount];
    uint32_t stageCount = 0;
    uint32_t valueCount = 0;
    for (uint32_t s = 0; s < kProgramStageCount; ++s) {
        const ProgramStage* stage = program_->GetStage(pass, s);
        if (stage == nullptr) continue;
        StageBindingList& list = stages[stageCount++];
        const uint16_t mask = StageMask(*stage);
        const uint16_t packed = PackPermutation(stage->fixedMask, mask);
        const uint16_t index = packed < stage->permutations.size() ? stage->permutations[packed] : kNoVariant;
        list.shader = stage->shader->GetShader(mask);
        if (index == kNoVariant) continue;
        const ProgramVariant& variant = stage->variants[index];
        for (uint32_t word : variant.constantBuffers) {
            const uint32_t t = word >> 16;
            const ProgramTemplate* fill = program_->GetTemplate(t);
            const auto slot = static_cast<uint8_t>(word & 0xFF);
            const uint32_t classes = fill->Flags() & kSetClassMask;
            const void* buffer = nullptr;
            BufferObjectGpu* baked =
                job_.programInstance != nullptr && &job_.programInstance->GetProgram() == program_
                    ? job_.programInstance->GetBakedBuffer(t)
                    : nullptr;
            if (fill->built != nullptr) {
                buffer = fill->built->GetBuffer();
            } else if (baked != nullptr) {
                buffer = baked->GetBuffer();
            } else if (classes == kPerDrawOnly) {
                list.pending.emplace_back(list.runs[0].size(), t);
            } else if (classes == kPerInstanceOnly) {
                if (builderFills_[t] == nullptr) builderFills_[t] = FillNow(*fill);
                buffer = builderFills_[t];
            } else {
                if (instanceFills_[t] == nullptr) instanceFills_[t] = FillNow(*fill);
                buffer = instanceFills_[t];
            }
            list.runs[0].emplace_back(slot, buffer);
        }
        for (uint32_t group = 0; group < 3; ++group) {
            for (uint32_t word : variant.resources[group]) {
                const uint32_t set = word >> 16;
                const uint32_t element = (word >> 8) & 0xFF;
                const auto slot = static_cast<uint8_t>(word & 0xFF);
                const ParameterValueSet* values = set < kProgramMaxSets ? sets_[set] : nullptr;
                const void* object = nullptr;
                if (values != nullptr && group == 0) {
                    IRenderResource* texture = values->GetTexture(element);
                    auto* view = texture != nullptr ? static_cast<TextureViewGpu*>(texture->QueryInterface(kTagTexture))
                                                    : nullptr;
                    object = view != nullptr ? view->GetBindableView() : nullptr;
                } else if (values != nullptr && group == 1) {
                    const SamplerDescription* sampler = values->GetSamplerDesc(element);
                    object = sampler != nullptr ? device.GetSamplerState(*sampler) : nullptr;
                } else if (values != nullptr) {
                    IRenderResource* buffer = values->GetBufferObject(element);
                    auto* native = buffer != nullptr
                                       ? static_cast<NativeBuffer*>(buffer->QueryInterface(kTagNativeConstantBuffer))
                                       : nullptr;
                    object = native != nullptr ? native->buffer : nullptr;
                }
                list.runs[group == 2 ? 3 : group + 1].emplace_back(slot, object);
            }
        }
        for (const auto& run : list.runs) valueCount += static_cast<uint32_t>(run.size());
    }
    if (valueCount > 0xFFFF) return nullptr;  // more than the block can count
    const uint64_t size = ProgramBindingSize(stageCount, valueCount);
    uint8_t* bytes = TakeBlockBytes(size);
    if (bytes == nullptr) return nullptr;
    std::memset(bytes, 0, size);
    bytes[0] = 1;
    bytes[2] = static_cast<uint8_t>(valueCount);
    bytes[3] = static_cast<uint8_t>(valueCount >> 8);
    WriteU64At(bytes + 8, words.word0);
    WriteU64At(bytes + 16, words.word1);
    bytes[24] = static_cast<uint8_t>(pass.stageMask);
    bytes[25] = static_cast<uint8_t>(stageCount);
    const ProgramBindingView view = ReadProgramBinding(bytes);
    uint32_t value = 0;
    for (uint32_t s = 0; s < stageCount; ++s) {
        WritePointer(const_cast<uint8_t*>(view.shaders) + 8ull * s, stages[s].shader);
        uint8_t* counts = const_cast<uint8_t*>(view.counts) + kCountsPerStage * s;
        const uint32_t first = value;
        for (uint32_t run = 0; run < kCountsPerStage; ++run) {
            counts[run] = static_cast<uint8_t>(stages[s].runs[run].size());
            for (const auto& [slot, object] : stages[s].runs[run]) {
                WritePointer(const_cast<uint8_t*>(view.values) + 8ull * value, object);
                const_cast<uint8_t*>(view.slots)[value] = slot;
                ++value;
            }
        }
        for (const auto& [position, t] : stages[s].pending) {
            RequestFill(t, *program_->GetTemplate(t), const_cast<uint8_t*>(view.values) + 8ull * (first + position));
        }
    }
    return bytes;
}

uint8_t* ParameterBuilder::TakeBlockBytes(uint64_t size) {
    size = (size + 7) & ~uint64_t{7};
    if (blocks_.empty() || size > pageSize_ - pageUsed_) {
        const uint64_t page = std::max(size, kBlockPageBytes);
        blocks_.push_back(std::make_unique<uint8_t[]>(page));
        pageSize_ = page;
        pageUsed_ = 0;
    }
    uint8_t* bytes = blocks_.back().get() + pageUsed_;
    pageUsed_ += size;
    return bytes;
}

void ParameterBuilder::End() {
    if (ended_ || job_.context == nullptr) return;
    ended_ = true;
    for (uint32_t list = 0; list < kBuildRequestLists; ++list) job_.context->AddRequests(list, requests_[list]);
    job_.context->KeepBlocks(blocks_);
}

namespace {

bool SameInputs(const FillRequest& a, const FillRequest& b) {
    if (a.hash != b.hash || a.fill != b.fill) return false;
    for (uint16_t set : a.fill->sets) {
        if (set >= kProgramMaxSets || a.sets[set] != b.sets[set]) return false;
    }
    return true;
}

}  // namespace

void FlushParameterBuild(ParameterBuildContext& context, UploadList& uploads, uint32_t job, uint32_t jobCount) {
    if (jobCount == 0 || job >= jobCount) return;
    const uint32_t share = kBuildRequestLists / jobCount;
    const uint32_t first = job * share;
    const uint32_t last = job + 1 == jobCount ? kBuildRequestLists : first + share;
    DeviceObjectGpu& device = context.Device();
    for (uint32_t list = first; list < last; ++list) {
        std::vector<std::unique_ptr<FillRequest>> requests = context.TakeList(list);
        std::vector<FillRequest*> distinct;
        for (auto& request : requests) {
            auto same = std::find_if(distinct.begin(), distinct.end(),
                                     [&](const FillRequest* d) { return SameInputs(*d, *request); });
            if (same != distinct.end()) {
                (*same)->targets.insert((*same)->targets.end(), request->targets.begin(), request->targets.end());
            } else {
                distinct.push_back(request.get());
            }
        }
        for (FillRequest* request : distinct) {
            const ProgramTemplate& fill = *request->fill;
            const FillSources sources{request->sets, request->setCount};
            const uint32_t size =
                std::max(ComputeFillSize(fill.bytes.data(), fill.bytes.size(), sources), kMinimumFill);
            gpu::Buffer* buffer = nullptr;
            void* image = device.GetNative() != nullptr
                              ? device.Uploads().AllocateUploadData(uploads, *device.GetNative(), &buffer, size)
                              : nullptr;
            if (image == nullptr) continue;  // the slots stay empty
            FillConstantBuffer(fill.bytes.data(), fill.bytes.size(), image, size, sources);
            for (uint8_t* target : request->targets) WritePointer(target, buffer);
        }
    }
}

}  // namespace rk::vadrel::ImplGpu
