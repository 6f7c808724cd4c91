#include "src/ui/topmenu/obj_main_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/task_manager.h"
#include "src/ui/activeusername/obj_active_user_name.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/topmenu/object_menu_screen.h"
#include "src/ui/topmenu/panel_menu.h"
#include "src/ui/topmenu/top_menus.h"
#include "src/ui/topmenu/obj_connect_internet_popup.h"
#include "src/ui/topmenu/auto_difficulty_question.h"
#include "src/ui/mainmenu/ui_index.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace obj_main_menu_test {

using Direction = ObjMainMenu::Direction;
using State = ObjMainMenu::State;
constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }

struct MoveCase {
    uint8_t item;
    Direction direction;
    uint8_t expected;
};
class MainMenuCursorTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MainMenuCursorTest, MovesOverTwoRowsOfThree) {
    EXPECT_EQ(ObjMainMenu::MoveCursor(GetParam().item, GetParam().direction), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MainMenuCursorTest,
    ::testing::Values(MoveCase{0, Direction::kUp, 3}, MoveCase{0, Direction::kDown, 3}, MoveCase{4, Direction::kUp, 1},
                      MoveCase{5, Direction::kDown, 2}, MoveCase{0, Direction::kLeft, 2},
                      MoveCase{3, Direction::kLeft, 5}, MoveCase{4, Direction::kLeft, 3},
                      MoveCase{2, Direction::kRight, 0}, MoveCase{5, Direction::kRight, 3},
                      MoveCase{1, Direction::kRight, 2}));

uint32_t g_localPlayers = 1;
bool g_online = false;
uint32_t LocalPlayers() { return g_localPlayers; }
bool Online() { return g_online; }

// The menu without its layout, inside a running menu sequence whose requests the test reads
// back from the sequence's history.
class MainMenuTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        g_localPlayers = 1;
        g_online = false;
        RegisterTopMenus();
        sequence_ = new MainMenuSeq(nullptr, SequenceGame(), 1);
        sequence_->Update();
        ASSERT_EQ(sequence_->GetState(), MainMenuSeq::kStateRun);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        if (sequence_ != nullptr) TaskBase::Kill(sequence_);
        for (uint32_t id = 0; id < MainMenuSeq::kScreenCount; ++id) (void)MainMenuSeq::SetScreenCreator(id, nullptr);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    // The game the sequence makes its screens in; none: the tests make the menu themselves.
    [[nodiscard]] virtual rk::game::GameManager* SequenceGame() const { return nullptr; }
    void Make(uint8_t firstItem = 0, bool returning = false) {
        menu_ = static_cast<ObjMainMenu*>(ObjMainMenu::Create(&heap_));
        menu_->SetSetup(static_cast<uint16_t>((returning ? 1 : 0) | (firstItem << 8)));
        menu_->SetEnvironment(MenuEnvironment{&LocalPlayers, &Online});
        game_->AddGameObject(menu_);
        menu_->Step(0);
        ASSERT_EQ(menu_->GetState(), State::kSelection);
    }
    // The screen id the menu asked the sequence for, once the sequence has run the request.
    uint32_t RequestedScreen() {
        sequence_->Update();
        return sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1);
    }

    MainMenuSeq* sequence_ = nullptr;
    ObjMainMenu* menu_ = nullptr;
};

TEST_F(MainMenuTest, StartsOnTheRememberedItem) {
    Make(ObjMainMenu::kItemLessons, true);
    EXPECT_EQ(menu_->GetCurrentItem(), ObjMainMenu::kItemLessons);
}

// A program that shuts down ends the task tree before the game objects: the menu's drawing,
// a task, is gone by the time the menu goes, and the menu must not reach it then.
TEST_F(MainMenuTest, TheMenuOutlivesItsDrawingWhenTheTasksEndFirst) {
    Make();
    TaskManager::KillAll();
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    sequence_ = nullptr;
    menu_->Kill();
    game_->RemoveKilledObjects();
    menu_ = nullptr;
}

