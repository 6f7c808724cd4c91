// The parameter-file check: the first byte picks a file of the parameter table, the rest is
// the file's bytes. A file the check accepts is then read as the game reads it: every truth
// value through `bool` (the undefined-behaviour sanitizer stops at a byte other than 0 or 1)
// and every list through its elements (the address sanitizer stops at one outside the file).
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/res_reflection.h"
#include "src/game/param/parameter_file_check.h"
#include "src/game/param/parameter_file_table.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using rk::fnd::RflMemberRecord;
using rk::fnd::RflType;
using rk::fnd::RflTypeRecord;

uint64_t ReadRecord(const RflTypeRecord& type, const uint8_t* at);

uint64_t ReadMember(const RflMemberRecord& member, const uint8_t* at) {
    const uint32_t elements = member.arrayLength == 0 ? 1 : member.arrayLength;
    uint64_t sum = 0;
    for (uint32_t e = 0; e < elements; ++e) {
        if (member.type == RflType::kArray) {
            const auto* header = reinterpret_cast<const rk::fnd::RflArrayHeader*>(at + e * sizeof(rk::fnd::RflArrayHeader));
            const auto* data = static_cast<const uint8_t*>(header->data);
            for (uint64_t i = 0; i < header->count; ++i) {
                if (member.subtype == RflType::kStruct && member.classRecord != nullptr) {
                    sum += ReadRecord(*member.classRecord, data + i * member.classRecord->GetSize());
                } else if (member.subtype == RflType::kBool) {
                    sum += reinterpret_cast<const bool*>(data)[i] ? 1 : 0;
                }
            }
        } else if (member.type == RflType::kStruct && member.classRecord != nullptr) {
            sum += ReadRecord(*member.classRecord, at + e * member.classRecord->GetSize());
        } else if (rk::fnd::RflStorageType(member.type, member.subtype) == RflType::kBool) {
            sum += reinterpret_cast<const bool*>(at)[e] ? 1 : 0;
        }
    }
    return sum;
}

uint64_t ReadRecord(const RflTypeRecord& type, const uint8_t* at) {
    uint64_t sum = 0;
    for (uint32_t i = 0; i < type.GetMemberCount(); ++i) {
        const RflMemberRecord* member = type.GetMemberAt(i);
        sum += ReadMember(*member, at + member->offset);
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    qel::fnd::IAllocator* heap = fuzz::Heap();
    const auto table = app::game::GetParameterFileTable();
    const app::game::ParameterFileEntry& entry = table[data[0] % table.size()];
    auto file = fuzz::Copy(data + 1, size - 1);
    auto* resource = static_cast<rk::fnd::ResReflection*>(
        rk::fnd::ManagedResource::CreateSimple(rk::fnd::ResReflection::GetTypeInfo(), entry.fileName, heap));
    static_cast<rk::fnd::ManagedResource*>(resource)->SetData(file->Data());
    resource->SetSize(size - 1);
    resource->Load(file->Data(), size - 1, nullptr);
    char message[256];
    if (app::game::CheckParameterFile(resource, *entry.rflClass, entry.fileName, message, sizeof(message)) ==
        app::game::ParameterFileCheck::kOk) {
        volatile uint64_t sink = ReadRecord(*entry.rflClass, file->Data());
        (void)sink;
    }
    resource->AddRef();
    resource->Release();
    return 0;
}
