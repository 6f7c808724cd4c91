#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/framework/font/font.h"
#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_tag_resolver.h"
#include "engine/ui/text/text_variables.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/text_pack_writer.h"

namespace rk::ui {
namespace {

using namespace text_pack_writer;

// A loaded resource over its own aligned copy of the bytes.
template <class T>
class Loaded {
public:
    explicit Loaded(const Bytes& bytes, const char* name = "res")
        : buffer_(std::make_unique<pactool::AlignedBuffer>(bytes.size())) {
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        resource_ = static_cast<T*>(fnd::ManagedResource::CreateSimple(T::GetTypeInfo(), name, &heap_));
        resource_->AddRef();
        resource_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
    }
    ~Loaded() {
        resource_->OnUnload(nullptr, 0);
        resource_->Release();
    }
    T* operator->() const { return resource_; }
    T* get() const { return resource_; }

private:
    pactool::HeapAllocator heap_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    T* resource_ = nullptr;
};

TextTableModel Table(const char* language, uint8_t index, std::vector<CellModel> cells) {
    TextTableModel model;
    model.languageName = language;
    model.languageIndex = index;
    model.cells = std::move(cells);
    return model;
}

std::u16string TextOf(const TextEntry* entry) { return entry != nullptr ? std::u16string(entry->text) : u"<none>"; }

TEST(TextDatabase, KeysAreFoundOnlyInTheCurrentLanguage) {
    TextAppModule module;
    Loaded<ResText> english(WriteTextTable(Table("en", 0, {{"menu_start", u"Start", {}, {}}})));
    Loaded<ResText> japanese(
        WriteTextTable(Table("ja", 1, {{"menu_start", u"\u30b9\u30bf\u30fc\u30c8", {}, {}}, {"ja_only", u"\u3042", {}, {}}})));
    module.OnResourceLoaded(english.get());
    module.OnResourceLoaded(japanese.get());
    module.SetLanguage("en");
    EXPECT_EQ(TextOf(FindTextProject("menu_start")), u"Start");
    EXPECT_EQ(FindTextProject("ja_only"), nullptr);  // no fallback to another language
    EXPECT_EQ(TextOf(GetTextCellOfLanguage("ja_only", 1)), u"\u3042");
    EXPECT_EQ(TextOf(GetTextCellOfLanguage("menu_start", -1)), u"Start");
    EXPECT_EQ(GetTextCellOfLanguage("menu_start", -2), nullptr);
    EXPECT_EQ(GetLanguageIndex("ja"), 1);
    EXPECT_EQ(GetLanguageIndex("fr"), -1);
    module.OnResourceUnloaded(japanese.get());
    EXPECT_EQ(GetTextCellOfLanguage("ja_only", 1), nullptr);
}

TEST(TextDatabase, WrongVersionsLoadAsEmptyResources) {
    TextAppModule module;
    TextTableModel table = Table("en", 0, {{"key", u"value", {}, {}}});
    table.version = 5;
    Loaded<ResText> text(WriteTextTable(table));
    EXPECT_FALSE(text->IsValid());
    EXPECT_TRUE(text->GetEntries().empty());
    module.OnResourceLoaded(text.get());
    EXPECT_EQ(module.GetLanguages().FindByName("en"), nullptr);
    TextMetaModel meta;
    meta.version = 3;
    meta.icons.push_back({"icon", "tex"});
    Loaded<ResTextMeta> metaResource(WriteTextMeta(meta));
    module.OnResourceLoaded(metaResource.get());
    EXPECT_EQ(FindTextIcon("icon"), nullptr);
    Loaded<ResText> junk(Bytes(40, 0xEE));
    EXPECT_FALSE(junk->IsValid());
}

TEST(TextDatabase, SharedCellIdsAnswerWithTheLastTableAndGoWithEither) {
    TextAppModule module;
    Loaded<ResText> first(WriteTextTable(Table("en", 0, {{"shared", u"first", {}, {}}, {"own", u"own", {}, {}}})));
    Loaded<ResText> second(WriteTextTable(Table("en", 0, {{"shared", u"second", {}, {}}})));
    module.OnResourceLoaded(first.get());
    module.OnResourceLoaded(second.get());
    EXPECT_EQ(TextOf(module.GetTextCell("shared")), u"second");
    module.OnResourceUnloaded(first.get());
    EXPECT_EQ(module.GetTextCell("shared"), nullptr);
    EXPECT_EQ(module.GetTextCell("own"), nullptr);
}

TEST(TextDatabase, EveryLabelAnswersWithItsNewestEntryWhateverOrderTheTablesGiveThem) {
    TextAppModule module;
    // Labels out of order, some prefixes of others, some alike in their first eight bytes,
    // one given twice in a table and one in both tables.
    Loaded<ResText> first(WriteTextTable(Table(
        "en", 0,
        {{"menu", u"menu", {}, {}}, {"b", u"b", {}, {}}, {"me", u"me", {}, {}}, {"twice", u"once", {}, {}},
         {"menu_start_b", u"start b", {}, {}}, {"a", u"a", {}, {}}, {"menu_sta", u"sta", {}, {}},
         {"twice", u"again", {}, {}}, {"menu_start_a", u"start a", {}, {}}, {"both", u"old", {}, {}}})));
    Loaded<ResText> second(WriteTextTable(Table("en", 0, {{"both", u"new", {}, {}}, {"aa", u"aa", {}, {}}})));
    module.OnResourceLoaded(first.get());
    module.OnResourceLoaded(second.get());
    const struct {
        const char* label;
        const char16_t* text;
    } cases[] = {{"menu", u"menu"}, {"me", u"me"},   {"a", u"a"},         {"aa", u"aa"},       {"b", u"b"},
                 {"twice", u"again"}, {"both", u"new"}, {"menu_start_a", u"start a"}, {"menu_start_b", u"start b"},
                 {"menu_sta", u"sta"}, {"m", u"<none>"}, {"menus", u"<none>"}, {"menu_start", u"<none>"},
                 {"menu_start_c", u"<none>"}, {"", u"<none>"}, {"zz", u"<none>"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(module.GetTextCell(c.label)), c.text) << c.label;
    }
    module.OnResourceUnloaded(second.get());
    EXPECT_EQ(module.GetTextCell("both"), nullptr);  // its label went with the newer table
    EXPECT_EQ(TextOf(module.GetTextCell("menu")), u"menu");
    EXPECT_EQ(module.GetTextCell("aa"), nullptr);
}

TEST(TextDatabase, ALanguageIndexTakenByAnotherNameKeepsItsLanguage) {
    TextAppModule module;
    Loaded<ResText> english(WriteTextTable(Table("en", 0, {{"a", u"A", {}, {}}})));
    Loaded<ResText> other(WriteTextTable(Table("xx", 0, {{"b", u"B", {}, {}}})));
    module.OnResourceLoaded(english.get());
    module.OnResourceLoaded(other.get());
    EXPECT_EQ(TextOf(module.GetTextCell("b")), u"B");
    EXPECT_EQ(module.GetLanguages().FindByName("xx"), nullptr);
}

TEST(TextDatabase, StylesComeFromTheProjectWithDefaultsForUnsetSlots) {
    TextAppModule module;
    TextProjectModel project;
    project.languages = {{"en", 0}, {"ja", 1}};
    StyleModel empty;
    empty.name = "plain";
    StyleModel set;
    set.name = "title";
    set.characterSize = 40.5f;
    set.color = 0x11223344u;
    set.kerning = 0x12;
    set.decorationIndex = 512;
    StyleModel huge;
    huge.name = "huge";
    huge.characterSize = 3.0e9f;  // no whole number holds it: the default stays
    project.fontStyleSets = {{"en", {empty, set, huge}}};
    StyleModel layout;
    layout.name = "centre";
    project.layoutStyleSets = {{"en", {layout}}};
    Loaded<ResTextProject> resource(WriteTextProject(project));
    ASSERT_TRUE(resource->IsValid());
    module.OnResourceLoaded(resource.get());
    const StyleRecord* plain = FindFontStyle("plain", -1);
    ASSERT_NE(plain, nullptr);
    const FontStyleValues defaults = ReadFontStyle(*plain);
    EXPECT_EQ(defaults.characterSize, 16);
    EXPECT_EQ(defaults.lineSpacing, 0.0f);
    EXPECT_EQ(defaults.color[3], 255);
    EXPECT_EQ(defaults.rubyRatio, 1.0f);
    EXPECT_EQ(defaults.decorationIndex, -1);
    const FontStyleValues title = ReadFontStyle(*FindFontStyle("title", 0));
    EXPECT_EQ(title.characterSize, 40);
    EXPECT_EQ(title.color[0], 0x11);
    EXPECT_EQ(title.color[3], 0x44);
    EXPECT_TRUE(title.kerning);
    EXPECT_EQ(title.kerningMode, 2u);
    EXPECT_EQ(title.decorationIndex, -1);  // 512 is past the presets
    EXPECT_EQ(ReadFontStyle(*FindFontStyle("huge", 0)).characterSize, 16);
    EXPECT_NE(FindLayoutStyle("centre", -1), nullptr);
    EXPECT_EQ(FindFontStyle("title", 1), nullptr);
    EXPECT_EQ(GetLanguageIndex("ja"), 1);
    module.OnResourceUnloaded(resource.get());
    EXPECT_EQ(FindFontStyle("plain", -1), nullptr);
}

TEST(TextDatabase, AStyleNameAnswersWithTheSetsLastRecordOfThatName) {
    TextAppModule module;
    TextProjectModel project;
    project.languages = {{"en", 0}};
    auto style = [](const char* name, float size) {
        StyleModel model;
        model.name = name;
        model.characterSize = size;
        return model;
    };
    // Out of name order, with a name given three times and one a prefix of another.
    project.fontStyleSets = {{"en", {style("body", 10), style("title", 20), style("body", 11), style("bod", 30),
                                     style("alert", 40), style("body", 12)}}};
    Loaded<ResTextProject> resource(WriteTextProject(project));
    ASSERT_TRUE(resource->IsValid());
    module.OnResourceLoaded(resource.get());
    const struct {
        const char* name;
        int32_t size;  // 0: no style answers
    } cases[] = {{"body", 12}, {"title", 20}, {"bod", 30}, {"alert", 40}, {"bo", 0}, {"bodyx", 0}, {"beta", 0},
                 {"zzz", 0}, {"", 0}};
    for (const auto& c : cases) {
        const StyleRecord* found = FindFontStyle(c.name, 0);
        if (c.size == 0) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(ReadFontStyle(*found).characterSize, c.size) << c.name;
        }
    }
    EXPECT_EQ(FindLayoutStyle("body", 0), nullptr);  // the font set's names are not layouts'
}

class CountingFont final : public font::Font {
public:
    CountingFont() : Font(nullptr) {}
    bool GetGlyphMetrics(int32_t, uint16_t, float*) override { return false; }
    [[nodiscard]] bool IsReady() const override { return true; }
    [[nodiscard]] const char* GetName() const override { return "body"; }
    [[nodiscard]] bool HasGlyph(uint16_t) const override { return false; }
    [[nodiscard]] bool HasGlyphInSize(int32_t, uint16_t) const override { return false; }
    bool GetGlyphRecord(int32_t, uint16_t, const void**) const override { return false; }
    [[nodiscard]] fnd::ReferencedObject* GetTexture(int32_t, uint32_t) const override { return nullptr; }
    [[nodiscard]] int32_t GetPixelSize(int32_t) const override { return 16; }
    [[nodiscard]] float GetAscent(int32_t) const override { return 0.0f; }
    [[nodiscard]] float GetLineAscent(int32_t) const override { return 0.0f; }
    [[nodiscard]] float GetDescent(int32_t) const override { return 0.0f; }
    void OnSizeScaleChanged(font::FloatChange) override { ++changes; }
    int changes = 0;
};

TEST(TextDatabase, MetasAdjustFontsAndNameIcons) {
    TextAppModule module;
    CountingFont body;
    CountingFont alias;
    module.OnFontAdded(&body, "body");
    module.OnFontAdded(&alias, "ui");
    TextMetaModel meta;
    meta.fonts.push_back({"body", {}, {1.25f, 0.1f, 0.2f}, 1});
    meta.fonts.push_back({"ui", {"body", "fallback"}, {2.0f, 0.0f, 0.0f}, 0});
    meta.icons.push_back({"btn_a", "icons", {1, 1, 1, 0}, {0, 0, 0.5f, 0.5f}, 1});
    Loaded<ResTextMeta> resource(WriteTextMeta(meta));
    module.OnResourceLoaded(resource.get());
    EXPECT_FLOAT_EQ(body.GetSizeScale(), 1.25f);
    EXPECT_FLOAT_EQ(body.GetSecondOffsetFactor(), 0.2f);
    EXPECT_EQ(body.changes, 1);
    EXPECT_FLOAT_EQ(alias.GetSizeScale(), 1.0f);  // an alias adjusts nothing
    const FontEntry* entry = FindFontEntry("ui");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->members.size(), 2u);
    const IconEntry* icon = FindTextIcon("btn_a");
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(icon->texture, "icons");
    EXPECT_EQ(icon->flags, 1);
}

