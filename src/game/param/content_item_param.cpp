#include "src/game/param/content_item_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace release_item_card_param {

#define PARAM_ENUMS_ReleaseItemCardParam(TABLE) TABLE(ContentID)
#define PARAM_MEMBERS_ReleaseItemCardParam(MEMBER, ENUM, AS) \
    MEMBER(isValid, "valid") \
    ENUM(contentID, ContentID, "content id") \
    MEMBER(contentCardIDList, "numbers of the released cards, -1 for none")
PARAM_DEFINE_RECORD_WITH_ENUMS(ReleaseItemCardParam, &CleanNothing)

}  // namespace release_item_card_param

namespace content_item_param {

#define PARAM_MEMBERS_ContentItemParam(MEMBER, ENUM, AS) \
    MEMBER(releaseItemCard, "cards released by each downloadable content")
PARAM_DEFINE_RECORD(ContentItemParam, &CleanNothing)

}  // namespace content_item_param

}  // namespace

PARAM_TYPE_RECORD(ReleaseItemCardParam, release_item_card_param)
PARAM_TYPE_RECORD(ContentItemParam, content_item_param)

}  // namespace app::rfl
