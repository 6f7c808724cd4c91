#include "engine/anim/resource/res_animator.h"

#include <cstring>

#include "engine/anim/resource/anim_file_check.h"
#include "engine/resource/container/bina_file.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::anim {

namespace {
const fnd::ResourceTypeInfo kResAnimatorTypeInfo = {"ResAnimator", "ResAnimator", sizeof(ResAnimator),
                                          fnd::ResourceTypeInfo::kFlagBina,
                                          &fnd::CreateResourceObject<ResAnimator>};
fnd::ResourceTypeRegistration gResAnimatorRegistration{&kResAnimatorTypeInfo, "asm"};
fnd::ResourceTypeRegistrationEntry gResAnimatorEntry(gResAnimatorRegistration);

const char* const* NameArray(uint64_t address) { return reinterpret_cast<const char* const*>(address); }
}  // namespace

const fnd::ResourceTypeInfo* ResAnimator::GetTypeInfo() { return &kResAnimatorTypeInfo; }

ResAnimator::ResAnimator(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}

void ResAnimator::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    uint32_t magic = 0;
    if (data != nullptr && size >= sizeof(magic)) std::memcpy(&magic, data, sizeof(magic));
    if (data != nullptr && magic != kAsmfMagic) {
        const fnd::BinaFile container(data, size);
        data = container.GetDataBlock(-1);
        size = data != nullptr ? container.GetDataSize(-1) : 0;
    }
    const char* reason = "no state-machine block";
    if (data == nullptr || !CheckStateMachineFile(data, size, &reason)) {
        loadError_ = reason;
        header_ = nullptr;
        SetData(nullptr);
        BuildIndexes();
        return;
    }
    loadError_ = "";
    header_ = static_cast<const AsmfHeader*>(data);
    SetData(data);
    SetSize(size);
    BuildIndexes();
}

void ResAnimator::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    header_ = nullptr;
    SetData(nullptr);
    BuildIndexes();  // the indexes view the file's names
}

void ResAnimator::OnReload(void* data, uint64_t size) { OnLoad(data, size, nullptr); }

void ResAnimator::BuildIndexes() {
    stateIndex_.clear();
    variableIndex_.clear();
    entryIndexes_.clear();
    transitionIndexes_.clear();
    if (header_ == nullptr) return;
    const auto* states = reinterpret_cast<const AsmState*>(header_->states);
    stateIndex_.reserve(static_cast<size_t>(header_->stateCount));
    for (int32_t i = 0; i < header_->stateCount; ++i) stateIndex_[GetName(states[i].name)] = i;
    for (int32_t i = 0; i < header_->variableCount; ++i) variableIndex_[NameArray(header_->variableNames)[i]] = i;
    // One element per state, even without entries, so that positions match state indexes.
    entryIndexes_.resize(static_cast<size_t>(header_->stateCount));
    const auto* entries = reinterpret_cast<const AsmStateEntry*>(header_->stateEntries);
    for (int32_t i = 0; i < header_->stateCount; ++i) {
        for (int32_t k = 0; k < states[i].entryCount; ++k) {
            entryIndexes_[i][GetName(entries[states[i].entryFirst + k].name)] = k;
        }
    }
    const auto* tables = reinterpret_cast<const AsmTransitionTable*>(header_->transitionTables);
    const auto* transitions = reinterpret_cast<const AsmTransition*>(header_->transitions);
    transitionIndexes_.resize(static_cast<size_t>(header_->transitionTableCount));
    for (int32_t i = 0; i < header_->transitionTableCount; ++i) {
        for (int32_t k = 0; k < tables[i].count; ++k) {
            transitionIndexes_[i][transitions[tables[i].first + k].targetState] = k;
        }
    }
}

int32_t ResAnimator::FindState(std::string_view name) const {
    const auto found = stateIndex_.find(name);
    return found != stateIndex_.end() ? found->second : -1;
}

int32_t ResAnimator::FindVariable(std::string_view name) const {
    const auto found = variableIndex_.find(name);
    return found != variableIndex_.end() ? found->second : -1;
}

int32_t ResAnimator::FindLayer(std::string_view name) const {
    if (header_ == nullptr) return -1;
    const auto* layers = reinterpret_cast<const AsmLayer*>(header_->layers);
    for (int32_t i = 0; i < header_->layerCount; ++i) {
        if (name == GetName(layers[i].name)) return i;
    }
    return -1;
}

int32_t ResAnimator::FindEvent(std::string_view name) const {
    if (header_ == nullptr) return -1;
    for (int32_t i = 0; i < header_->eventCount; ++i) {
        if (name == NameArray(header_->eventNames)[i]) return i;
    }
    return -1;
}

int32_t ResAnimator::FindStateEntry(int32_t state, std::string_view name) const {
    if (state < 0 || static_cast<size_t>(state) >= entryIndexes_.size()) return -1;
    const auto found = entryIndexes_[state].find(name);
    return found != entryIndexes_[state].end() ? found->second : -1;
}

const AsmTransition* ResAnimator::FindTransition(int32_t table, int16_t target) const {
    if (table < 0 || static_cast<size_t>(table) >= transitionIndexes_.size()) return nullptr;
    const auto found = transitionIndexes_[table].find(target);
    if (found == transitionIndexes_[table].end()) return nullptr;
    const auto* tables = reinterpret_cast<const AsmTransitionTable*>(header_->transitionTables);
    return reinterpret_cast<const AsmTransition*>(header_->transitions) + tables[table].first + found->second;
}

void ResAnimator::GetStateNames(std::vector<const char*>* names) const {
    names->clear();
    for (int32_t i = 0; header_ != nullptr && i < header_->stateCount; ++i) names->push_back(GetName(GetState(i)->name));
}

const char* ResAnimator::GetLayerName(int32_t layer) const {
    if (layer < 0 || layer >= GetLayerCount()) return nullptr;
    return GetName(reinterpret_cast<const AsmLayer*>(header_->layers)[layer].name);
}

const char* ResAnimator::GetVariableName(int32_t variable) const {
    if (variable < 0 || variable >= GetVariableCount()) return nullptr;
    return NameArray(header_->variableNames)[variable];
}

const char* ResAnimator::GetEventName(int32_t event) const {
    if (event < 0 || event >= GetEventCount()) return nullptr;
    return NameArray(header_->eventNames)[event];
}

void ResAnimator::GetStateTags(std::string_view state, std::vector<const char*>* tags) const {
    const AsmState* record = GetState(FindState(state));
    if (record == nullptr) return;
    const auto* indices = reinterpret_cast<const int16_t*>(header_->stateTagIndices);
    for (int32_t k = 0; k < record->tagCount; ++k) tags->push_back(NameArray(header_->tags)[indices[record->tagFirst + k]]);
}

const AsmState* ResAnimator::GetState(int32_t index) const {
    if (header_ == nullptr || index < 0 || index >= header_->stateCount) return nullptr;
    return reinterpret_cast<const AsmState*>(header_->states) + index;
}

const AsmClip* ResAnimator::GetClip(int32_t index) const {
    if (header_ == nullptr || index < 0 || index >= header_->clipCount) return nullptr;
    return reinterpret_cast<const AsmClip*>(header_->clips) + index;
}

const AsmBlendNode* ResAnimator::GetBlendNode(int32_t index) const {
    if (header_ == nullptr || index < 0) return nullptr;
    return reinterpret_cast<const AsmBlendNode*>(header_->blendNodes) + index;
}

}  // namespace rk::anim