TEST(TextEntryIndex, LabelsAcrossTables) {
    Loaded<ResText> first(WriteTextTable(Table("en", 0, {{"label", u"one", {}, {}}})));
    Loaded<ResText> second(WriteTextTable(Table("en", 0, {{"label", u"two", {}, {}}})));
    Loaded<ResText> empty(WriteTextTable(Table("en", 0, {})));
    TextEntryIndex index;
    index.AddTable(first.get());
    index.AddTable(second.get());
    index.AddTable(empty.get());
    EXPECT_EQ(TextOf(index.Find("label")), u"two");
    index.RemoveTable(first.get());
    EXPECT_EQ(index.Find("label"), nullptr);  // erased although the second still has it
    EXPECT_EQ(index.GetTableCount(), 2u);
    index.AddTable(first.get());
    index.AddTable(first.get());
    index.RemoveTable(first.get());
    EXPECT_EQ(index.GetTableCount(), 2u);
    index.RemoveTable(second.get());
    index.RemoveTable(empty.get());
    EXPECT_EQ(index.GetTableCount(), 0u);
    index.AddTable(second.get());
    EXPECT_EQ(TextOf(index.Find("label")), u"two");
}

std::u16string Walk(const std::u16string& text, bool visitTags) {
    std::u16string out;
    for (TextCursor cursor(text.data(), text.size(), visitTags); !cursor.AtEnd(); cursor.Next()) {
        out.push_back(*cursor.Position());
    }
    return out;
}

