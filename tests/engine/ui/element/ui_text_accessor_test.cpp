// Setting texts below an element: by name, on the first text element, and on all of them,
// with elements that show no text passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/element/ui_element.h"
#include "engine/ui/element/ui_text_accessor.h"
#include "tests/support/counting_allocator.h"

namespace rk::ui {
namespace {

using Log = std::vector<std::string>;

// A text element that writes down what it was asked.
class RecordingText final : public UIElement, public UITextTarget {
public:
    RecordingText(qel::fnd::IAllocator* allocator, std::string_view name, Log* log)
        : UIElement(allocator, name, nullptr), log_(log) {}
    UITextTarget* AsTextTarget() override { return this; }
    [[nodiscard]] bool IsReady() const override { return ready; }

    void SetLiteralText(std::string_view utf8) override { Add("literal", utf8); }
    void SetText(std::string_view key) override { Add("key", key); }
    void SetTextWithStyle(std::string_view key, std::string_view style) override {
        Add("styled", std::string(key) + "/" + std::string(style));
    }
    void ClearText() override { Add("clear", ""); }
    void SetVariable(std::string_view name, std::string_view value) override {
        Add("variable", std::string(name) + "=" + std::string(value));
    }
    void SetVariableText(std::string_view name, const char16_t* /*text*/, size_t length) override {
        Add("variable-text", std::string(name) + "#" + std::to_string(length));
    }
    void SetVariableKey(std::string_view name, std::string_view key) override {
        Add("variable-key", std::string(name) + "=" + std::string(key));
    }
    void ClearVariables() override { Add("clear-variables", ""); }
    void Refresh() override { Add("refresh", ""); }

    bool ready = true;

private:
    void Add(const char* what, std::string_view value) {
        log_->push_back(GetName() + " " + what + (value.empty() ? "" : " " + std::string(value)));
    }
    Log* log_;
};

class TextAccessorTest : public ::testing::Test {
protected:
    // root ── panel ── title (text)
    //      └─ score (text)
    void SetUp() override {
        root_ = Make<UIElement>("root", nullptr);
        auto* panel = Make<UIElement>("panel", nullptr);
        title_ = Make<RecordingText>("title", &log_);
        score_ = Make<RecordingText>("score", &log_);
        panel->AddChild(title_);
        root_->AddChild(panel);
        root_->AddChild(score_);
        for (UIElement* e : {static_cast<UIElement*>(panel), static_cast<UIElement*>(title_), static_cast<UIElement*>(score_)}) {
            e->Release();  // the tree holds them now
        }
    }
    void TearDown() override {
        root_->Release();
        EXPECT_EQ(heap_.LiveBlocks(), 0u);
    }

    template <class T, class... Args>
    T* Make(std::string_view name, Args... args) {
        auto* element = new (&heap_) T(&heap_, name, args...);
        element->AddRef();
        return element;
    }

    test_support::CountingAllocator heap_;
    UIElement* root_ = nullptr;
    RecordingText* title_ = nullptr;
    RecordingText* score_ = nullptr;
    Log log_;
};

TEST_F(TextAccessorTest, NamedOperationsFindTheirElementAndUnnamedOnesTheFirstText) {
    UITextAccessor texts(root_);
    texts.SetText("score", "result_score");
    texts.SetLiteralText("", "Hello");
    texts.SetTextWithStyle("title", "menu_title", "large");
    texts.ClearText("panel");  // not a text element
    texts.SetText("missing", "nothing");
    EXPECT_EQ(log_, (Log{"score key result_score", "title literal Hello", "title styled menu_title/large"}));
}

TEST_F(TextAccessorTest, AllOperationsReachEveryTextBelowTheRoot) {
    UITextAccessor texts(root_);
    texts.SetVariableAll("player", "Ann");
    const char16_t name[] = u"Bo";
    texts.SetVariableTextAll("rival", name, 2);
    texts.SetVariableKeyAll("rank", "rank_first");
    texts.ClearVariablesAll();
    texts.RefreshAll();
    EXPECT_EQ(log_, (Log{"title variable player=Ann", "score variable player=Ann", "title variable-text rival#2",
                         "score variable-text rival#2", "title variable-key rank=rank_first",
                         "score variable-key rank=rank_first", "title clear-variables", "score clear-variables",
                         "title refresh", "score refresh"}));
    // Below another element only that element's texts are reached.
    log_.clear();
    UITextAccessor panelTexts(root_->GetChildren()[0]);
    panelTexts.RefreshAll();
    EXPECT_EQ(log_, (Log{"title refresh"}));
}

TEST_F(TextAccessorTest, ReadyOnlyWhenEveryElementBelowIs) {
    UITextAccessor texts(root_);
    EXPECT_TRUE(texts.AreAllReady());
    title_->ready = false;
    EXPECT_FALSE(texts.AreAllReady());
    EXPECT_TRUE(UITextAccessor(score_).AreAllReady());
}

}  // namespace
}  // namespace rk::ui
