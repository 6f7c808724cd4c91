// A kept text operation and its variables replayed onto the text elements below an element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/element/ui_element.h"
#include "engine/ui/element/ui_text_accessor.h"
#include "engine/ui/text/text_settings_record.h"
#include "tests/support/counting_allocator.h"

namespace rk::ui {
namespace {

using Calls = std::vector<std::string>;

// A text element that writes down the calls it gets.
class CallLogText final : public UIElement, public UITextTarget {
public:
    CallLogText(qel::fnd::IAllocator* allocator, std::string_view name, Calls* calls)
        : UIElement(allocator, name, nullptr), calls_(calls) {}
    UITextTarget* AsTextTarget() override { return this; }
    void SetLiteralText(std::string_view utf8) override { Log("literal " + std::string(utf8)); }
    void SetText(std::string_view key) override { Log("key " + std::string(key)); }
    void SetTextWithStyle(std::string_view key, std::string_view style) override {
        Log("styled " + std::string(key) + "/" + std::string(style));
    }
    void ClearText() override { Log("clear"); }
    void SetVariable(std::string_view name, std::string_view value) override {
        Log("variable " + std::string(name) + "=" + std::string(value));
    }
    void SetVariableText(std::string_view name, const char16_t*, size_t length) override {
        Log("variable-text " + std::string(name) + "#" + std::to_string(length));
    }
    void SetVariableKey(std::string_view name, std::string_view key) override {
        Log("variable-key " + std::string(name) + "=" + std::string(key));
    }
    void ClearVariables() override { Log("clear-variables"); }
    void Refresh() override {}

private:
    void Log(std::string call) { calls_->push_back(std::move(call)); }
    Calls* calls_;
};

class TextSettingsRecordTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = new (&heap_) UIElement(&heap_, "root", nullptr);
        root_->AddRef();
        auto* text = new (&heap_) CallLogText(&heap_, "label", &calls_);
        text->AddRef();
        root_->AddChild(text);
        text->Release();
    }
    void TearDown() override {
        root_->Release();
        EXPECT_EQ(heap_.LiveBlocks(), 0u);
    }

    test_support::CountingAllocator heap_;
    UIElement* root_ = nullptr;
    Calls calls_;
};

TEST_F(TextSettingsRecordTest, TheOperationThenClearedAndKeptVariablesInOrder) {
    TextSettingsRecord record;
    record.SetTextWithStyle("label", "menu_title", "large");
    record.AddVariable("player", "Ann");
    record.AddVariableText("rival", u"Bo");
    record.AddVariableKey("stage", "stage_name_3");
    UITextAccessor texts(root_);
    record.Apply(texts);
    EXPECT_EQ(calls_, (Calls{"styled menu_title/large", "clear-variables", "variable player=Ann",
                             "variable-text rival#2", "variable-key stage=stage_name_3"}));
}

TEST_F(TextSettingsRecordTest, ALaterOperationReplacesTheEarlierOne) {
    struct Case {
        const char* name;
        void (*set)(TextSettingsRecord&);
        Calls calls;
    };
    const Case cases[] = {
        {"literal on the first text", [](TextSettingsRecord& r) { r.SetLiteralText("", "Hi", 7); },
         {"literal Hi", "clear-variables"}},
        {"key", [](TextSettingsRecord& r) { r.SetText("label", "result"); }, {"key result", "clear-variables"}},
        {"clear", [](TextSettingsRecord& r) { r.ClearText("label"); }, {"clear", "clear-variables"}},
        {"reset: variables cleared only", [](TextSettingsRecord& r) { r.Reset(); }, {"clear-variables"}},
    };
    for (const Case& c : cases) {
        TextSettingsRecord record;
        record.SetText("label", "first");
        c.set(record);
        calls_.clear();
        UITextAccessor texts(root_);
        record.Apply(texts);
        EXPECT_EQ(calls_, c.calls) << c.name;
    }
}

}  // namespace
}  // namespace rk::ui
