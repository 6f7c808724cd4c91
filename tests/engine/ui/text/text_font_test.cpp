#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/resource/resource/font_manager.h"
#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/glyph_texture_device.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/scalable_font_face.h"
#include "engine/text/sized_font.h"
#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_tag_resolver.h"
#include "engine/ui/text/text_variables.h"
#include "tests/engine/text/text_test_support.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"
#include "tools/text_pack_writer/text_pack_writer.h"
#include "tests/engine/text/memory_glyph_texture_device.h"

namespace rk::ui {
namespace {

using namespace text_pack_writer;

// A resource of type T over its own aligned copy of the bytes, loaded as the resource system
// hands it over.
template <class T>
class LoadedFont {
public:
    explicit LoadedFont(const Bytes& bytes, const char* name = "res")
        : buffer_(std::make_unique<pactool::AlignedBuffer>(bytes.size())) {
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        resource_ = static_cast<T*>(fnd::ManagedResource::CreateSimple(T::GetTypeInfo(), name, &heap_));
        resource_->AddRef();
        resource_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
    }
    ~LoadedFont() {
        resource_->OnUnload(nullptr, 0);
        resource_->Release();
    }
    T* get() const { return resource_; }

private:
    pactool::HeapAllocator heap_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    T* resource_ = nullptr;
};

// Scalable fonts over the Debian Latin and Japanese faces, sharing one small engine.
class TextFontTest : public testing::Test {
protected:
    TextFontTest()
        : latinSet_(WriteFontSet({"latin", font::test::ReadFile(font::test::kLatinFontPath), {}}), "latin"),
          japaneseSet_(WriteFontSet({"japanese", font::test::ReadFile(font::test::kJapaneseFontPath), {}}), "japanese") {
        font::ScalableFontEngineSetupInfo setup;
        setup.allocator = &heap_;
        setup.atlasPageCount = 2;
        setup.atlasPageWidth = 256;
        setup.atlasPageHeight = 256;
        engine_ = std::make_unique<font::ScalableFontEngine>(setup, &device_);
        engine_->Initialize();
        latin_ = MakeFont(latinSet_.get());
        japanese_ = MakeFont(japaneseSet_.get());
    }
    ~TextFontTest() override {
        latin_->Release();
        japanese_->Release();
    }

    font::ScalableFont* MakeFont(fnd::ResScalableFontSet* set) {
        auto* font = new (&heap_) font::ScalableFont(&heap_, *engine_);
        font->AddRef();
        font->Setup(font::ScalableFontSetupInfo{set, 8});
        return font;
    }

    // Whether the font holds the glyph drawable at the pixel size.
    static bool IsReady(font::ScalableFont* font, uint16_t pixelSize, char16_t code) {
        font::SizedFont* size = font->GetOrAddSize(pixelSize);
        const auto& sizes = font->GetSizes();
        const auto index = static_cast<int32_t>(std::find(sizes.begin(), sizes.end(), size) - sizes.begin());
        return font->HasGlyphInSize(index, code);
    }

    font::test::CountingAllocator heap_;
    font::MemoryGlyphTextureDevice device_;
    std::unique_ptr<font::ScalableFontEngine> engine_;
    LoadedFont<fnd::ResScalableFontSet> latinSet_;
    LoadedFont<fnd::ResScalableFontSet> japaneseSet_;
    font::ScalableFont* latin_ = nullptr;
    font::ScalableFont* japanese_ = nullptr;
};

TEST_F(TextFontTest, TheModuleFindsFontsInTheRegistryAndSetsTheirRasteriser) {
    pactool::HeapAllocator heap;
    auto* manager = new (&heap) fnd::ResourceManager(&heap);
    auto* registry = new (&heap) font::FontManager(&heap);
    registry->AddRef();
    registry->RegisterFont("latin", latin_);
    {
        TextAppModule module;
        module.Initialize(*manager, registry);
        EXPECT_EQ(FindFont("latin"), latin_);
        EXPECT_EQ(FindFont("japanese"), nullptr);
        EXPECT_EQ(FindFont(nullptr), nullptr);

        // A meta loaded after the font adjusts it; a font registered after the meta is
        // adjusted as it arrives.
        TextMetaModel meta;
        meta.fonts.push_back({"latin", {}, {1.5f, 0.0f, 0.0f}, font::ScalableFontFace::kHintMono});
        meta.fonts.push_back({"japanese", {}, {1.0f, 0.0f, 0.0f}, font::ScalableFontFace::kHintLcd});
        meta.fonts.push_back({"ui", {"latin"}, {2.0f, 0.0f, 0.0f}, font::ScalableFontFace::kHintLcdVertical});
        LoadedFont<ResTextMeta> resource(WriteTextMeta(meta));
        manager->NotifyResourceAdded(resource.get());
        EXPECT_FLOAT_EQ(latin_->GetSizeScale(), 1.5f);
        EXPECT_EQ(latin_->GetFace()->GetHintingTarget(), font::ScalableFontFace::kHintMono);
        registry->RegisterFont("japanese", japanese_);
        EXPECT_EQ(FindFont("japanese"), japanese_);
        EXPECT_EQ(japanese_->GetFace()->GetHintingTarget(), font::ScalableFontFace::kHintLcd);
        // An alias name moves nothing, even onto a font registered under it.
        registry->RegisterFont("ui", latin_);
        EXPECT_EQ(latin_->GetFace()->GetHintingTarget(), font::ScalableFontFace::kHintMono);
        manager->NotifyResourceRemoved(resource.get());
    }
    // The module let go of the registry and no longer listens to it.
    EXPECT_EQ(FindFont("latin"), nullptr);
    EXPECT_EQ(registry->RemoveFontByName("japanese"), japanese_);
    registry->Release();
    delete manager;
}

TEST_F(TextFontTest, PrefetchAsksTheFirstFontThatHasEachCharacter) {
    TextAppModule module;
    auto variables = std::make_shared<TextVariables>();
    variables->SetText("who", u"B\u3044");
    GlyphPrefetchList list(variables.get());
    list.AddFont(latin_, 20);
    list.AddFont(japanese_, 24);
    // The icon tag is skipped, the variable is expanded; DejaVu has the Latin letters first,
    // only the Japanese face has kana; U+E000 is in neither and is skipped.
    EXPECT_EQ(list.Prefetch(u"A" + IconTag("btn") + VariableTag("who") + u"\u3042\ue000"), 2u);
    latin_->Update();
    japanese_->Update();
    EXPECT_TRUE(IsReady(latin_, 20, u'A'));
    EXPECT_TRUE(IsReady(latin_, 20, u'B'));
    EXPECT_TRUE(IsReady(japanese_, 24, u'\u3042'));
    EXPECT_TRUE(IsReady(japanese_, 24, u'\u3044'));
    // The Japanese face has Latin letters too, but the Latin font came first.
    EXPECT_FALSE(IsReady(japanese_, 24, u'A'));
    EXPECT_FALSE(IsReady(latin_, 20, u'\u3042'));

    // Only fonts that have a character of the text get a request.
    GlyphPrefetchList japaneseOnly;
    japaneseOnly.AddFont(latin_, 20);
    japaneseOnly.AddFont(japanese_, 24);
    EXPECT_EQ(japaneseOnly.Prefetch(u"\u3046"), 1u);
    EXPECT_EQ(japaneseOnly.Prefetch(u""), 0u);
    EXPECT_EQ(GlyphPrefetchList().Prefetch(u"A"), 0u);
    japanese_->Update();
    EXPECT_TRUE(IsReady(japanese_, 24, u'\u3046'));
}

}  // namespace
}  // namespace rk::ui
