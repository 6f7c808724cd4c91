#include "src/overlay/gumo2p/field/scene_port_2p.h"

namespace Gumo::P2P {

// Every main task of a match is a match scene.
ScenePort2P* ScenePort2P::GetCurrent() { return static_cast<ScenePort2P*>(Main::Base::GetCurrent()); }

}  // namespace Gumo::P2P
