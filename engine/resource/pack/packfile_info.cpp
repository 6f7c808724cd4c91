#include "engine/resource/pack/packfile_info.h"

#include "engine/resource/container/byte_order.h"
#include "engine/resource/container/container_error.h"
#include "engine/resource/container/pac_info_header.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kInfoTypeInfo{"PackfileInfo", "PackfileInfo", sizeof(PackfileInfo), 0,
                                     &CreateResourceObject<PackfileInfo>};
const ResourceTypeInfo kExtendedTypeInfo{"PackfileExtendedInfo", "PackfileExtendedInfo",
                                         sizeof(PackfileExtendedInfo), 0,
                                         &CreateResourceObject<PackfileExtendedInfo>};

}  // namespace

const ResourceTypeInfo* PackfileInfo::GetTypeInfo() { return &kInfoTypeInfo; }
const ResourceTypeInfo* PackfileExtendedInfo::GetTypeInfo() { return &kExtendedTypeInfo; }

void PackfileInfo::LoadHead(void* data, uint64_t size, bool fullHead) {
    // Not a version '4' head (a plain archive): nothing to do, and no error.
    if (data == nullptr || size < PacInfoHeader::kHeadSize || !HasMagic(data, kPacMagicValue) ||
        static_cast<const char*>(data)[4] != '4') {
        return;
    }
    if (static_cast<PacInfoHeader*>(data)->HasStatus(PacInfoHeader::kStatusProcessed)) {
        return;
    }
    ContainerError error;
    if (!LoadPacHead(data, size, fullHead, &error)) {
        ReportContainerError("pack head", GetName(), error);
        return;
    }
    processed_ = true;
}

void PackfileInfo::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    LoadHead(data, size, false);
}

void PackfileExtendedInfo::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    LoadHead(data, size, true);
}

PacInfoHeader* PackfileInfo::GetHead() const {
    auto* head = static_cast<PacInfoHeader*>(GetData());
    return processed_ && head != nullptr && head->HasStatus(PacInfoHeader::kStatusProcessed) ? head : nullptr;
}

}  // namespace rk::fnd
