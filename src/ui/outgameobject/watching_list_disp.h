#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rk::ui {
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The list of people watching an online match, on the "watching_list" layer of the
// "ui_int_watching_list" layout: up to four names, a heading and the key that closes it.
// It comes in and goes out at the right edge; the owner's sprite draws it.
class SpectatorListDisp {
public:
    static constexpr uint32_t kNameRows = 4;
    static constexpr const char* kProject = "ui_int_watching_list";
    static constexpr const char* kScene = "ui_int_watching_list";
    static constexpr const char* kLayer = "watching_list";
    enum State : uint32_t { kStateIn = 0, kStateShown = 1, kStateOut = 2, kStateHidden = 3 };

    SpectatorListDisp(rk::ui::LayerController* layer, rk::ui::GOCUIComposition* composition);

    void PlayIn();
    void PlayOut();
    // The first four names; rows past the list show the empty mark.
    void SetNames(const std::vector<std::string>& names);
    void ShowHelp(bool shown);
    // An entering list is shown once "in" ends; a leaving one hidden once "out" ends.
    void Update();

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] const std::vector<std::string>& GetNames() const { return names_; }

private:
    rk::ui::LayerController* layer_;
    rk::ui::GOCUIComposition* composition_;
    uint32_t state_ = kStateHidden;
    std::vector<std::string> names_;
};

}  // namespace app::ui
