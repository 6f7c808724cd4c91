#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/string/dynamic_string.h"
#include "src/game/param/param_type_list.h"
#include "tests/src/game/param/param_test_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflMemberRecord;
using rk::fnd::RflType;
using rk::fnd::RflTypeRecord;
using test::CountingAllocator;
using test::FindTypeInfo;
using test::RecordBuffer;

// The path of every list or text below `at` that is empty or does not use `allocator`.
void CollectUnready(const uint8_t* at, const RflTypeRecord& type, const qel::fnd::IAllocator* allocator,
                    const std::string& path, std::vector<std::string>* unready) {
    for (uint32_t m = 0; m < type.GetMemberCount(); ++m) {
        const RflMemberRecord& member = *type.GetMemberAt(m);
        const uint32_t count = member.arrayLength == 0 ? 1 : member.arrayLength;
        for (uint32_t i = 0; i < count; ++i) {
            const std::string where = path + "." + member.name + "[" + std::to_string(i) + "]";
            if (member.type == RflType::kStruct) {
                const uint32_t stride = member.classRecord->GetSize();
                CollectUnready(at + member.offset + i * stride, *member.classRecord, allocator, where, unready);
            } else if (member.type == RflType::kArray) {
                const auto* list = reinterpret_cast<const rk::fnd::RflArrayHeader*>(
                    at + member.offset + i * sizeof(rk::fnd::RflArrayHeader));
                if (list->count != 0 || list->allocator != allocator) unready->push_back(where);
            } else if (member.type == RflType::kString) {
                const auto* text = reinterpret_cast<const qel::ut::DynamicString*>(
                    at + member.offset + i * sizeof(qel::ut::DynamicString));
                if (!text->IsEmpty() || text->GetAllocator() != allocator) unready->push_back(where);
            }
        }
    }
}

// A record made through reflection in memory full of a pattern: every list and text must
// come out empty and ready to grow on the allocator it was made with, and destroying the
// record gives everything back.
TEST(ParamConstructTest, EveryListAndTextIsEmptyAndUsesTheRecordsAllocator) {
    CountingAllocator allocator;
    for (const RflTypeRecord* record : GetParamTypeRecords()) {
        const rk::fnd::RflTypeInfo* info = FindTypeInfo(record->GetName());
        ASSERT_NE(info, nullptr) << record->GetName();
        RecordBuffer buffer(record->GetSize(), 0xA5);
        info->Construct(buffer.bytes, &allocator);
        std::vector<std::string> unready;
        CollectUnready(buffer.bytes, *record, &allocator, record->GetName(), &unready);
        EXPECT_TRUE(unready.empty()) << record->GetName() << ": " << unready.size() << " not ready, first "
                                     << unready.front();
        info->Destroy(buffer.bytes);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

}  // namespace
}  // namespace app::rfl