TEST(TextCursor, StepsOverWholeTagsAndStopsAtPayloadsPastTheEnd) {
    const std::u16string tagged = u"a" + VariableTag("nm") + u"b";
    EXPECT_EQ(Walk(tagged, false), u"ab");
    EXPECT_EQ(Walk(tagged, true), u"a" + std::u16string(1, tagged[1]) + u"b");
    const std::u16string noPayload = std::u16string(1, static_cast<char16_t>(MakeTextTag(1, 5) | 0x10)) + u"x";
    EXPECT_EQ(Walk(noPayload, false), u"x");
    const std::u16string cut = u"a" + std::u16string(1, MakeTextTag(1, 40)) + u"bc";
    EXPECT_EQ(Walk(cut, false), u"a");
    EXPECT_EQ(Walk(VariableTag("x") + IconTag("y"), false), u"");
}

TEST(TextVariables, ExpandNestsStopsSelfReferenceAndDropsMissingNames) {
    TextAppModule module;
    Loaded<ResText> english(WriteTextTable(Table("en", 0, {{"greeting", u"Hi " + VariableTag("name"), {}, {}}})));
    module.OnResourceLoaded(english.get());
    auto variables = std::make_shared<TextVariables>();
    variables->SetUtf8Text("name", "Ann");
    variables->SetKey("hello", "greeting");
    variables->SetText("self", u"x" + VariableTag("self"));
    variables->SetKey("nokey", "absent");
    GetGlobalTextVariables()->Add(variables);
    TextVariableChain& chain = *GetGlobalTextVariables();
    std::u16string out;
    chain.Expand(u"[" + VariableTag("hello") + u"]" + IconTag("btn") + VariableTag("missing"), &out);
    EXPECT_EQ(out, u"[Hi Ann]" + IconTag("btn"));
    out.clear();
    chain.Expand(VariableTag("self"), &out);
    EXPECT_EQ(out, std::u16string(TextVariableSource::kMaxExpandDepth - 1, u'x'));
    std::u16string value;
    EXPECT_FALSE(chain.GetValue("nokey", &value));
    out.clear();
    chain.ExpandKey("greeting", &out);
    EXPECT_EQ(out, u"Hi Ann");
    chain.Remove(variables.get());
    EXPECT_FALSE(chain.GetValue("name", &value));
}

}  // namespace
}  // namespace rk::ui


