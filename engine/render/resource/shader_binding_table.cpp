#include "engine/render/resource/shader_binding_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/base/name_symbol_table.h"

namespace rk::vadrel {
namespace {

// The scratch room for one list's records: 128 KiB of 16-byte records.
constexpr uint32_t kMaxListEntries = 131072 / 16;
constexpr uint32_t kMaxSuffixedName = 244;

struct Record {
    NameSymbolEntry* name;
    uint8_t descriptor[8];
};

uint64_t PairSize(uint32_t kind, uint32_t entries) {
    return (uint64_t{entries} * (8 + BindingDescriptorSize(kind)) + 15) & ~uint64_t{15};
}

uint32_t FieldCount(uint32_t kind) {
    if (kind == 3 || kind == 4) return 2;
    if (kind >= 6 && kind <= 8) return 4;
    return 3;
}

void Describe(uint32_t kind, const uint32_t (&v)[4], uint8_t* out) {
    const uint32_t a = v[0], b = v[1], c = v[2], d = v[3];
    switch (kind) {
    case 3:
    case 4:
        out[0] = static_cast<uint8_t>(b);
        out[1] = static_cast<uint8_t>(a);
        out[2] = 0;
        break;
    case 6:
    case 7:
    case 8: {
        out[0] = static_cast<uint8_t>(b);
        out[1] = static_cast<uint8_t>(a);
        const auto d16 = static_cast<uint16_t>(d);
        const auto c16 = static_cast<uint16_t>(c);
        std::memcpy(out + 2, &d16, 2);
        std::memcpy(out + 4, &c16, 2);
        break;
    }
    case 9:
        out[0] = static_cast<uint8_t>(b);
        out[1] = static_cast<uint8_t>(a);
        out[2] = static_cast<uint8_t>(c);
        break;
    default: {
        out[0] = static_cast<uint8_t>(c);
        out[1] = static_cast<uint8_t>(a);
        const auto b16 = static_cast<uint16_t>(b);
        std::memcpy(out + 2, &b16, 2);
        break;
    }
    }
}

// Texture and sampler names lose the suffix the compiler gives them.
NameSymbolEntry* InternWithoutSuffix(uint32_t kind, const char* name) {
    const char* suffix = kind == 3 ? "_VdrSmpignorenametexture" : kind == 4 ? "_sampler" : nullptr;
    const size_t length = std::strlen(name);
    if (suffix != nullptr) {
        const size_t suffixLength = std::strlen(suffix);
        if (length > suffixLength && length < kMaxSuffixedName &&
            std::strcmp(name + length - suffixLength, suffix) == 0) {
            char trimmed[kMaxSuffixedName];
            std::memcpy(trimmed, name, length - suffixLength);
            trimmed[length - suffixLength] = '\0';
            return NameSymbolTable::Intern(trimmed);
        }
    }
    return NameSymbolTable::Intern(name);
}

void ReleaseRecords(std::vector<Record>& records) {
    for (Record& record : records) {
        if (record.name != nullptr) record.name->Release();
    }
    records.clear();
}

// Reads one list's entries up to its end; false (and no records) when an entry is cut.
bool ReadList(ChunkReader& reader, uint32_t kind, uint64_t end, bool intern, std::vector<Record>* records) {
    while (reader.IsBefore(end)) {
        if (records->size() >= kMaxListEntries) {
            ReleaseRecords(*records);
            return false;
        }
        uint32_t values[4] = {};
        const char* name = nullptr;
        bool ok = true;
        for (uint32_t i = 0; i < FieldCount(kind) && ok; ++i) ok = reader.ReadU32(&values[i]);
        // An entry may not run past the end of its list.
        ok = ok && reader.ReadString(&name) && reader.GetPosition() <= end;
        Record record{};
        if (ok && intern) {
            record.name = InternWithoutSuffix(kind, name);
            ok = record.name != nullptr;
        }
        if (!ok) {
            ReleaseRecords(*records);
            return false;
        }
        Describe(kind, values, record.descriptor);
        records->push_back(record);
    }
    return true;
}

}  // namespace

uint32_t BindingDescriptorSize(uint32_t kind) {
    if (kind == 3 || kind == 4 || kind == 9) return 3;
    if (kind >= 6 && kind <= 8) return 6;
    return 4;
}

uint64_t ReadShaderBindingTable(void* memory, ChunkReader& reader, ShaderBindingTable** table) {
    const bool filling = memory != nullptr;
    auto* header = static_cast<ShaderBindingTable*>(memory);
    uint8_t* cursor = filling ? static_cast<uint8_t*>(memory) + kShaderBindingTableHeader : nullptr;
    uint64_t measured = kShaderBindingTableHeader;
    uint64_t end = 0;
    if (!reader.ReadBlockEnd(&end)) return 0;
    std::vector<Record> records;
    while (reader.IsBefore(end)) {
        uint32_t kind = 0;
        uint64_t listEnd = 0;
        if (!reader.ReadU32(&kind) || kind >= ShaderBindingTable::kReadKinds || !reader.ReadBlockEnd(&listEnd)) {
            if (filling) ReleaseShaderBindingTable(header);
            return 0;
        }
        records.clear();
        if (!ReadList(reader, kind, listEnd, filling, &records)) {
            // A list cut part way stays empty; reading goes on after it.
            reader.SetPosition(listEnd);
            continue;
        }
        const auto count = static_cast<uint32_t>(records.size());
        measured += PairSize(kind, count);
        if (!filling || count == 0) continue;
        if (header->counts[kind] != 0) {
            // A kind listed twice would lose the first list's names.
            ReleaseRecords(records);
            ReleaseShaderBindingTable(header);
            return 0;
        }
        std::sort(records.begin(), records.end(),
                  [](const Record& x, const Record& y) { return std::less<>()(x.name, y.name); });
        header->counts[kind] = static_cast<uint16_t>(count);
        header->names[kind] = reinterpret_cast<NameSymbolEntry**>(cursor);
        header->infos[kind] = cursor + uint64_t{8} * count;
        const uint32_t descriptorSize = BindingDescriptorSize(kind);
        for (uint32_t i = 0; i < count; ++i) {
            std::memcpy(cursor + uint64_t{8} * i, &records[i].name, sizeof(NameSymbolEntry*));
            std::memcpy(header->infos[kind] + uint64_t{descriptorSize} * i, records[i].descriptor, descriptorSize);
        }
        cursor += PairSize(kind, count);
    }
    if (!filling) return measured;
    *table = header;
    return static_cast<uint64_t>(cursor - static_cast<uint8_t*>(memory));
}

void ReleaseShaderBindingTable(ShaderBindingTable* table) {
    if (table == nullptr) return;
    for (uint32_t kind = 0; kind < ShaderBindingTable::kListKinds; ++kind) {
        for (uint32_t i = 0; i < table->counts[kind]; ++i) {
            NameSymbolEntry* name = nullptr;
            std::memcpy(&name, reinterpret_cast<uint8_t*>(table->names[kind]) + uint64_t{8} * i, sizeof(name));
            if (name != nullptr) name->Release();
        }
        table->counts[kind] = 0;
    }
}

int32_t FindSortedName(const SortedNameList& list, const NameSymbolEntry* name) {
    if (list.count == 0) return -1;
    int32_t lo = 0;
    int32_t hi = static_cast<int32_t>(list.count) - 1;
    const std::less<> before;
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (list.names[mid] == name) return mid;
        if (before(name, list.names[mid])) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return lo >= 0 && list.names[lo] == name ? lo : -1;
}

uint32_t* PackSlotAssignments(uint16_t slotCount, uint32_t* out, const uint32_t* slotValues, uint32_t maskA,
                              uint32_t maskB) {
    uint32_t* write = out + 1;
    uint32_t aWords = 0;
    for (uint32_t pass = 0; pass < 2; ++pass) {
        const uint32_t mask = pass == 0 ? maskA : maskB;
        for (uint32_t i = 0; i < slotCount; ++i) {
            if (((mask >> (i % 32)) & 1) == 0) continue;
            const uint32_t v = slotValues[i];
            *write++ = (v & 0xFFFF0000u) | ((v & 0xFFu) * 256) | (i & 0xFFu);
            if (pass == 0) ++aWords;
        }
    }
    out[0] = static_cast<uint32_t>(write - out - 1) | (aWords * 256);
    return write;
}

void ResolveShaderSlots(const uint16_t* takenMask, uint32_t* slotValues, uint32_t* outMaskA, uint32_t* outMaskB,
                        const ParameterSourceList& sources, const SortedNameList& names) {
    uint32_t masks[2] = {0, 0};
    for (uint32_t pass = 0; pass < 2; ++pass) {
        for (uint32_t s = 0; s < sources.count; ++s) {
            const uint32_t index = sources.order[s];
            const ParameterSource& source = sources.sources[index];
            const uint32_t type = source.type & 0xF;
            const bool wanted = pass == 0 ? type == ParameterSource::kValueSet
                                          : type != ParameterSource::kValueSet && type != ParameterSource::kFlaggedNames;
            if (!wanted) continue;
            for (uint32_t j = 0; j < source.nameCount; ++j) {
                const int32_t k = FindSortedName(names, source.names[j]);
                if (k < 0 || k >= 32) continue;
                if (((takenMask[k / 16] >> (k % 16)) & 1) != 0) continue;
                slotValues[k] = index * 65536 + j;
                masks[pass] |= 1u << k;
            }
        }
    }
    *outMaskB = masks[1];
    *outMaskA = masks[0] & ~masks[1];
}

StageSlotMasks ComputeStageSlotMasks(const ParameterSourceList& sources, const SortedNameList& names,
                                     uint16_t baseMask) {
    uint32_t maskA = 0;
    uint32_t maskB = 0;
    for (uint32_t s = 0; s < sources.count; ++s) {
        const ParameterSource& source = sources.sources[sources.order[s]];
        if ((source.type & 0xF) == ParameterSource::kFlaggedNames) {
            for (uint32_t j = 0; j < source.nameCount; ++j) {
                const int32_t k = FindSortedName(names, source.names[j]);
                if (k < 0) continue;
                maskA |= 1u << (k % 32);
                if (source.flags != nullptr && source.flags[j] != 0) maskB |= 1u << (k % 32);
            }
        }
        for (const ParameterSource::NameList& list : source.further) {
            for (uint32_t j = 0; j < list.count; ++j) {
                const int32_t k = FindSortedName(names, list.names[j]);
                if (k < 0) continue;
                maskA |= 1u << (k % 32);
                maskB |= 1u << (k % 16);
            }
        }
    }
    maskA |= baseMask;
    StageSlotMasks result;
    result.maskA = static_cast<uint16_t>(maskA);
    result.maskB = static_cast<uint16_t>(maskB);
    result.count = static_cast<uint16_t>(names.count);
    const uint32_t below = names.count >= 16 ? 0xFFFFu : (1u << names.count) - 1;
    result.unbound = static_cast<uint16_t>(names.count - std::popcount(maskA & below));
    return result;
}

uint32_t DepositBitsOutsideMask(uint32_t value, uint16_t mask, uint16_t bitCount) {
    uint32_t result = 0;
    uint32_t next = 0;
    for (uint32_t p = 0; p < bitCount && p < 32; ++p) {
        if (((mask >> (p % 16)) & 1) != 0 && p < 16) continue;
        if (((value >> next) & 1) != 0) result |= 1u << p;
        ++next;
    }
    return result;
}

}  // namespace rk::vadrel
