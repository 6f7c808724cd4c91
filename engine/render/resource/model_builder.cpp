#include "engine/render/resource/model_builder.h"

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/render_resource.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace rk::vadrel {
namespace {

constexpr int32_t kNoAffix = -1;
constexpr uint32_t kMaxMergedNodes = 0xFFFF;

enum class AffixSide { kPrefix, kSuffix };

// The name without the first listed affix (and its "_") that it carries on that side.
struct AffixedName {
    int32_t affix = kNoAffix;
    std::string_view rest;
};

AffixedName CutAffix(const NameSymbolEntry* name, const char* const* affixes, uint32_t affixCount, AffixSide side) {
    if (name == nullptr) return {};
    const std::string_view text(name->GetText());
    for (uint32_t i = 0; i < affixCount; ++i) {
        const std::string_view affix(affixes[i] != nullptr ? affixes[i] : "");
        if (affix.empty() || text.size() <= affix.size() + 1) continue;
        if (side == AffixSide::kPrefix && text.starts_with(affix) && text[affix.size()] == '_') {
            return {static_cast<int32_t>(i), text.substr(affix.size() + 1)};
        }
        if (side == AffixSide::kSuffix && text.ends_with(affix) && text[text.size() - affix.size() - 1] == '_') {
            return {static_cast<int32_t>(i), text.substr(0, text.size() - affix.size() - 1)};
        }
    }
    return {};
}

// The destination node matching by affix on one side, or -1; the destination takes the
// source's name when the source's affix is listed earlier.
int32_t MatchByAffix(ModelNodeTable& destination, NameSymbolEntry* name, const char* const* affixes,
                     uint32_t affixCount, AffixSide side) {
    const AffixedName source = CutAffix(name, affixes, affixCount, side);
    if (source.affix == kNoAffix) return -1;
    for (uint32_t j = 0; j < destination.count; ++j) {
        const AffixedName other = CutAffix(destination.names[j], affixes, affixCount, side);
        if (other.affix == kNoAffix || other.rest != source.rest) continue;
        if (source.affix < other.affix) destination.names[j] = name;
        return static_cast<int32_t>(j);
    }
    return -1;
}

int32_t MatchExactly(const ModelNodeTable& destination, const NameSymbolEntry* name) {
    for (uint32_t j = 0; j < destination.count; ++j) {
        if (destination.names[j] == name) return static_cast<int32_t>(j);
    }
    return -1;
}

}  // namespace

ModelBuilder::~ModelBuilder() {
    for (const MaterialEntry& material : materials_) {
        if (material.name != nullptr) material.name->Release();
        if (material.object != nullptr) material.object->Release();
    }
    for (NameSymbolEntry* name : {materialName_, meshName_, groupName_}) {
        if (name != nullptr) name->Release();
    }
}

bool ModelBuilder::SetLevel(uint32_t id, uint64_t nodeMap) {
    if (id == currentLevelId_ && !levels_.empty()) return true;
    const auto found = std::find_if(levels_.begin(), levels_.end(), [id](const Level& level) { return level.id == id; });
    if (found == levels_.end()) {
        if (levels_.size() >= kMaxLevels) return false;
        levels_.push_back({id});
    }
    dirty_ = true;
    currentLevelId_ = id;
    nodeMap_ = nodeMap;
    return true;
}

bool ModelBuilder::SetMaterial(const char* text) {
    NameSymbolEntry* name = NameSymbolTable::Intern(text);
    if (name == nullptr) return false;
    if (name == materialName_) {
        name->Release();
        return true;
    }
    if (materialName_ != nullptr) materialName_->Release();
    materialName_ = name;
    dirty_ = true;
    const auto found = std::find_if(materials_.begin(), materials_.end(),
                                    [name](const MaterialEntry& material) { return material.name == name; });
    materialIndex_ = static_cast<uint32_t>(found - materials_.begin());
    if (found == materials_.end()) {
        name->AddRef();
        materials_.push_back({name, nullptr});
    }
    return true;
}

void ModelBuilder::SetVertexStreams(const uint32_t* buffers, const uint32_t* offsets, const uint32_t* strides,
                                    const uint32_t* fourths, uint32_t count) {
    for (uint32_t i = 0; i < kMaxStreams; ++i) {
        VertexStream stream;
        if (i < count && buffers != nullptr && offsets != nullptr && strides != nullptr && fourths != nullptr) {
            stream = {buffers[i], offsets[i], strides[i], fourths[i]};
        }
        if (!(stream == streams_[i])) dirty_ = true;
        streams_[i] = stream;
    }
}

void ModelBuilder::SetTopology(uint32_t topology) {
    if (topology != topology_) dirty_ = true;
    topology_ = topology;
}

void ModelBuilder::SetDrawKey(uint32_t key) {
    if (key != key_) dirty_ = true;
    key_ = key;
}

void ModelBuilder::SetMeshName(const char* text) { SetName(meshName_, text); }

void ModelBuilder::SetGroupName(const char* text) { SetName(groupName_, text); }

void ModelBuilder::SetName(NameSymbolEntry*& held, const char* text) {
    NameSymbolEntry* name = text != nullptr ? NameSymbolTable::Intern(text) : nullptr;
    if (name == held) {
        if (name != nullptr) name->Release();
        return;
    }
    if (held != nullptr) held->Release();
    held = name;
    dirty_ = true;
}

bool ModelBuilder::MergeNodeNames(ModelNodeTable& destination, ModelNodeTable& source, const char* const* affixes,
                                  uint32_t affixCount) {
    for (uint32_t i = 0; i < source.count; ++i) {
        NameSymbolEntry* name = source.names[i];
        int32_t match = MatchExactly(destination, name);
        if (match < 0) match = MatchByAffix(destination, name, affixes, affixCount, AffixSide::kPrefix);
        if (match < 0) match = MatchByAffix(destination, name, affixes, affixCount, AffixSide::kSuffix);
        if (match < 0) {
            if (destination.count >= destination.capacity || destination.count >= kMaxMergedNodes) return false;
            match = static_cast<int32_t>(destination.count++);
            destination.names[match] = name;
            if (source.matrices != nullptr && destination.matrices != nullptr) {
                std::memcpy(destination.matrices[match], source.matrices[i], sizeof(destination.matrices[match]));
            }
        }
        if (source.remap != nullptr) source.remap[i] = static_cast<uint16_t>(match);
    }
    return true;
}

}  // namespace rk::vadrel
