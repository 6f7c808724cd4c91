#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

class FxParameterReader;
class ParameterValueSet;

// What a scene component contributes to a post-effect pass: before the pass draws, every
// binder of the scene's list binds its inputs into the pass's parameters, reading the
// view's FX values.
class PostEffectParameterBinder : public RefCountObject {
public:
    virtual void Bind(ParameterValueSet& passParameters, const FxParameterReader& fx) = 0;
};

}  // namespace rk::vadrel
