#include "src/ui/fieldlayout/field_layout_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <tuple>

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"

namespace app::ui::fieldlayout {
namespace {

constexpr uint16_t kKlotanSetupBit = 0x4000;
constexpr uint8_t kSkillBattleRightNumber = 8;
constexpr int32_t kGaugeTierSpan = 20;
constexpr int32_t kGaugeExcessCap = 59;
constexpr int32_t kGaugeTopTier = 3;
constexpr float kTurnRadians = 6.283185307f / 65536.0f;
constexpr float kFlipEpsilon = 0.000001f;

constexpr int kScoreDigits = 8;
constexpr int kFormulaBaseColumn = 4;
constexpr int kFormulaMagnificationColumn = 3;
constexpr std::string_view kTimesSign = "\u00d7";
// The widest formula, two numbers of every digit round the sign, fits its text with the end.
static_assert(2 * (std::numeric_limits<uint32_t>::digits10 + 1) + kTimesSign.size() < std::tuple_size_v<ScoreText>);

// A number's digits right-aligned in a column at least `width` wide, as printf writes "%0*u"
// (zero fill) or "%*u" (space fill): a score changes on many frames, and the format parser
// costs several times the digits. Returns the end of what was written.
char* WriteColumn(char* out, uint32_t value, int width, char fill) {
    char digits[std::numeric_limits<uint32_t>::digits10 + 1];
    const char* const end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    for (auto count = static_cast<int>(end - digits); count < width; ++count) *out++ = fill;
    return std::copy(static_cast<const char*>(digits), end, out);
}

struct LayoutChoice {
    FieldLayoutClass twoPlayers;
    FieldLayoutClass fourPlayers;
    const char* package2P;
    const char* package4P;
};

constexpr LayoutChoice kChoices[kGameKindCount] = {
    {FieldLayoutClass::kTokoton, FieldLayoutClass::kTokoton4p, "ui/field_layout/classic_2p", "ui/field_layout/party_4p"},
    {FieldLayoutClass::kClassic, FieldLayoutClass::kClassic4p, "ui/field_layout/classic_2p", "ui/field_layout/classic_4p"},
    {FieldLayoutClass::kSwap, FieldLayoutClass::kSwap4p, "ui/field_layout/swap_2p", "ui/field_layout/swap_4p"},
    {FieldLayoutClass::kBigbang, FieldLayoutClass::kBigbang4p, "ui/field_layout/bigbang_2p", "ui/field_layout/bigbang_4p"},
    {FieldLayoutClass::kParty, FieldLayoutClass::kParty4p, "ui/field_layout/party_2p", "ui/field_layout/party_4p"},
    {FieldLayoutClass::kAbilityDuel, FieldLayoutClass::kNone, "ui/field_layout/ability_duel_2p", nullptr},
    {FieldLayoutClass::kAbilityDuel, FieldLayoutClass::kNone, "ui/field_layout/ability_duel_2p", nullptr},
    {FieldLayoutClass::kMix, FieldLayoutClass::kMix4p, "ui/field_layout/mix_2p", "ui/field_layout/mix_4p"},
    {FieldLayoutClass::kMix, FieldLayoutClass::kMix4p, "ui/field_layout/mix_2p", "ui/field_layout/mix_4p"},
    {FieldLayoutClass::kMix, FieldLayoutClass::kMix4p, "ui/field_layout/mix_2p", "ui/field_layout/mix_4p"},
    {FieldLayoutClass::kTokoton, FieldLayoutClass::kTokoton4p, "ui/field_layout/classic_2p", "ui/field_layout/party_4p"},
    {FieldLayoutClass::kTokoton, FieldLayoutClass::kTokoton4p, "ui/field_layout/classic_2p", "ui/field_layout/party_4p"},
    {FieldLayoutClass::kTokoton, FieldLayoutClass::kTokoton4p, "ui/field_layout/classic_2p", "ui/field_layout/party_4p"},
    {FieldLayoutClass::kTokoton, FieldLayoutClass::kTokoton4p, "ui/field_layout/classic_2p", "ui/field_layout/party_4p"},
    {FieldLayoutClass::kTokoton, FieldLayoutClass::kTokoton4p, "ui/field_layout/classic_2p", "ui/field_layout/party_4p"},
};

constexpr const char* kClassNames[] = {
    "",
    "UIFieldLayoutClassic",
    "UIFieldLayoutParty",
    "UIFieldLayoutAbilityDuel",
    "UIFieldLayoutBigbang",
    "UIFieldLayoutTokoton",
    "UIFieldLayoutMix",
    "UIFieldLayoutSwap",
    "UIFieldLayoutClassic4p",
    "UIFieldLayoutParty4p",
    "UIFieldLayoutMix4p",
    "UIFieldLayoutBigbang4p",
    "UIFieldLayoutTokoton4p",
    "UIFieldLayoutSwap4p",
};

struct ClassicLayer {
    const char* name;
    uint32_t sprite;
};

constexpr uint32_t kSpriteMain = 0;
constexpr uint32_t kSpriteNext = 1;
constexpr uint32_t kSpriteUser = 2;
constexpr ClassicLayer kClassicLayers[kClassicLayerKinds] = {
    {"gumo_l_next", kSpriteNext}, {"gumo_l", kSpriteMain},       {"gumo_l_score", kSpriteUser},
    {"gumo_r_next", kSpriteNext}, {"gumo_r", kSpriteMain},       {"gumo_r_score", kSpriteUser},
    {"klot_l_next", kSpriteNext}, {"klot_l", kSpriteMain},       {"klot_l_gauge", kSpriteMain},
    {"klot_l_score", kSpriteUser}, {"klot_r_next", kSpriteNext}, {"klot_r", kSpriteMain},
    {"klot_r_gauge", kSpriteMain}, {"klot_r_score", kSpriteUser}, {"common_l", kSpriteUser},
    {"common_r", kSpriteUser},
};

constexpr ClassicLayer kBigbangLayers[kBigbangLayerKinds] = {
    {"gumo_l_next", kSpriteNext},  {"gumo_l", kSpriteMain},       {"gumo_l_hp", kSpriteMain},
    {"gumo_l_score", kSpriteUser}, {"gumo_r_next", kSpriteNext},  {"gumo_r", kSpriteMain},
    {"gumo_r_hp", kSpriteMain},    {"gumo_r_score", kSpriteUser}, {"klot_l_next", kSpriteNext},
    {"klot_l", kSpriteMain},       {"klot_l_hp", kSpriteMain},    {"klot_l_score", kSpriteUser},
    {"klot_r_next", kSpriteNext},  {"klot_r", kSpriteMain},       {"klot_r_hp", kSpriteMain},
    {"klot_r_score", kSpriteUser}, {"common_l", kSpriteUser},     {"common_r", kSpriteUser},
};
constexpr uint32_t kBigbangKindsPerSide = 4;
constexpr uint32_t kBigbangFirstPlateKind = 16;
constexpr uint32_t kTwoPlayerSides = 2;

// Layer kinds below 6 take three ids per side, 6 to 13 four, the name plates one.
constexpr uint32_t kFirstFourBlockKind = 6;
constexpr uint32_t kFirstPlateKind = 14;
constexpr uint32_t kBlobKindsPerSide = 3;
constexpr uint32_t kKlotanKindsPerSide = 4;

constexpr uint32_t kFrameKinds[] = {1, 7, 8};
constexpr uint32_t kNextKinds[] = {0, 6, 6};
constexpr uint32_t kScoreKinds[] = {2, 9, 9};
constexpr uint32_t kStyleCount = 3;

const GameState::PlayerSetup* SetupOf(Gumo::Manager* manager, uint32_t player) {
    if (manager != nullptr) return manager->GetPlayerSetup(player);
    return player < GameState::kPlayerCount ? GetPlayerSetup(&player) : nullptr;
}

bool IsKlotanSetup(const GameState::PlayerSetup* setup) {
    return setup != nullptr && (setup->klotLevel & kKlotanSetupBit) != 0;
}

}  // namespace

FieldLayoutClass ChooseFieldLayout2P(uint32_t gameKind) {
    return gameKind < kGameKindCount ? kChoices[gameKind].twoPlayers : FieldLayoutClass::kNone;
}

FieldLayoutClass ChooseFieldLayout4P(uint32_t gameKind) {
    return gameKind < kGameKindCount ? kChoices[gameKind].fourPlayers : FieldLayoutClass::kNone;
}

FieldLayoutClass ChooseFieldLayout(uint32_t gameKind, uint32_t playerCount) {
    constexpr uint32_t kFirstFourPlayerCount = 3;
    return playerCount < kFirstFourPlayerCount ? ChooseFieldLayout2P(gameKind) : ChooseFieldLayout4P(gameKind);
}

const char* GetFieldLayoutClassName(FieldLayoutClass layout) {
    const auto index = static_cast<uint32_t>(layout);
    return index < std::size(kClassNames) ? kClassNames[index] : "";
}

const char* GetFieldLayoutPackage(uint32_t gameKind, bool fourPlayers) {
    if (gameKind >= kGameKindCount) return nullptr;
    return fourPlayers ? kChoices[gameKind].package4P : kChoices[gameKind].package2P;
}

uint8_t GetPlayerNumber(uint32_t player) {
    const GameState::MatchSettings* settings = GetGameState();
    const int32_t context = settings->playContext;
    const int32_t kind = settings->gameKind;
    const bool skillPair = (context == Gumo::kContextStory && kind == Gumo::kKindSkillBattle) ||
                           kind == Gumo::kKindSkillBattleBoss;
    if (skillPair && player == 1) return kSkillBattleRightNumber;
    if (kind == Gumo::kKindSkillBattleBoss && player == 0) {
        return static_cast<uint8_t>(settings->localPlayerIndex + 1);
    }
    if (context == Gumo::kContextTournament) {
        const GameState::GameSetting8P* eight = GetGameSetting8P();
        const uint8_t seat = player < std::size(eight->playerBytes) ? eight->playerBytes[player] : 0;
        return static_cast<uint8_t>(seat + 1);
    }
    if (Gumo::Manager* manager = Gumo::Manager::GetCurrent()) {
        return static_cast<uint8_t>(manager->GetDisplayPosition(player) + 1);
    }
    return static_cast<uint8_t>(player + 1);
}

uint8_t PlayerStyleOf(uint32_t playerCount, bool everyPlayerKlotan, bool klotan, uint32_t gameKind) {
    if (playerCount < 1 || everyPlayerKlotan) return kStyleKlotan;
    if (!klotan) return kStyleBlob;
    const bool plainFrame = gameKind == Gumo::kKindSwap || gameKind == Gumo::kKindBigBang ||
                            gameKind == Gumo::kKindMixedActive;
    return plainFrame ? kStyleKlotan : kStyleKlotanGauge;
}

uint8_t GetPlayerStyle(uint32_t player) {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const GameState::MatchSettings* settings = GetGameState();
    const uint32_t count = manager != nullptr ? manager->GetPlayerCount() : settings->playerCount;
    bool every = count > 0;
    for (uint32_t p = 0; p < count; ++p) every = every && IsKlotanSetup(SetupOf(manager, p));
    return PlayerStyleOf(count, every, IsKlotanSetup(SetupOf(manager, player)),
                         static_cast<uint32_t>(settings->gameKind));
}

int32_t GaugeCellCrop(int32_t counter, int32_t cell) {
    if (counter < cell) return 0;
    const int32_t excess = std::min(counter - cell + 1, kGaugeExcessCap);
    return std::min(kGaugeTopTier, 1 + (excess - 1) / kGaugeTierSpan);
}

FollowPosition FollowFieldDisplay(const FollowPosition& base, const FollowDisplay& display, float rotation) {
    const float vx = 0.0f;
    const float vy = display.anchor[1] - display.size[1] * 0.5f;
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    const float rx = vx * c - vy * s;
    const float ry = vx * s + vy * c;
    FollowPosition current = base;
    current[0] = base[0] + display.offset[0] + display.innerRect[0] + display.outerRect[0] + (rx - vx);
    current[1] = base[1] - display.offset[1] - display.innerRect[1] - display.outerRect[1] + (ry - vy);
    return current;
}

float FrameRotationOf(uint16_t zTurn) { return -static_cast<float>(zTurn) * kTurnRadians; }

float FrameFlipScaleOf(uint16_t yTurn) {
    const float angle = static_cast<float>(yTurn) * kTurnRadians;
    return std::fabs(angle) > kFlipEpsilon ? std::cos(angle) : 1.0f;
}

uint32_t ClassicLayerId(uint32_t kind, uint32_t position) {
    if (kind < kFirstFourBlockKind) return kind + kBlobKindsPerSide * position;
    if (kind < kFirstPlateKind) return kind + kKlotanKindsPerSide * position;
    return kind + position;
}

uint32_t ClassicFrameKind(uint8_t style) { return kFrameKinds[std::min<uint32_t>(style, kStyleCount - 1)]; }
uint32_t ClassicNextKind(uint8_t style) { return kNextKinds[std::min<uint32_t>(style, kStyleCount - 1)]; }
uint32_t ClassicScoreKind(uint8_t style) { return kScoreKinds[std::min<uint32_t>(style, kStyleCount - 1)]; }

const char* ClassicLayerName(uint32_t id) { return id < kClassicLayerKinds ? kClassicLayers[id].name : nullptr; }

uint32_t ClassicLayerSprite(uint32_t id) { return id < kClassicLayerKinds ? kClassicLayers[id].sprite : 0; }

uint32_t BigbangLayerId(uint32_t kind, uint32_t position) {
    return kind < kBigbangFirstPlateKind ? kind + kBigbangKindsPerSide * position : kind + position;
}

const char* BigbangLayerName(uint32_t id) { return id < kBigbangLayerKinds ? kBigbangLayers[id].name : nullptr; }

uint32_t BigbangLayerSprite(uint32_t id) { return id < kBigbangLayerKinds ? kBigbangLayers[id].sprite : 0; }

int32_t PlayerIconCrop(PlayerIconPart part, uint32_t value) {
    constexpr uint8_t kPictures[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 17, 18, 19, 21, 22, 26, 27, 30, 31, 32, 44,
                                     68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 96, 97};
    // Backgrounds and frames come in pairs of one value.
    constexpr uint8_t kBackgrounds[] = {0, 6, 12, 18, 24};
    const auto find = [value](const auto& values) {
        for (size_t i = 0; i < std::size(values); ++i) {
            if (values[i] == value) return static_cast<int32_t>(i);
        }
        return -1;
    };
    return part == PlayerIconPart::kCharacter ? find(kPictures) : find(kBackgrounds);
}

uint32_t GetPlayerPosition(uint32_t player) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return (manager != nullptr ? manager->GetDisplayPosition(player) : player) % kTwoPlayerSides;
}

