#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/devtools/tool/tool_list_view.h"
#include "engine/devtools/tool/tool_panel.h"

namespace panekol {
class ListView;
}

namespace rk::dev {
struct RegistrationLists;
}

namespace rk::ui {
class ResText;
struct TextEntry;
}  // namespace rk::ui

namespace rk::dbg {

// The resource browser's list of loaded text resources: name, cell count, language and
// format version.
class TextResourceListView final : public ToolListView {
public:
    enum Column : uint32_t { kName = 0, kCellCount = 1, kLanguage = 2, kVersion = 3 };
    static constexpr int32_t kCountWidth = 50;
    static constexpr int32_t kLanguageWidth = 80;
    static constexpr int32_t kRightAligned = 1;
    static constexpr int32_t kLeftAligned = 0;

    TextResourceListView();
    void Fill(const std::vector<ui::ResText*>& resources);
    // A resource of another version shows as an empty one.
    [[nodiscard]] static std::string GetCellText(const ui::ResText& resource, uint32_t column);
};

// The cells of one text resource, narrowed by cell id, and the selected cell's text with
// its inline tags left out.
class TextResourcePanel final : public ToolPanel {
public:
    static constexpr int32_t kCellSideWidth = 200;
    static constexpr int32_t kCellIdWidth = 160;

    TextResourcePanel();

    void SetToolTip(panekol::ToolTip* toolTip) override;
    // Not a text resource: the cell list is emptied and nothing is shown.
    void ShowResource(fnd::ManagedResource* resource) override;
    // The filter box's text changed: the cells are listed again.
    void SetFilter(std::string filter);

    [[nodiscard]] panekol::ListView& GetCellList() const { return *cells_; }
    [[nodiscard]] const panekol::Control& GetFilterBox() const { return *filter_; }
    [[nodiscard]] const panekol::Control& GetDisplay() const { return *display_; }

    // The code units of a text without its inline tags, as UTF-8.
    [[nodiscard]] static std::string PlainText(std::u16string_view text);

private:
    void ShowCell(const ui::TextEntry* entry);

    ui::ResText* shown_ = nullptr;
    panekol::Control* filter_ = nullptr;
    panekol::ListView* cells_ = nullptr;
    panekol::Control* display_ = nullptr;
    int32_t sorting_ = panekol::ListView::kDescending;
};

// The text resource's page and list in the resource browser, category "Text".
void RegisterTextDevTools(dev::RegistrationLists* lists);

}  // namespace rk::dbg
