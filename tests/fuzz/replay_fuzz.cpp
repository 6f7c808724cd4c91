// The replay image reader: the check every image passes before playback, then everything
// playback reads from an image that passed (streams, action logs, seat summaries, mode rules).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/match/replay/packed_action_log.h"
#include "src/game/match/replay/mode_rule_summary.h"
#include "src/game/match/replay/operation_stream.h"
#include "src/game/match/replay/player_summary_pack.h"
#include "src/game/match/replay/replay_image_check.h"

namespace {

using namespace Gumo::Replay;

constexpr uint8_t kSkillBattleKind = 5;
constexpr size_t kModeRecordSize = 64;

void ReadStreams(const Image& image, uint32_t game) {
    for (uint32_t player = 0; player < kMaxPlayers; ++player) {
        const std::span<const uint8_t> stream = GetStream(image, game, player);
        OperationStreamReader reader;
        reader.Reset(stream, image.header.gameKind == kSkillBattleKind);
        // Every byte is one frame or a run of at most 256: the stream ends within that.
        for (size_t frame = 0; frame <= stream.size() * 256 && !reader.IsFinished(); ++frame) (void)reader.Next();
    }
}

void ReadLog(const Image& image, uint32_t game) {
    const std::span<const uint8_t> section = GetLogSection(image, game);
    const uint16_t count = GetLogEntryCount(image, game);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = section.size() - kLogCountSlotSize - kLogEntrySize * (size_t{i} + 1);
        Gumo::ActionRecord event;
        uint32_t frames = 0;
        UnpackActionLog(LoadActionLog(section.data() + at), &event, &frames);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that the sanitizers see any read past it.
    const std::vector<uint8_t> bytes(data, data + size);
    const ImageCheck check = CheckImage(bytes);
    (void)DescribeImageCheck(check);
    if (!check.IsValid()) return 0;
    const Image& image = *reinterpret_cast<const Image*>(bytes.data());
    for (uint32_t game = 0; game < image.header.gameCount.Get(); ++game) {
        if (GetGameRecord(image, game) == nullptr) continue;
        ReadStreams(image, game);
        ReadLog(image, game);
    }
    for (uint32_t player = 0; player < image.header.playerCount; ++player) {
        GameState::PlayerSetup setup{};
        UnpackPlayerSummary(image.body.summaries[player], image.header.players[player], setup);
    }
    uint8_t rules[kModeRecordSize] = {};
    ReadModeRuleSummary(image.header, rules, sizeof(rules));
    return 0;
}
