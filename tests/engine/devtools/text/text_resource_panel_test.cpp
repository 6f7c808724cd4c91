// The text resource viewer: cells narrowed by id (any case), a cell's text shown without
// its inline tags, header clicks toggling the order, and the resource list's columns.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/devtools/panekol/list_view.h"
#include "engine/devtools/panekol/tool_tip.h"
#include "engine/devtools/text/text_resource_panel.h"
#include "engine/devtools/tool/registration_lists.h"
#include "engine/ui/text/res_text.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/text_pack_writer.h"

namespace rk::dbg {
namespace {

// A text resource loaded from bytes of our writer.
class LoadedText {
public:
    explicit LoadedText(const text_pack_writer::Bytes& bytes)
        : buffer_(std::make_unique<pactool::AlignedBuffer>(bytes.size())) {
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        resource_ = static_cast<ui::ResText*>(
            fnd::ManagedResource::CreateSimple(ui::ResText::GetTypeInfo(), "menu_en", &heap_));
        resource_->AddRef();
        resource_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
    }
    ~LoadedText() {
        resource_->OnUnload(nullptr, 0);
        resource_->Release();
    }
    LoadedText(const LoadedText&) = delete;
    LoadedText& operator=(const LoadedText&) = delete;
    [[nodiscard]] ui::ResText* Get() const { return resource_; }

private:
    pactool::HeapAllocator heap_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    ui::ResText* resource_ = nullptr;
};

// A variable tag: kind 1 with a three-unit payload.
const std::u16string kNameTag = u"\xE061" u"who";

text_pack_writer::TextTableModel MenuTable(uint8_t version = 6) {
    text_pack_writer::TextTableModel table;
    table.version = version;
    table.languageName = "en";
    table.cells = {{"menu_start", u"Start", {}, {}},
                   {"MENU_QUIT", u"Quit", {}, {}},
                   {"greeting", u"Hello " + kNameTag + u"!", {}, {}},
                   {"empty", u"", {}, {}}};
    return table;
}

std::vector<std::string> Ids(const panekol::ListView& list) {
    std::vector<std::string> ids;
    for (uint64_t i = 0; i < list.GetItemCount(); ++i) ids.push_back(list.GetItem(i)->GetText(0));
    return ids;
}

TEST(TextResourcePanelTest, CellsAreNarrowedByIdIgnoringCase) {
    LoadedText text(text_pack_writer::WriteTextTable(MenuTable()));
    TextResourcePanel panel;
    panel.ShowResource(text.Get());
    EXPECT_EQ(Ids(panel.GetCellList()).size(), 4u);
    panel.SetFilter("menu");
    EXPECT_EQ(Ids(panel.GetCellList()), (std::vector<std::string>{"menu_start", "MENU_QUIT"}));
    panel.SetFilter("");
    EXPECT_EQ(Ids(panel.GetCellList()).size(), 4u);
    panel.ShowResource(nullptr);  // not a text resource
    EXPECT_EQ(panel.GetCellList().GetItemCount(), 0u);

    panekol::ToolTip tips;
    panel.SetToolTip(&tips);
    EXPECT_FALSE(tips.GetToolTip(&panel.GetFilterBox()).empty());
}

TEST(TextResourcePanelTest, ACellShowsItsTextWithoutTags) {
    LoadedText text(text_pack_writer::WriteTextTable(MenuTable()));
    TextResourcePanel panel;
    panel.ShowResource(text.Get());
    panel.GetCellList().SelectItem(2);
    EXPECT_EQ(panel.GetDisplay().GetText(), "Hello !");
    panel.GetCellList().SelectItem(3);
    EXPECT_EQ(panel.GetDisplay().GetText(), "");
}

TEST(TextResourcePanelTest, HeaderClicksToggleTheOrderStartingAscending) {
    LoadedText text(text_pack_writer::WriteTextTable(MenuTable()));
    TextResourcePanel panel;
    panel.ShowResource(text.Get());
    panel.GetCellList().ClickColumn(0);
    EXPECT_EQ(panel.GetCellList().GetSorting(), panekol::ListView::kAscending);
    EXPECT_EQ(Ids(panel.GetCellList()).front(), "MENU_QUIT");
    panel.GetCellList().ClickColumn(0);
    EXPECT_EQ(panel.GetCellList().GetSorting(), panekol::ListView::kDescending);
    EXPECT_EQ(Ids(panel.GetCellList()).front(), "menu_start");
}

TEST(TextResourcePanelTest, ResourceRowsShowCountLanguageAndVersion) {
    LoadedText good(text_pack_writer::WriteTextTable(MenuTable()));
    LoadedText old(text_pack_writer::WriteTextTable(MenuTable(5)));
    struct Case {
        const ui::ResText* resource;
        const char* count;
        const char* language;
        const char* version;
    };
    for (const Case& c : {Case{good.Get(), "4", "en", "6"}, Case{old.Get(), "0", "", "0"}}) {
        EXPECT_EQ(TextResourceListView::GetCellText(*c.resource, TextResourceListView::kName), "menu_en");
        EXPECT_EQ(TextResourceListView::GetCellText(*c.resource, TextResourceListView::kCellCount), c.count);
        EXPECT_EQ(TextResourceListView::GetCellText(*c.resource, TextResourceListView::kLanguage), c.language);
        EXPECT_EQ(TextResourceListView::GetCellText(*c.resource, TextResourceListView::kVersion), c.version);
    }
    dev::RegistrationLists lists;
    RegisterTextDevTools(&lists);
    ASSERT_EQ(lists.resourcePages.size(), 2u);
    EXPECT_EQ(lists.resourcePages[0].type(), ui::ResText::GetTypeInfo());
}

}  // namespace
}  // namespace rk::dbg
