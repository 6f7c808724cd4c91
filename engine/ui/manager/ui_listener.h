#pragma once

namespace rk::ui {

// An object the UI system may notify. Every notification is empty by default, so a listener
// answers only the ones it cares about; none is sent yet.
class UIListener {
public:
    virtual ~UIListener() = default;

protected:
    UIListener() = default;
    UIListener(const UIListener&) = default;
    UIListener& operator=(const UIListener&) = default;
};

}  // namespace rk::ui
