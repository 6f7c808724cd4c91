#include "src/overlay/mydata/gallery_scene_list.h"

#include <algorithm>
#include <tuple>

namespace app::ui {
namespace {

// Variants 0 to 6: the rank among stages of one number, and the weight that puts the
// prefixed and extra stages after the plain ones of smaller numbers.
constexpr int32_t kSceneTypeRank[7] = {4, 6, 5, 7, 1, 2, 3};
constexpr int32_t kSceneTypeWeight[7] = {1, 10, 100, 1000, 1, 1, 1};

int32_t SceneTypeRank(int8_t type) { return type >= 0 && type < 7 ? kSceneTypeRank[type] : 8; }

int32_t SceneTypeWeight(int8_t type) { return type >= 0 && type < 7 ? kSceneTypeWeight[type] : 1; }

std::tuple<int32_t, int64_t, int32_t, int32_t> SceneOrderKey(const GalleryScene& scene) {
    return {scene.kind, static_cast<int64_t>(scene.number) * SceneTypeWeight(scene.type), scene.number,
            SceneTypeRank(scene.type)};
}

}  // namespace

bool GallerySceneList::ComesBefore(const GalleryScene& a, const GalleryScene& b) {
    return SceneOrderKey(a) < SceneOrderKey(b);
}

std::vector<GalleryScene> GallerySceneList::Build(int32_t chapterIndex, StageLinkSource& links, bool endingSeen) {
    std::vector<GalleryScene> scenes;
    if (chapterIndex == 0) scenes.push_back({1, 1, GalleryScene::kOpening, 0, 0});
    const int32_t chapter = chapterIndex + 1;
    const int32_t count = links.CountStageLinks(chapter);
    for (int32_t link = 0; link < count; ++link) {
        StageLinkSource::Row row{};
        if (!links.IsStageLinkOpen(chapter, link) || !links.FindStageLink(chapter, link, &row)) continue;
        scenes.push_back({static_cast<uint16_t>(chapter), static_cast<uint16_t>(link), GalleryScene::kStage,
                          static_cast<int8_t>(row.variant & 0xFF), static_cast<int16_t>(row.stageNumber & 0xFFFF)});
    }
    std::stable_sort(scenes.begin(), scenes.end(), &GallerySceneList::ComesBefore);
    if (chapterIndex == kEndingChapterIndex && endingSeen) scenes.push_back({7, 1, GalleryScene::kEnding, 0, 0});
    return scenes;
}

}  // namespace app::ui
