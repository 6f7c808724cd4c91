#include <cstddef>
#include <cstdint>

#include "engine/core/registration/singleton_node.h"
#include "engine/core/string/basic_string.h"
#include "engine/resource/container/pac_format.h"
#include "engine/resource/container/pac_info_header.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using rk::fnd::PacNode;
using rk::fnd::PacNodeTree;

void WalkTree(const PacNodeTree* tree, int depth, bool bigEndian, qel::fnd::IAllocator* heap) {
    if (tree == nullptr) return;
    for (int32_t k = 0; k < tree->dataNodeCount; ++k) {
        const PacNode* node = PacNodeTree::GetDataNode(tree, k);
        qel::ut::BasicString name(heap);
        if (!PacNodeTree::GetFullName(tree, node, node->nameOffset, &name)) continue;
        (void)PacNodeTree::FindDataNode(tree, name.GetCString());
        if (depth > 0) {
            WalkTree(rk::fnd::PacPointer<const PacNodeTree>(node->data), depth - 1, bigEndian, heap);
        } else if (node->data != 0) {
            rk::fnd::PacDataEntry::Resolve(rk::fnd::PacPointer<rk::fnd::PacDataEntry>(node->data), bigEndian);
        }
    }
}

void Head(const uint8_t* data, size_t size) {
    for (const bool full : {false, true}) {
        auto buffer = fuzz::Copy(data, size);
        if (!rk::fnd::LoadPacHead(buffer->Data(), size, full, nullptr) || !full) continue;
        const auto* head = reinterpret_cast<const rk::fnd::PacInfoHeader*>(buffer->Data());
        (void)head->GetHeadSize();
        if (const uint8_t* names = head->GetDependencyNames()) {
            for (uint32_t i = 0; i < rk::fnd::PacInfoHeader::GetDependencyCount(names); ++i) {
                (void)__builtin_strlen(rk::fnd::PacInfoHeader::GetDependencyName(names, static_cast<int32_t>(i)));
            }
        }
        if (const uint8_t* table = head->GetChunkTable()) {
            for (int32_t i = 0; i < rk::fnd::PacInfoHeader::GetChunkCount(table); ++i) {
                (void)rk::fnd::PacInfoHeader::GetChunkSize(table, i);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qel::fnd::IAllocator* heap = fuzz::Heap();
    static const bool registry = [] {
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
        return true;
    }();
    (void)registry;
    Head(data, size);
    {
        auto buffer = fuzz::Copy(data, size);
        if (rk::fnd::LoadPacArchive(buffer->Data(), size, nullptr)) {
            auto* header = reinterpret_cast<rk::fnd::PacHeader*>(buffer->Data());
            WalkTree(header->GetRootTree(), header->treeDepth, header->IsBigEndian(), heap);
            if (header->dependencySize != 0) {
                const rk::fnd::PacDependencyView view{header->GetDependencyTable(), rk::fnd::PacHeader::GetVersion(header),
                                                      (header->packFlags & rk::fnd::PacHeader::kFlagWideRecords) != 0};
                for (uint32_t i = 0; i < view.GetCount(); ++i) {
                    (void)__builtin_strlen(view.GetName(static_cast<int32_t>(i)));
                }
            }
        }
    }
    // The resource path: a pack over the bytes creates its resources and unloads them.
    auto buffer = fuzz::Copy(data, size);
    auto* pack = static_cast<rk::fnd::Packfile*>(
        rk::fnd::ManagedResource::CreateSimple(rk::fnd::Packfile::GetTypeInfo(), "fuzz", heap));
    pack->AddRef();
    pack->SetData(buffer->Data());
    pack->SetSize(size);
    pack->Load(buffer->Data(), size, nullptr);
    for (uint32_t i = 0; i < pack->GetContainedResourceCount(); ++i) {
        rk::fnd::ManagedResource* resource = pack->GetContainedResource(i);
        (void)pack->GetResource(resource->GetTypeInfo(), resource->GetName());
    }
    pack->OnUnload(buffer->Data(), size);
    pack->Release();
    return 0;
}
