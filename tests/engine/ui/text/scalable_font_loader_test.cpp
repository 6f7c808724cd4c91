// The fonts the text database finds: one scalable font per font set the resource manager
// holds, under the set's name, gone with the set; their glyph requests applied by the frame's
// update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource/resource/font_manager.h"
#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/scalable_font.h"
#include "engine/text/sized_font.h"
#include "engine/ui/text/scalable_font_loader.h"
#include "engine/ui/text/text_app_module.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/text/text_test_support.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"

namespace rk::ui {
namespace {

// A font set resource over its own aligned copy of the bytes, as a pack hands it over.
class FontSetFile {
public:
    FontSetFile(const std::string& name, const std::vector<uint8_t>& fontFile)
        : bytes_(text_pack_writer::WriteFontSet({name, fontFile, {}})),
          buffer_(std::make_unique<pactool::AlignedBuffer>(bytes_.size())) {
        std::memcpy(buffer_->Data(), bytes_.data(), bytes_.size());
        set_ = static_cast<fnd::ResScalableFontSet*>(
            fnd::ManagedResource::CreateSimple(fnd::ResScalableFontSet::GetTypeInfo(), name.c_str(), &heap_));
        set_->AddRef();
        set_->OnLoad(buffer_->Data(), bytes_.size(), nullptr);
    }
    ~FontSetFile() {
        set_->OnUnload(nullptr, 0);
        set_->Release();
    }
    FontSetFile(const FontSetFile&) = delete;
    FontSetFile& operator=(const FontSetFile&) = delete;

    [[nodiscard]] fnd::ResScalableFontSet* Get() const { return set_; }

private:
    pactool::HeapAllocator heap_;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    fnd::ResScalableFontSet* set_ = nullptr;
};

class ScalableFontLoaderTest : public testing::Test {
protected:
    pactool::HeapAllocator heap_;
    platform::gpu::RecordingDevice device_;
    fnd::ResourceManager managed_{&heap_};
    fnd::ResourceManager* manager_ = &managed_;
    FontSetFile latin_{"latin", font::test::ReadFile(font::test::kLatinFontPath)};
    FontSetFile japanese_{"japanese", font::test::ReadFile(font::test::kJapaneseFontPath)};
};

// Every set loaded makes a font the text database finds by the set's name; an unloaded set
// takes its font along, and a set whose font file does not open gives none, so that a text
// falls back to its next font.
TEST_F(ScalableFontLoaderTest, EverySetBecomesAFontUnderItsNameUntilItIsUnloaded) {
    ScalableFontLoader loader(nullptr, &device_);
    loader.Start(*manager_);
    manager_->NotifyResourceAdded(japanese_.Get());
    FontSetFile broken("broken", std::vector<uint8_t>(64, 0x5A));
    manager_->NotifyResourceAdded(broken.Get());

    TextAppModule texts;
    texts.Initialize(*manager_, loader.GetRegistry());
    EXPECT_EQ(loader.GetFontCount(), 1u);
    font::Font* japanese = texts.FindFont("japanese");
    ASSERT_NE(japanese, nullptr);
    EXPECT_STREQ(japanese->GetName(), "japanese");
    EXPECT_TRUE(japanese->HasGlyph(u'の'));
    EXPECT_EQ(texts.FindFont("broken"), nullptr);

    manager_->NotifyResourceRemoved(japanese_.Get());
    EXPECT_EQ(texts.FindFont("japanese"), nullptr);
    EXPECT_EQ(loader.GetFontCount(), 0u);
    manager_->NotifyResourceRemoved(japanese_.Get());  // a second unload changes nothing
    texts.Shutdown();
}

TEST_F(ScalableFontLoaderTest, SetsAlreadyHeldByTheManagerAreTakenAtStart) {
    manager_->NotifyResourceAdded(latin_.Get());
    ScalableFontLoader loader(nullptr, &device_);
    loader.Start(*manager_);
    ASSERT_EQ(loader.GetFontCount(), 1u);
    EXPECT_NE(loader.GetRegistry()->FindFont("latin"), nullptr);
    loader.Start(*manager_);  // starting again does not make the font twice
    EXPECT_EQ(loader.GetFontCount(), 1u);
    loader.Stop();
    EXPECT_EQ(loader.GetRegistry()->FindFont("latin"), nullptr);
    // Stopped, the loader no longer hears of sets.
    manager_->NotifyResourceAdded(japanese_.Get());
    EXPECT_EQ(loader.GetFontCount(), 0u);
}

// A text's glyphs, queued while it is set, are in the font after the next frame's update.
TEST_F(ScalableFontLoaderTest, TheFramesUpdateAppliesQueuedGlyphRequests) {
    ScalableFontLoader loader(nullptr, &device_);
    loader.Start(*manager_);
    manager_->NotifyResourceAdded(latin_.Get());
    auto* font = static_cast<font::ScalableFont*>(loader.GetRegistry()->FindFont("latin"));
    ASSERT_NE(font, nullptr);
    constexpr uint16_t kSize = 22;
    font::GlyphSet glyphs = font->CreateGlyphSet();
    for (const char16_t c : std::u16string(u"Ok")) {
        glyphs.Insert(kSize, c);
        font->AddGlyph(kSize, c);
    }
    const uint32_t request = font->RequestGlyphs(glyphs);
    loader.Update();
    EXPECT_TRUE(font->IsRequestDone(request));
    const auto& sizes = font->GetSizes();
    const font::SizedFont* sized = font->GetOrAddSize(kSize);
    const auto index = static_cast<int32_t>(std::find(sizes.begin(), sizes.end(), sized) - sizes.begin());
    EXPECT_TRUE(font->HasGlyphInSize(index, u'O'));
    EXPECT_TRUE(font->HasGlyphInSize(index, u'k'));
    font->ReleaseGlyph(kSize, u'O');
    font->ReleaseGlyph(kSize, u'k');
}

}  // namespace
}  // namespace rk::ui