TEST_F(MainMenuTest, TogetherNeedsTwoPlayersButTheCursorCrossesIt) {
    Make(ObjMainMenu::kItemSolo);
    EXPECT_FALSE(menu_->IsItemAvailable(ObjMainMenu::kItemTogether));
    menu_->Step(Slot(menu_action::kRight));
    EXPECT_EQ(menu_->GetCurrentItem(), ObjMainMenu::kItemTogether);
    EXPECT_EQ(menu_->GetSounds().cursor, 1u);
    menu_->Step(Slot(menu_action::kAdvance));
    EXPECT_EQ(menu_->GetSounds().refuse, 1u);
    EXPECT_EQ(menu_->GetState(), State::kSelection);
    menu_->Step(Slot(menu_action::kRight));
    EXPECT_EQ(menu_->GetCurrentItem(), ObjMainMenu::kItemStory);
    g_localPlayers = 2;
    menu_->Step(0);
    EXPECT_TRUE(menu_->IsItemAvailable(ObjMainMenu::kItemTogether));
}

// The note bar says why an item is out of reach: together without a second player, online
// without a hub; an item in reach shows its own note.
struct NoteCase {
    uint8_t item;
    uint32_t players;
    bool online;
    const char* note;
};
class MainMenuNoteTest : public MainMenuTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(MainMenuNoteTest, TheNoteSaysWhyAnItemIsOutOfReach) {
    g_localPlayers = GetParam().players;
    g_online = GetParam().online;
    Make(GetParam().item);
    EXPECT_STREQ(menu_->GetShownNote(), GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(Table, MainMenuNoteTest,
                         ::testing::Values(NoteCase{ObjMainMenu::kItemTogether, 1, false, "main_note02_unable"},
                                           NoteCase{ObjMainMenu::kItemTogether, 2, false, "main_note02"},
                                           NoteCase{ObjMainMenu::kItemOnline, 2, false, "main_note04_unable"},
                                           NoteCase{ObjMainMenu::kItemOnline, 1, true, "main_note04"},
                                           NoteCase{ObjMainMenu::kItemSolo, 1, false, "main_note01"}));

TEST_F(MainMenuTest, TheNoteFollowsTheCursorAndAPadPluggedIn) {
    Make(ObjMainMenu::kItemSolo);
    menu_->Step(Slot(menu_action::kRight));
    EXPECT_STREQ(menu_->GetShownNote(), "main_note02_unable");
    g_localPlayers = 2;
    menu_->Step(0);
    EXPECT_STREQ(menu_->GetShownNote(), "main_note02") << "a second pad brings the item in reach";
    menu_->Step(Slot(menu_action::kLeft));
    menu_->Step(Slot(menu_action::kDown));
    EXPECT_STREQ(menu_->GetShownNote(), "main_note04_unable");
    g_localPlayers = 1;
    menu_->Step(0);
    menu_->Step(Slot(menu_action::kRight));
    menu_->Step(Slot(menu_action::kUp));
    EXPECT_STREQ(menu_->GetShownNote(), "main_note02_unable") << "the pad pulled out puts it out of reach again";
}

TEST_F(MainMenuTest, OfflineTheOnlineItemBuzzes) {
    Make(ObjMainMenu::kItemOnline);
    menu_->Step(Slot(menu_action::kAdvance));
    EXPECT_EQ(menu_->GetSounds().refuse, 1u);
    EXPECT_EQ(menu_->GetConnectPopup(), nullptr);
}

TEST_F(MainMenuTest, SoloLeavesForTheSoloMenuAndRemembersTheItem) {
    Make(ObjMainMenu::kItemSolo);
    menu_->Step(Slot(menu_action::kAdvance));
    EXPECT_EQ(menu_->GetState(), State::kIdle);
    EXPECT_EQ(RequestedScreen(), 3u);
    EXPECT_EQ(MenuSelectionState::GetFirstValue(), 7u);
    EXPECT_EQ(MenuSelectionState::GetSecondValue(), 1u);
    EXPECT_EQ(MenuSelectionState::GetOptionA(), 1);
    EXPECT_EQ(MenuSelectionState::GetMode(), 0u);
}

// The main menu heads its screen with the main title alone and takes the header along when
// it leaves for another menu.
TEST_F(MainMenuTest, TheHeaderNamesTheMainMenuAndLeavesWithIt) {
    struct HeaderOut final : rk::game::GameObject {
        explicit HeaderOut(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetLayer(TopMenuScreen::kLayer); }
        bool DispatchMessage(rk::fnd::Message& message) override {
            if (message.GetId() == MsgIndexPlayIndexAnimation::kId) {
                const auto& play = static_cast<const MsgIndexPlayIndexAnimation&>(message);
                main = play.mainAnimation;
                sub = play.subAnimation;
                ++count;
            }
            return GameObject::DispatchMessage(message);
        }
        const char* main = nullptr;
        const char* sub = nullptr;
        int count = 0;
    };
    auto* listener = new (&heap_) HeaderOut(&heap_);
    game_->AddGameObject(listener);
    Make(ObjMainMenu::kItemSolo);
    const UIIndex* header = menu_->GetHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetMainIndex(), 0u);
    EXPECT_EQ(header->GetSubIndex(), UIIndex::kSubIndexCount);
    EXPECT_EQ(header->GetKind(), UIIndex::kKindCount);
    EXPECT_EQ(listener->count, 0);
    menu_->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(listener->count, 1);
    EXPECT_STREQ(listener->main, "out");
    EXPECT_EQ(listener->sub, nullptr);
}

// The registered menus made by a sequence in the test's game.
class MenusInSequenceTest : public MainMenuTest {
protected:
    [[nodiscard]] rk::game::GameManager* SequenceGame() const override { return game_; }

