#pragma once
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/text/text_app_module.h"

namespace rk::game {
class GameManager;
}

namespace app {

// What the program's UI manager draws layout screens with: the layout renderer's programs on
// the GL device and the text database over the game image's text tables. Without them every
// layout screen draws nothing.
class UiModules {
public:
    UiModules() = default;
    ~UiModules() { Stop(); }
    UiModules(const UiModules&) = delete;
    UiModules& operator=(const UiModules&) = delete;

    // Whether the run ever paints a frame: a headless run paints only the pictures a capture
    // or the tour asks for, and without them needs no programs.
    enum class Painting { kPaints, kNever };

    // Once the GL device exists and the image's packs are loaded: reads the texts in
    // `languageCode`, or in the database's first language when it has none of that language,
    // and for a run that paints makes the programs and hands them to the manager's UI
    // service. False when the programs could not be made (the texts are read all the same).
    bool Start(rk::game::GameManager* manager, const char* languageCode, Painting painting = Painting::kPaints);
    // Takes the programs back from the UI service, then lets go of the texts and the
    // programs; before the packs and the device go.
    void Stop();

    [[nodiscard]] const rk::ui::TextAppModule& GetTexts() const { return texts_; }

private:
    rk::ui::OrvaniteModule layouts_;
    rk::ui::TextAppModule texts_;
    rk::game::GameManager* manager_ = nullptr;
    bool started_ = false;
};

}  // namespace app
