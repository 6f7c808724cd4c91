#include "src/overlay/title/title_flow_rules.h"

#include <array>
#include <limits>

namespace TitleFlow {
namespace {

constexpr uint32_t kCandidateCount = 40;
constexpr uint32_t kSeenMask = 0x00FF'FFFF;
constexpr uint32_t kCountShift = 24;
constexpr std::string_view kConnectLobby = "+connect_lobby";

constexpr DemoEntry kDemoTable[kDemoCount] = {{1, 2}, {2, 2}, {9, 2}};
constexpr uint32_t kMatchScene = 16;
constexpr uint32_t kMixedMatchScene = 34;
constexpr int32_t kMixedDemoKind = 9;

}  // namespace

bool ShowsAttentionNotices(uint32_t language) { return language == kJapaneseLanguage; }

bool AttentionNoticeEnds(uint32_t frame, bool skipPressed) {
    return frame >= kNoticeEndFrame || (frame >= kNoticeSkipFrame && skipPressed);
}

uint32_t ShufflePick(uint32_t* word, const uint32_t* firstChoices, uint32_t firstChoiceCount, RandomBelow random) {
    const uint32_t count = *word >> kCountShift;
    uint32_t pick = 0;
    if (count == 0) {
        pick = firstChoices[random(firstChoiceCount)];
    } else {
        const uint32_t places = count < kCandidateCount ? kCandidateCount - count : 1;
        std::array<uint32_t, kCandidateCount> candidates{};
        uint32_t listed = 0;
        for (uint32_t i = 0; i < kCandidateCount && listed < places; ++i) {
            if ((*word & kSeenMask & (1u << (i % 32))) == 0) candidates[listed++] = i;
        }
        pick = candidates[random(places)];
    }
    const uint32_t seen = (*word | (1u << (pick % 32))) & kSeenMask;
    const uint32_t newCount = count + 1;
    *word = newCount >= kCandidateCount ? 0 : (newCount << kCountShift) | seen;
    return pick;
}

uint32_t PickLogoVariation(uint32_t* word, RandomBelow random) {
    static constexpr uint32_t kFirst[] = {0, 1, 2, 3, 4, 5, 6};
    return ShufflePick(word, kFirst, 7, random);
}

uint32_t PickTitleVariation(uint32_t* word, RandomBelow random) {
    static constexpr uint32_t kFirst[] = {0, 3, 6};
    return ShufflePick(word, kFirst, 3, random);
}

DemoEntry GetDemoEntry(uint32_t index) { return kDemoTable[index % kDemoCount]; }

uint32_t AdvanceDemoIndex(uint32_t word) {
    const uint32_t next = ((word & 0xFF) + 1) % kDemoCount;
    return (word & ~0xFFu) | next;
}

uint32_t DemoMatchScene(int32_t gameKind) { return gameKind == kMixedDemoKind ? kMixedMatchScene : kMatchScene; }

LobbyRequest ParseConnectLobbyArgument(std::string_view commandLine) {
    LobbyRequest request;
    const size_t keyword = commandLine.find(kConnectLobby);
    if (keyword == std::string_view::npos) return request;
    const size_t start = keyword + kConnectLobby.size() + 1;  // one separator skipped
    if (start > commandLine.size()) {
        request.error = "+connect_lobby is the last argument: no lobby id follows it";
        return request;
    }
    const size_t end = commandLine.find(' ', start);
    const std::string_view token = commandLine.substr(start, end == std::string_view::npos ? end : end - start);
    uint64_t id = 0;
    for (const char c : token) {
        if (c < '0' || c > '9') break;
        const auto digit = static_cast<uint64_t>(c - '0');
        if (id > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            request.error = "+connect_lobby: the lobby id '" + std::string(token) + "' does not fit in 64 bits";
            return request;
        }
        id = id * 10 + digit;
    }
    request.requested = true;
    request.lobbyId = id;
    return request;
}

}  // namespace TitleFlow
