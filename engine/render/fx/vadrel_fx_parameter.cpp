#include "engine/render/fx/vadrel_fx_parameter.h"

namespace rk::vadrel {

// The default constructors of the records that have one: each writes the defaults its member
// initialisers give, nested records included.
FxShadowMapParameter::FxShadowMapParameter() = default;
FxSSAOParameter::FxSSAOParameter() = default;
FxOcclusionCapsuleParameter::FxOcclusionCapsuleParameter() = default;
FxLODParameter::FxLODParameter() = default;
FxAtmosphereParameter::FxAtmosphereParameter() = default;
FxDensityParameter::FxDensityParameter() = default;
FxRenderOption::FxRenderOption() = default;
VadrelFxParameter::VadrelFxParameter() = default;
VadrelFxSceneData::VadrelFxSceneData() = default;

}  // namespace rk::vadrel
