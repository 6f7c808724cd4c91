#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/resource/anim_file_format.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::anim {

// A state-machine file and the name indexes built over it. The file is checked whole
// (every index it holds, every address and name) before any index is built: a refused file
// leaves the resource without data.
class ResAnimator : public fnd::ManagedResource {
public:
    explicit ResAnimator(qel::fnd::IAllocator* allocator);

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    // Takes a state-machine block, or a BINA container whose first block is one.
    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    void OnReload(void* data, uint64_t size) override;

    [[nodiscard]] const AsmfHeader* GetHeader() const { return header_; }
    [[nodiscard]] const char* GetLoadError() const { return loadError_; }

    // Two states of one name: the later one is found.
    [[nodiscard]] int32_t FindState(std::string_view name) const;
    [[nodiscard]] int32_t FindVariable(std::string_view name) const;
    [[nodiscard]] int32_t FindLayer(std::string_view name) const;
    [[nodiscard]] int32_t FindEvent(std::string_view name) const;
    // Position of the entry in the state's entry range; -1 when absent.
    [[nodiscard]] int32_t FindStateEntry(int32_t state, std::string_view name) const;
    // Two transitions of one table to one target: the later one is found.
    [[nodiscard]] const AsmTransition* FindTransition(int32_t table, int16_t target) const;
    void GetStateNames(std::vector<const char*>* names) const;
    // Counts and names of the loaded file; 0 and null without one or past the count.
    [[nodiscard]] int32_t GetLayerCount() const { return header_ != nullptr ? header_->layerCount : 0; }
    [[nodiscard]] int32_t GetVariableCount() const { return header_ != nullptr ? header_->variableCount : 0; }
    [[nodiscard]] int32_t GetEventCount() const { return header_ != nullptr ? header_->eventCount : 0; }
    [[nodiscard]] int32_t GetClipCount() const { return header_ != nullptr ? header_->clipCount : 0; }
    [[nodiscard]] const char* GetLayerName(int32_t layer) const;
    [[nodiscard]] const char* GetVariableName(int32_t variable) const;
    [[nodiscard]] const char* GetEventName(int32_t event) const;
    void GetStateTags(std::string_view state, std::vector<const char*>* tags) const;

    [[nodiscard]] const AsmState* GetState(int32_t index) const;
    [[nodiscard]] const AsmClip* GetClip(int32_t index) const;
    [[nodiscard]] const AsmBlendNode* GetBlendNode(int32_t index) const;
    [[nodiscard]] const char* GetName(uint64_t address) const { return reinterpret_cast<const char*>(address); }

private:
    using NameIndex = std::unordered_map<std::string_view, int32_t>;
    void BuildIndexes();

    const AsmfHeader* header_ = nullptr;
    NameIndex stateIndex_;
    NameIndex variableIndex_;
    std::vector<NameIndex> entryIndexes_;
    std::vector<std::unordered_map<int16_t, int32_t>> transitionIndexes_;
    const char* loadError_ = "";
};

}  // namespace rk::anim
