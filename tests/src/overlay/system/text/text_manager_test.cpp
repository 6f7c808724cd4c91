// The application's text manager: error messages, platform terms and keyboard images.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/error_viewer.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/resource/resource/font_manager.h"
#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/text/scalable_font_loader.h"
#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"
#include "src/game/state/app_resource_manager.h"
#include "src/overlay/system/text/text_manager.h"
#include "tests/support/counting_allocator.h"
#include "tools/text_pack_writer/font_set_writer.h"

namespace app::text {
namespace {

TEST(TextManager, ErrorCodesGiveTheirMessagesAndOthersTheUnexpectedOne) {
    const TextManager manager;
    struct Case {
        int32_t code;
        const char* message;
    };
    const Case cases[] = {
        {0, "unknown error."},   {1, "pirlam not exists."}, {2, "pirlam exception."},
        {3, "pirlam canceled."}, {4, "unexpected error."},  {-1, "unexpected error."},
    };
    // The manager answers as the error viewer's listener.
    const rk::game::ErrorViewerListener& listener = manager;
    for (const Case& c : cases) {
        std::string text;
        std::string second;
        listener.GetErrorMessage(c.code, &text, &second);
        EXPECT_EQ(text, c.message) << c.code;
        EXPECT_EQ(second, c.message);
    }
    std::string only;
    listener.GetErrorMessage(2, &only, nullptr);
    EXPECT_EQ(only, "pirlam exception.");
    listener.GetErrorMessage(1, &only, &only);
    EXPECT_EQ(only, "pirlam not exists.") << "one output given twice";
    listener.GetErrorMessage(1, nullptr, &only);
    EXPECT_EQ(only, "pirlam not exists.") << "no first output: nothing is written";
}

TEST(TextManager, KeyedTextsComeOnlyFromTheDatabaseItWasStartedWith) {
    TextManager manager;
    std::u16string_view text;
    EXPECT_FALSE(manager.FindText("menu_start", &text)) << "not started";
    rk::ui::TextAppModule module;
    manager.Start(*module.GetGlobalVariables(), &module);
    EXPECT_FALSE(manager.FindText("menu_start", &text)) << "a database without the key";
    manager.Stop(*module.GetGlobalVariables());
    EXPECT_FALSE(manager.FindText("menu_start", &text));
}

TEST(TextManager, KeyboardImagesComeFromTheAtlasOfTheKeyboardLanguage) {
    EXPECT_EQ(TextManager::KeyImageTextureName(3), "ui_cmn_keyimg_pltf_de");
    EXPECT_EQ(TextManager::KeyImageTextureName(6), "ui_cmn_keyimg_pltf_zhs");
    EXPECT_EQ(TextManager::KeyImageTextureName(8), "ui_cmn_keyimg_pltf_ja");
    EXPECT_EQ(TextManager::KeyboardLanguageCode(99), "en");
    EXPECT_TRUE(TextManager::IsKeyImageName("keyboard_space"));
    EXPECT_TRUE(TextManager::IsKeyImageName("icon_mouse_left"));
    EXPECT_FALSE(TextManager::IsKeyImageName("button_top"));
    // Twice as wide as high on a 512 x 256 atlas: 2 x 2 before the factors.
    const KeyImageSize size = TextManager::ComputeKeyImageSize({0.0f, 0.0f, 0.5f, 0.25f}, {1.0f, 1.0f, 0.5f, 0.0f},
                                                               20.0f, 512.0f, 256.0f);
    EXPECT_FLOAT_EQ(size.width, 80.0f);
    EXPECT_FLOAT_EQ(size.height, 20.0f);
    EXPECT_FLOAT_EQ(size.offsetX, 10.0f);
    EXPECT_FLOAT_EQ(TextManager::ComputeKeyImageSize({0, 0.5f, 1, 0.5f}, {1, 1, 1, 1}, 10.0f, 64.0f, 64.0f).width,
                    10.0f);
}

TEST(TextManager, IconTagsShowTheButtonsOfThisPlatform) {
    EXPECT_EQ(TextManager::RemapIconName("button_decide"), "button_bottom");
    EXPECT_EQ(TextManager::RemapIconName("button_cancel"), "button_right");
    EXPECT_EQ(TextManager::RemapIconName("button_lesson_skill1"), "button_top");
    EXPECT_EQ(TextManager::RemapIconName("button_lesson_HOLD_right"), "button_right_shoulder");
    EXPECT_EQ(TextManager::RemapIconName("button_start"), "button_start");
}

TEST(TextManager, PlatformTermsJoinTheGlobalVariablesWhileStarted) {
    TextManager manager;
    rk::ui::TextVariableChain globals;
    EXPECT_EQ(globals.Find("controller_zhs"), nullptr);
    manager.Start(globals);
    EXPECT_EQ(globals.Find("controller_zhs"), manager.GetPlatformTerms().get());
    EXPECT_NE(globals.Find("button_zh"), nullptr);
    manager.Stop(globals);
    EXPECT_EQ(globals.Find("controller_zhs"), nullptr);
}

// A font set resource over its own aligned copy of a font file's set bytes, as a pack hands
// it over.
class FontSetFile {
public:
    FontSetFile(const char* name, const char* fontPath, qel::fnd::IAllocator* allocator) {
        std::ifstream in(fontPath, std::ios::binary);
        const std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<uint8_t> bytes = text_pack_writer::WriteFontSet({name, font, {}});
        size_ = bytes.size();
        words_ = std::make_unique<uint64_t[]>((size_ + 7) / 8);
        std::memcpy(words_.get(), bytes.data(), size_);
        set_ = static_cast<rk::fnd::ResScalableFontSet*>(
            rk::fnd::ManagedResource::CreateSimple(rk::fnd::ResScalableFontSet::GetTypeInfo(), name, allocator));
        set_->AddRef();
        set_->OnLoad(words_.get(), size_, nullptr);
    }
    ~FontSetFile() {
        set_->OnUnload(nullptr, 0);
        set_->Release();
    }
    FontSetFile(const FontSetFile&) = delete;
    FontSetFile& operator=(const FontSetFile&) = delete;

