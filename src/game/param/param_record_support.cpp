#include "src/game/param/param_record_support.h"

#include "engine/core/container/array.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/string/dynamic_string.h"

namespace app::rfl {
namespace {

using rk::fnd::RflArrayHeader;
using rk::fnd::RflMemberRecord;
using rk::fnd::RflType;
using rk::fnd::RflTypeRecord;

constexpr uint32_t kStringSize = sizeof(qel::ut::DynamicString);
constexpr uint32_t kArraySize = sizeof(RflArrayHeader);

uint32_t ElementCount(const RflMemberRecord& member) {
    return member.arrayLength == 0 ? 1 : member.arrayLength;
}

uint64_t AllocatorWord(qel::fnd::IAllocator* allocator) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(allocator));
}

void CleanString(uint8_t* at) {
    auto* text = reinterpret_cast<qel::ut::DynamicString*>(at);
    qel::fnd::IAllocator* allocator = text->GetAllocator();
    text->Free();
    text->Attach(AllocatorWord(allocator), nullptr);
}

void CleanArray(uint8_t* at, const RflMemberRecord& member) {
    auto* header = reinterpret_cast<RflArrayHeader*>(at);
    auto* elements = static_cast<uint8_t*>(header->data);
    if (elements != nullptr) {
        for (uint64_t i = header->count; i-- > 0;) {
            if (member.subtype == RflType::kString) {
                CleanString(elements + i * kStringSize);
            } else if (member.subtype == RflType::kStruct && member.classRecord != nullptr) {
                CleanParamRecord(elements + i * member.classRecord->GetSize(), *member.classRecord);
            }
        }
        const bool owned = (header->capacity & RflArrayHeader::kNotOwnedBit) == 0;
        if (owned && header->allocator != nullptr) header->allocator->Free(elements);
    }
    header->data = nullptr;
    header->count = 0;
    header->capacity = RflArrayHeader::kNotOwnedBit;
}

}  // namespace

ParamMemberAttributes::ParamMemberAttributes(const char* captionText, const char* uiName)
    : caption{captionText}, ui{uiName}, entries{}, list{entries, uiName != nullptr ? 2 : 1} {
    entries[0] = {"Caption", {&caption, &rk::fnd::CaptionAttribute::GetRflClass()}};
    if (uiName != nullptr) entries[1] = {"UI", {&ui, &rk::fnd::UiAttribute::GetRflClass()}};
}

void BindParamAllocator(void* record, const RflTypeRecord& type, qel::fnd::IAllocator* allocator) {
    auto* base = static_cast<uint8_t*>(record);
    const uint32_t memberCount = type.GetMemberCount();
    for (uint32_t m = 0; m < memberCount; ++m) {
        const RflMemberRecord& member = *type.GetMemberAt(m);
        uint8_t* at = base + member.offset;
        for (uint32_t i = 0; i < ElementCount(member); ++i) {
            switch (member.type) {
                case RflType::kString:
                    reinterpret_cast<qel::ut::DynamicString*>(at + i * kStringSize)
                        ->Attach(AllocatorWord(allocator), nullptr);
                    break;
                case RflType::kArray:
                    reinterpret_cast<RflArrayHeader*>(at + i * kArraySize)->allocator = allocator;
                    break;
                case RflType::kStruct:
                    BindParamAllocator(at + i * member.classRecord->GetSize(), *member.classRecord, allocator);
                    break;
                default:
                    break;
            }
        }
    }
}

void CleanParamRecord(void* record, const RflTypeRecord& type) {
    auto* base = static_cast<uint8_t*>(record);
    for (uint32_t m = type.GetMemberCount(); m-- > 0;) {
        const RflMemberRecord& member = *type.GetMemberAt(m);
        uint8_t* at = base + member.offset;
        for (uint32_t i = ElementCount(member); i-- > 0;) {
            switch (member.type) {
                case RflType::kString:
                    CleanString(at + i * kStringSize);
                    break;
                case RflType::kArray:
                    CleanArray(at + i * kArraySize, member);
                    break;
                case RflType::kStruct:
                    CleanParamRecord(at + i * member.classRecord->GetSize(), *member.classRecord);
                    break;
                default:
                    break;
            }
        }
    }
}

void FinishParam(void*) {}

void CleanNothing(void*) {}

}  // namespace app::rfl
