#include "src/game/match/replay/replay_body.h"

#include <cstring>

namespace Gumo::Replay {
namespace {

// Side entries, the adventure values and the spare bytes that follow them.
constexpr size_t kSideBlockSize = 128;
static_assert(offsetof(Body, sides) + kSideBlockSize <= offsetof(Body, dataArea));

}  // namespace

void ClearPlayerSummaries(Body& body) { std::memset(body.summaries, 0, sizeof(body.summaries)); }

void ClearGameRecord(GameRecord& record) { std::memset(&record, 0, sizeof(record)); }

void ClearSideEntries(Body& body) {
    std::memset(reinterpret_cast<uint8_t*>(&body) + offsetof(Body, sides), 0, kSideBlockSize);
}

void ClearBody(Body& body) { std::memset(&body, 0, offsetof(Body, skillRecords)); }

void ClearFile(Image& image) { std::memset(&image, 0, sizeof(image)); }

}  // namespace Gumo::Replay
