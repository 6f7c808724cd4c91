// The program's layout programs and text database for its UI manager: made on the renderer's
// device over the image's text tables, in the game's language when the database has it, and
// taken back from the UI manager before they go.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_system.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/text/text_app_module.h"
#include "src/app/ui_modules.h"
#include "tests/src/app/legacy_screen_picture.h"

namespace ui_modules_test {

class UiModulesTest : public app_picture::LegacyScreenPicture {
protected:
    void SetUp() override {
        LegacyScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        rk::fnd::MessageManager::GetSingletonNode().instance = rk::fnd::MessageManager::Create();
        rk::game::GameObjectSystemDesc desc;
        desc.objectHeapSize = 1 << 20;
        desc.componentHandleCount = 256;
        rk::game::GameObjectSystem::SetDescription(desc);
        ASSERT_NE(rk::game::GameObjectSystem::Create(&heap_), nullptr);
        game_ = new (&heap_) rk::game::GameManager(&heap_, nullptr);
        game_->AddRef();
        ui_ = static_cast<rk::ui::UIManager*>(
            rk::game::GameServiceClass::Instantiate(rk::ui::UIManager::GetStaticClass(), &heap_));
        ASSERT_NE(ui_, nullptr);
        game_->AddService(ui_);
    }

    void TearDown() override {
        modules_.Stop();
        if (game_ != nullptr) {
            game_->RemoveService(ui_);
            game_->Release();
            rk::game::GameObjectSystem::Destroy();
            qel::fnd::SingletonNode& node = rk::fnd::MessageManager::GetSingletonNode();
            node.destroy(node.instance);
            node.instance = nullptr;
        }
        LegacyScreenPicture::TearDown();
    }

    // The text of a key as the program's lookups find it, in UTF-8 for the messages.
    static bool HasText(const char* key) { return rk::ui::FindTextProject(key) != nullptr; }

    app::UiModules modules_;
    rk::game::GameManager* game_ = nullptr;
    rk::ui::UIManager* ui_ = nullptr;
};

// The UI manager draws with the programs made on the device, and the texts are found in the
// game's language, or in the first language of the database when it has no texts in that one.
TEST_F(UiModulesTest, TheUiManagerDrawsWithTheProgramsAndTheTextsFollowTheGameLanguage) {
    struct Case {
        const char* game;
        const char* texts;
    };
    for (const Case& c : {Case{"ja", "ja"}, Case{"en", "en"}, Case{"fr", "en"}, Case{nullptr, "en"}}) {
        SCOPED_TRACE(c.game != nullptr ? c.game : "no language");
        ASSERT_TRUE(modules_.Start(game_, c.game));
        ASSERT_NE(ui_->GetModule(), nullptr);
        EXPECT_NE(ui_->GetModule()->GetShaders(), nullptr);
        EXPECT_EQ(modules_.GetTexts().GetLanguage(), c.texts);
        EXPECT_TRUE(HasText("MENU_later_notice"));
    }
}

// A run that never paints reads the texts but makes no programs: the UI manager has none.
TEST_F(UiModulesTest, ARunThatNeverPaintsReadsTheTextsWithoutPrograms) {
    ASSERT_TRUE(modules_.Start(game_, "en", app::UiModules::Painting::kNever));
    EXPECT_EQ(ui_->GetModule(), nullptr);
    EXPECT_TRUE(HasText("MENU_later_notice"));
    ASSERT_TRUE(modules_.Start(game_, "en", app::UiModules::Painting::kPaints));
    EXPECT_NE(ui_->GetModule(), nullptr);
}

// Once stopped, the UI manager holds no programs that are gone and no lookup reads the texts.
TEST_F(UiModulesTest, StoppingTakesTheProgramsBackAndLetsGoOfTheTexts) {
    ASSERT_TRUE(modules_.Start(game_, "en"));
    modules_.Stop();
    EXPECT_EQ(ui_->GetModule(), nullptr);
    EXPECT_FALSE(HasText("MENU_later_notice"));
    modules_.Stop();
    EXPECT_EQ(ui_->GetModule(), nullptr);
}

}  // namespace ui_modules_test
