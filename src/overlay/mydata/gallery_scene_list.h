#pragma once
#include <cstdint>
#include <vector>

namespace app::ui {

// One dialogue scene of a story chapter the gallery can play again.
struct GalleryScene {
    enum Kind : int8_t { kOpening = 0, kStage = 1, kEnding = 2 };
    uint16_t chapter;  // 1-based
    uint16_t link;     // row of the chapter in the story's stage link table
    int8_t kind;
    int8_t type;       // stage variant: 0 plain, 1 and 2 prefixed, 3 the extra chapter, 4 to 6 areas
    int16_t number;    // stage number
};
static_assert(sizeof(GalleryScene) == 8);

// The story's stage link table as the gallery reads it.
class StageLinkSource {
public:
    struct Row {
        uint16_t variant;
        uint32_t stageNumber;
    };
    virtual ~StageLinkSource() = default;
    [[nodiscard]] virtual int32_t CountStageLinks(int32_t chapter) = 0;
    [[nodiscard]] virtual bool IsStageLinkOpen(int32_t chapter, int32_t link) = 0;
    // False when the chapter has no such row.
    virtual bool FindStageLink(int32_t chapter, int32_t link, Row* row) = 0;
};

class GallerySceneList {
public:
    static constexpr int32_t kEndingChapterIndex = 6;

    // The scenes of a chapter index in the order the gallery shows them: the opening first
    // (chapter index 0), the open stages, and the ending last (chapter index 6, once seen).
    [[nodiscard]] static std::vector<GalleryScene> Build(int32_t chapterIndex, StageLinkSource& links, bool endingSeen);
    // The order of the list: by kind, then by the stage number weighed by its variant, then by
    // the number itself, then by the variant's rank. Each step compares whole numbers, so the
    // order is a strict weak one and sorting with it is well defined.
    [[nodiscard]] static bool ComesBefore(const GalleryScene& a, const GalleryScene& b);
};

}  // namespace app::ui
