#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "src/game/param/param_record_support.h"
#include "src/game/param/param_type_list.h"
#include "tests/src/game/param/param_test_support.h"

// Every parameter table written out as text and compared with the copy kept beside this test:
// names, kinds, element kinds, lengths, flags, offsets, nested records, enumeration tables,
// captions, element caption lists, the make and clean functions and every default value. A
// table that drifts from the layout the parameter files are written in shows here line by
// line. To take a new copy on purpose:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/game_state_tests --gtest_filter='ParamTableDump*'

namespace app::rfl {
namespace {

using rk::fnd::RflAttributeValue;
using rk::fnd::RflEnumRecord;
using rk::fnd::RflMemberRecord;
using rk::fnd::RflType;
using rk::fnd::RflTypeRecord;

const char* TextOrNull(const char* text) { return text != nullptr ? text : "(null)"; }

const char* RecordName(const RflTypeRecord* record) { return record != nullptr ? record->GetName() : "-"; }

void DumpEnum(const RflEnumRecord& table, std::ostream& out) {
    out << "  enum " << table.name << " (" << table.count << ")\n";
    for (uint32_t i = 0; i < table.count; ++i) {
        const rk::fnd::RflEnumValue& value = table.values[i];
        out << "    " << value.value << " " << value.name << " \"" << TextOrNull(value.caption) << "\" flags "
            << value.flags << "\n";
    }
}

void DumpAttributes(const RflMemberRecord& member, std::ostream& out) {
    if (member.attributes == nullptr) {
        out << " no attributes";
        return;
    }
    for (int32_t i = 0; i < member.attributes->count; ++i) {
        const rk::fnd::RflAttribute& attribute = member.attributes->entries[i];
        const RflAttributeValue& value = attribute.value;
        out << " " << attribute.name << "[" << RecordName(value.type) << "]=";
        if (value.type == &rk::fnd::CaptionAttribute::GetRflClass()) {
            out << "\"" << TextOrNull(static_cast<const rk::fnd::CaptionAttribute*>(value.value)->caption) << "\"";
        } else if (value.type == &rk::fnd::UiAttribute::GetRflClass()) {
            out << "\"" << TextOrNull(static_cast<const rk::fnd::UiAttribute*>(value.value)->ui) << "\"";
        } else {
            out << "?";
        }
    }
}

void DumpMember(const RflMemberRecord& member, const RflTypeRecord& owner, std::ostream& out) {
    out << "  member " << member.name << " kind " << int{member.type} << " sub " << int{member.subtype} << " length "
        << member.arrayLength << " flags " << member.flags << " offset " << member.offset << " class "
        << RecordName(member.classRecord) << " enum ";
    if (member.enumRecord == nullptr) {
        out << "-";
    } else {
        const bool own = member.enumRecord >= owner.GetEnums() &&
                         member.enumRecord < owner.GetEnums() + owner.GetEnumCount();
        out << member.enumRecord->name << (own ? "" : " (not the record's own)");
    }
    DumpAttributes(member, out);
    out << "\n";
}

// The default bytes of a member's plain values, nested records followed; texts and lists
// hold pointers and are left out.
void CollectDefaults(const uint8_t* at, const RflMemberRecord& member, std::string* bytes) {
    const uint32_t count = member.arrayLength == 0 ? 1 : member.arrayLength;
    if (member.type == RflType::kStruct) {
        const RflTypeRecord& nested = *member.classRecord;
        for (uint32_t i = 0; i < count; ++i) {
            for (uint32_t m = 0; m < nested.GetMemberCount(); ++m) {
                const RflMemberRecord& inner = *nested.GetMemberAt(m);
                CollectDefaults(at + i * nested.GetSize() + inner.offset, inner, bytes);
            }
        }
        return;
    }
    if (member.type == RflType::kString || member.type == RflType::kArray) return;
    const uint32_t code = rk::fnd::RflStorageType(member.type, member.subtype);
    const auto size = static_cast<uint32_t>(rk::fnd::RflTypeCodeInfo(code).size);
    bytes->append(reinterpret_cast<const char*>(at), size * count);
}

// One line per member: short defaults as bytes, long ones as their length and checksum.
void DumpDefaults(const uint8_t* base, const RflTypeRecord& type, std::ostream& out) {
    constexpr size_t kLongestShown = 16;
    for (uint32_t m = 0; m < type.GetMemberCount(); ++m) {
        const RflMemberRecord& member = *type.GetMemberAt(m);
        std::string bytes;
        CollectDefaults(base + member.offset, member, &bytes);
        if (bytes.empty()) continue;
        out << "  default " << member.name << " =";
        char hex[24];
        if (bytes.size() <= kLongestShown) {
            for (char byte : bytes) {
                std::snprintf(hex, sizeof(hex), " %02x", static_cast<unsigned>(static_cast<uint8_t>(byte)));
                out << hex;
            }
        } else {
            uint64_t sum = 14695981039346656037ull;  // 64-bit FNV-1a
            for (char byte : bytes) sum = (sum ^ static_cast<uint8_t>(byte)) * 1099511628211ull;
            std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(sum));
            out << " " << bytes.size() << " bytes, checksum " << hex;
        }
        out << "\n";
    }
}

void DumpType(const RflTypeRecord& record, std::ostream& out) {
    out << "type " << record.GetName() << " size " << record.GetSize() << " parent " << RecordName(record.GetParent())
        << " members " << record.GetMemberCount() << " enums " << record.GetEnumCount() << "\n";
    const rk::fnd::RflTypeInfo* info = test::FindTypeInfo(record.GetName());
    if (info == nullptr) {
        out << "  no type info\n";
    } else {
        out << "  info " << info->name << " " << info->className << " size " << info->size << " construct "
            << (info->construct != nullptr) << " finish " << (info->finish == &FinishParam ? "none" : "own")
            << " destroy " << (info->destroy == &CleanNothing ? "none" : "own") << "\n";
    }
    for (uint32_t i = 0; i < record.GetEnumCount(); ++i) DumpEnum(record.GetEnums()[i], out);
    for (uint32_t m = 0; m < record.GetMemberCount(); ++m) DumpMember(*record.GetMemberAt(m), record, out);
    if (info != nullptr) {
        test::CountingAllocator allocator;
        test::RecordBuffer buffer(record.GetSize(), 0xA5);
        info->Construct(buffer.bytes, &allocator);
        DumpDefaults(buffer.bytes, record, out);
        info->Destroy(buffer.bytes);
    }
}

// Every listed type and every record nested in one, each once, in the order first met.
void DumpWithNested(const RflTypeRecord& record, std::set<const RflTypeRecord*>* done, std::ostream& out) {
    if (!done->insert(&record).second) return;
    DumpType(record, out);
    for (uint32_t m = 0; m < record.GetMemberCount(); ++m) {
        const RflTypeRecord* nested = record.GetMemberAt(m)->classRecord;
        if (nested != nullptr) DumpWithNested(*nested, done, out);
    }
}

std::string DumpAllTables() {
    std::ostringstream out;
    std::set<const RflTypeRecord*> done;
    for (const RflTypeRecord* record : GetParamTypeRecords()) DumpWithNested(*record, &done, out);
    return out.str();
}

const std::string kKeptDumpPath = std::string(FALLBLOCK_SOURCE_DIR) + "/tests/src/game/param/param_tables.txt";

TEST(ParamTableDumpTest, EveryTableMatchesTheKeptCopy) {
    const std::string dump = DumpAllTables();
    const char* update = std::getenv("FALLBLOCK_UPDATE_GOLDENS");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(kKeptDumpPath, std::ios::binary) << dump;
    }
    std::ifstream file(kKeptDumpPath, std::ios::binary);
    ASSERT_TRUE(file) << kKeptDumpPath;
    std::stringstream kept;
    kept << file.rdbuf();
    std::istringstream actualLines(dump);
    std::istringstream keptLines(kept.str());
    std::string actual;
    std::string expected;
    for (int line = 1; std::getline(keptLines, expected); ++line) {
        ASSERT_TRUE(std::getline(actualLines, actual)) << "the dump ends before line " << line;
        ASSERT_EQ(actual, expected) << "first difference at line " << line;
    }
    EXPECT_FALSE(std::getline(actualLines, actual)) << "the dump goes on past the kept copy: " << actual;
}

}  // namespace
}  // namespace app::rfl
