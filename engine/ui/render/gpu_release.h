#pragma once

namespace rk::ui {

// Gives back the one reference held on a device object and forgets it.
template <class T>
void ReleaseHeld(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace rk::ui