    template <typename Object>
    std::vector<Object*> Live() const {
        std::vector<Object*> found;
        for (rk::game::GameObject* object : game_->GetObjects()) {
            if (auto* typed = dynamic_cast<Object*>(object); typed != nullptr && !object->IsKilled()) found.push_back(typed);
        }
        return found;
    }

    [[nodiscard]] rk::game::GameObject* CurrentScreenObject() const {
        const auto* screen = dynamic_cast<const ObjectMenuScreen*>(sequence_->GetCurrentScreenTask());
        return screen != nullptr ? screen->GetObject() : nullptr;
    }
};

// One background serves the whole session: the main menu and the solo menu after it switch
// it by message, each with its own header, and it goes with the sequence.
TEST_F(MenusInSequenceTest, TheMenusShareOneBackgroundThatGoesWithTheSequence) {
    constexpr uint32_t kScreenSolo = 3;
    std::vector<MenuBg*> backgrounds = Live<MenuBg>();
    ASSERT_EQ(backgrounds.size(), 1u);
    MenuBg* background = backgrounds[0];
    EXPECT_EQ(sequence_->GetMenuBackground(), background);
    EXPECT_EQ(background->GetBackground(), 0u) << "the main menu's";
    ASSERT_EQ(Live<UIIndex>().size(), 1u);
    EXPECT_EQ(Live<UIIndex>()[0]->GetMainIndex(), 0u);

    MainMenuSeq::RequestScreen(kScreenSolo);
    sequence_->Update();  // the main menu closes
    sequence_->Update();  // the solo menu opens
    game_->RemoveKilledObjects();
    ASSERT_NE(dynamic_cast<ObjHitorideMenu*>(CurrentScreenObject()), nullptr);
    EXPECT_EQ(Live<MenuBg>(), std::vector<MenuBg*>{background});
    EXPECT_EQ(background->GetBackground(), 1u) << "the solo menu's";
    ASSERT_EQ(Live<UIIndex>().size(), 1u) << "the main menu's header went with it";
    EXPECT_EQ(Live<UIIndex>()[0]->GetMainIndex(), 2u);

    TaskBase::Kill(sequence_);
    sequence_ = nullptr;
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    game_->RemoveKilledObjects();
    EXPECT_TRUE(Live<MenuBg>().empty());
    EXPECT_TRUE(Live<UIIndex>().empty());
}

// The session makes the active user's name before its first screen: the main menu shows it
// with its change button, the solo menu keeps it shown without the button, and it goes with
// the sequence.
TEST_F(MenusInSequenceTest, TheSessionsScreensShowOneUserNameThatGoesWithTheSequence) {
    constexpr uint32_t kScreenSolo = 3;
    std::vector<ObjActiveUserName*> names = Live<ObjActiveUserName>();
    ASSERT_EQ(names.size(), 1u);
    ObjActiveUserName* name = names[0];
    EXPECT_EQ(sequence_->GetActiveUserName(), name);
    EXPECT_TRUE(name->IsDisplayed());
    EXPECT_TRUE(name->IsChangeButtonShown());

    MainMenuSeq::RequestScreen(kScreenSolo);
    sequence_->Update();
    sequence_->Update();
    game_->RemoveKilledObjects();
    ASSERT_NE(dynamic_cast<ObjHitorideMenu*>(CurrentScreenObject()), nullptr);
    EXPECT_EQ(Live<ObjActiveUserName>(), std::vector<ObjActiveUserName*>{name});
    EXPECT_TRUE(name->IsDisplayed());
    EXPECT_FALSE(name->IsChangeButtonShown());

    TaskBase::Kill(sequence_);
    sequence_ = nullptr;
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    game_->RemoveKilledObjects();
    EXPECT_TRUE(Live<ObjActiveUserName>().empty());
}

TEST_F(MainMenuTest, AnItemWhoseScreensComeLaterSaysSo) {
    Make(ObjMainMenu::kItemPlayerData);
    menu_->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(menu_->GetState(), State::kNotice);
    ASSERT_NE(menu_->GetNotice(), nullptr);
    EXPECT_EQ(sequence_->GetHistoryCount(), 1u) << "no empty screen is opened";
    menu_->GetNotice()->Kill();
    menu_->Step(0);
    EXPECT_EQ(menu_->GetState(), State::kSelection);
    EXPECT_EQ(menu_->GetCurrentItem(), ObjMainMenu::kItemPlayerData);
}

TEST_F(MainMenuTest, BackFadesOutAndLeavesForTheTitle) {
    Make();
    menu_->Step(Slot(menu_action::kBack));
    ASSERT_EQ(menu_->GetState(), State::kLeaveToTitle);
    for (int i = 0; i < 16; ++i) menu_->Step(0);
    EXPECT_EQ(menu_->GetState(), State::kIdle);
    sequence_->Update();
    EXPECT_EQ(sequence_->GetState(), MainMenuSeq::kStateLeave);
}

// What the menu tells the active user's name, as "id:flag" in the order sent.
struct UserNameWatch final : rk::game::GameObject {
    explicit UserNameWatch(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetLayer(TopMenuScreen::kLayer); }
    bool DispatchMessage(rk::fnd::Message& message) override {
        Note<MsgActiveUserNameSetChangeButton>(message);
        Note<MsgActiveUserNameSetDisplay>(message);
        Note<MsgActiveUserNameExcludeThis>(message);
        return GameObject::DispatchMessage(message);
    }
    template <typename Message>
    void Note(const rk::fnd::Message& message) {
        if (message.GetId() != Message::kId) return;
        trace.push_back(std::to_string(Message::kId) + ":" + std::to_string(static_cast<const Message&>(message).flag));
    }
    std::vector<std::string> trace;
};

// The name shows with its button while the menu runs and ignores its input outside the
// selection; a solo choice only dims the button, the way to the title hides the name.
TEST_F(MainMenuTest, TheUserNameFollowsTheMenu) {
    auto* watch = new (&heap_) UserNameWatch(&heap_);
    game_->AddGameObject(watch);
    Make(ObjMainMenu::kItemSolo);
    EXPECT_EQ(watch->trace, (std::vector<std::string>{"8214:1", "8215:1", "8217:0", "8217:1", "8217:0"}));

    watch->trace.clear();
    menu_->Step(Slot(menu_action::kAdvance));
    EXPECT_EQ(watch->trace, (std::vector<std::string>{"8217:1", "8214:0"}));
}

TEST_F(MainMenuTest, LeavingForTheTitleHidesTheUserName) {
    auto* watch = new (&heap_) UserNameWatch(&heap_);
    game_->AddGameObject(watch);
    Make();
    watch->trace.clear();
    menu_->Step(Slot(menu_action::kBack));
    for (int i = 0; i < 16; ++i) menu_->Step(0);
    ASSERT_EQ(menu_->GetState(), State::kIdle);
    EXPECT_EQ(watch->trace, (std::vector<std::string>{"8217:1", "8214:1", "8215:0"}));
}

TEST_F(MainMenuTest, TheFooterAndTheReturnButtonActLikeKeys) {
    Make(ObjMainMenu::kItemSolo);
    EXPECT_FALSE(menu_->OnFooterTouch(5));
    EXPECT_FALSE(menu_->OnFooterTouch(11)) << "the main menu has no hint button";
    EXPECT_TRUE(menu_->OnFooterTouch(1));
    menu_->Step(0);
    EXPECT_EQ(RequestedScreen(), 3u);
}

TEST_F(MainMenuTest, TheReturnButtonGoesBackLikeTheBackKey) {
    Make();
    MsgObjReturnTellButtonWasTouched touched(0);
    EXPECT_TRUE(menu_->DispatchMessage(touched));
    menu_->Step(0);
    EXPECT_EQ(menu_->GetState(), State::kLeaveToTitle);
}

TEST_F(MainMenuTest, KeysWaitWhileAnotherDisplayHasTheInputButThePointerDoesNot) {
    Make();
    menu_->SetInputBlocked(true);
    menu_->Step(Slot(menu_action::kRight));
    EXPECT_EQ(menu_->GetCurrentItem(), ObjMainMenu::kItemStory);
    menu_->HandlePointer(rk::ui::UIPointerMessage::kEntered, ObjMainMenu::kItemLessons);
    EXPECT_EQ(menu_->GetCurrentItem(), ObjMainMenu::kItemLessons);
}

TEST_F(MainMenuTest, AClickChoosesThePanelUnderThePointer) {
    Make();
    menu_->HandlePointer(rk::ui::UIPointerMessage::kTapped, ObjMainMenu::kItemSolo);
    EXPECT_EQ(menu_->GetCurrentItem(), ObjMainMenu::kItemSolo);
    EXPECT_EQ(RequestedScreen(), 3u);
}

// The story's first choice on a save asks the automatic-difficulty question; its answer is
// kept and marks the question answered, a cancel goes back to the panels, and once answered
// (or with the adjustment on) the story starts at once.
struct AutoDifficultyCase {
    const char* name;
    bool answeredBefore;
    bool switchBefore;
    bool cancelled;
    bool answer;
    bool asked;
    State after;
    bool switchAfter;
    bool answeredAfter;
};
// Stands for the story's question window: a request is answered at once with the reply the
// test gives it.
bool g_replyCancelled = false;
bool g_replyYes = false;
class AnsweringQuestion final : public rk::game::GameObject, public AutoDifficultyQuestion {
public:
    explicit AnsweringQuestion(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator) { return new (allocator) AnsweringQuestion(allocator); }
    void RequestOpen() override {
        ++requests;
        closed = true;
        cancelled = g_replyCancelled;
        selection = g_replyYes ? kSelectionYes : kSelectionNo;
    }
    void Rearm() override {
        ++rearms;
        closed = false;
    }
    bool IsClosed() const override { return closed; }
    bool IsCancelled() const override { return cancelled; }
    uint8_t GetSelection() const override { return selection; }
    int requests = 0;
    int rearms = 0;
    bool closed = true;
    bool cancelled = false;
    uint8_t selection = kSelectionNo;
};
const rk::game::GameObjectClass kAnsweringQuestionClass("AutoDifficultySetting", sizeof(AnsweringQuestion),
                                                        &AnsweringQuestion::Create);

class AutoDifficultyTest : public MainMenuTest, public ::testing::WithParamInterface<AutoDifficultyCase> {
protected:
    static TaskBase* NoStoryTask(TaskBase* /*parent*/, rk::game::GameManager* /*manager*/) { return nullptr; }
    void SetUp() override {
        MainMenuTest::SetUp();
        ASSERT_TRUE(SceneSequence::SetSceneTaskCreator(kStoryMapScene, &NoStoryTask));
        SetAutoDifficultyQuestionClass(&kAnsweringQuestionClass);
        g_replyCancelled = false;
        g_replyYes = false;
        // The save data outlives a game state reset: each test starts unasked.
        GetPrimarySaveProfile()[16] = 0;
        GetSaveOptionsBlock()[8] = 0;
    }
    void TearDown() override {
        SetAutoDifficultyQuestionClass(nullptr);
        (void)SceneSequence::SetSceneTaskCreator(kStoryMapScene, nullptr);
        MainMenuTest::TearDown();
    }
    AnsweringQuestion* Question() const { return dynamic_cast<AnsweringQuestion*>(menu_->GetAutoDifficulty()); }
    static constexpr uint32_t kStoryMapScene = 18;
};

TEST_P(AutoDifficultyTest, TheFirstStoryChoiceAsksOnce) {
    const AutoDifficultyCase& c = GetParam();
    uint8_t* profile = GetPrimarySaveProfile();
    uint8_t* options = GetSaveOptionsBlock();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(options, nullptr);
    profile[16] = c.answeredBefore ? 0x08 : 0x00;
    options[8] = c.switchBefore ? 0x01 : 0x00;
    Make(ObjMainMenu::kItemStory);
    g_replyCancelled = c.cancelled;
    g_replyYes = c.answer;
    menu_->Step(Slot(menu_action::kAdvance));
    EXPECT_EQ(Question() != nullptr && Question()->requests == 1, c.asked);
    menu_->Step(0);
    EXPECT_EQ(menu_->GetState(), c.after);
    EXPECT_EQ((options[8] & 0x01) != 0, c.switchAfter);
    EXPECT_EQ((profile[16] & 0x08) != 0, c.answeredAfter);
    if (c.cancelled && c.asked) {
        ASSERT_NE(Question(), nullptr);
        EXPECT_EQ(Question()->rearms, 1) << "rearmed before the next question";
        EXPECT_FALSE(Question()->IsClosed());
    }
}

// After a cancel the next story choice asks the same window again; without a window of the
// story's the story starts unasked and the question stays unanswered.
TEST_F(AutoDifficultyTest, ACancelledQuestionIsAskedAgainByTheSameWindow) {
    Make(ObjMainMenu::kItemStory);
    g_replyCancelled = true;
    menu_->Step(Slot(menu_action::kAdvance));
    menu_->Step(0);
    ASSERT_EQ(menu_->GetState(), State::kSelection);
    AnsweringQuestion* first = Question();
    ASSERT_NE(first, nullptr);
    g_replyCancelled = false;
    g_replyYes = true;
    for (int i = 0; i < 60 && menu_->GetState() == State::kSelection; ++i) menu_->Step(Slot(menu_action::kAdvance));
    EXPECT_EQ(Question(), first);
    EXPECT_EQ(first->requests, 2);
    menu_->Step(0);
    EXPECT_EQ(menu_->GetState(), State::kAdventureStart);
    EXPECT_NE(GetSaveOptionsBlock()[8] & 0x01, 0);
}

TEST_F(AutoDifficultyTest, WithoutTheStorysWindowTheStoryStartsUnasked) {
    SetAutoDifficultyQuestionClass(nullptr);
    Make(ObjMainMenu::kItemStory);
    menu_->Step(Slot(menu_action::kAdvance));
    EXPECT_EQ(menu_->GetState(), State::kAdventureStart);
    EXPECT_EQ(menu_->GetAutoDifficulty(), nullptr);
    EXPECT_EQ(GetPrimarySaveProfile()[16] & 0x08, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutoDifficultyTest,
    ::testing::Values(
        AutoDifficultyCase{"AnsweredYes", false, false, false, true, true, State::kAdventureStart, true, true},
        AutoDifficultyCase{"AnsweredNo", false, false, false, false, true, State::kAdventureStart, false, true},
        AutoDifficultyCase{"Cancelled", false, false, true, true, true, State::kSelection, false, false},
        AutoDifficultyCase{"AlreadyAnswered", true, false, false, true, false, State::kAdventureStart, false, true},
        AutoDifficultyCase{"AdjustmentOn", false, true, false, false, false, State::kAdventureStart, true, false}),
    [](const ::testing::TestParamInfo<AutoDifficultyCase>& info) { return std::string(info.param.name); });

}  // namespace obj_main_menu_test
}  // namespace app::ui
