#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/framework/game/error_viewer_listener.h"
#include "engine/framework/game/game_service.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/game/state/app_resource_manager.h"

namespace rk::game {
class ErrorViewer;
class GameServiceClass;
}  // namespace rk::game

namespace rk::ui {
class ScalableFontLoader;
class TextAppModule;
class TextVariableChain;
class TextVariables;
}  // namespace rk::ui

namespace app::text {

// The size of a key image cut from a keyboard atlas for one character size.
struct KeyImageSize {
    float width = 0.0f;
    float height = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// The services the text manager registers with while started; either may be absent.
struct TextServices {
    rk::game::ErrorViewer* errors = nullptr;
    app::fnd::AppResourceManager* resident = nullptr;
};

// The application's side of the text system, a game service: it registers the scalable font
// sets with the fonts as they load, holds the platform-term variables every text may name,
// answers the error viewer's messages, makes the resident bitmap font the fonts' default and
// sizes the keyboard images of icon tags.
class TextManager final : public rk::game::GameService,
                          public rk::fnd::ResourceManager::ResourceListener,
                          public rk::game::ErrorViewerListener,
                          public app::fnd::AppResourceManagerListener {
public:
    // The resident bitmap font that becomes the fonts' default.
    static constexpr const char* kDefaultFontName = "vuskfont";

    static constexpr const char* kUnexpectedError = "unexpected error.";
    // Error messages are cut to this many bytes, their terminating zero included.
    static constexpr size_t kMessageCapacity = 512;
    static constexpr uint32_t kKeyboardLanguageCount = 9;

    [[nodiscard]] static const rk::game::GameServiceClass* GetStaticClass();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);

    // Without an allocator the manager is the owner's member, never counted.
    explicit TextManager(qel::fnd::IAllocator* allocator = nullptr);
    ~TextManager() override;
    TextManager(const TextManager&) = delete;
    TextManager& operator=(const TextManager&) = delete;

    [[nodiscard]] const void* GetClass() const override;

    // Every scalable font set `resources` holds, and each one loaded later until Stop, gets a
    // font of `fonts` under its name; an unloaded set takes its font with it. The fonts come
    // before the texts, which look their fonts up as they read the font aliases.
    void RegisterFontSets(rk::fnd::ResourceManager& resources, rk::ui::ScalableFontLoader& fonts);
    void StopFontSets();
    void OnResourceAdded(rk::fnd::ManagedResource* resource) override;
    void OnResourceRemoved(rk::fnd::ManagedResource* resource) override;

    // The platform terms join or leave the text database's global variables; while started,
    // keyed texts come from `texts` (none without it). The manager becomes the error
    // viewer's listener and a listener of the resident loads.
    void Start(rk::ui::TextVariableChain& globals, const rk::ui::TextAppModule* texts = nullptr,
               const TextServices& services = {});
    // Also stops hearing of font sets and leaves the services.
    void Stop(rk::ui::TextVariableChain& globals);
    // The font group loaded: its bitmap font becomes the fonts' default (a missing one
    // changes nothing).
    void OnResidentGroupLoaded(uint32_t group) override;
    void OnResidentGroupUnloaded(uint32_t group) override;
    // The text of the key in the current language; false when there is none.
    bool FindText(std::string_view key, std::u16string_view* text) const;
    [[nodiscard]] const std::shared_ptr<rk::ui::TextVariables>& GetPlatformTerms() const { return platformTerms_; }

    // The message of an error code: a row's key text, else its literal; a code outside the
    // table, or a key without text, gives "unexpected error.".
    void GetErrorMessage(int32_t code, std::string* text, std::string* second) const override;

    // The code of the keyboard language the input layer reports ("en" for one it does not
    // know) and the key-image atlas of that language.
    [[nodiscard]] static std::string_view KeyboardLanguageCode(uint32_t language);
    [[nodiscard]] static std::string KeyImageTextureName(uint32_t language);
    // The icon an icon tag's button name shows: decide and cancel by the face-button layout,
    // the lesson buttons by their table.
    [[nodiscard]] static std::string_view RemapIconName(std::string_view name);
    [[nodiscard]] static bool IsKeyImageName(std::string_view name);
    // A key image's sizes from the icon entry's rectangle (s0, t0, s1, t1) and factors within
    // an atlas of the given size, for a character size.
    [[nodiscard]] static KeyImageSize ComputeKeyImageSize(const std::array<float, 4>& rect,
                                                          const std::array<float, 4>& factors, float characterSize,
                                                          float atlasWidth, float atlasHeight);

private:
    void LeaveServices();
    // The key's text as UTF-8 within the message capacity, or "unexpected error.".
    [[nodiscard]] std::string KeyMessage(std::string_view key) const;

    std::shared_ptr<rk::ui::TextVariables> platformTerms_;
    const rk::ui::TextAppModule* texts_ = nullptr;
    rk::fnd::ResourceManager* resources_ = nullptr;
    rk::ui::ScalableFontLoader* fonts_ = nullptr;
    TextServices services_;
};

}  // namespace app::text
