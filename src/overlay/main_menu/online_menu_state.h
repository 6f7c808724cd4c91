#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// One online room as every peer describes it (424 bytes, little-endian): the matching service
// publishes it whole as the lobby data "roominfo" in base64, and the screens keep copies.
struct OnlineRoomSettings {
    static constexpr uint32_t kHostNameUnits = 20;
    static constexpr uint32_t kPasswordUnits = 4;
    static constexpr uint32_t kMemberCount = 4;
    static constexpr uint32_t kMemberSize = 80;
    static constexpr uint8_t kLastSettingsKind = 12;
    // Standard base64 of the 424 bytes.
    static constexpr uint32_t kEncodedLength = 568;

    char16_t hostName[kHostNameUnits];
    uint8_t settingsKind;
    uint8_t playerLimit;
    uint8_t players;
    uint8_t spectatorLimit;
    uint8_t spectators;
    uint8_t reserved45;
    uint8_t roomTag;
    uint8_t style;
    uint8_t flags;
    uint8_t hostIconCharacter;
    uint8_t hostIconFrame;
    uint8_t hostIconBackground;
    uint8_t passwordFlag;
    // Four UTF-16 units at an odd offset: read and written byte by byte.
    uint8_t password[2 * kPasswordUnits];
    uint8_t padding61[3];
    uint64_t creationTime;
    uint8_t ruleValues[12];
    uint16_t hostCountry;
    uint8_t padding86[2];
    uint32_t reserved88;
    uint32_t distanceClass;
    uint8_t publishedPlayers;
    uint8_t hostPlayerNo;
    uint8_t streakHolder;
    uint8_t friendMark;
    uint32_t winningStreak;
    uint8_t members[kMemberCount][kMemberSize];
};
static_assert(sizeof(OnlineRoomSettings) == 424);
static_assert(offsetof(OnlineRoomSettings, settingsKind) == 40);
static_assert(offsetof(OnlineRoomSettings, roomTag) == 46);
static_assert(offsetof(OnlineRoomSettings, flags) == 48);
static_assert(offsetof(OnlineRoomSettings, passwordFlag) == 52);
static_assert(offsetof(OnlineRoomSettings, password) == 53);
static_assert(offsetof(OnlineRoomSettings, creationTime) == 64);
static_assert(offsetof(OnlineRoomSettings, ruleValues) == 72);
static_assert(offsetof(OnlineRoomSettings, hostCountry) == 84);
static_assert(offsetof(OnlineRoomSettings, reserved88) == 88);
static_assert(offsetof(OnlineRoomSettings, distanceClass) == 92);
static_assert(offsetof(OnlineRoomSettings, publishedPlayers) == 96);
static_assert(offsetof(OnlineRoomSettings, winningStreak) == 100);
static_assert(offsetof(OnlineRoomSettings, members) == 104);

// The record's lobby text; the bytes are the record's own (the house builds little-endian).
[[nodiscard]] std::string EncodeRoomSettings(const OnlineRoomSettings& settings);
// Takes a "roominfo" value. A value that is no base64 or decodes to more than the record holds
// leaves the record as it was (false); a shorter one overwrites only the record's first bytes.
bool DecodeRoomSettings(const std::string& text, OnlineRoomSettings* settings);
// The settings kind a new room stores: kinds past the last are stored as 0.
[[nodiscard]] uint8_t StoredSettingsKind(int32_t kind);
// A new room's spectator limit: the seats left of eight when it takes spectators.
[[nodiscard]] uint8_t SpectatorLimitFor(uint8_t playerLimit, bool takesSpectators);

// What the online screens keep across their screen changes: the online screens are made
// again each time the player moves between them. One record per out-game context, from its
// defaults when the context starts; nothing of it is saved.
struct OnlineMenuRecord {
    static constexpr uint32_t kRoomFlagCount = 17;
    static constexpr uint32_t kRoomMakingWords = 67;

