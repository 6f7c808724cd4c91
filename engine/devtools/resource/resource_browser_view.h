#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/devtools/panekol/list_view.h"
#include "engine/devtools/resource/resource_page.h"

namespace rk::fnd {
struct ResourceTypeInfo;
}

namespace rk::dev {

// The "Classified" page of the resource viewer: the resource types on one side and the
// page of the selected type on the other. The tool-tip and the pack-file column setting
// are kept, so every page built later starts with them.
class ResourceBrowserView final : public panekol::Control {
public:
    // Builds the page of a type (null when the type has none).
    using PageFactory = std::function<std::unique_ptr<ResourcePage>(const fnd::ResourceTypeInfo* type)>;

    explicit ResourceBrowserView(PageFactory factory);

    // One row of the type list, tagged with the type's record.
    void AddType(const fnd::ResourceTypeInfo* type, const char* name);
    void ShowResource(fnd::ManagedResource* resource);
    void SetToolTip(panekol::ToolTip* toolTip);
    void SetPackfileColumnVisible(uint8_t visible);

    [[nodiscard]] panekol::ListView& GetTypeList() { return types_; }
    [[nodiscard]] ResourcePage* GetCurrentPage() const { return page_.get(); }
    [[nodiscard]] panekol::ToolTip* GetToolTip() const { return toolTip_; }
    [[nodiscard]] uint8_t IsPackfileColumnVisible() const { return packfileColumn_; }

private:
    void OnTypeSelected(panekol::ListViewItem* item);

    PageFactory factory_;
    panekol::ListView types_;
    std::unique_ptr<ResourcePage> page_;
    panekol::ToolTip* toolTip_ = nullptr;
    uint8_t packfileColumn_ = 0;
};

}  // namespace rk::dev
