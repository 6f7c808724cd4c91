// The game's UI text interface and the tag listeners it makes for text textures.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"
#include "src/overlay/system/text/app_ui_text_interface.h"
#include "src/overlay/system/text/text_manager.h"

namespace app::text {
namespace {

TEST(AppUITextInterface, ListenersJoinTheGlobalVariablesWhileTheyLive) {
    rk::ui::TextAppModule module;
    TextManager manager;
    AppUITextInterface texts(manager);
    std::shared_ptr<rk::ui::TextListenerObject> made = texts.CreateTextListener();
    auto* listener = dynamic_cast<AppTextListener*>(made.get());
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(&listener->GetManager(), &manager);
    listener->GetVariables().SetUtf8Text("rival", "Zed");
    std::u16string value;
    EXPECT_TRUE(module.GetGlobalVariables()->GetValue("rival", &value));
    EXPECT_EQ(value, u"Zed");
    made.reset();
    EXPECT_FALSE(module.GetGlobalVariables()->GetValue("rival", &value));
}

TEST(AppUITextInterface, UnknownKeysAndIconsFindNothing) {
    rk::ui::TextAppModule module;
    TextManager manager;
    AppUITextInterface texts(manager);
    EXPECT_FALSE(texts.GetText("no_such_key").Found());
    EXPECT_EQ(texts.GetText("no_such_key").length, rk::ui::UIText::kNotFound);
    EXPECT_FALSE(texts.GetTextInSet("no_such_key", 7).Found());
    EXPECT_EQ(texts.FindFont("no_such_font"), nullptr);
    AppTextListener listener(manager);
    float width = -1.0f;
    float height = -1.0f;
    // A button icon is not a key image; a key image the database lacks has no size.
    EXPECT_FALSE(listener.ResolveObject("button_decide", {}, &width, &height));
    EXPECT_FALSE(listener.ResolveObject("keyboard_space", {}, &width, &height));
    EXPECT_EQ(width, -1.0f);
}

}  // namespace
}  // namespace app::text
