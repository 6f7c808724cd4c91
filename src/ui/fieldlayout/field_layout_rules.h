#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// What every field layout shares: which layout a match gets, how a player is numbered and
// styled on it, the four-block gauge's cell tiers and where a field's frame follows its
// field display. Plain functions over the match settings and the current match manager, so
// the layouts' objects and the tests read the same answers.
namespace app::ui::fieldlayout {

enum class FieldLayoutClass : uint8_t {
    kNone,
    kClassic,
    kParty,
    kAbilityDuel,
    kBigbang,
    kTokoton,
    kMix,
    kSwap,
    kClassic4p,
    kParty4p,
    kMix4p,
    kBigbang4p,
    kTokoton4p,
    kSwap4p,
};

// Game kinds 15 and above have no layout.
inline constexpr uint32_t kGameKindCount = 15;

// The layout of a match of one or two players and of three or more, by game kind.
[[nodiscard]] FieldLayoutClass ChooseFieldLayout2P(uint32_t gameKind);
[[nodiscard]] FieldLayoutClass ChooseFieldLayout4P(uint32_t gameKind);
// Below three players the two-player layouts, else the four-player ones.
[[nodiscard]] FieldLayoutClass ChooseFieldLayout(uint32_t gameKind, uint32_t playerCount);
// The class record's name ("UIFieldLayoutClassic", ...); empty for none.
[[nodiscard]] const char* GetFieldLayoutClassName(FieldLayoutClass layout);
// The layout package the scene loads for a game kind before the layout is made; null for a
// kind without one.
[[nodiscard]] const char* GetFieldLayoutPackage(uint32_t gameKind, bool fourPlayers);

// The 1-based number that names a player's animations and casts ("typ_1p", "score_2p").
[[nodiscard]] uint8_t GetPlayerNumber(uint32_t player);

inline constexpr uint8_t kStyleBlob = 0;
inline constexpr uint8_t kStyleKlotan = 1;
inline constexpr uint8_t kStyleKlotanGauge = 2;
// 0 blob, 1 four-block, 2 four-block beside a gauge.
[[nodiscard]] uint8_t GetPlayerStyle(uint32_t player);
// The same rule over plain values: the player count, whether every player and whether this
// one plays four-block, and the game kind.
[[nodiscard]] uint8_t PlayerStyleOf(uint32_t playerCount, bool everyPlayerKlotan, bool klotan, uint32_t gameKind);

// The gauge's twenty cells: the crop a cell (1 to 20) shows for a gauge counter, 0 empty and
// tiers 1 to 3 for a counter that exceeds the cell by 1-20, 21-40 or more.
inline constexpr int32_t kGaugeCells = 20;
[[nodiscard]] int32_t GaugeCellCrop(int32_t counter, int32_t cell);

// Four floats of a layer's "pos" cast.
using FollowPosition = std::array<float, 4>;

// What the frame follow reads of a player's field display.
struct FollowDisplay {
    float offset[2] = {};
    float anchor[2] = {};
    float size[2] = {400.0f, 725.0f};
    float innerRect[2] = {};
    float outerRect[2] = {};
};

// The frame's position this frame: its rest position moved by the display's offset and
// rectangles, and by the swing its rotation (radians about the screen axis) gives the point
// half a field below the anchor. Layout y grows upward, the display's y downward.
[[nodiscard]] FollowPosition FollowFieldDisplay(const FollowPosition& base, const FollowDisplay& display,
                                                float rotation);
// The frame's turn about the screen axis and its horizontal scale for a field's rotation
// (16-bit turns of its second and third axes).
[[nodiscard]] float FrameRotationOf(uint16_t zTurn);
[[nodiscard]] float FrameFlipScaleOf(uint16_t yTurn);

// The two-player classic scheme: a layer kind and a side make the layer's fixed id.
inline constexpr uint32_t kClassicLayerKinds = 16;
[[nodiscard]] uint32_t ClassicLayerId(uint32_t kind, uint32_t position);
// The frame, next and score layer kinds a style uses.
[[nodiscard]] uint32_t ClassicFrameKind(uint8_t style);
[[nodiscard]] uint32_t ClassicNextKind(uint8_t style);
[[nodiscard]] uint32_t ClassicScoreKind(uint8_t style);
// The layer name of an id of the classic scheme ("gumo_l_next", ...), and the sprite that
// holds it (0 main, 1 next, 2 user); null and 0 past the scheme.
[[nodiscard]] const char* ClassicLayerName(uint32_t id);
[[nodiscard]] uint32_t ClassicLayerSprite(uint32_t id);

// The big-bang two-player scheme: eighteen ids, four kinds a side for the frames, hit points,
// next areas and score lines of both rules, then the two name plates.
inline constexpr uint32_t kBigbangLayerKinds = 18;
[[nodiscard]] uint32_t BigbangLayerId(uint32_t kind, uint32_t position);
[[nodiscard]] const char* BigbangLayerName(uint32_t id);
[[nodiscard]] uint32_t BigbangLayerSprite(uint32_t id);

// The parts of a player's icon, drawn background, picture, frame. The plates carry a texture
// ("playericon_chara_NNN", "_frame_", "_bg_", numbered from 1) for each part of every
// character's default icon; the crop of a part's value among them, or -1 for a value without.
enum class PlayerIconPart : uint8_t { kCharacter, kFrame, kBackground };
[[nodiscard]] int32_t PlayerIconCrop(PlayerIconPart part, uint32_t value);

// The side (0 left, 1 right) a player's furniture takes in a match of one or two players.
[[nodiscard]] uint32_t GetPlayerPosition(uint32_t player);

// A name numbered after a player: the prefix, the number and "p" ("typ_1p", "score_2p"),
// cut short to fit.
using NumberedName = std::array<char, 16>;
[[nodiscard]] NumberedName PlayerNumberedName(std::string_view prefix, uint32_t number);

// Texts of the score line: "%08d" of a score, "%4d×%3d" of a formula.
using ScoreText = std::array<char, 24>;
[[nodiscard]] ScoreText FormatScoreText(uint32_t score);
[[nodiscard]] ScoreText FormatFormulaText(uint32_t base, uint32_t magnification);
// The animation of a team number (1 to 4), null for any other.
[[nodiscard]] const char* TeamIconAnimation(uint32_t team);

}  // namespace app::ui::fieldlayout