namespace rk::ui {
namespace {

TEST(TextTagResolver, IconsScaleWithTheCharacterSizeAndTheirAspect) {
    TextAppModule module;
    TextMetaModel meta;
    meta.icons.push_back({"btn_a", "icons", {1.0f, 1.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.5f, 0.25f}, 3});
    meta.icons.push_back({"flat", "icons", {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.5f, 0.5f}, 0});
    Loaded<ResTextMeta> resource(WriteTextMeta(meta));
    module.OnResourceLoaded(resource.get());
    const int textureToken = 7;
    TextTagResolver resolver(nullptr, [&](std::string_view name, IconTexture* out) {
        if (name != "icons") return false;
        *out = IconTexture{&textureToken, 256, 128};
        return true;
    });
    IconAnswer answer;
    ASSERT_TRUE(resolver.Resolve({kTagIcon, "btn_a", 20.0f}, &answer, nullptr));
    EXPECT_EQ(answer.texture, &textureToken);
    EXPECT_FLOAT_EQ(answer.factors[0], 1.0f * (0.5f / 0.25f) * 2.0f * 20.0f);  // uv aspect, then texture aspect
    EXPECT_FLOAT_EQ(answer.factors[2], 10.0f);
    EXPECT_EQ(answer.valid, 1);
    EXPECT_EQ(answer.flag, 1);
    ASSERT_TRUE(resolver.Resolve({kTagIcon, "flat", 10.0f}, &answer, nullptr));
    EXPECT_FLOAT_EQ(answer.factors[0], 1.0f * 1.0f * 2.0f * 10.0f);  // equal v: aspect 1 before the texture's
    EXPECT_FALSE(resolver.Resolve({kTagIcon, "missing", 10.0f}, &answer, nullptr));
    EXPECT_FALSE(resolver.Resolve({2, "btn_a", 10.0f}, &answer, nullptr));
    auto variables = std::make_shared<TextVariables>();
    variables->SetText("score", u"120");
    GetGlobalTextVariables()->Add(variables);
    std::u16string value;
    ASSERT_TRUE(resolver.Resolve({kTagLayoutVariable, "score", 10.0f}, nullptr, &value));
    EXPECT_EQ(value, u"120");
}

}  // namespace
}  // namespace rk::ui

