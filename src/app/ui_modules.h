#pragma once
#include <memory>

#include "engine/framework/game/game_listeners.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/text/scalable_font_loader.h"
#include "engine/ui/text/text_app_module.h"
#include "src/overlay/system/text/app_ui_text_interface.h"
#include "src/overlay/system/text/text_manager.h"

namespace rk::game {
class GameManager;
}

namespace app {

// What the program's UI manager draws layout screens with: the layout renderer's programs on
// the GL device, the text database over the game image's text tables, the image's fonts and
// the text interface through which text casts reach them. Without them every layout screen
// draws nothing.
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
    // and hands the UI manager the text interface; for a run that paints it also makes the
    // image's fonts (their glyphs applied before each game step) and the programs, and hands
    // the programs to the manager's UI service. False when the programs could not be made
    // (the texts are read all the same).
    bool Start(rk::game::GameManager* manager, const char* languageCode, Painting painting = Painting::kPaints);
    // Takes the programs and the text interface back from the UI service, then lets go of
    // the texts, the fonts and the programs; after the game objects and before the packs and
    // the device go.
    void Stop();

    [[nodiscard]] const rk::ui::TextAppModule& GetTexts() const { return texts_; }
    // Null for a run that never paints.
    [[nodiscard]] rk::ui::ScalableFontLoader* GetFonts() const { return fonts_.get(); }

private:
    // Applies the fonts' finished glyph requests before the game step that lays texts out.
    class FontStep final : public rk::game::GameStepListener {
    public:
        explicit FontStep(UiModules& modules) : modules_(modules) {}
        void PreGameStep(rk::game::GameManager*, const rk::game::GameStepContext&) override;

    private:
        UiModules& modules_;
    };

    void StartTexts(const char* languageCode);
    void StartFonts(platform::gpu::Device* device);

    rk::ui::OrvaniteModule layouts_;
    rk::ui::TextAppModule texts_;
    std::unique_ptr<rk::ui::ScalableFontLoader> fonts_;
    text::TextManager textManager_;
    std::shared_ptr<text::AppUITextInterface> textInterface_;
    FontStep fontStep_{*this};
    rk::game::GameManager* manager_ = nullptr;
    bool started_ = false;
};

}  // namespace app
