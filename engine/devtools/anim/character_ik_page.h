#pragma once
#include <cstdint>
#include <vector>

#include "engine/devtools/panekol/check_box.h"
#include "engine/devtools/panekol/tree_list_view.h"

namespace rk::anim {

class GOCCharacterIk;

// The inspector page of a character IK component: its enabled switch and one weight row
// per hand and foot chain and for the look-at, each writing the component when edited.
class CharacterIkPage final : public panekol::Panel {
public:
    static constexpr int32_t kCheckBoxHeight = 20;
    static constexpr uint32_t kCheckBoxStyleBit = 1;
    static constexpr float kWeightStep = 0.01f;

    CharacterIkPage();

    void Rebuild(GOCCharacterIk* component);
    // Writes every weight row from the component.
    void Refresh();
    void Clear();

    [[nodiscard]] panekol::CheckBox* GetEnabledBox() const { return enabled_; }
    [[nodiscard]] panekol::PropertyListView* GetProperties() const { return properties_; }
    [[nodiscard]] const std::vector<panekol::FloatVariable*>& GetHandRows() const { return hands_; }
    [[nodiscard]] const std::vector<panekol::FloatVariable*>& GetFootRows() const { return feet_; }
    [[nodiscard]] panekol::FloatVariable* GetLookAtRow() const { return lookAt_; }

private:
    void AddChains(const char* setTitle, const char* chainTitle, int32_t count, bool hands);

    panekol::CheckBox* enabled_;
    panekol::PropertyListView* properties_;
    std::vector<panekol::FloatVariable*> hands_;
    std::vector<panekol::FloatVariable*> feet_;
    panekol::FloatVariable* lookAt_ = nullptr;
    GOCCharacterIk* component_ = nullptr;
};

}  // namespace rk::anim
