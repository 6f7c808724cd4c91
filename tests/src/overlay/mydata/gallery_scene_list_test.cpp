// The gallery's list of story scenes of a chapter: which scenes it holds and the order they
// are shown in, which must be a strict weak order for the sort to be well defined.
#include "src/overlay/mydata/gallery_scene_list.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace app::ui {
namespace {

class FakeStageLinks final : public StageLinkSource {
public:
    int32_t CountStageLinks(int32_t chapter) override { return static_cast<int32_t>(rows[chapter].size()); }
    bool IsStageLinkOpen(int32_t chapter, int32_t link) override { return closed.count({chapter, link}) == 0; }
    bool FindStageLink(int32_t chapter, int32_t link, Row* row) override {
        if (link < 0 || link >= CountStageLinks(chapter)) return false;
        *row = rows[chapter][static_cast<size_t>(link)];
        return true;
    }
    std::map<int32_t, std::vector<Row>> rows;
    std::set<std::pair<int32_t, int32_t>> closed;
};

GalleryScene Stage(int16_t number, int8_t type) { return {1, 0, GalleryScene::kStage, type, number}; }

// Irreflexive, and incomparability is transitive: the pairs that the weighed number alone
// would call equal while their numbers differ must not chain into a contradiction.
TEST(GallerySceneList, TheOrderIsAStrictWeakOrder) {
    std::vector<GalleryScene> scenes;
    for (int16_t number = 0; number <= 12; ++number) {
        for (int8_t type = 0; type < 7; ++type) scenes.push_back(Stage(number, type));
    }
    scenes.push_back({1, 1, GalleryScene::kOpening, 0, 0});
    scenes.push_back({7, 1, GalleryScene::kEnding, 0, 0});
    const auto less = &GallerySceneList::ComesBefore;
    const auto equivalent = [&](const GalleryScene& a, const GalleryScene& b) { return !less(a, b) && !less(b, a); };
    for (const GalleryScene& a : scenes) {
        EXPECT_FALSE(less(a, a));
        for (const GalleryScene& b : scenes) {
            if (less(a, b)) {
                EXPECT_FALSE(less(b, a));
            }
            for (const GalleryScene& c : scenes) {
                if (less(a, b) && less(b, c)) {
                    ASSERT_TRUE(less(a, c));
                }
                if (equivalent(a, b) && equivalent(b, c)) {
                    ASSERT_TRUE(equivalent(a, c));
                }
            }
        }
    }
    // The three the weighed number alone would chain: 10 plain ~ 1 prefixed ~ 10 in area A.
    EXPECT_TRUE(less(Stage(1, 1), Stage(10, 0)));
    EXPECT_TRUE(less(Stage(10, 4), Stage(10, 0)));
}

TEST(GallerySceneList, TheOpeningComesFirstAndTheEndingLast) {
    FakeStageLinks links;
    links.rows[1] = {{0, 3}, {0, 1}, {4, 1}, {1, 1}, {0, 2}};
    links.closed = {{1, 4}};
    const std::vector<GalleryScene> first = GallerySceneList::Build(0, links, false);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].kind, GalleryScene::kOpening);
    // Stage 1 in area A, plain stage 1, stage 3, then the prefixed stage 1 (weighed as 10).
    EXPECT_EQ(first[1].type, 4);
    EXPECT_EQ(first[2].number, 1);
    EXPECT_EQ(first[2].type, 0);
    EXPECT_EQ(first[3].number, 3);
    EXPECT_EQ(first[4].type, 1);
    links.rows[7] = {{0, 1}};
    EXPECT_TRUE(GallerySceneList::Build(6, links, false).back().kind != GalleryScene::kEnding);
    const std::vector<GalleryScene> last = GallerySceneList::Build(6, links, true);
    EXPECT_EQ(last.back().kind, GalleryScene::kEnding);
    EXPECT_EQ(last.back().chapter, 7);
    EXPECT_TRUE(GallerySceneList::Build(3, links, true).empty());
}

}  // namespace
}  // namespace app::ui
