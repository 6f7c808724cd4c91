#include "engine/render/gfnd/draw_command.h"

#include "engine/framework/heap/crt_heap.h"

namespace rk::gfnd {

void DrawCommand::Delete(uint32_t flags) {
    this->~DrawCommand();
    if ((flags & kDeleteFree) != 0) {
        fw::GlobalFree(this);
    }
}

}  // namespace rk::gfnd
