#include "engine/render/resource/model_data.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/render/base/lock_stripe.h"
#include "engine/render/base/name_symbol_table.h"

namespace rk::vadrel {
namespace {

// Shared by every model of the process; the gather only uses it to spread and group
// instances, so a wrap that gives two live models one id costs a pointer comparison.
std::atomic<uint16_t> g_nextModelSequenceId{0};

constexpr uint64_t RoundUp16(uint64_t value) { return (value + 15) & ~uint64_t{15}; }

}  // namespace

ModelData* ModelData::Create(uint16_t groupCount, uint16_t drawItemCount, uint16_t meshCount,
                             uint16_t referenceCount, uint32_t keyLength) {
    const uint64_t head = RoundUp16(sizeof(ModelData));
    const uint64_t meshBytes = uint64_t{meshCount} * sizeof(ModelMeshRecord);
    const uint64_t drawItemBytes = uint64_t{drawItemCount} * sizeof(ModelDrawItemRecord);
    const uint64_t referenceBytes = uint64_t{referenceCount} * sizeof(RefCountObject*);
    const uint64_t groupBytes = uint64_t{groupCount} * sizeof(MeshGroupRecord);
    const uint64_t keyOffset = head + meshBytes + drawItemBytes + referenceBytes + groupBytes;
    const uint64_t total = RoundUp16(keyOffset + keyLength);
    if (total > UINT32_MAX) return nullptr;

    void* block = RefCountObject::operator new(total);
    if (block == nullptr) return nullptr;
    std::memset(block, 0, total);
    auto* model = new (block) ModelData(static_cast<uint32_t>(keyOffset), keyLength);
    auto* cursor = static_cast<uint8_t*>(block) + head;
    model->meshes_ = reinterpret_cast<ModelMeshRecord*>(cursor);
    cursor += meshBytes;
    model->drawItems_ = reinterpret_cast<ModelDrawItemRecord*>(cursor);
    cursor += drawItemBytes;
    model->references_ = reinterpret_cast<RefCountObject**>(cursor);
    cursor += referenceBytes;
    model->groups_ = reinterpret_cast<MeshGroupRecord*>(cursor);
    model->groupCount_ = groupCount;
    model->drawItemCount_ = drawItemCount;
    model->meshCount_ = meshCount;
    model->referenceCount_ = referenceCount;
    model->sequenceId_ = g_nextModelSequenceId.fetch_add(1, std::memory_order_relaxed);
    return model;
}

void ModelData::SetNextSequenceId(uint16_t id) { g_nextModelSequenceId.store(id, std::memory_order_relaxed); }

void ModelData::DestroyThis() {
    if (IsLinked()) {
        // Lookups in the built-model table take their references under this stripe: either
        // one did meanwhile and the object stays with it, or nobody can find it any more.
        StripeLock lock(GetHash() & (NameSymbolTable::kBucketCount - 1));
        if (DropReferenceIfShared()) return;
        IntrusiveListNode::Unlink(TableLink());
    }
    RefCountObject::DestroyThis();
}

ModelData::~ModelData() {
    if (GetKeyOffset() == kNoBody) return;
    // The draw items' geometry belongs to the mesh resources among the references.
    for (uint32_t i = 0; i < referenceCount_; ++i) {
        if (references_[i] != nullptr) references_[i]->Release();
    }
}

}  // namespace rk::vadrel
