#include "src/game/param/adventure_manzai_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace adventure_manzai_demo_data {

#define PARAM_ENUMS_AdventureManzaiDemoData(TABLE) TABLE(MANZAI_ID) TABLE(STAGE_TYPE) TABLE(MANZAI_HAS_PART_TYPE)
#define PARAM_MEMBERS_AdventureManzaiDemoData(MEMBER, ENUM, AS) \
    ENUM(manzaiId, MANZAI_ID, "dialogue scene base type") \
    MEMBER(capterNo, "chapter number") \
    MEMBER(stageNo, "stage number") \
    ENUM(stageType, STAGE_TYPE, "stage type") \
    ENUM(hasPartType, MANZAI_HAS_PART_TYPE, "which parts the scene has") \
    MEMBER(displayIndex, "display index")
PARAM_DEFINE_RECORD_WITH_ENUMS(AdventureManzaiDemoData, &CleanNothing)

}  // namespace adventure_manzai_demo_data

namespace adventure_manzai_param {

#define PARAM_MEMBERS_AdventureManzaiParam(MEMBER, ENUM, AS) \
    MEMBER(textFeedSpeed, "text feed speed, characters shown per second") \
    MEMBER(manzaiDemoData, "dialogue scenes")
PARAM_DEFINE_RECORD(AdventureManzaiParam, &CleanNothing)

}  // namespace adventure_manzai_param

}  // namespace

PARAM_TYPE_RECORD(AdventureManzaiDemoData, adventure_manzai_demo_data)
PARAM_TYPE_RECORD(AdventureManzaiParam, adventure_manzai_param)

}  // namespace app::rfl
