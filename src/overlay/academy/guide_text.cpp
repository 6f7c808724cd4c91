#include "src/overlay/academy/guide_text.h"

#include <utility>

namespace Academy {

namespace {

constexpr int32_t kGuideTextPairPanel = 0;
constexpr int32_t kGuideTextLongPanel = 1;
constexpr int32_t kGuideTextBlockPanel = 17;
constexpr int32_t kGuideTextSmallSet1 = 1;   // sprite = colour + 1
constexpr int32_t kGuideTextSmallSet2 = 6;   // sprite = colour + 6
constexpr int32_t kGuideTextBigBlob = 11;    // sprite = colour + 11
constexpr int32_t kGuideTextBlockSet1 = 18;  // sprite = kind + 18
constexpr int32_t kGuideTextBlockSet2 = 25;  // sprite = kind + 25
constexpr int32_t kGuideTextBlobsPerRow = 2;
constexpr int32_t kGuideTextBoxColumns = 3;
constexpr int32_t kGuideTextBoxCells = 6;
constexpr int32_t kGuideTextKindO = 5;
constexpr int32_t kGuideTextKindI = 6;
constexpr int32_t kGuideTextICells = 4;
constexpr float kGuideTextORowShift = 18.0f;

GuideSprite PlacedGuideSprite(int32_t entry, float x, float y) {
    const GuideSpriteRect rect = GuideSpriteTable(entry);
    return {rect.u, rect.v, rect.width, rect.height, x, y};
}

// The two cells of the 3 x 2 box each kind leaves empty (S, Z, J, L, T, O).
constexpr std::array<std::pair<int32_t, int32_t>, 6> kGuideTextEmptyCells = {{
    {0, 5}, {2, 3}, {1, 2}, {0, 1}, {0, 2}, {0, 3},
}};

// Japanese, Korean and no language set the I piece further left.
bool IsGuideTextWideLanguage(int32_t language) { return language == 0 || language == 3 || language == 9; }

}  // namespace

GuideSpriteRect GuideSpriteTable(int32_t entry) {
    if (entry == 0) return {0, 0, 512, 132};
    if (entry == 1) return {0, 132, 512, 132};
    if (entry >= 2 && entry <= 11) return {74.0f * static_cast<float>(entry - 2), 402, 74, 74};
    if (entry >= 12 && entry <= 16) return {138.0f * static_cast<float>(entry - 12), 264, 138, 138};
    if (entry == 17) return {0, 0, 512, 84};
    if (entry >= 18 && entry <= 24) return {0, 44.0f * static_cast<float>(entry - 18), 44, 44};
    if (entry >= 25 && entry <= 31) return {44.0f * static_cast<float>(entry - 25), 84, 44, 44};
    return {0, 0, 0, 0};
}

GuideTextOffsets GuideTextOffsetsFor(int32_t language) {
    switch (language) {
        case 1: case 4: case 5: case 6: case 7: return {342, 138, 136, 297};
        case 2: return {296, 60, 58, 297};
        case 8: return {296, 60, 58, 70};
        default: return {20, 199, 197, 20};
    }
}

void cGuideText::Fill(const GuidePieceRecord& record, const ColourSource& nextColour) {
    active_ = true;
    record_ = record;
    if (record_.type != kTypeBigBlob || !nextColour) return;
    const int32_t colour = nextColour();
    if (colour >= 1 && colour <= 5) record_.colours.fill(static_cast<uint32_t>(colour));
}

void cGuideText::Clear() {
    active_ = false;
    record_ = GuidePieceRecord{};
}

void cGuideText::AddGumoPiece(const GuidePieceRecord& record, float x, float y, float stepX, float stepY, int32_t set,
                              std::vector<GuideSprite>& out) {
    const int32_t base = set == 1 ? kGuideTextSmallSet1 : set == 2 ? kGuideTextSmallSet2 : -1;
    if (base < 0) return;
    std::array<uint32_t, 4> colours = record.colours;
    if (record.type == kTypeSwappedThree) std::swap(colours[0], colours[1]);
    const int32_t count = static_cast<int32_t>(record.type / 256);
    if (count <= 0 || count > 4) return;
    // A piece of three puts its first blob alone on the first row.
    int32_t inRow = count == 3 ? 1 : 0;
    float cursorX = x;
    float cursorY = y;
    for (int32_t i = 0; i < count; ++i) {
        out.push_back(PlacedGuideSprite(static_cast<int32_t>(colours[static_cast<size_t>(i)]) + base, cursorX, cursorY));
        cursorX += stepX;
        if (++inRow == kGuideTextBlobsPerRow) {
            inRow = 0;
            cursorX = x;
            cursorY += stepY;
        }
    }
}

void cGuideText::AddKlotanPiece(int32_t kind, float x, float y, float stepX, float stepY, int32_t set,
                                int32_t language, std::vector<GuideSprite>& out) {
    const int32_t base = set == 1 ? kGuideTextBlockSet1 : set == 2 ? kGuideTextBlockSet2 : -1;
    if (base < 0 || kind < 0 || kind > kGuideTextKindI) return;
    if (kind == kGuideTextKindI) {
        float cursorX = x - (IsGuideTextWideLanguage(language) ? 36.0f : 18.0f);
        const float rowY = y + stepY * 0.5f;
        for (int32_t i = 0; i < kGuideTextICells; ++i) {
            out.push_back(PlacedGuideSprite(kind + base, cursorX, rowY));
            cursorX += stepX;
        }
        return;
    }
    const float rowStart = kind == kGuideTextKindO ? x - kGuideTextORowShift : x;
    const auto [emptyA, emptyB] = kGuideTextEmptyCells[static_cast<size_t>(kind)];
    float cursorX = rowStart;
    float cursorY = y;
    for (int32_t cell = 0; cell < kGuideTextBoxCells; ++cell) {
        if (cell != emptyA && cell != emptyB) out.push_back(PlacedGuideSprite(kind + base, cursorX, cursorY));
        cursorX += stepX;
        if ((cell + 1) % kGuideTextBoxColumns == 0) {
            cursorX = rowStart;
            cursorY += stepY;
        }
    }
}

std::vector<GuideSprite> cGuideText::CollectBlobSprites(int32_t language) const {
    std::vector<GuideSprite> sprites;
    if (!visible_ || record_.colours[0] == 0) return sprites;
    const int32_t count = static_cast<int32_t>(record_.type / 256);
    const float x = kStartX;
    const float y = kStartY;
    if (count == 2) {
        sprites.push_back(PlacedGuideSprite(kGuideTextPairPanel, x, y));
    } else if (count == 3 || count == 4) {
        sprites.push_back(PlacedGuideSprite(kGuideTextLongPanel, x, y));
    } else {
        return sprites;
    }
    const GuideTextOffsets offsets = GuideTextOffsetsFor(language);
    AddGumoPiece(record_, x + offsets.firstPieceX, y - 5.0f, 64.0f, 66.0f, 2, sprites);
    if (record_.type == kTypeBigBlob) {
        sprites.push_back(PlacedGuideSprite(kGuideTextBigBlob + static_cast<int32_t>(record_.colours[0]),
                                            x + offsets.bigBlobX, y - 3.0f));
    } else {
        AddGumoPiece(record_, x + offsets.secondPieceX, y - 5.0f, 60.0f, 66.0f, 1, sprites);
    }
    return sprites;
}

std::vector<GuideSprite> cGuideText::CollectBlockSprites(int32_t kind, int32_t language) const {
    std::vector<GuideSprite> sprites;
    if (!visible_ || !active_ || kind == kNoBlockKind) return sprites;
    const float x = kStartX;
    const float y = kStartY;
    sprites.push_back(PlacedGuideSprite(kGuideTextBlockPanel, x - 20.0f, y));
    AddKlotanPiece(kind, x + GuideTextOffsetsFor(language).blockPieceX, y + 2.0f, 36.0f, 36.0f, 2, language, sprites);
    return sprites;
}

}  // namespace Academy
