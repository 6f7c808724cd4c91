#pragma once

#include "engine/core/object/referenced_object.h"

namespace rk::ui {

class UIManager;

// Something plugged into the UI manager (an effect of the layouts): the manager holds a
// reference while it keeps the item, attaches it when added and detaches it when it goes.
class UIManagerItem : public rk::fnd::ReferencedObject {
public:
    using ReferencedObject::ReferencedObject;

    virtual void OnAttach(UIManager& /*manager*/) {}
    virtual void OnDetach(UIManager& /*manager*/) {}
};

}  // namespace rk::ui
