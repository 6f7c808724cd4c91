// The options pop-up's question after new display settings: twenty seconds counted down in
// its text, doing nothing answers no, and yes, no and cancel answer at once.
#include "src/overlay/mydata/mydata_option_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::ui::MydataOption_Popup;
using app::ui::OptionView;

class CountdownView final : public OptionView {
public:
    void SetText(const char*, const char*) override {}
    void SetLiteral(const char*, std::string_view) override {}
    void SetCastVisible(const char*, const char*, bool) override {}
    void SetLayerVisible(const char*, bool) override {}
    void Play(const char*, const char*) override {}
    void SetTextVariable(const char* element, const char* variable, std::string_view value) override {
        if (std::string_view(element) == "sysf_popup_help" && std::string_view(variable) == "graphic_count") {
            shown.emplace_back(value);
        }
    }
    void Cue(const char*) override {}
    std::vector<std::string> shown;
};

constexpr int kSecond = MydataOption_Popup::kFramesPerSecond;

// Frames until the pop-up has closed; -1 when it is still open after `limit`.
int FramesUntilClosed(MydataOption_Popup& popup, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        if (popup.Update(0)) return frame;
    }
    return -1;
}

TEST(DisplayConfirmPopupTest, DoingNothingForTwentySecondsAnswersNo) {
    CountdownView view;
    MydataOption_Popup popup(view);
    popup.Enter(app::ui::kPopupDisplayConfirm);
    ASSERT_TRUE(popup.HasYesNo());
    EXPECT_EQ(popup.GetAnswer(), MydataOption_Popup::kButtonNo) << "the cursor starts on no";
    popup.MoveCursor(1);
    ASSERT_EQ(popup.GetAnswer(), MydataOption_Popup::kButtonYes);
    ASSERT_FALSE(view.shown.empty());
    EXPECT_EQ(view.shown.front(), "20");

    EXPECT_EQ(FramesUntilClosed(popup, 20 * kSecond - 1), -1) << "still open a frame before the end";
    const int closedAfter = FramesUntilClosed(popup, 5);
    EXPECT_EQ(closedAfter, 2) << "the last second ends, then the window closes";
    EXPECT_EQ(popup.GetAnswer(), MydataOption_Popup::kButtonNo) << "the time running out counts as no";
    EXPECT_EQ(view.shown.back(), "0");
    EXPECT_EQ(view.shown[1], "19");
}

TEST(DisplayConfirmPopupTest, YesAndCancelAnswerAtOnce) {
    struct Case {
        bool cancel;
        int32_t answer;
    };
    for (const Case c : {Case{false, MydataOption_Popup::kButtonYes}, Case{true, MydataOption_Popup::kCancelled}}) {
        CountdownView view;
        MydataOption_Popup popup(view);
        popup.Enter(app::ui::kPopupDisplayConfirm);
        popup.MoveCursor(1);
        if (c.cancel) popup.Cancel();
        else popup.Decide();
        EXPECT_EQ(FramesUntilClosed(popup, 2), 1);
        EXPECT_EQ(popup.GetAnswer(), c.answer);
    }
}

}  // namespace
