#include "src/game/param/dev_config_parameters.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace dev_config_parameters {

#define PARAM_ENUMS_DevConfigParameters(TABLE) TABLE(ReplayMode)
#define PARAM_MEMBERS_DevConfigParameters(MEMBER, ENUM, AS) \
    MEMBER(gismoEnabled, "developer gizmos on") \
    MEMBER(reportEnabled, "developer report on") \
    ENUM(replayMode, ReplayMode, "replay mode")
PARAM_DEFINE_RECORD_WITH_ENUMS(DevConfigParameters, &CleanNothing)

}  // namespace dev_config_parameters

}  // namespace

PARAM_TYPE_RECORD(DevConfigParameters, dev_config_parameters)

}  // namespace app::rfl
