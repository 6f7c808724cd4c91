#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/render/base/render_state_key.h"
#include "engine/render/device/shader_program_gpu.h"
#include "engine/render/device/shader_program_instance_gpu.h"
#include "engine/render/device/upload_buffer_pool.h"

namespace rk::vadrel::ImplGpu {

class DeviceObjectGpu;

inline constexpr uint32_t kBuildRequestLists = 64;
inline constexpr uint32_t kBuildMaxInstances = 64;

// What a renderer job knows of one draw instance: the per-draw sets (indexed by the
// program's set index, null where the program's own set applies), a word of boolean bits
// per set (bit = boolean element) and its render state.
struct ParameterBuildInstance {
    const ParameterValueSet* perDrawSets[kProgramMaxSets] = {};
    uint32_t booleans[kProgramMaxSets] = {};
    RenderStateKey state;
};

class ParameterBuildContext;

// A renderer job's part of the frame's draw parameter building.
struct ParameterBuildJob {
    ParameterBuildContext* context = nullptr;
    const ParameterBuildInstance* instances = nullptr;
    uint32_t instanceCount = 0;
    UploadList* uploads = nullptr;  // the buffers the job fills; the frame uploads them
    // The program instance bound to the build: its sets and baked buffers stand in for the
    // program's. Null reads the program's own.
    const ShaderProgramInstanceGpu* programInstance = nullptr;
};

// A constant buffer whose contents depend only on per-draw sets: filled after every job
// has built its blocks, once for all draws with equal inputs.
struct FillRequest {
    const ProgramTemplate* fill = nullptr;
    const ParameterValueSet* sets[kProgramMaxSets] = {};
    uint32_t setCount = 0;
    uint32_t hash = 0;
    std::vector<uint8_t*> targets;  // the block slots that receive the buffer
};

// The frame's build state: the 64 lists of pending fill requests and the command blocks
// the jobs built, which live until the frame ends.
class ParameterBuildContext {
public:
    ParameterBuildContext(DeviceObjectGpu& device) : device_(device) {}
    ParameterBuildContext(const ParameterBuildContext&) = delete;
    ParameterBuildContext& operator=(const ParameterBuildContext&) = delete;

    [[nodiscard]] DeviceObjectGpu& Device() const { return device_; }
    void AddRequests(uint32_t list, std::vector<std::unique_ptr<FillRequest>>& requests);
    void KeepBlocks(std::vector<std::unique_ptr<uint8_t[]>>& blocks);
    // The requests of one list, taken whole.
    [[nodiscard]] std::vector<std::unique_ptr<FillRequest>> TakeList(uint32_t list);
    [[nodiscard]] uint32_t CountPending() const;

private:
    DeviceObjectGpu& device_;
    mutable std::mutex lock_;
    std::vector<std::unique_ptr<FillRequest>> lists_[kBuildRequestLists];
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

// Turns one job's draws into per-pass command blocks (the program binding layout the
// rendering context applies) without lookups at draw time. One builder per job; it is not
// shared between threads.
class ParameterBuilder {
public:
    explicit ParameterBuilder(ParameterBuildJob& job) : job_(job) {}
    ~ParameterBuilder() { End(); }
    ParameterBuilder(const ParameterBuilder&) = delete;
    ParameterBuilder& operator=(const ParameterBuilder&) = delete;

    // Makes the program current; its template caches start afresh when it changes.
    void BeginBuild(const ShaderProgramGpu& program);
    // Makes a draw instance current; true on its first use by this builder, false for an
    // index outside the job's instances (nothing changes then) or a later use.
    bool SelectPass(uint32_t instance);
    // The command block of a program pass for the current draw instance, built on the first
    // request since SelectPass; null without a current program and instance, or for a pass
    // the program lacks.
    [[nodiscard]] const uint8_t* GetPassCommand(uint32_t pass);
    // Hands the fill requests and blocks to the build context. Later calls do nothing.
    void End();

private:
    struct StageWrite;
    [[nodiscard]] const uint8_t* BuildBlock(const ProgramPass& pass);
    [[nodiscard]] uint16_t StageMask(const ProgramStage& stage) const;
    [[nodiscard]] platform::gpu::Buffer* FillNow(const ProgramTemplate& fill);
    void RequestFill(uint32_t templateIndex, const ProgramTemplate& fill, uint8_t* target);
    // Block memory from pages, so that blocks cost no allocation of their own.
    [[nodiscard]] uint8_t* TakeBlockBytes(uint64_t size);
    static constexpr uint64_t kBlockPageBytes = 16384;

    ParameterBuildJob& job_;
    const ShaderProgramGpu* program_ = nullptr;
    int32_t instance_ = -1;
    const ParameterValueSet* sets_[kProgramMaxSets] = {};
    uint64_t seenInstances_ = 0;
    std::vector<const uint8_t*> passBlocks_;  // the current instance's blocks by pass
    std::vector<platform::gpu::Buffer*> builderFills_;   // per template: once per builder
    std::vector<platform::gpu::Buffer*> instanceFills_;  // per template: once per instance
    std::vector<FillRequest*> instanceRequests_;         // per template: the instance's request
    std::vector<std::unique_ptr<FillRequest>> requests_[kBuildRequestLists];
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;  // pages
    uint64_t pageUsed_ = 0;
    uint64_t pageSize_ = 0;
    bool ended_ = false;
};

// Fills the pending requests of job j's share of the 64 lists (64 / k lists each, the
// last job also the rest): requests with the same template and the same sets at every set
// index the template reads are filled once, and every waiting slot gets the buffer.
// Nothing is done for k = 0 or j >= k.
void FlushParameterBuild(ParameterBuildContext& context, UploadList& uploads, uint32_t job, uint32_t jobCount);

// The set indices a fill template lists after its commands.
[[nodiscard]] std::vector<uint16_t> ListedTemplateSets(const std::vector<uint8_t>& fillTemplate);

}  // namespace rk::vadrel::ImplGpu
