#include "engine/devtools/panekol/container_control.h"

namespace panekol {

const ControlTypeInfo ScrollableControl::kTypeInfo{"ScrollableControl", &Control::kTypeInfo};
const ControlTypeInfo ContainerControl::kTypeInfo{"ContainerControl", &ScrollableControl::kTypeInfo};
const ControlTypeInfo Form::kTypeInfo{"Form", &ContainerControl::kTypeInfo};

}  // namespace panekol
