#include "engine/resource/resource/font_manager.h"

#include <gtest/gtest.h>

#include "tests/support/byte_patch.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/bitmap_font.h"
#include "engine/resource/resource/res_bitmap_font.h"
#include "tests/engine/resource/resource/held_pack_test.h"

namespace {

using rk::fnd::ResBitmapFont;

void Put64(pactool::Bytes& b, size_t at, uint64_t v) { std::memcpy(&b[at], &v, 8); }

// One font of 12 pixels drawn at 24, glyphs 'A', 'B', 'F', the kerning pair ('A', 'B') of
// (-2, 3) and one texture named "tex_a" that nothing resolves; `storedSlot` is what the file
// holds in the texture's slot.
pactool::Bytes BitmapFontFile(uint64_t storedSlot = 0) {
    pactool::BinaBlock block;
    pactool::Bytes& d = block.data;
    d.assign(288, 0);
    test_support::PutLittleEndian32(d, 0, ResBitmapFont::kTag);
    d[8] = 1;
    d[9] = 0;
    test_support::PutLittleEndian16(d, 10, 0x1234);
    d[12] = 7;
    Put64(d, 24, 32);
    Put64(d, 32, 40);
    const float design = 24.0f;
    std::memcpy(&d[40], &design, 4);
    test_support::PutLittleEndian16(d, 44, 12);
    test_support::PutLittleEndian16(d, 46, 3);
    test_support::PutLittleEndian16(d, 48, 1);
    test_support::PutLittleEndian16(d, 50, 1);
    Put64(d, 56, 96);
    Put64(d, 64, 104);
    Put64(d, 72, 112);
    Put64(d, 80, 120);
    Put64(d, 88, 256);
    test_support::PutLittleEndian16(d, 96, 'A');
    test_support::PutLittleEndian16(d, 98, 'B');
    test_support::PutLittleEndian16(d, 100, 'F');
    Put64(d, 104, 280);
    for (uint32_t g = 0; g < 3; ++g) test_support::PutLittleEndian32(d, 120 + 44 * g + 4, 100 + g);
    test_support::PutLittleEndian16(d, 256, 'A');
    test_support::PutLittleEndian16(d, 258, 1);
    Put64(d, 264, 272);
    test_support::PutLittleEndian16(d, 272, 'B');
    test_support::PutLittleEndian16(d, 274, static_cast<uint16_t>(-2));
    test_support::PutLittleEndian16(d, 276, 3);
    Put64(d, 112, storedSlot);
    std::memcpy(&d[280], "tex_a", 6);
    block.offsets = {24, 32, 56, 64, 72, 80, 88, 104, 264};
    return test::WrittenBinaFile(block);
}

class RecordingListener final : public rk::font::FontManager::FontListener {
public:
    void OnFontAdded(rk::font::FontManager*, rk::font::Font*, const char* name) override { events.push_back(std::string("+") + name); }
    void OnFontRemoved(rk::font::FontManager*, rk::font::Font*, const char* name) override { events.push_back(std::string("-") + name); }
    std::vector<std::string> events;
};

class FontManagerTest : public test::HeldPackTest {
protected:
    // The font file inside a pack, loaded; the pack is held by the test.
    ResBitmapFont* LoadFont(uint64_t storedSlot = 0) {
        pactool::PacEntry entry;
        entry.type = "ResBitmapFont";
        entry.name = "font_a";
        entry.extension = "fnt";
        entry.bina = true;
        entry.data = BitmapFontFile(storedSlot);
        if (LoadHeldPack("fonts.pac", "fonts", entry) == nullptr) return nullptr;
        return static_cast<ResBitmapFont*>(
            static_cast<rk::fnd::Packfile*>(pack_)->GetResource(ResBitmapFont::GetTypeInfo(), "font_a"));
    }
};

TEST_F(FontManagerTest, BitmapFontQueriesFollowTheFile) {
    ResBitmapFont* font = LoadFont();
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->GetFontCount(), 1u);
    EXPECT_EQ(font->GetFont(-3), font->GetFont(0));
    EXPECT_EQ(font->GetFont(1), nullptr);
    const rk::fnd::BitmapFontRecord* record = font->GetFont(0);
    ASSERT_NE(record, nullptr);
    const rk::fnd::BitmapGlyph* b = font->FindGlyph(record, 'B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->metrics[0], 101u);
    EXPECT_EQ(font->FindGlyph(record, 'C'), nullptr);
    EXPECT_EQ(font->FindGlyph(record, 'G'), nullptr);
    float x = 0, y = 0;
    ASSERT_TRUE(font->GetKerning(record, 'A', 'B', &x, &y));
    EXPECT_EQ(x, -2.0f);
    EXPECT_EQ(y, 3.0f);
    EXPECT_FALSE(font->GetKerning(record, 'A', 'F', &x, &y));
    EXPECT_FALSE(font->GetKerning(record, 'B', 'A', &x, &y));
    EXPECT_STREQ(font->GetTextureName(record, 0), "tex_a");
    EXPECT_EQ(font->GetTexture(record, 0), nullptr);
}

// A font whose texture nobody resolved is registered under its name but is not ready.
TEST_F(FontManagerTest, UnresolvedBitmapFontIsRegisteredButNotReady) {
    auto* registry = new (&heap_) rk::font::FontManager(&heap_);
    registry->AddRef();
    RecordingListener listener;
    registry->AddFontListener(&listener);
    ResBitmapFont* resource = LoadFont();
    ASSERT_NE(resource, nullptr);
    manager_->AddResource(resource, ResBitmapFont::GetTypeInfo());
    rk::font::Font* font = registry->FindFont("font_a");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->IsReady());
    EXPECT_EQ(listener.events, std::vector<std::string>{"+font_a"});
    EXPECT_EQ(registry->RemoveFontByName("absent"), nullptr);
    EXPECT_EQ(listener.events.size(), 1u);
    registry->RemoveFontListener(&listener);
    registry->Release();
}

