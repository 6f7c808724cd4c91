#include "engine/devtools/resource/resource_browser_view.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "engine/devtools/panekol/tool_tip.h"
#include "engine/resource/resource/managed_resource.h"

namespace {

using rk::dev::ResourceBrowserView;
using rk::dev::ResourcePage;

std::vector<std::string> pageLog;

class NamedResource final : public rk::fnd::ManagedResource {
public:
    NamedResource(const rk::fnd::ResourceTypeInfo* type, const char* name)
        : rk::fnd::ManagedResource(nullptr), label(name) {
        SetTypeInfo(type);
    }
    void OnLoad(void*, uint64_t, void*) override {}
    void OnUnload(void*, uint64_t) override {}
    std::string label;
};

// Logs what reaches it; `withSettings` false stands for a page without filter box and
// pack-file column.
class LoggingPage final : public ResourcePage {
public:
    LoggingPage(std::string name, bool withSettings) : name_(std::move(name)), withSettings_(withSettings) {}
    void SetToolTip(panekol::ToolTip* toolTip) override {
        if (withSettings_) pageLog.push_back(name_ + " tooltip " + (toolTip != nullptr ? "set" : "null"));
    }
    void SetPackfileColumnVisible(uint8_t visible) override {
        if (withSettings_) pageLog.push_back(name_ + " column " + std::to_string(visible));
    }
    void ShowResource(rk::fnd::ManagedResource* resource) override {
        const auto* named = dynamic_cast<const NamedResource*>(resource);
        pageLog.push_back(name_ + " show " + (named != nullptr ? named->label : "null"));
    }

private:
    std::string name_;
    bool withSettings_;
};

class ResourceBrowserViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        pageLog.clear();
        view_.AddType(&textures_, "Texture");
        view_.AddType(&models_, "Model");
    }
    rk::fnd::ManagedResource* Make(const rk::fnd::ResourceTypeInfo* type, const char* name) {
        return &resources_.emplace_back(type, name);
    }

    rk::fnd::ResourceTypeInfo textures_{};
    rk::fnd::ResourceTypeInfo models_{};
    rk::fnd::ResourceTypeInfo orphans_{};
    std::list<NamedResource> resources_;
    ResourceBrowserView view_{[this](const rk::fnd::ResourceTypeInfo* type) {
        return std::make_unique<LoggingPage>(type == &textures_ ? "textures" : "models", type == &textures_);
    }};
};

TEST_F(ResourceBrowserViewTest, SettingsBeforeAnySelectionReachTheFirstPageBuilt) {
    panekol::ToolTip toolTip;
    view_.SetToolTip(&toolTip);
    view_.SetPackfileColumnVisible(1);
    EXPECT_TRUE(pageLog.empty());
    view_.ShowResource(Make(&textures_, "title_bg"));
    EXPECT_EQ(pageLog, (std::vector<std::string>{"textures column 1", "textures tooltip set", "textures show title_bg"}));
    EXPECT_EQ(view_.GetTypeList().GetSelectedItem(), view_.GetTypeList().GetItem(0));
}

TEST_F(ResourceBrowserViewTest, WithoutAToolTipANewPageGetsOnlyTheColumnFlag) {
    view_.ShowResource(Make(&textures_, "a"));
    EXPECT_EQ(pageLog, (std::vector<std::string>{"textures column 0", "textures show a"}));
}

TEST_F(ResourceBrowserViewTest, SettingsPassToTheCurrentPageAndSurviveATypeChange) {
    view_.GetTypeList().SelectItem(0);
    pageLog.clear();
    view_.SetPackfileColumnVisible(1);
    panekol::ToolTip toolTip;
    view_.SetToolTip(&toolTip);
    EXPECT_EQ(pageLog, (std::vector<std::string>{"textures column 1", "textures tooltip set"}));
    pageLog.clear();
    // Another type: a fresh page that already carries both settings (this one ignores them).
    view_.ShowResource(Make(&models_, "stage"));
    EXPECT_EQ(pageLog, (std::vector<std::string>{"models show stage"}));
    view_.ShowResource(Make(&textures_, "b"));
    EXPECT_EQ(view_.IsPackfileColumnVisible(), 1u);
    EXPECT_EQ(view_.GetToolTip(), &toolTip);
}

TEST_F(ResourceBrowserViewTest, AResourceOfATypeWithoutARowStillReachesTheCurrentPage) {
    view_.ShowResource(Make(&models_, "stage"));
    ResourcePage* page = view_.GetCurrentPage();
    pageLog.clear();
    view_.ShowResource(Make(&orphans_, "lost"));
    EXPECT_EQ(view_.GetCurrentPage(), page);
    EXPECT_EQ(view_.GetTypeList().GetSelectedItem(), view_.GetTypeList().GetItem(1));
    EXPECT_EQ(pageLog, (std::vector<std::string>{"models show lost"}));
}

TEST_F(ResourceBrowserViewTest, AnotherResourceOfTheShownTypeKeepsItsPageAndTheTypeRowInView) {
    view_.GetTypeList().SetVisibleRowCount(1);
    view_.ShowResource(Make(&models_, "stage"));
    ResourcePage* page = view_.GetCurrentPage();
    EXPECT_EQ(view_.GetTypeList().GetTopIndex(), 1u);
    pageLog.clear();
    view_.ShowResource(Make(&models_, "sky"));
    EXPECT_EQ(view_.GetCurrentPage(), page);
    EXPECT_EQ(pageLog, (std::vector<std::string>{"models show sky"}));
}

TEST(ResourceBrowserViewAloneTest, AResourceOfAnUnknownTypeBeforeAnyPageChangesNothing) {
    ResourceBrowserView view(nullptr);
    rk::fnd::ResourceTypeInfo type{};
    NamedResource resource(&type, "x");
    view.ShowResource(&resource);
    EXPECT_EQ(view.GetCurrentPage(), nullptr);
    EXPECT_EQ(view.GetTypeList().GetSelectedItem(), nullptr);
}

}  // namespace