    int32_t roomRule = 0;
    std::array<uint8_t, kRoomFlagCount> roomFlags{1, 1};
    uint32_t roomFlagMask = 3;
    int32_t leagueLatency = 0;
    std::array<int32_t, 2> postingListPosition{};
    int32_t topMenuItem = 0;
    std::array<int32_t, 2> broadcastListPosition{};
    int32_t menuPage = 0;
    int32_t clubStep = 0;
    uint8_t roomMakingReturn = 0;
    int32_t savedRoomKind = 0;
    int32_t roomMakingWordA = 0;
    int32_t roomMakingWordB = 0;
    int32_t roomMakingWordC = 0;
    int32_t standbyCounter = 0;
    int32_t leagueStandbyWord = 0;
    int32_t ratingMode = -1;
    // The normal endless mode's board, until the score ranking menu chooses another.
    int32_t scoreRankingWord = 5;
    std::array<uint32_t, kRoomMakingWords> roomMakingBlock{};
    OnlineRoomSettings currentRoom{};
};

// The operations over the current out-game context's online record.
class OnlineMenuState {
public:
    static constexpr int32_t kNoRatingMode = -1;
    static constexpr int32_t kDefaultScoreRankingWord = 5;
    // Pages of the online top menu's animations.
    static constexpr int32_t kPageFromMainMenu = 0;
    static constexpr int32_t kPageToMainMenu = 1;
    static constexpr int32_t kPageToOnlineScreen = 2;
    static constexpr int32_t kPageFromOnlineScreen = 3;
    static constexpr uint32_t kRoomMakingBlockBytes = 4 * OnlineMenuRecord::kRoomMakingWords;

    [[nodiscard]] static int32_t GetRoomRule();
    static void SetRoomRule(int32_t rule);
    // The rules the main-menu screens set (8 to 13).
    [[nodiscard]] static bool IsRoomRuleGroup8();
    [[nodiscard]] static uint8_t GetRoomFlag(uint32_t index);
    // Indices past the last flag are ignored; the mask mirrors each flag by its bit.
    static void SetRoomFlag(uint32_t index, uint8_t value);
    [[nodiscard]] static uint32_t* GetRoomFlagMask();
    [[nodiscard]] static int32_t GetLeagueLatency();
    static void SetLeagueLatency(int32_t latency);
    // Pages and club steps of 4 or more read as 0.
    [[nodiscard]] static int32_t GetMenuPage();
    static void SetMenuPage(int32_t page);
    [[nodiscard]] static int32_t GetClubStep();
    static void SetClubStep(int32_t step);
    [[nodiscard]] static int32_t GetTopMenuItem();
    static void SetTopMenuItem(int32_t item);
    [[nodiscard]] static uint8_t GetRoomMakingReturn();
    static void SetRoomMakingReturn(uint8_t flag);
    static void SaveRoomMakingBlock(const void* block, int32_t kind);
    // Copies the saved block out and answers the kind saved with it.
    static int32_t LoadRoomMakingBlock(void* block);

    [[nodiscard]] static int32_t GetPostingListPosition(uint32_t which);
    static void SetPostingListPosition(uint32_t which, int32_t position);
    [[nodiscard]] static int32_t GetBroadcastListPosition(uint32_t which);
    static void SetBroadcastListPosition(uint32_t which, int32_t position);
    [[nodiscard]] static int32_t GetRoomMakingWordA();
    static void SetRoomMakingWordA(int32_t word);
    [[nodiscard]] static int32_t GetRoomMakingWordB();
    static void SetRoomMakingWordB(int32_t word);
    [[nodiscard]] static int32_t GetRoomMakingWordC();
    static void SetRoomMakingWordC(int32_t word);
    [[nodiscard]] static int32_t GetStandbyCounter();
    static void SetStandbyCounter(int32_t counter);
    [[nodiscard]] static int32_t GetLeagueStandbyWord();
    static void SetLeagueStandbyWord(int32_t word);

    // The league whose boards the player last chose, which also fixes the play style of a
    // rated match (1 blob, 2 four-block).
    static void SetRatingMode(int32_t mode);
    [[nodiscard]] static int32_t GetRatingMode();
    // The endless mode the score ranking shows, as the score ranking menu chose it.
    static void SetScoreRankingWord(int32_t word);
    [[nodiscard]] static int32_t GetScoreRankingWord();

    // Copies a joined or made room in; answers its room rule (settings kind + 1).
    static int32_t SetCurrentRoomSettings(const OnlineRoomSettings& settings);
    [[nodiscard]] static const OnlineRoomSettings& GetCurrentRoomSettings();

    // A fresh state, as at program start.
    static void Reset();
};
