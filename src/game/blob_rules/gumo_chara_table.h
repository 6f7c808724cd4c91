#pragma once
#include <cstdint>

namespace Gumo {

constexpr int kCharaCount = 40;

// Per-character rule data. -1 selects character 0.
const uint16_t* GetCharaChainPowerTable(int8_t character);       // 24 entries
const uint16_t* GetCharaChainPowerTable2(int8_t character);      // 24 entries
const uint16_t* GetCharaFeverChainPowerTable(int8_t character);  // 24 entries
const uint8_t* GetCharaFlags(int8_t character);
const uint8_t* GetCharaComType(int8_t character);
const uint8_t* GetCharaGumoTraits(int8_t character);
const uint8_t* GetCharaKlotanTraits(int8_t character);
const uint8_t* GetCharaDropPattern(int8_t character);            // 7 voice numbers
const uint8_t* GetCharaPatternTable(int8_t character);           // 20 rows of 10 bytes
const uint32_t* GetCharaRuleRecord(int8_t character);            // 16 shape words
const uint8_t* GetCharaComRecord(int8_t character);              // 84 bytes

}  // namespace Gumo
