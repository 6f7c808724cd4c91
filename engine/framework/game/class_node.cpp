#include "engine/framework/game/class_node.h"

#include "engine/core/object/messenger.h"

namespace rk::game {

bool IsClassOnChain(const void* node, const void* wanted) {
    while (node != nullptr) {
        if (node == wanted) {
            return true;
        }
        if (node == &rk::fnd::Messenger::ClassRecord) {
            return false;
        }
        node = static_cast<const ClassNode*>(node)->parent;
    }
    return false;
}

}  // namespace rk::game