// Written without a formatter: the score's cast is named on every score write.
NumberedName PlayerNumberedName(std::string_view prefix, uint32_t number) {
    NumberedName name{};
    char text[name.size() + std::numeric_limits<uint32_t>::digits10 + 2];
    char* end = std::copy_n(prefix.begin(), std::min(prefix.size(), name.size()), text);
    end = std::to_chars(end, end + std::numeric_limits<uint32_t>::digits10 + 1, number).ptr;
    *end++ = 'p';
    std::copy(text, std::min(end, text + name.size() - 1), name.begin());
    return name;
}

ScoreText FormatScoreText(uint32_t score) {
    ScoreText text{};
    WriteColumn(text.data(), score, kScoreDigits, '0');
    return text;
}

ScoreText FormatFormulaText(uint32_t base, uint32_t magnification) {
    ScoreText text{};
    char* out = WriteColumn(text.data(), base, kFormulaBaseColumn, ' ');
    out = std::copy(kTimesSign.begin(), kTimesSign.end(), out);
    WriteColumn(out, magnification, kFormulaMagnificationColumn, ' ');
    return text;
}

const char* TeamIconAnimation(uint32_t team) {
    constexpr const char* kTeamPatterns[] = {"PRM_spade", "PRM_heart", "PRM_clover", "PRM_dia"};
    return team >= 1 && team <= std::size(kTeamPatterns) ? kTeamPatterns[team - 1] : nullptr;
}

}  // namespace app::ui::fieldlayout