namespace rk::ui {
namespace {

TEST(TextDatabase, TheModuleHearsOfTextResourcesThroughTheResourceManager) {
    pactool::HeapAllocator heap;
    auto* manager = new (&heap) fnd::ResourceManager(&heap);
    Loaded<ResText> early(WriteTextTable(Table("en", 0, {{"early", u"1", {}, {}}})));
    manager->NotifyResourceAdded(early.get());
    {
        TextAppModule module;
        module.Initialize(*manager);
        EXPECT_EQ(TextOf(module.GetTextCell("early")), u"1");
        Loaded<ResText> late(WriteTextTable(Table("en", 0, {{"late", u"2", {}, {}}})));
        manager->NotifyResourceAdded(late.get());
        EXPECT_EQ(TextOf(module.GetTextCell("late")), u"2");
        manager->NotifyResourceRemoved(late.get());
        EXPECT_EQ(module.GetTextCell("late"), nullptr);
    }
    // The module is gone and no longer listens.
    Loaded<ResText> after(WriteTextTable(Table("en", 0, {{"after", u"3", {}, {}}})));
    manager->NotifyResourceAdded(after.get());
    manager->NotifyResourceRemoved(after.get());
    manager->NotifyResourceRemoved(early.get());
    delete manager;
}

}  // namespace
}  // namespace rk::ui
