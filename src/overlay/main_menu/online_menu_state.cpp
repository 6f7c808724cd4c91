#include "src/overlay/main_menu/online_menu_state.h"

#include <cstring>
#include <vector>

#include "src/network/base64.h"
#include "src/ui/outgame_context.h"

namespace {

constexpr uint32_t kPageCount = 4;
constexpr int32_t kFirstGroup8Rule = 8;
constexpr int32_t kLastGroup8Rule = 13;
constexpr uint8_t kSpectatorSeatsTotal = 8;
constexpr uint32_t kBase64GroupChars = 4;
constexpr uint32_t kBase64GroupBytes = 3;

OnlineMenuRecord& OnlineRecord() { return app::ui::OutgameContext::Current().onlineMenu; }

int32_t ReadAsPage(int32_t value) { return value >= 0 && static_cast<uint32_t>(value) < kPageCount ? value : 0; }

// The byte count a base64 text decodes to, '=' fill taken off; 0 for a text of no whole groups.
size_t OnlineDecodedLength(const std::string& text) {
    if (text.empty() || text.size() % kBase64GroupChars != 0) return 0;
    size_t length = text.size() / kBase64GroupChars * kBase64GroupBytes;
    if (text[text.size() - 1] == '=') --length;
    if (text[text.size() - 2] == '=') --length;
    return length;
}

}  // namespace

std::string EncodeRoomSettings(const OnlineRoomSettings& settings) {
    return app::net::EncodeBase64(&settings, sizeof settings);
}

bool DecodeRoomSettings(const std::string& text, OnlineRoomSettings* settings) {
    const size_t length = OnlineDecodedLength(text);
    if (settings == nullptr || length == 0 || length > sizeof(OnlineRoomSettings)) return false;
    std::vector<uint8_t> bytes(length);
    if (!app::net::DecodeBase64Exact(text, bytes.data(), static_cast<uint32_t>(length))) return false;
    std::memcpy(settings, bytes.data(), length);
    return true;
}

uint8_t StoredSettingsKind(int32_t kind) {
    return kind >= 0 && kind <= OnlineRoomSettings::kLastSettingsKind ? static_cast<uint8_t>(kind) : 0;
}

uint8_t SpectatorLimitFor(uint8_t playerLimit, bool takesSpectators) {
    if (!takesSpectators || playerLimit >= kSpectatorSeatsTotal) return 0;
    return static_cast<uint8_t>(kSpectatorSeatsTotal - playerLimit);
}

int32_t OnlineMenuState::GetRoomRule() { return OnlineRecord().roomRule; }
void OnlineMenuState::SetRoomRule(int32_t rule) { OnlineRecord().roomRule = rule; }
bool OnlineMenuState::IsRoomRuleGroup8() {
    const int32_t rule = GetRoomRule();
    return rule >= kFirstGroup8Rule && rule <= kLastGroup8Rule;
}

uint8_t OnlineMenuState::GetRoomFlag(uint32_t index) {
    return index < OnlineMenuRecord::kRoomFlagCount ? OnlineRecord().roomFlags[index] : 0;
}

void OnlineMenuState::SetRoomFlag(uint32_t index, uint8_t value) {
    if (index >= OnlineMenuRecord::kRoomFlagCount) return;
    OnlineMenuRecord& record = OnlineRecord();
    record.roomFlags[index] = value;
    if (value != 0) {
        record.roomFlagMask |= 1u << index;
    } else {
        record.roomFlagMask &= ~(1u << index);
    }
}

