#pragma once
#include <cstdint>
#include <memory>

#include "engine/anim/component/goc_animation_simple.h"
#include "engine/devtools/panekol/check_box.h"
#include "engine/devtools/panekol/list_view.h"
#include "engine/devtools/panekol/tree_list_view.h"

namespace rk::anim {

// The inspector page of a simple animation component: the playing clip's time, duration
// and speed, a "STOP" switch and the list of clips, one of which plays when chosen.
class SimpleAnimationPage final : public panekol::Panel, public SimpleAnimationListener {
public:
    static constexpr int32_t kPropertyHeight = 80;
    static constexpr float kRowLimit = 1000.0f;

    SimpleAnimationPage();
    ~SimpleAnimationPage() override;

    void Attach(GOCAnimationSimple* component);
    void Detach();
    void OnClipChanged(GOCAnimationSimple* component) override;
    void OnAdvance(GOCAnimationSimple* component, float deltaTime) override;

    [[nodiscard]] panekol::PropertyListView* GetProperties() const { return properties_; }
    [[nodiscard]] panekol::CheckBox* GetStopBox() const { return stop_; }
    [[nodiscard]] panekol::ListView* GetClipList() const { return clips_; }
    // Null while the row is out of the view.
    [[nodiscard]] panekol::TreeListViewItem* GetStateRowInView() const;
    [[nodiscard]] panekol::FloatVariable* GetTimeRow() const { return time_; }
    [[nodiscard]] panekol::FloatVariable* GetDurationRow() const { return duration_; }
    [[nodiscard]] panekol::FloatVariable* GetSpeedRow() const { return speed_; }

private:
    void TakeStateRowOut();
    void PlayChosen(panekol::ListViewItem* item);

    panekol::PropertyListView* properties_;
    panekol::CheckBox* stop_;
    panekol::ListView* clips_;
    // The "state" row, kept here while it is out of the view.
    std::unique_ptr<panekol::TreeListViewItem> stateRow_;
    panekol::TreeListViewItem* stateInView_ = nullptr;
    panekol::FloatVariable* time_;
    panekol::FloatVariable* duration_;
    panekol::FloatVariable* speed_;
    GOCAnimationSimple* component_ = nullptr;
};

}  // namespace rk::anim