// A texture slot is filled by the resolver only: a file storing something there would have
// the font take a made-up address for a texture resource.
TEST_F(FontManagerTest, TextureSlotsStoredInTheFileAreNotTakenForTextures) {
    ResBitmapFont* resource = LoadFont(0x4141414141414141ull);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetTexture(resource->GetFont(0), 0), nullptr);
    auto* font = new (&heap_) rk::font::BitmapFont(&heap_);
    font->AddRef();
    EXPECT_FALSE(font->SetResource(resource));
    EXPECT_FALSE(font->IsReady());
    font->Release();
}

TEST_F(FontManagerTest, BitmapFontTakesSizesAndHeaderWhenTexturesAreThere) {
    ResBitmapFont* resource = LoadFont();
    ASSERT_NE(resource, nullptr);
    // Stand in for the renderer: any counted resource in the texture slot.
    rk::fnd::ManagedResource* texture = rk::fnd::ManagedResource::CreateSimple(ResBitmapFont::GetTypeInfo(), "tex_a", &heap_);
    texture->AddRef();
    auto* slots = reinterpret_cast<uint64_t*>(static_cast<uintptr_t>(resource->GetFont(0)->textures));
    ASSERT_NE(slots, nullptr);
    slots[0] = reinterpret_cast<uintptr_t>(texture);
    auto* font = new (&heap_) rk::font::BitmapFont(&heap_);
    font->AddRef();
    ASSERT_TRUE(font->SetResource(resource));
    EXPECT_TRUE(font->IsReady());
    EXPECT_EQ(font->GetHeaderWord(), 0x1234);
    EXPECT_EQ(font->GetHeaderByte(), 7);
    EXPECT_EQ(font->GetPixelSize(-1), 12);
    EXPECT_FLOAT_EQ(font->GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(font->Offset(10), -10.0f);
    EXPECT_EQ(font->GetTexture(-1, 0), texture);
    float metrics[6] = {};
    ASSERT_TRUE(font->GetGlyphMetrics(0, 'F', metrics));
    uint32_t firstBits = 0;
    std::memcpy(&firstBits, &metrics[0], sizeof(firstBits));
    EXPECT_EQ(firstBits, 102u);
    EXPECT_TRUE(font->HasGlyph('A'));
    EXPECT_FALSE(font->HasGlyph('Z'));
    font->Release();
    slots[0] = 0;
    texture->Release();
}

TEST_F(FontManagerTest, RegisteredFontsAreFoundAndRemovedInOrder) {
    auto* registry = new (&heap_) rk::font::FontManager(&heap_);
    registry->AddRef();
    RecordingListener listener;
    registry->AddFontListener(&listener);
    auto* a = new (&heap_) rk::font::BitmapFont(&heap_);
    auto* b = new (&heap_) rk::font::BitmapFont(&heap_);
    a->AddRef();
    b->AddRef();
    registry->RegisterFont("a", a);
    registry->RegisterFont("b", b);
    EXPECT_EQ(registry->FindFont("b"), b);
    EXPECT_EQ(registry->RemoveFontByName("a"), a);
    EXPECT_EQ(registry->FindFont("a"), nullptr);
    ASSERT_EQ(registry->GetEntryCount(), 1u);
    EXPECT_STREQ(registry->GetEntryAt(0)->name.GetCString(), "b");
    registry->Release();  // removes "b", telling the listener
    EXPECT_EQ(listener.events, (std::vector<std::string>{"+a", "+b", "-a", "-b"}));
    a->Release();
    b->Release();
}

}  // namespace
