#pragma once

class ResTex;
class TaskBase;

namespace Gumo::P2P {

// A legacy texture owned by the task that wraps the engine texture of that name from the
// resource manager; empty (no native texture) when the name is not in the image, which the
// manager counts as missing.
[[nodiscard]] ResTex* LoadNamedTexture(TaskBase* owner, const char* name);

}  // namespace Gumo::P2P
