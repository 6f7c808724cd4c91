#pragma once
#include <cstdint>

namespace app::adventure {

// The gallery's stage link table: the story's dialogue rows of a stage (the opening and the
// ending the gallery lists on its own), a chapter's rows numbered by their gallery position,
// each open once its stage is cleared.
[[nodiscard]] int32_t CountGalleryStageLinks(int32_t chapter);
[[nodiscard]] bool IsGalleryStageLinkOpen(int32_t chapter, int32_t link);

// Registers them with the gallery, so that its story page lists the stages' dialogues.
void RegisterAdventureGalleryLinks();

}  // namespace app::adventure
