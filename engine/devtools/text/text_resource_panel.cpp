#include "engine/devtools/text/text_resource_panel.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/string/text_conversion.h"
#include "engine/devtools/panekol/list_view.h"
#include "engine/devtools/panekol/tool_tip.h"
#include "engine/devtools/tool/registration_lists.h"
#include "engine/ui/text/res_text.h"
#include "engine/ui/text/text_variables.h"

namespace rk::dbg {

namespace {

constexpr char kFilterToolTip[] = "CellIDを絞りこみます";
constexpr char kCategory[] = "Text";
// UTF-8 takes at most three bytes for one UTF-16 unit.
constexpr size_t kUtf8BytesPerUnit = 3;

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(static_cast<unsigned char>(a)) == lower(static_cast<unsigned char>(b)); }) !=
           text.end();
}

template <class T>
panekol::Control* CreatePage() {
    return new T();
}

}  // namespace

// --- Resource list -----------------------------------------------------------------------------

TextResourceListView::TextResourceListView() {
    AddColumnAligned("セル数", kCountWidth, kRightAligned);
    AddColumnAligned("言語", kLanguageWidth, kLeftAligned);
    AddColumnAligned("Version", kCountWidth, kRightAligned);
}

std::string TextResourceListView::GetCellText(const ui::ResText& resource, uint32_t column) {
    const bool valid = resource.IsValid();
    switch (column) {
        case kName:
            return resource.GetName() != nullptr ? resource.GetName() : "";
        case kCellCount:
            return std::to_string(valid ? resource.GetEntries().size() : 0);
        case kLanguage:
            return valid && resource.GetLanguageName() != nullptr ? resource.GetLanguageName() : "";
        case kVersion:
            return std::to_string(valid ? ui::ResText::kVersion : 0);
        default:
            return "";
    }
}

void TextResourceListView::Fill(const std::vector<ui::ResText*>& resources) {
    Clear();
    for (ui::ResText* resource : resources) {
        auto row = std::make_unique<panekol::ListViewItem>();
        for (uint32_t column = kName; column <= kVersion; ++column) row->SetText(column, GetCellText(*resource, column));
        row->userData = resource;
        Add(std::move(row));
    }
}

// --- Cell panel --------------------------------------------------------------------------------

TextResourcePanel::TextResourcePanel() {
    auto side = std::make_unique<panekol::Panel>();
    side->SetSize(kCellSideWidth, 0);
    side->SetDock(panekol::Dock::kLeft);
    auto filter = std::make_unique<panekol::Control>();
    filter->SetDock(panekol::Dock::kTop);
    filter_ = side->AddChild(std::move(filter));
    auto cells = std::make_unique<panekol::ListView>();
    cells->SetDock(panekol::Dock::kFill);
    cells->AddColumn("CellID", kCellIdWidth);
    cells_ = static_cast<panekol::ListView*>(side->AddChild(std::move(cells)));
    AddChild(std::move(side));
    auto display = std::make_unique<panekol::Control>();
    display->SetDock(panekol::Dock::kFill);
    display_ = AddChild(std::move(display));

    cells_->AddColumnClickHandler([this](panekol::Control*, uint32_t column) {
        sorting_ = sorting_ == panekol::ListView::kDescending ? panekol::ListView::kAscending
                                                              : panekol::ListView::kDescending;
        cells_->SetItemSorter(std::make_unique<panekol::ListViewColumnSorter>(column));
        cells_->SetSorting(sorting_);
        cells_->Sort();
    });
    cells_->AddSelectionHandler([this](panekol::ListView*, panekol::ListViewItem* item) {
        ShowCell(item != nullptr ? static_cast<const ui::TextEntry*>(item->userData) : nullptr);
    });
}

void TextResourcePanel::SetToolTip(panekol::ToolTip* toolTip) {
    if (toolTip != nullptr) toolTip->SetToolTip(filter_, kFilterToolTip);
}

void TextResourcePanel::SetFilter(std::string filter) {
    filter_->SetText(std::move(filter));
    ShowResource(shown_);
}

void TextResourcePanel::ShowResource(fnd::ManagedResource* resource) {
    cells_->Clear();
    auto* text = dynamic_cast<ui::ResText*>(resource);
    if (text == nullptr) return;
    shown_ = text;
    const std::string& filter = filter_->GetText();
    for (const ui::TextEntry& entry : text->GetEntries()) {
        const std::string_view id = entry.key != nullptr ? entry.key : "";
        if (!filter.empty() && !ContainsIgnoringCase(id, filter)) continue;
        panekol::ListViewItem* row = cells_->AddText(std::string(id));
        row->userData = const_cast<ui::TextEntry*>(&entry);
    }
}

std::string TextResourcePanel::PlainText(std::u16string_view text) {
    std::u16string units;
    for (ui::TextCursor cursor(text.data(), text.size(), false); !cursor.AtEnd(); cursor.Next()) {
        units.push_back(*cursor.Position());
    }
    std::string utf8(units.size() * kUtf8BytesPerUnit + 1, '\0');
    const uint64_t written = qel::ut::ConvertUtf16ToUtf8(utf8.data(), units.c_str(), utf8.size());
    utf8.resize(std::min<uint64_t>(written, utf8.size()));
    while (!utf8.empty() && utf8.back() == '\0') utf8.pop_back();
    return utf8;
}

void TextResourcePanel::ShowCell(const ui::TextEntry* entry) {
    display_->SetText(entry != nullptr && !entry->text.empty() ? PlainText(entry->text) : std::string());
}

void RegisterTextDevTools(dev::RegistrationLists* lists) {
    lists->resourcePages.push_back({kCategory, &ui::ResText::GetTypeInfo, &CreatePage<TextResourcePanel>});
    lists->resourcePages.push_back({kCategory, &ui::ResText::GetTypeInfo, &CreatePage<TextResourceListView>});
}

}  // namespace rk::dbg
