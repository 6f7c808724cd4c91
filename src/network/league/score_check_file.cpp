#include "src/network/league/score_check_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/os/replace_file.h"
#include "src/network/wire.h"

namespace app::net {
namespace {

constexpr uint8_t kScoreCheckChainStart = 0x5A;
constexpr uint32_t kScoreCheckHexDigits = 2 * kScoreCheckRecordSize;

int32_t ScoreCheckHexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

}  // namespace

bool ParseScoreCheckKey(std::string_view text, ScoreCheckKey* out) {
    if (text.size() != kScoreCheckHexDigits) return false;
    ScoreCheckKey key;
    for (uint32_t i = 0; i < kScoreCheckRecordSize; ++i) {
        const int32_t high = ScoreCheckHexValue(text[2 * i]);
        const int32_t low = ScoreCheckHexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        key.bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    key.set = true;
    *out = key;
    return true;
}

ScoreCheckRecord EncipherScoreCheck(uint32_t score, uint32_t board, const ScoreCheckKey& key) {
    ScoreCheckRecord plain{};
    wire::PutU32(plain.data(), score);
    wire::PutU32(plain.data() + 4, board);
    ScoreCheckRecord record{};
    uint8_t previous = kScoreCheckChainStart;
    for (uint32_t i = 0; i < kScoreCheckRecordSize; ++i) {
        record[i] = static_cast<uint8_t>(plain[i] ^ key.bytes[i] ^ previous);
        previous = record[i];
    }
    return record;
}

void DecipherScoreCheck(const ScoreCheckRecord& record, const ScoreCheckKey& key, uint32_t* score, uint32_t* board) {
    ScoreCheckRecord plain{};
    uint8_t previous = kScoreCheckChainStart;
    for (uint32_t i = 0; i < kScoreCheckRecordSize; ++i) {
        plain[i] = static_cast<uint8_t>(record[i] ^ key.bytes[i] ^ previous);
        previous = record[i];
    }
    *score = wire::GetU32(plain.data());
    *board = wire::GetU32(plain.data() + 4);
}

bool WriteScoreCheckFile(const std::string& folder, uint32_t score, uint32_t board, const ScoreCheckKey& key) {
    if (!key.set || folder.empty()) return false;
    const std::filesystem::path target = std::filesystem::path(folder) / kScoreCheckFileName;
    const ScoreCheckRecord record = EncipherScoreCheck(score, board, key);
    return platform::os::ReplaceFileContents(
        target.string(), std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
}

}  // namespace app::net
