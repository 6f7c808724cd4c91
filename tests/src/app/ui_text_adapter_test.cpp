#include "src/app/ui_text_adapter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/text_pack_writer.h"

namespace {

// A text table loaded from written bytes, for as long as the object lives.
class UiTextAdapterTestTable {
public:
    explicit UiTextAdapterTestTable(std::vector<text_pack_writer::CellModel> cells) {
        text_pack_writer::TextTableModel model;
        model.languageName = "en";
        model.languageIndex = 0;
        model.cells = std::move(cells);
        const text_pack_writer::Bytes bytes = text_pack_writer::WriteTextTable(model);
        buffer_ = std::make_unique<pactool::AlignedBuffer>(bytes.size());
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        resource_ = static_cast<rk::ui::ResText*>(
            rk::fnd::ManagedResource::CreateSimple(rk::ui::ResText::GetTypeInfo(), "texts", &heap_));
        resource_->AddRef();
        resource_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
    }
    ~UiTextAdapterTestTable() {
        resource_->OnUnload(nullptr, 0);
        resource_->Release();
    }
    [[nodiscard]] rk::ui::ResText* Get() const { return resource_; }

private:
    pactool::HeapAllocator heap_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    rk::ui::ResText* resource_ = nullptr;
};

std::u16string UiTextAdapterTestVariable(const char* name) {
    std::u16string text(1, rk::ui::MakeTextTag(rk::ui::kTagVariable, static_cast<uint32_t>(std::strlen(name))));
    for (const char* c = name; *c != 0; ++c) text.push_back(static_cast<char16_t>(*c));
    return text;
}

TEST(UiTextAdapterTest, LookupsReadTheDatabaseWithVariablesRewrittenAndTagsDropped) {
    rk::ui::TextAppModule module;
    auto variables = std::make_shared<rk::ui::TextVariables>();
    variables->SetText("name", u"Ann");
    module.GetGlobalVariables()->Add(variables);
    const std::u16string icon(1, rk::ui::MakeTextTag(rk::ui::kTagIcon, 2));
    UiTextAdapterTestTable table({{"greet", u"Hi " + UiTextAdapterTestVariable("name") + u"!", {}, {}},
                                  {"press", u"Press " + icon + u"ab now", {}, {}},
                                  {"com_num02", u"COM 2", {}, {}}});
    module.OnResourceLoaded(table.Get());
    app::ScopedUiTextAdapter adapter;

    char16_t buffer[32];
    ASSERT_TRUE(GetUIText("greet", buffer, 32));
    EXPECT_EQ(std::u16string(buffer), u"Hi Ann!");
    ASSERT_TRUE(GetUIText("press", buffer, 32));
    EXPECT_EQ(std::u16string(buffer), u"Press  now");
    std::string utf8;
    GetUITextUtf8("greet", &utf8);
    EXPECT_EQ(utf8, "Hi Ann!");
    ASSERT_TRUE(GetComNumberText(2, buffer, 32));
    EXPECT_EQ(std::u16string(buffer), u"COM 2");

    EXPECT_TRUE(app::HasUiText("greet"));
    EXPECT_FALSE(app::HasUiText("missing"));

    // A missing key, and a buffer too small for the text.
    EXPECT_FALSE(GetUIText("missing", buffer, 32));
    EXPECT_EQ(buffer[0], u'\0');
    ASSERT_TRUE(GetUIText("greet", buffer, 4));
    EXPECT_EQ(std::u16string(buffer), u"Hi ");
    module.OnResourceUnloaded(table.Get());
}

TEST(UiTextAdapterTest, WithoutADatabaseNoKeyHasAText) {
    app::ScopedUiTextAdapter adapter;
    EXPECT_EQ(GetUiTextSource() != nullptr, true);
    char16_t buffer[8] = {u'x'};
    EXPECT_FALSE(GetUIText("greet", buffer, 8));
    std::u16string plain;
    ResolveText(u"plain", 5, &plain);
    EXPECT_EQ(plain, u"plain");
}

}  // namespace
