#include "src/overlay/adventure/adventure_gallery_links_registration.h"

#include "src/game/param/adventure_manzai_param.h"
#include "src/overlay/adventure/adventure_stage.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/overlay/mydata/mydata_kansyou_bgm_adv_tab.h"

namespace app::adventure {
namespace {

// The row of a stage's dialogue at that gallery position of the chapter; null for another
// kind of row or none.
const app::rfl::AdventureManzaiDemoData* FindGalleryStageRow(const AdventureBook& book, int32_t chapter, int32_t link) {
    const app::rfl::AdventureManzaiDemoData* row = FindManzaiDemoByDisplayIndex(book, chapter, link);
    return row != nullptr && row->manzaiId == app::rfl::MANZAI_ID::MANZAI_ID_STAGE ? row : nullptr;
}

bool FindGalleryStageLink(int32_t chapter, int32_t link, app::ui::StageLinkSource::Row* out) {
    if (out == nullptr) return false;
    PrimaryAdventureBook primary;
    const app::rfl::AdventureManzaiDemoData* row = FindGalleryStageRow(primary.Book(), chapter, link);
    if (row == nullptr) return false;
    out->variant = static_cast<uint16_t>(row->stageType);
    out->stageNumber = static_cast<uint32_t>(row->stageNo);
    return true;
}

constexpr app::ui::GalleryStoryLinks kAdventureGalleryLinks{&CountGalleryStageLinks, &IsGalleryStageLinkOpen,
                                                            &FindGalleryStageLink};

}  // namespace

int32_t CountGalleryStageLinks(int32_t chapter) {
    PrimaryAdventureBook primary;
    return CountChapterManzaiDemos(primary.Book(), chapter);
}

bool IsGalleryStageLinkOpen(int32_t chapter, int32_t link) {
    PrimaryAdventureBook primary;
    AdventureBook& book = primary.Book();
    const app::rfl::AdventureManzaiDemoData* row = FindGalleryStageRow(book, chapter, link);
    return row != nullptr && IsStageCleared(book, row->capterNo, row->stageNo, row->stageType);
}

void RegisterAdventureGalleryLinks() { app::ui::SetGalleryStoryLinks(&kAdventureGalleryLinks); }

}  // namespace app::adventure