uint32_t* OnlineMenuState::GetRoomFlagMask() { return &OnlineRecord().roomFlagMask; }
int32_t OnlineMenuState::GetLeagueLatency() { return OnlineRecord().leagueLatency; }
void OnlineMenuState::SetLeagueLatency(int32_t latency) { OnlineRecord().leagueLatency = latency; }
int32_t OnlineMenuState::GetMenuPage() { return ReadAsPage(OnlineRecord().menuPage); }
void OnlineMenuState::SetMenuPage(int32_t page) { OnlineRecord().menuPage = page; }
int32_t OnlineMenuState::GetClubStep() { return ReadAsPage(OnlineRecord().clubStep); }
void OnlineMenuState::SetClubStep(int32_t step) { OnlineRecord().clubStep = step; }
int32_t OnlineMenuState::GetTopMenuItem() { return OnlineRecord().topMenuItem; }
void OnlineMenuState::SetTopMenuItem(int32_t item) { OnlineRecord().topMenuItem = item; }
uint8_t OnlineMenuState::GetRoomMakingReturn() { return OnlineRecord().roomMakingReturn; }
void OnlineMenuState::SetRoomMakingReturn(uint8_t flag) { OnlineRecord().roomMakingReturn = flag; }

void OnlineMenuState::SaveRoomMakingBlock(const void* block, int32_t kind) {
    OnlineMenuRecord& record = OnlineRecord();
    if (block != nullptr) std::memcpy(record.roomMakingBlock.data(), block, kRoomMakingBlockBytes);
    record.savedRoomKind = kind;
}

int32_t OnlineMenuState::LoadRoomMakingBlock(void* block) {
    const OnlineMenuRecord& record = OnlineRecord();
    if (block != nullptr) std::memcpy(block, record.roomMakingBlock.data(), kRoomMakingBlockBytes);
    return record.savedRoomKind;
}

int32_t OnlineMenuState::GetPostingListPosition(uint32_t which) {
    return which < 2 ? OnlineRecord().postingListPosition[which] : 0;
}
void OnlineMenuState::SetPostingListPosition(uint32_t which, int32_t position) {
    if (which < 2) OnlineRecord().postingListPosition[which] = position;
}
int32_t OnlineMenuState::GetBroadcastListPosition(uint32_t which) {
    return which < 2 ? OnlineRecord().broadcastListPosition[which] : 0;
}
void OnlineMenuState::SetBroadcastListPosition(uint32_t which, int32_t position) {
    if (which < 2) OnlineRecord().broadcastListPosition[which] = position;
}
int32_t OnlineMenuState::GetRoomMakingWordA() { return OnlineRecord().roomMakingWordA; }
void OnlineMenuState::SetRoomMakingWordA(int32_t word) { OnlineRecord().roomMakingWordA = word; }
int32_t OnlineMenuState::GetRoomMakingWordB() { return OnlineRecord().roomMakingWordB; }
void OnlineMenuState::SetRoomMakingWordB(int32_t word) { OnlineRecord().roomMakingWordB = word; }
int32_t OnlineMenuState::GetRoomMakingWordC() { return OnlineRecord().roomMakingWordC; }
void OnlineMenuState::SetRoomMakingWordC(int32_t word) { OnlineRecord().roomMakingWordC = word; }
int32_t OnlineMenuState::GetStandbyCounter() { return OnlineRecord().standbyCounter; }
void OnlineMenuState::SetStandbyCounter(int32_t counter) { OnlineRecord().standbyCounter = counter; }
int32_t OnlineMenuState::GetLeagueStandbyWord() { return OnlineRecord().leagueStandbyWord; }
void OnlineMenuState::SetLeagueStandbyWord(int32_t word) { OnlineRecord().leagueStandbyWord = word; }

void OnlineMenuState::SetRatingMode(int32_t mode) { OnlineRecord().ratingMode = mode; }
int32_t OnlineMenuState::GetRatingMode() { return OnlineRecord().ratingMode; }
void OnlineMenuState::SetScoreRankingWord(int32_t word) { OnlineRecord().scoreRankingWord = word; }
int32_t OnlineMenuState::GetScoreRankingWord() { return OnlineRecord().scoreRankingWord; }

int32_t OnlineMenuState::SetCurrentRoomSettings(const OnlineRoomSettings& settings) {
    OnlineRecord().currentRoom = settings;
    return settings.settingsKind + 1;
}

const OnlineRoomSettings& OnlineMenuState::GetCurrentRoomSettings() { return OnlineRecord().currentRoom; }

void OnlineMenuState::Reset() { OnlineRecord() = OnlineMenuRecord{}; }
