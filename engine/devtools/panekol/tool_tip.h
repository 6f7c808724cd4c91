#pragma once
#include <map>
#include <string>

namespace panekol {

class Control;

// The hover texts of controls: one text per control, shown by a drawing back end when the
// pointer rests on it.
class ToolTip {
public:
    void SetToolTip(const Control* control, std::string text) { texts_[control] = std::move(text); }
    // The empty text for a control without one.
    [[nodiscard]] const std::string& GetToolTip(const Control* control) const {
        static const std::string kNone;
        const auto found = texts_.find(control);
        return found != texts_.end() ? found->second : kNone;
    }

private:
    std::map<const Control*, std::string> texts_;
};

}  // namespace panekol