    [[nodiscard]] rk::fnd::ResScalableFontSet* Get() const { return set_; }

private:
    std::unique_ptr<uint64_t[]> words_;
    uint64_t size_ = 0;
    rk::fnd::ResScalableFontSet* set_ = nullptr;
};

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The manager is the one that hears of font sets: those held before it registers and those
// loaded after become the loader's fonts under their names, an unloaded set takes its font,
// and once stopped it hears of none.
TEST(TextManager, FontSetsLoadedBeforeAndAfterBecomeFontsUntilStopped) {
    test_support::CountingAllocator heap;
    rk::fnd::ResourceManager resources(&heap);
    FontSetFile early("early", kFontPath, &heap);
    FontSetFile late("late", kFontPath, &heap);
    resources.NotifyResourceAdded(early.Get());
    rk::ui::ScalableFontLoader fonts(nullptr, nullptr);
    TextManager manager;
    manager.RegisterFontSets(resources, fonts);
    EXPECT_NE(fonts.GetRegistry()->FindFont("early"), nullptr);
    resources.NotifyResourceAdded(late.Get());
    EXPECT_NE(fonts.GetRegistry()->FindFont("late"), nullptr);
    EXPECT_EQ(fonts.GetFontCount(), 2u);
    resources.NotifyResourceRemoved(early.Get());
    EXPECT_EQ(fonts.GetRegistry()->FindFont("early"), nullptr);

    rk::ui::TextVariableChain globals;
    manager.Start(globals);
    manager.Stop(globals);
    resources.NotifyResourceAdded(early.Get());
    EXPECT_EQ(fonts.GetRegistry()->FindFont("early"), nullptr) << "stopped: no more sets";
    EXPECT_EQ(fonts.GetFontCount(), 1u);
}

// While started the manager answers the error viewer and listens to the resident loads: when
// the font group has loaded, the bitmap font "vuskfont" becomes the fonts' default, and a
// missing one leaves the default as it was. Stopped, it does neither.
TEST(TextManager, StartedItAnswersTheErrorViewerAndGivesTheFontsTheirDefault) {
    test_support::CountingAllocator heap;
    rk::fnd::ResourceManager resources(&heap);
    FontSetFile early("early", kFontPath, &heap);
    FontSetFile vusk(TextManager::kDefaultFontName, kFontPath, &heap);
    resources.NotifyResourceAdded(early.Get());
    rk::ui::ScalableFontLoader fonts(nullptr, nullptr);
    rk::font::FontManager& registry = *fonts.GetRegistry();
    rk::game::ErrorViewer errors(nullptr);
    auto* resident = new (&heap) fnd::AppResourceManager(&heap);
    resident->AddRef();
    rk::ui::TextVariableChain globals;
    {
        TextManager manager;
        manager.RegisterFontSets(resources, fonts);
        manager.Start(globals, nullptr, {&errors, resident});
        EXPECT_EQ(errors.GetListener(), &manager);
        std::string text;
        errors.GetErrorMessage(2, &text);
        EXPECT_EQ(text, "pirlam exception.");

        registry.SetDefaultFont(registry.FindFont("early"));
        resident->LoadResidentGroup(fnd::kFontResidentGroup);
        resident->Step();
        EXPECT_EQ(registry.GetDefaultFont(), registry.FindFont("early")) << "no bitmap font: the default stays";

        resources.NotifyResourceAdded(vusk.Get());
        resident->LoadResidentGroup(0);
        resident->Step();
        EXPECT_EQ(registry.GetDefaultFont(), registry.FindFont("early")) << "another group changes nothing";
        resident->LoadResidentGroup(fnd::kFontResidentGroup);
        resident->Step();
        ASSERT_NE(registry.FindFont(TextManager::kDefaultFontName), nullptr);
        EXPECT_EQ(registry.GetDefaultFont(), registry.FindFont(TextManager::kDefaultFontName));
        resources.NotifyResourceRemoved(vusk.Get());
        EXPECT_EQ(registry.GetDefaultFont(), nullptr) << "a font that goes stops being the default";

        manager.Stop(globals);
        EXPECT_EQ(errors.GetListener(), nullptr);
        errors.GetErrorMessage(2, &text);
        EXPECT_EQ(text, "") << "no listener, no message";
        resources.NotifyResourceAdded(vusk.Get());
        resident->LoadResidentGroup(fnd::kFontResidentGroup);
        resident->Step();
        EXPECT_EQ(registry.GetDefaultFont(), nullptr) << "stopped: the loads are not heard";
    }
    // A manager destroyed while started leaves no listener behind in the services.
    {
        TextManager manager;
        manager.Start(globals, nullptr, {&errors, resident});
    }
    EXPECT_EQ(errors.GetListener(), nullptr);
    resident->LoadResidentGroup(fnd::kFontResidentGroup);
    resident->Step();
    resident->Release();
}

TEST(TextManager, IsAGameServiceMadeByItsClassRecord) {
    test_support::CountingAllocator heap;
    rk::game::GameService* service = rk::game::GameServiceClass::Instantiate(TextManager::GetStaticClass(), &heap);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetClassRecord(), TextManager::GetStaticClass());
    auto* manager = static_cast<TextManager*>(service);
    EXPECT_NE(manager->GetPlatformTerms()->Find("controller_zhs"), nullptr);
    service->AddRef();
    service->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
}  // namespace app::text
