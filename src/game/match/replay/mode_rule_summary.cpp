#include "src/game/match/replay/mode_rule_summary.h"

#include "src/game/rules/game_kind.h"

namespace Gumo::Replay {
namespace {

enum class Copy : uint8_t { kByte, kFlag, kFlagWord, kOver255 };

// One kept value: where it lives in the record and which header field takes it
// (0..8 the rule bytes, 9 value A, 10 value B).
struct Field {
    uint8_t target;
    uint8_t source;
    Copy copy;
};

constexpr uint8_t kValueA = 9;
constexpr uint8_t kValueB = 10;
constexpr Field kEnd{0xFF, 0, Copy::kByte};

struct KindTable {
    uint8_t kind;
    Field fields[10];
};

// Words (value A and B) are 16-bit little-endian at `source`.
constexpr KindTable kTables[] = {
    {0, {{kValueA, 4, Copy::kByte}, {kValueB, 2, Copy::kByte}, {0, 0, Copy::kByte},
         {2, 12, Copy::kFlagWord}, {3, 6, Copy::kByte}, {4, 7, Copy::kByte}, kEnd}},
    {1, {{kValueA, 6, Copy::kByte}, {kValueB, 4, Copy::kByte}, {0, 3, Copy::kByte},
         {1, 2, Copy::kByte}, {3, 8, Copy::kByte}, {4, 20, Copy::kByte}, {5, 12, Copy::kFlag},
         {6, 21, Copy::kFlag}, {7, 22, Copy::kFlag}, {8, 35, Copy::kFlag}}},
    {2, {{kValueA, 4, Copy::kByte}, {kValueB, 2, Copy::kByte}, {3, 8, Copy::kByte},
         {4, 14, Copy::kByte}, {5, 15, Copy::kByte}, {6, 16, Copy::kFlag}, {8, 20, Copy::kFlag}, kEnd}},
    {3, {{kValueA, 4, Copy::kByte}, {kValueB, 2, Copy::kByte}, {3, 8, Copy::kByte},
         {4, 9, Copy::kByte}, {5, 10, Copy::kByte}, {8, 14, Copy::kFlag}, kEnd}},
    {4, {{kValueA, 4, Copy::kByte}, {kValueB, 2, Copy::kByte}, {3, 6, Copy::kByte},
         {4, 7, Copy::kByte}, {5, 8, Copy::kByte}, {8, 8, Copy::kOver255}, kEnd}},
    {5, {{kValueA, 2, Copy::kByte}, {kValueB, 4, Copy::kByte}, {0, 1, Copy::kByte},
         {1, 0, Copy::kByte}, {3, 8, Copy::kByte}, {4, 9, Copy::kByte}, {8, 10, Copy::kFlag}, kEnd}},
    {9, {{kValueA, 8, Copy::kByte}, {kValueB, 6, Copy::kByte}, {0, 4, Copy::kByte},
         {1, 3, Copy::kByte}, {3, 12, Copy::kByte}, {4, 2, Copy::kFlag}, {8, 38, Copy::kFlag}, kEnd}},
    {10, {{4, 14, Copy::kFlag}, {5, 12, Copy::kByte}, kEnd}},
    {11, {{4, 14, Copy::kFlag}, {5, 12, Copy::kByte}, kEnd}},
    {12, {{3, 38, Copy::kFlag}, {4, 36, Copy::kByte}, kEnd}},
};

const KindTable* FindTable(uint8_t kind) {
    for (const KindTable& table : kTables) {
        if (table.kind == kind) return &table;
    }
    return nullptr;
}

uint16_t Word(const uint8_t* r, uint32_t at) { return static_cast<uint16_t>(r[at] | (r[at + 1] << 8)); }

// The widest byte position a field reads.
uint32_t Reach(const Field& f) {
    const bool word = f.target >= kValueA || f.copy == Copy::kFlagWord || f.copy == Copy::kOver255;
    return f.source + (word ? 2u : 1u);
}

constexpr const char* kFieldNames[11] = {
    "mode rule byte 0", "mode rule byte 1", "mode rule byte 2", "mode rule byte 3",
    "mode rule byte 4", "mode rule byte 5", "mode rule byte 6", "mode rule byte 7",
    "mode rule byte 8", "mode rule value A", "mode rule value B"};

// The blob-versus-four-block record keeps the blob fields' garbage kind in its drop byte.
constexpr uint8_t kGarbageKindTarget = 3;
constexpr uint8_t kPlainGarbage = 6;
constexpr uint8_t kHardGarbage = 7;

uint32_t SummaryValue(const Header& header, uint8_t target) {
    if (target == kValueA) return header.modeRuleA.Get();
    if (target == kValueB) return header.modeRuleB.Get();
    return header.modeRuleBytes[target];
}

const Field* KeptField(const KindTable* table, uint8_t target) {
    if (table == nullptr) return nullptr;
    for (const Field& f : table->fields) {
        if (f.target == 0xFF) break;
        if (f.target == target) return &f;
    }
    return nullptr;
}

bool Refuse(ModeRuleProblem* problem, uint8_t target, uint32_t value, const char* expected) {
    problem->field = kFieldNames[target];
    problem->value = value;
    problem->expected = expected;
    return false;
}

}  // namespace

bool CheckModeRuleSummary(const Header& header, ModeRuleProblem* problem) {
    const KindTable* table = FindTable(header.gameKind);
    const bool smallOrNormal = header.gameKind == kKindSmall || header.gameKind == kKindNormal;
    for (uint8_t target = 0; target <= kValueB; ++target) {
        const uint32_t value = SummaryValue(header, target);
        const Field* kept = KeptField(table, target);
        if (smallOrNormal && target == 3) {
            if (value > 1) return Refuse(problem, target, value, "0 or 1");
            continue;
        }
        if (kept == nullptr) {
            if (value != 0) return Refuse(problem, target, value, "0 (the game kind keeps no value there)");
            continue;
        }
        if (kept->copy != Copy::kByte && value > 1) return Refuse(problem, target, value, "0 or 1");
        // 0 when the recorder had no rule record of the mode.
        if (header.gameKind == kKindGumoVersusKlotan && target == kGarbageKindTarget && value != 0 &&
            value != kPlainGarbage && value != kHardGarbage) {
            return Refuse(problem, target, value, "6 or 7 (a garbage kind)");
        }
    }
    return true;
}

void WriteModeRuleSummary(uint8_t gameKind, const uint8_t* r, uint32_t size, Header& header) {
    const KindTable* table = FindTable(gameKind);
    if (table == nullptr || r == nullptr) return;
    if (gameKind == kKindSmall || gameKind == kKindNormal) header.modeRuleBytes[3] = 1;
    for (const Field& f : table->fields) {
        if (f.target == 0xFF) break;
        if (Reach(f) > size) continue;
        if (f.target == kValueA) { header.modeRuleA.Set(Word(r, f.source)); continue; }
        if (f.target == kValueB) { header.modeRuleB.Set(Word(r, f.source)); continue; }
        uint8_t value = r[f.source];
        if (f.copy == Copy::kFlag) value = value != 0 ? 1 : 0;
        if (f.copy == Copy::kFlagWord) value = Word(r, f.source) != 0 ? 1 : 0;
        if (f.copy == Copy::kOver255) value = Word(r, f.source) > 255 ? 1 : 0;
        // Small and normal modes keep their 16-bit value as one byte.
        if ((gameKind == kKindSmall || gameKind == kKindNormal) && f.target == 5) {
            const uint16_t word = Word(r, f.source);
            value = static_cast<uint8_t>(word > 255 ? 255 : word);
        }
        header.modeRuleBytes[f.target] = value;
    }
}

void ReadModeRuleSummary(const Header& header, uint8_t* r, uint32_t size) {
    const KindTable* table = FindTable(header.gameKind);
    if (table == nullptr || r == nullptr) return;
    for (const Field& f : table->fields) {
        if (f.target == 0xFF) break;
        if (Reach(f) > size || f.copy == Copy::kOver255) continue;
        if (f.target == kValueA || f.target == kValueB) {
            const uint16_t word = (f.target == kValueA ? header.modeRuleA : header.modeRuleB).Get();
            r[f.source] = static_cast<uint8_t>(word);
            r[f.source + 1] = static_cast<uint8_t>(word >> 8);
            continue;
        }
        const uint8_t value = header.modeRuleBytes[f.target];
        if (f.copy == Copy::kFlagWord ||
            (header.gameKind >= kKindSmall && header.gameKind <= kKindNormal && f.target == 5)) {
            r[f.source] = value;
            r[f.source + 1] = 0;
        } else {
            r[f.source] = value;
        }
    }
    const uint16_t wins = header.winsPerSet.Get();
    if (header.gameKind == kKindFever && size > 11) {
        r[8] = static_cast<uint8_t>(wins);
        r[10] = (header.kindFlags >> 1) & 1;
        r[11] = header.kindFlags & 1;
    } else if (header.gameKind == kKindGumoVersusKlotan && size > 34) {
        r[1] = static_cast<uint8_t>(wins);
        r[34] = header.kindFlags & 1;
    } else if (header.gameKind == kKindSwap && size > 13) {
        r[13] = static_cast<uint8_t>(wins);
    }
}

}  // namespace Gumo::Replay
