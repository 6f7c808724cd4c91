#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace app::net {

inline constexpr const char* kScoreCheckFileName = "datachk.bin";
inline constexpr uint32_t kScoreCheckRecordSize = 8;
using ScoreCheckRecord = std::array<uint8_t, kScoreCheckRecordSize>;

// The key of the score check record. It is a setting of the machine's owner: without one no
// record is written.
struct ScoreCheckKey {
    std::array<uint8_t, kScoreCheckRecordSize> bytes{};
    bool set = false;
};

// Reads 16 hexadecimal digits; false for anything else.
[[nodiscard]] bool ParseScoreCheckKey(std::string_view text, ScoreCheckKey* out);

// The record of an uploaded score: the score and the board, little-endian, each byte mixed
// with the key's byte and the enciphered byte before it.
[[nodiscard]] ScoreCheckRecord EncipherScoreCheck(uint32_t score, uint32_t board, const ScoreCheckKey& key);
void DecipherScoreCheck(const ScoreCheckRecord& record, const ScoreCheckKey& key, uint32_t* score, uint32_t* board);

// Replaces "datachk.bin" in the folder with the record of the score, whole or not at all.
// False when there is no key or folder, or the file cannot be written.
[[nodiscard]] bool WriteScoreCheckFile(const std::string& folder, uint32_t score, uint32_t board,
                                       const ScoreCheckKey& key);

}  // namespace app::net
