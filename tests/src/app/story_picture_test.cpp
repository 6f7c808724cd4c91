// The story mode's screens drawn from their layouts in the game image at a fixed frame, by the
// UI manager in the main pipeline's HUD group at 640 x 360, and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='StoryPicture*'
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/ui_text_element.h"
#include "src/app/match_parts.h"
#include "src/game/state/dev_text_line.h"
#include "src/game/state/dev_text_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/game/state/story_session_layout.h"
#include "src/overlay/adventure/adventure_com_adjust.h"
#include "src/overlay/adventure/adventure_manzai_mode.h"
#include "src/overlay/adventure/adventure_map.h"
#include "src/overlay/adventure/adventure_map_mode.h"
#include "src/overlay/adventure/adventure_messages.h"
#include "src/overlay/adventure/adventure_map_route.h"
#include "src/overlay/adventure/adventure_staff_roll.h"
#include "src/overlay/adventure/adventure_scenes.h"
#include "src/overlay/adventure/manzai.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/overlay/mydata/gallery_scene_list.h"
#include "src/overlay/mydata/mydata_kansyou_bgm_adv_tab.h"
#include "src/script/gumo_script.h"
#include "src/system/win/input_win.h"
#include "src/system/task_manager.h"
#include "src/ui/adventure/ui_adventure_area_intro.h"
#include "src/ui/adventure/ui_adventure_field.h"
#include "src/ui/adventure/ui_adventure_index.h"
#include "src/ui/adventure/ui_adventure_shortcut.h"
#include "src/ui/adventure/ui_auto_difficulty_setting.h"
#include "src/ui/adventure/ui_unlock.h"
#include "src/ui/adventure/ui_one_point_tutorial.h"
#include "src/ui/gamesetting/one_point_tutorial_window.h"
#include "src/ui/gumo2pwindialogue/story_result_books.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/topmenu/auto_difficulty_question.h"
#include "src/ui/adventure/ui_manzai_actors.h"
#include "src/ui/adventure/ui_manzai_hukidashi.h"
#include "src/ui/adventure/ui_manzai_name_plate.h"
#include "tests/src/app/fresh_story.h"
#include "tests/src/app/layout_screen_picture.h"

namespace story_picture {

using app::adventure::AdventureMap;
using app::adventure::MapStage;
using app::adventure::PrimaryAdventureBook;
using app::adventure::Script::Manzai;

class StoryPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        LayoutScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        // Each case starts from a story never played: no stage cleared, no news announced, no
        // area's banner shown.
        (void)app_picture::StartStoryAfresh();
        if (uint8_t* profile = GetPrimarySaveProfile()) {
            profile[0] = static_cast<uint8_t>(profile[0] & ~(1u << 5));
            for (size_t byte = 14; byte <= 16; ++byte) profile[byte] = 0;
        }
        SetMapFlags(0);
        app::adventure::WriteMapPosition({});
    }

    // The dialogue scene goes first: it tells the game it has ended as it goes.
    void TearDown() override {
        // The save outlives the case: the next one (of any suite) finds the map never visited.
        app::adventure::WriteMapPosition({});
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        LayoutScreenPicture::TearDown();
    }

    std::string DrawAndMatch(const char* golden) {
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        return Match(golden);
    }

    // A frame of the tasks (the dialogue scene and its script) and of the objects.
    void TaskFrames(int count) {
        for (int i = 0; i < count; ++i) {
            TaskManager::Execute();
            Frames(1);
        }
    }

    // The dialogue's screen objects are made by the scene as it builds; the frames take them in.
    void TakeInDialogueObjects(const Manzai& scene) {
        for (rk::game::GameObject* object : std::initializer_list<rk::game::GameObject*>{
                 scene.GetActors(), scene.GetBalloon(), scene.GetNamePlate()}) {
            if (object != nullptr) objects_.push_back(object);
        }
    }

    // Opens the dialogue scene (19) as the scene sequence makes it.
    app::adventure::AdventureManzaiMode* OpenDialogueScene() {
        if (!SceneSequence::RequestScene(19)) return nullptr;
        for (int i = 0; i < 10 && SceneSequence::GetSceneObject() == nullptr; ++i) SceneSequence::Update(world_.Game());
        auto* mode = dynamic_cast<app::adventure::AdventureManzaiMode*>(SceneSequence::GetSceneObject());
        if (mode != nullptr) objects_.push_back(mode);
        return mode;
    }

    // Plays the dialogue mode until it is idle, pressing decide now and then, and returns the
    // text keys its balloons showed in order.
    std::vector<std::string> PlayDialogueLines(app::adventure::AdventureManzaiMode& mode, int maxFrames) {
        std::vector<std::string> lines;
        const Manzai* takenIn = nullptr;
        for (int frame = 0; frame < maxFrames && mode.GetState() != app::adventure::AdventureManzaiMode::State::kIdle; ++frame) {
            if (auto* live = dynamic_cast<Manzai*>(mode.GetDialogue()); live != nullptr && !live->IsDead()) {
                // Each part is a scene of its own, whose screen objects the frames take in once made.
                if (live != takenIn && live->GetBalloon() != nullptr) {
                    TakeInDialogueObjects(*live);
                    takenIn = live;
                }
                if (app::ui::UIManzaiHukidashi* balloon = live->GetBalloon();
                    balloon != nullptr && balloon->IsShown() && (lines.empty() || lines.back() != balloon->GetTextKey())) {
                    lines.push_back(balloon->GetTextKey());
                }
                if (frame % 20 == 0) live->PressKeys(app::ui::UIManzaiActors::kKeyDecide);
            }
            TaskFrames(1);
            TaskManager::DeleteDeadTasks();
        }
        return lines;
    }

    // The story map's flags in the save: bit n, the banner of area n has been shown.
    static void SetMapFlags(uint8_t flags) {
        if (SaveMainBlock* save = GetPrimarySaveMain()) reinterpret_cast<uint8_t*>(save)[424 + 2600] = flags;
    }
    // The completion of chapters 1 to 6 as announced already.
    static void MarkChaptersAnnounced() {
        if (uint8_t* profile = GetPrimarySaveProfile()) {
            for (int32_t flag = 120; flag <= 125; ++flag) profile[flag / 8] = static_cast<uint8_t>(profile[flag / 8] | (1u << (flag % 8)));
        }
    }

    void TakeInMapScreens(const AdventureMap& map) {
        for (rk::game::GameObject* object : std::initializer_list<rk::game::GameObject*>{
                 map.GetField(), map.GetIndex(), map.GetShortcut(), map.GetAreaIntro(), map.GetUnlock()}) {
            if (object != nullptr) objects_.push_back(object);
        }
    }

    // The map takes the cursor keys once the field's help guide shows.
    void WaitForTheMapsKeys(const AdventureMap& map) {
        for (int frame = 0; frame < 60 && !map.IsActive(); ++frame) Frames(1);
        EXPECT_TRUE(map.IsActive()) << "the help guide shows";
    }

    static void ClearStage(int32_t slot, uint16_t stars) {
        AdventureStageProgress* progress = GetAdventureProgress();
        progress[slot].flags |= static_cast<uint16_t>(app::adventure::kProgressCleared | (stars << 1));
    }
};

// The map of the first chapter with its first stage cleared: the cursor opens on the newest
// stage, whose information the panel shows.
TEST_F(StoryPicture, TheMapWithTheNewestStagesInformation) {
    ClearStage(0, 2);
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    ASSERT_NE(map->Book().common, nullptr) << "the story's stages are in the game image";
    EXPECT_EQ(map->GetCursorStage(), (MapStage{1, 2, 0, 1}));
    ASSERT_NE(map->GetField(), nullptr);
    // The map makes its screens as it is added, so the game takes them in after it.
    TakeInMapScreens(*map);
    Frames(30);
    const app::ui::UIAdventureField& field = *map->GetField();
    EXPECT_EQ(field.GetPoint(0), app::ui::UIAdventureField::PointState::kCleared);
    EXPECT_EQ(field.GetPoint(1), app::ui::UIAdventureField::PointState::kOpen);
    EXPECT_EQ(field.GetPoint(2), app::ui::UIAdventureField::PointState::kClosed);
    EXPECT_EQ(field.GetPoint(4), app::ui::UIAdventureField::PointState::kHidden);
    EXPECT_EQ(field.GetStageInfo().label, "1-2");
    EXPECT_EQ(field.GetStageInfo().rivalKey, "chara_name_02");
    EXPECT_EQ(DrawAndMatch("story_map"), "");
}

// The second chapter's map: the header names its area between the first chapter's and the
// third's; the stage list is open over it with the cursor on the chapter's first stage, the
// cleared stages with their stars, the opened ones marked new, the closed one dimmed.
TEST_F(StoryPicture, TheMapsHeaderAndItsStageListOpen) {
    for (int32_t slot = 0; slot < 4; ++slot) ClearStage(slot, static_cast<uint16_t>(slot % 3 + 1));
    ClearStage(15, 3);
    ClearStage(16, 2);
    ClearStage(17, 1);
    ClearStage(18, 2);
    MarkChaptersAnnounced();
    SetMapFlags(0x3F);
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    TakeInMapScreens(*map);
    ASSERT_NE(map->GetIndex(), nullptr);
    ASSERT_NE(map->GetShortcut(), nullptr);
    EXPECT_EQ(map->GetCursorStage(), (MapStage{3, 1, 0, 0}));
    WaitForTheMapsKeys(*map);
    map->Step(app::ui::UIAdventureField::kKeyAreaBack);
    EXPECT_EQ(map->GetCursorStage().chapter, 2);
    EXPECT_EQ(map->GetHeaderAreas(), (AdventureMap::HeaderAreas{1, 0, 2}));
    Frames(20);
    const app::ui::UIAdventureIndex& index = *map->GetIndex();
    EXPECT_EQ(index.GetShownArea(app::ui::UIAdventureIndex::kMiddle), 1);
    EXPECT_STREQ(index.GetSlotPattern(), "PRM_sub3");
    map->Step(app::ui::UIAdventureField::kKeyShortcut);
    EXPECT_EQ(map->GetState(), AdventureMap::State::kShortcut);
    Frames(30);
    const app::ui::UIAdventureShortcut& list = *map->GetShortcut();
    EXPECT_EQ(list.GetState(), app::ui::UIAdventureShortcut::State::kActive);
    EXPECT_EQ(list.GetCursorItem(), app::ui::UIAdventureShortcut::ItemOf(2, 3));
    EXPECT_EQ(list.GetItem(2 * 15).state, app::ui::UIAdventureShortcut::ItemState::kOpen);
    EXPECT_TRUE(list.GetItem(2 * 15).isNew);
    EXPECT_EQ(list.GetItem(2 * 15 + 1).state, app::ui::UIAdventureShortcut::ItemState::kDisabled);
    EXPECT_EQ(DrawAndMatch("story_map_stage_list"), "");
}

// Clearing a chapter's last stage opens the next chapter: the map says so in a pop-up as it
// opens, and waits until the player has closed it; the news is then saved and not told again.
TEST_F(StoryPicture, TheMapAnnouncesTheNextChapter) {
    for (int32_t slot = 0; slot < 4; ++slot) ClearStage(slot, 2);
    SetMapFlags(0x3F);
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    TakeInMapScreens(*map);
    ASSERT_NE(map->GetUnlock(), nullptr);
    Frames(30);
    app::ui::UIUnlock& unlock = *map->GetUnlock();
    EXPECT_EQ(unlock.GetState(), app::ui::UIUnlock::State::kActive);
    EXPECT_EQ(unlock.GetKind(), 24);
    EXPECT_TRUE(map->IsAnnouncing());
    const MapStage before = map->GetCursorStage();
    map->Step(app::ui::UIAdventureField::kKeyAreaBack);
    EXPECT_EQ(map->GetCursorStage(), before) << "the map waits for the notice";
    EXPECT_EQ(DrawAndMatch("story_unlock_notice"), "");
    unlock.HandleInput(1u << app::ui::UIUnlock::kSlotDecide);
    Frames(30);
    EXPECT_FALSE(map->IsAnnouncing());
    EXPECT_EQ(unlock.GetShownKinds(), (std::vector<int32_t>{24}));
    const uint8_t* profile = GetPrimarySaveProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_NE(profile[120 / 8] & (1u << (120 % 8)), 0) << "the news is marked told";
}

// The cards of a new playable character and of the story's completion: the character's
// portrait, name and what became of it, and the key to go on.
TEST_F(StoryPicture, TheCardsOfANewCharacterAndOfTheCompletion) {
    auto* unlock = static_cast<app::ui::UIUnlock*>(app::ui::UIUnlock::Create(&heap_));
    Add(unlock);
    unlock->Post((uint64_t{1} << 43) | (uint64_t{1} << 49));
    Frames(30);
    EXPECT_EQ(unlock->GetState(), app::ui::UIUnlock::State::kActive);
    EXPECT_EQ(unlock->GetController(), app::ui::UIUnlock::kCharacterCard);
    EXPECT_EQ(DrawAndMatch("story_unlock_character"), "");
    unlock->HandleInput(1u << app::ui::UIUnlock::kSlotDecide);
    Frames(40);
    EXPECT_EQ(unlock->GetController(), app::ui::UIUnlock::kCompletionCard);
    EXPECT_EQ(unlock->GetState(), app::ui::UIUnlock::State::kActive);
    EXPECT_EQ(DrawAndMatch("story_unlock_complete"), "");
}

// The first visit to another area shows its banner; the map's keys wait until it has gone.
TEST_F(StoryPicture, TheFirstVisitToAnAreaShowsItsBanner) {
    for (int32_t slot = 0; slot < 4; ++slot) ClearStage(slot, 2);
    MarkChaptersAnnounced();
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    TakeInMapScreens(*map);
    ASSERT_NE(map->GetAreaIntro(), nullptr);
    EXPECT_EQ(map->GetCursorStage().chapter, 2);
    Frames(40);
    EXPECT_EQ(map->GetAreaIntro()->GetState(), app::ui::UIAdventureAreaIntro::State::kShowing);
    EXPECT_TRUE(map->IsAnnouncing());
    EXPECT_EQ(DrawAndMatch("story_area_banner"), "");
    Frames(240);
    EXPECT_TRUE(map->GetAreaIntro()->IsFinished());
    EXPECT_FALSE(map->IsAnnouncing());
}

// The help guide asks the map whether the jump to the newest stage is on offer: not while the
// cursor is on it, yes once it has moved away, and the question never moves the cursor.
TEST_F(StoryPicture, TheMapAnswersWhetherTheJumpToTheNewestStageIsOnOffer) {
    for (int32_t slot = 0; slot < 4; ++slot) ClearStage(slot, static_cast<uint16_t>(slot % 3 + 1));
    ClearStage(15, 3);
    ClearStage(16, 2);
    ClearStage(17, 1);
    ClearStage(18, 2);
    MarkChaptersAnnounced();
    SetMapFlags(0x3F);
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    TakeInMapScreens(*map);
    const MapStage newest{3, 1, 0, 0};
    ASSERT_EQ(map->GetCursorStage(), newest);
    app::adventure::MsgIsEnableLatestStageSkip atNewest;
    EXPECT_TRUE(map->ProcessMessage(atNewest));
    EXPECT_FALSE(atNewest.enabled);

    WaitForTheMapsKeys(*map);
    map->Step(app::ui::UIAdventureField::kKeyAreaBack);
    const MapStage away = map->GetCursorStage();
    ASSERT_NE(away, newest);
    app::adventure::MsgIsEnableLatestStageSkip elsewhere;
    EXPECT_TRUE(map->ProcessMessage(elsewhere));
    EXPECT_TRUE(elsewhere.enabled);
    EXPECT_EQ(map->GetCursorStage(), away);
}

// Choosing a stage in the list leaves the map for that stage's dialogue.
TEST_F(StoryPicture, AStageChosenInTheListIsPlayed) {
    ClearStage(0, 1);
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    TakeInMapScreens(*map);
    map->Step(app::ui::UIAdventureField::kKeyShortcut);
    Frames(30);
    app::ui::UIAdventureShortcut& list = *map->GetShortcut();
    ASSERT_EQ(list.GetCursorItem(), 1);
    list.HandleInput(1u << app::ui::UIAdventureShortcut::kSlotUp);
    list.HandleInput(1u << app::ui::UIAdventureShortcut::kSlotDecide);
    Frames(30);
    EXPECT_TRUE(list.IsClosed());
    EXPECT_EQ(map->GetCursorStage(), (MapStage{1, 1, 0, 0}));
    EXPECT_NE(map->GetState(), AdventureMap::State::kNavigate);
    EXPECT_FALSE(map->IsCancelled());
    EXPECT_EQ(app::adventure::ReadMapPosition().stageNo, 1);
}

// The help guide under the map names the buttons of the device in use, and the jump to the
// newest stage only while the cursor stands elsewhere: here on the first stage, with the
// second one newer. A change of device writes the guide again; after the jump the guide drops
// the jump.
TEST_F(StoryPicture, TheHelpGuideFollowsTheDeviceAndTheCursor) {
    ClearStage(0, 2);
    app::adventure::WriteMapPosition({1, 1, 0});
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    TakeInMapScreens(*map);
    ASSERT_EQ(map->GetCursorStage(), (MapStage{1, 1, 0, 0}));
    WaitForTheMapsKeys(*map);
    app::ui::UIAdventureField& field = *map->GetField();
    EXPECT_TRUE(field.IsHelpShown());
    EXPECT_EQ(field.GetHelpTextKey(), "operationguide_27");
    app::input::MsgChangeLastInputDevice keyboard(1);
    EXPECT_TRUE(map->ProcessMessage(keyboard));
    EXPECT_EQ(field.GetHelpKind(), app::ui::UIAdventureField::kHelpWithLatestStage);
    EXPECT_EQ(field.GetHelpTextKey(), "operationguide_27_pc");
    Frames(20);
    EXPECT_EQ(DrawAndMatch("story_map_help"), "");

    map->Step(app::ui::UIAdventureField::kKeyLatestStage);
    EXPECT_EQ(map->GetCursorStage(), (MapStage{1, 2, 0, 1}));
    EXPECT_EQ(field.GetHelpTextKey(), "operationguide_27b_pc") << "the jump is no longer on offer";
    app::input::MsgChangeLastInputDevice pad(0);
    EXPECT_TRUE(map->ProcessMessage(pad));
    EXPECT_EQ(field.GetHelpTextKey(), "operationguide_27b");
}

// The field comes with its help footer, the map's guide, and the story's completion beside the
// guide. A cursor move hides the shown panel until the next stage's texts are laid out.
TEST_F(StoryPicture, TheMapsPanelComesBackWithTheNextStageOnceItsTextsAreLaidOut) {
    ClearStage(0, 2);
    app::adventure::WriteMapPosition({1, 1, 0});
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    TakeInMapScreens(*map);
    WaitForTheMapsKeys(*map);
    app::ui::UIAdventureField& field = *map->GetField();
    ASSERT_NE(field.GetFooter(), nullptr);
    EXPECT_EQ(field.GetFooter()->GetLabel(), app::ui::UIAdventureField::kFooterLabel);
    EXPECT_FALSE(field.GetCompletionText().empty());
    for (int frame = 0; frame < 10 && field.IsWaitingForTexts(); ++frame) Frames(1);
    ASSERT_FALSE(field.IsWaitingForTexts());
    EXPECT_TRUE(field.IsStageInfoShown());

    map->Step(app::ui::UIAdventureField::kKeyRight);
    ASSERT_EQ(map->GetCursorStage(), (MapStage{1, 2, 0, 1}));
    EXPECT_TRUE(field.IsWaitingForTexts()) << "the panel hides for the new stage's words";
    EXPECT_EQ(field.GetStageInfo().label, "1-2");
    const std::vector<std::string> waited = field.GetPendingTexts();
    ASSERT_FALSE(waited.empty());
    int frames = 0;
    for (; frames < 30 && field.IsWaitingForTexts(); ++frames) Frames(1);
    EXPECT_FALSE(field.IsWaitingForTexts()) << "the texts are laid out within " << frames << " frames";
    EXPECT_TRUE(field.IsStageInfoShown());
    for (const std::string& name : waited) {
        const rk::ui::UITextElement* text = ::FindSceneTextElement(&field, "stage_info", name);
        ASSERT_NE(text, nullptr) << name << " is one of the panel's texts";
        EXPECT_TRUE(text->IsReady()) << name;
    }

    // A panel the player hid stays hidden as the cursor moves on.
    map->Step(app::ui::UIAdventureField::kKeyStageInfo);
    EXPECT_FALSE(field.IsStageInfoShown());
    map->Step(app::ui::UIAdventureField::kKeyLeft);
    ASSERT_EQ(map->GetCursorStage(), (MapStage{1, 1, 0, 0}));
    Frames(5);
    EXPECT_FALSE(field.IsStageInfoShown());
    EXPECT_EQ(field.GetStageInfo().label, "1-1");
}

// The guide's buttons do what their keys do: the stage list opens and back closes it; back
// leaves the map. Decide waits, as its key does, until the guide shows.
TEST_F(StoryPicture, TheHelpGuidesButtonsOpenTheListAndLeaveTheMap) {
    using app::adventure::MsgInputHelpTouch;
    ClearStage(0, 1);
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    TakeInMapScreens(*map);
    MsgInputHelpTouch early(MsgInputHelpTouch::kButtonDecide);
    EXPECT_TRUE(map->ProcessMessage(early));
    EXPECT_EQ(map->GetState(), AdventureMap::State::kNavigate) << "decide waits for the guide";
    WaitForTheMapsKeys(*map);
    MsgInputHelpTouch list(MsgInputHelpTouch::kButtonShortcut);
    EXPECT_TRUE(map->ProcessMessage(list));
    EXPECT_EQ(map->GetState(), AdventureMap::State::kShortcut);
    EXPECT_FALSE(map->GetField()->IsTouchInputActive()) << "the field rests under the list";
    Frames(30);
    map->GetShortcut()->HandleInput(1u << app::ui::UIAdventureShortcut::kSlotCancel);
    Frames(30);
    EXPECT_EQ(map->GetState(), AdventureMap::State::kNavigate);
    EXPECT_TRUE(map->GetField()->IsTouchInputActive());
    MsgInputHelpTouch back(MsgInputHelpTouch::kButtonBack);
    EXPECT_TRUE(map->ProcessMessage(back));
    EXPECT_NE(map->GetState(), AdventureMap::State::kNavigate);
    EXPECT_TRUE(map->IsCancelled());
}

// Clicks on the field: a closed point refuses, a drag of more than ten pixels is no click, an
// open point takes the cursor (its stars count for it), and the cursor's own point plays it.
TEST_F(StoryPicture, ClicksOnTheFieldMoveTheCursorAndPlayItsStage) {
    ClearStage(0, 2);
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    TakeInMapScreens(*map);
    ASSERT_EQ(map->GetCursorStage(), (MapStage{1, 2, 0, 1}));
    WaitForTheMapsKeys(*map);
    app::ui::UIAdventureField& field = *map->GetField();
    ASSERT_TRUE(field.IsTouchInputActive());
    // The points' middles on the virtual screen: the layout's places, half as large again.
    struct Place {
        float x, y;
    };
    constexpr Place kFirst{195.0f, 300.0f};
    constexpr Place kSecond{414.0f, 450.0f};
    constexpr Place kThird{633.0f, 300.0f};
    const auto click = [&](Place at, float drag) {
        field.HandlePointer({true, true, at.x, at.y});
        field.HandlePointer({false, true, at.x + drag, at.y});
        field.HandlePointer({false, false, at.x + drag, at.y});
    };
    EXPECT_EQ(field.FindPointAt(kThird.x, kThird.y), 2);
    EXPECT_EQ(field.FindPointAt(kSecond.x, kSecond.y + 90.0f), 1) << "the point's stars";
    EXPECT_EQ(field.FindPointAt(kSecond.x, kSecond.y - 70.0f), -1);
    const uint32_t refusals = field.GetSounds().refuse;
    click(kThird, 0.0f);
    EXPECT_EQ(field.GetSounds().refuse, refusals + 1) << "the third stage is closed";
    EXPECT_EQ(map->GetCursorStage().slot, 1);
    click(kFirst, 11.0f);
    EXPECT_EQ(map->GetCursorStage().slot, 1) << "a drag";
    click(kFirst, 10.0f);
    EXPECT_EQ(map->GetCursorStage(), (MapStage{1, 1, 0, 0}));
    click(kSecond, 0.0f);
    EXPECT_EQ(map->GetCursorStage(), (MapStage{1, 2, 0, 1}));
    EXPECT_EQ(map->GetState(), AdventureMap::State::kNavigate);
    click(kSecond, 0.0f);
    EXPECT_NE(map->GetState(), AdventureMap::State::kNavigate);
    EXPECT_FALSE(map->IsCancelled());
    EXPECT_EQ(app::adventure::ReadMapPosition().stageNo, 2);
}

// A click on the header's area keys changes the chapter as the area keys do, but only while
// the field takes the pointer: not before its guide shows, nor while the pointer is over the
// guide or the panel.
TEST_F(StoryPicture, TheHeadersAreaKeysTakeClicks) {
    for (int32_t slot = 0; slot < 4; ++slot) ClearStage(slot, 2);
    MarkChaptersAnnounced();
    SetMapFlags(0x3F);
    auto* map = static_cast<AdventureMap*>(AdventureMap::Create(&heap_));
    Add(map);
    TakeInMapScreens(*map);
    ASSERT_EQ(map->GetCursorStage().chapter, 2);
    const auto clickKey = [&](uintptr_t key) {
        rk::ui::PolygonShape shape(nullptr, 0);
        shape.SetUserValue(reinterpret_cast<const void*>(key));
        rk::ui::UIPointerMessage tapped(rk::ui::UIPointerMessage::kTapped, shape);
        EXPECT_TRUE(map->ProcessMessage(tapped));
    };
    clickKey(0);
    EXPECT_EQ(map->GetCursorStage().chapter, 2) << "the pointer waits for the guide";
    WaitForTheMapsKeys(*map);
    clickKey(0);
    EXPECT_EQ(map->GetCursorStage().chapter, 1);
    map->GetField()->HandleShapeMessage(rk::ui::UIPointerMessage::kEntered, app::ui::UIAdventureField::kPanelShape);
    clickKey(1);
    EXPECT_EQ(map->GetCursorStage().chapter, 1) << "over the panel";
    map->GetField()->HandleShapeMessage(rk::ui::UIPointerMessage::kLeft, app::ui::UIAdventureField::kPanelShape);
    clickKey(1);
    EXPECT_EQ(map->GetCursorStage().chapter, 2);
}

// The developer lines of the map mode: made hidden, and while the developer shows them they
// tell whether the computer's levels follow the player, and while they do the value, the
// current stage's counts and its levels.
TEST_F(StoryPicture, TheMapModesDeveloperLinesTellTheAdjustment) {
    auto* texts = static_cast<app::dbg::DevTextManager*>(
        rk::game::GameServiceClass::Instantiate(app::dbg::DevTextManager::GetClassRecordStatic(), &heap_));
    ASSERT_NE(texts, nullptr);
    world_.Game()->AddService(texts);
    {
        PrimaryAdventureBook book;
        app::adventure::SetCurrentStage(book.Book(), 1, 2, 0);
        app::adventure::SetStageCounts(app::adventure::GetCurrentStageProgress(book.Book()), 4, 2, 1);
    }
    uint8_t* options = GetSaveOptionsBlock();
    ASSERT_NE(options, nullptr);
    options[8] = static_cast<uint8_t>(options[8] & ~1u);
    auto* mode = static_cast<app::adventure::AdventureMapMode*>(app::adventure::AdventureMapMode::Create(&heap_));
    world_.Game()->AddGameObject(mode);
    ASSERT_NE(texts->GetTexts(), nullptr);
    EXPECT_EQ(texts->IsVisible(), 0) << "out of the pictures until the developer shows them";
    const auto line = [texts](uint32_t n) {
        auto* writer = static_cast<app::dbg::DevTextLine*>(texts->GetTexts()->GetLine(n));
        return writer != nullptr ? std::string(writer->GetText()) : std::string("<none>");
    };
    mode->UpdateDebugText();
    EXPECT_EQ(line(0), "");
    texts->CreateDefaultTexts(1);
    mode->UpdateDebugText();
    EXPECT_EQ(line(0), "COM自動調整 : 無効");
    EXPECT_EQ(line(1), "");
    options[8] = static_cast<uint8_t>(options[8] | 1u);
    app::adventure::WriteSavedComAdjustValue(12.5f);
    mode->UpdateDebugText();
    EXPECT_EQ(line(0), "COM自動調整 : 有効");
    EXPECT_EQ(line(1).rfind("Com 調整値 : 12.500000 / ", 0), 0u) << line(1);
    EXPECT_EQ(line(3), "プレイ回数:4 コンティニュー回数:2 アシスト回数:1");
    EXPECT_EQ(line(4), "デフォルトCOMレベル");
    EXPECT_EQ(line(5).rfind("Gumo 思考:", 0), 0u) << line(5);
    EXPECT_EQ(line(9).rfind("Klotan 思考:", 0), 0u) << line(9);
    options[8] = static_cast<uint8_t>(options[8] & ~1u);
    app::adventure::WriteSavedComAdjustValue(0.0f);
    mode->Kill();
    world_.Game()->RemoveKilledObjects();
    EXPECT_EQ(texts->GetTexts(), nullptr) << "the lines go with the mode";
}

// The first stage's dialogue: both speakers have entered, the left one speaks its first line
// in its colour's balloon, shown whole after a decide press, and both name plates show.
TEST_F(StoryPicture, ADialogueWithItsBalloonAndNamePlates) {
    PrimaryAdventureBook book;
    ASSERT_NE(book.Book().manzai, nullptr) << "the story's dialogue rows are in the game image";
    auto* scene = new Manzai(nullptr, world_.Game(), book.Book());
    ASSERT_TRUE(scene->Exists());
    TaskFrames(3);
    ASSERT_NE(scene->GetBalloon(), nullptr);
    TakeInDialogueObjects(*scene);
    int frames = 0;
    while (!scene->GetBalloon()->IsShown() && frames++ < 300) TaskFrames(1);
    ASSERT_TRUE(scene->GetBalloon()->IsShown());
    EXPECT_EQ(scene->GetBalloon()->GetTextKey(), "mz_01_01_1_00");
    EXPECT_EQ(scene->GetLastSpeakingSide(), 0);
    TaskFrames(10);
    scene->PressKeys(app::ui::UIManzaiActors::kKeyDecide);
    TaskFrames(20);
    EXPECT_FALSE(scene->GetBalloon()->IsPageDone());
    EXPECT_TRUE(scene->GetNamePlate()->IsShown(0));
    EXPECT_TRUE(scene->GetNamePlate()->IsShown(1));
    EXPECT_EQ(scene->GetNamePlate()->GetCharacter(1), 1);
    EXPECT_EQ(DrawAndMatch("story_dialogue"), "");
}

// Decide ends each line; after the last one the characters leave and the scene ends by itself.
TEST_F(StoryPicture, TheDialoguePlaysToItsEndLineByLine) {
    PrimaryAdventureBook book;
    auto* scene = new Manzai(nullptr, world_.Game(), book.Book());
    TaskFrames(3);
    TakeInDialogueObjects(*scene);
    std::vector<std::string> lines;
    for (int frame = 0; frame < 2000 && TaskBase::IsValid(scene) && !scene->IsDead(); ++frame) {
        app::ui::UIManzaiHukidashi* balloon = scene->GetBalloon();
        if (balloon != nullptr && balloon->IsShown() && (lines.empty() || lines.back() != balloon->GetTextKey())) {
            lines.push_back(balloon->GetTextKey());
        }
        if (frame % 20 == 0) scene->PressKeys(app::ui::UIManzaiActors::kKeyDecide);
        TaskFrames(1);
    }
    EXPECT_TRUE(!TaskBase::IsValid(scene) || scene->IsDead());
    EXPECT_EQ(lines, (std::vector<std::string>{"mz_01_01_1_00", "mz_01_01_1_01"}));
}

}  // namespace story_picture

namespace story_picture {

// Back from a stage's match the dialogue scene plays the stage's second part; when it has
// played out, the story goes back to its map.
TEST_F(StoryPicture, AfterTheMatchTheClosingDialoguePlaysAndTheMapFollows) {
    SceneSequence::Init(SceneSequence::kSceneMatch);
    app::adventure::RegisterAdventureScenes();
    auto* mode = OpenDialogueScene();
    ASSERT_NE(mode, nullptr);
    EXPECT_NE(mode->GetFlags() & app::adventure::AdventureManzaiMode::kFlagAfterMatch, 0);
    Frames(2);
    auto* scene = dynamic_cast<Manzai*>(mode->GetDialogue());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(mode->Book().session->demoPart, 1);
    TaskFrames(3);
    TakeInDialogueObjects(*scene);
    std::vector<std::string> lines;
    for (int frame = 0; frame < 2000 && mode->GetState() != app::adventure::AdventureManzaiMode::State::kIdle; ++frame) {
        // The mode's reference is cleared once the scene has ended.
        if (auto* live = dynamic_cast<Manzai*>(mode->GetDialogue()); live != nullptr && !live->IsDead()) {
            app::ui::UIManzaiHukidashi* balloon = live->GetBalloon();
            if (balloon != nullptr && balloon->IsShown() && (lines.empty() || lines.back() != balloon->GetTextKey())) {
                lines.push_back(balloon->GetTextKey());
            }
            if (frame % 20 == 0) live->PressKeys(app::ui::UIManzaiActors::kKeyDecide);
        }
        TaskFrames(1);
        TaskManager::DeleteDeadTasks();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"mz_01_01_2_00"}));
    EXPECT_EQ(SceneSequence::GetRequestedScene(), 18u);
    (void)SceneSequence::SetSceneObjectClass(18, nullptr);
    (void)SceneSequence::SetSceneObjectClass(19, nullptr);
    app::ui::SetAutoDifficultyQuestionClass(nullptr);
    app::ui::SetOnePointTutorialClass(nullptr);
    SceneSequence::Shutdown();
}

}  // namespace story_picture

namespace story_picture {

// The automatic-difficulty question over the screen: the message, and NO, the offered answer,
// framed beside YES.
TEST_F(StoryPicture, TheAutomaticDifficultyQuestionOffersNo) {
    auto* window = static_cast<app::ui::UIAutoDifficultySetting*>(app::ui::UIAutoDifficultySetting::Create(&heap_));
    Add(window);
    ASSERT_NE(window->GetLayer(app::ui::UIAutoDifficultySetting::kYesButton), nullptr) << "the window's layout is in the image";
    ASSERT_NE(window->GetLayer(app::ui::UIAutoDifficultySetting::kNoButton), nullptr);
    window->RequestOpen();
    for (int i = 0; i < 60 && window->GetState() != app::ui::UIAutoDifficultySetting::State::kActive; ++i) Frames(1);
    EXPECT_EQ(window->GetState(), app::ui::UIAutoDifficultySetting::State::kActive);
    Frames(10);
    EXPECT_EQ(DrawAndMatch("story_auto_difficulty"), "");
}

}  // namespace story_picture

namespace story_picture {

// The one-point tutorial of the big-bang rule: its title, its explanation, its own picture in
// place of the placeholder, and OK.
TEST_F(StoryPicture, TheOnePointTutorialOfARule) {
    auto* window = static_cast<app::ui::UIOnePointTutorial*>(app::ui::UIOnePointTutorial::Create(&heap_));
    Add(window);
    ASSERT_NE(window->GetLayer(app::ui::UIOnePointTutorial::kOkButton), nullptr) << "the window's layout is in the image";
    window->SetTutorialId(3);
    window->RequestOpen();
    for (int i = 0; i < 60 && window->GetState() != app::ui::UIOnePointTutorial::State::kActive; ++i) Frames(1);
    EXPECT_EQ(window->GetState(), app::ui::UIOnePointTutorial::State::kActive);
    Frames(10);
    EXPECT_EQ(DrawAndMatch("story_one_point_tutorial"), "");
}

}  // namespace story_picture

namespace story_picture {

// Through the program's registrations the result dialogue of a story match keeps the books
// of the stage being played: a play of no score on a stage whose first rank asks for none
// rates one star into the session and the stage's progress entry (its best stars stay), and
// once the result is acknowledged a chapter cleared with three stars everywhere offers each
// stage its fourth.
TEST_F(StoryPicture, AStoryResultKeepsTheBooksOfTheStageBeingPlayed) {
    const GameStateLinks links = GetGameStateLinks();
    app::adventure::RegisterAdventureScenes();
    constexpr int32_t kChapter = 1;
    {
        PrimaryAdventureBook primary;
        app::adventure::AdventureBook& book = primary.Book();
        ASSERT_NE(book.common, nullptr) << "the story's stages are in the game image";
        for (const app::rfl::AdventureStageParam& p : book.common->chapterParam[kChapter - 1].stageParam) {
            if (p.stageNo == 0) continue;
            app::adventure::GetStageProgress(book, kChapter, p.stageNo, p.stageType).flags |=
                static_cast<uint16_t>(app::adventure::kProgressCleared | app::adventure::kProgressBestRankMask);
        }
        app::adventure::SetCurrentStage(book, kChapter, 1, 0);
        auto& stage = const_cast<app::adventure::AdventureStage&>(app::adventure::GetCurrentStage(book));
        ASSERT_EQ(stage.stageNo, 1);
        stage.rankType = 0;
        const int32_t norma[] = {0, 100, 200, 300};
        std::copy(std::begin(norma), std::end(norma), stage.clearNorma);
    }
    GameState::MatchSettings settings = *GetGameState();
    settings.playContext = Gumo::kContextStory;
    settings.gameKind = Gumo::kKindNormal;
    SetMatchSettings(&settings);
    const Gumo::P2P::MatchPartMakers makers = app::MatchPartMakers();
    ASSERT_TRUE(makers.resultWindows.dialogue);
    std::unique_ptr<Gumo::P2P::ResultDialogueWindow> dialogue = makers.resultWindows.dialogue(0, 0, 96);
    ASSERT_NE(dialogue, nullptr);
    PrimaryAdventureBook after;
    app::adventure::AdventureBook& book = after.Book();
    const AdventureStageProgress& entry = app::adventure::GetCurrentStageProgress(book);
    EXPECT_EQ(book.session->lastRank, 1);
    EXPECT_EQ(book.session->lastOutcome, 2) << "no local player has won";
    EXPECT_EQ((entry.flags & app::adventure::kProgressBestRankMask) >> 1, 3) << "the best stars stay";
    EXPECT_EQ(entry.flags & app::adventure::kProgressFourthStarAvailable, 0);
    dialogue->EnterState1();
    dialogue->Update();
    dialogue->OnDecide();
    ASSERT_EQ(dialogue->GetState(), 5u);
    PrimaryAdventureBook acknowledged;
    EXPECT_NE(app::adventure::GetCurrentStageProgress(acknowledged.Book()).flags &
                  app::adventure::kProgressFourthStarAvailable,
              0);
    (void)SceneSequence::SetSceneObjectClass(18, nullptr);
    (void)SceneSequence::SetSceneObjectClass(19, nullptr);
    app::ui::SetAutoDifficultyQuestionClass(nullptr);
    app::ui::SetOnePointTutorialClass(nullptr);
    app::ui::SetStoryResultBooks(nullptr);
    SetGameStateLinks(links);
}

}  // namespace story_picture

namespace story_picture {

// A stage's dialogue chosen in the gallery: the dialogue scene plays both its parts, one
// after the other, and then goes back to the menus, which open the gallery again.
TEST_F(StoryPicture, AStageDialogueFromTheGalleryPlaysBothPartsAndGoesBack) {
    const GameStateLinks links = GetGameStateLinks();
    SceneSequence::Init(SceneSequence::kSceneMainMenu);
    app::adventure::RegisterAdventureScenes();
    GetAdventureSession()->bytes[StorySessionLayout::kGalleryPlayback] = 1;
    auto* mode = OpenDialogueScene();
    ASSERT_NE(mode, nullptr);
    EXPECT_NE(mode->GetFlags() & app::adventure::AdventureManzaiMode::kFlagGalleryView, 0);
    EXPECT_EQ(mode->GetFlags() & app::adventure::AdventureManzaiMode::kFlagAfterMatch, 0);
    Frames(2);
    const std::vector<std::string> lines = PlayDialogueLines(*mode, 4000);
    EXPECT_EQ(lines, (std::vector<std::string>{"mz_01_01_1_00", "mz_01_01_1_01", "mz_01_01_2_00"}));
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);
    (void)SceneSequence::SetSceneObjectClass(18, nullptr);
    (void)SceneSequence::SetSceneObjectClass(19, nullptr);
    app::ui::SetAutoDifficultyQuestionClass(nullptr);
    app::ui::SetOnePointTutorialClass(nullptr);
    app::ui::SetStoryResultBooks(nullptr);
    SetGameStateLinks(links);
    SceneSequence::Shutdown();
}

}  // namespace story_picture

namespace story_picture {

// Through the program's registration the gallery's story page lists the dialogue of a stage
// once the stage is cleared, named by its number and variant.
TEST_F(StoryPicture, TheGalleryListsTheDialoguesOfTheStagesCleared) {
    app::adventure::RegisterAdventureScenes();
    app::ui::RegisteredStageLinks links;
    const auto stageScenes = [&links] {
        std::vector<app::ui::GalleryScene> stages;
        for (const app::ui::GalleryScene& scene : app::ui::GallerySceneList::Build(0, links, false)) {
            if (scene.kind == app::ui::GalleryScene::kStage) stages.push_back(scene);
        }
        return stages;
    };
    ASSERT_GT(links.CountStageLinks(1), 0) << "the story's dialogue rows are in the game image";
    EXPECT_TRUE(stageScenes().empty()) << "no stage cleared yet";
    ClearStage(0, 1);
    const std::vector<app::ui::GalleryScene> stages = stageScenes();
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].chapter, 1);
    EXPECT_EQ(stages[0].number, 1);
    EXPECT_EQ(stages[0].type, 0);
    (void)SceneSequence::SetSceneObjectClass(18, nullptr);
    (void)SceneSequence::SetSceneObjectClass(19, nullptr);
    app::ui::SetAutoDifficultyQuestionClass(nullptr);
    app::ui::SetOnePointTutorialClass(nullptr);
    app::ui::SetStoryResultBooks(nullptr);
    app::ui::SetGalleryStoryLinks(nullptr);
}

}  // namespace story_picture

namespace story_picture {

// The story's data in the game image runs from its first stage to its last, 7-8, whose end
// leads to the ending: every stage the map walks has its dialogue row with both parts, and
// every part, the opening and the ending have their script.
TEST_F(StoryPicture, EveryStageOfTheMapHasItsDialoguesUpToTheLastStage) {
    PrimaryAdventureBook primary;
    app::adventure::AdventureBook& book = primary.Book();
    ASSERT_NE(book.common, nullptr) << "the story's stages are in the game image";
    ASSERT_NE(book.manzai, nullptr);
    const std::vector<MapStage> stages = app::adventure::ListMapStages(book);
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), (MapStage{1, 1, 0, 0}));
    // The dialogue mode plays the ending after stage 7-8 of type 0.
    EXPECT_EQ(stages.back().chapter, 7);
    EXPECT_EQ(stages.back().stageNo, 8);
    EXPECT_EQ(stages.back().stageType, 0);
    for (int32_t chapter = 1; chapter <= 7; ++chapter) {
        EXPECT_TRUE(std::any_of(stages.begin(), stages.end(), [&](const MapStage& s) { return s.chapter == chapter; }))
            << "chapter " << chapter << " has stages";
    }
    app::adventure::AdventureSessionHead& session = *book.session;
    for (const MapStage& stage : stages) {
        SCOPED_TRACE(std::to_string(stage.chapter) + "-" + std::to_string(stage.stageNo));
        const app::rfl::AdventureManzaiDemoData* row =
            app::adventure::FindManzaiDemo(book, stage.chapter, stage.stageNo, stage.stageType);
        ASSERT_NE(row, nullptr) << "the stage has a dialogue row";
        EXPECT_EQ(row->hasPartType, 2) << "the row has both parts";
        app::adventure::SetCurrentStage(book, stage.chapter, stage.stageNo, stage.stageType);
        session.demoKind = 0;
        for (uint8_t part = 0; part < 2; ++part) {
            session.demoPart = part;
            std::string package;
            std::string script;
            ASSERT_TRUE(Manzai::FormatScriptName(session, &package, &script));
            EXPECT_FALSE(TGumoScript::FindScriptText(package.c_str(), script.c_str()).empty()) << package << "/" << script;
        }
    }
    // Every stage row names a stage of the data.
    for (const app::rfl::AdventureManzaiDemoData& row : book.manzai->manzaiDemoData) {
        if (row.manzaiId != 0 || row.capterNo == 0) continue;
        EXPECT_TRUE(std::any_of(stages.begin(), stages.end(), [&](const MapStage& s) {
            return s.chapter == row.capterNo && s.stageNo == row.stageNo && s.stageType == row.stageType;
        })) << "row " << row.capterNo << "-" << row.stageNo;
    }
    for (uint8_t kind : {uint8_t{1}, uint8_t{2}}) {
        session.demoKind = kind;
        std::string package;
        std::string script;
        ASSERT_TRUE(Manzai::FormatScriptName(session, &package, &script));
        EXPECT_FALSE(TGumoScript::FindScriptText(package.c_str(), script.c_str()).empty()) << script;
    }
    std::fill(std::begin(GetAdventureSession()->bytes), std::end(GetAdventureSession()->bytes), uint8_t{0});
}

// The map of the game image opens the story one stage at a time: each stage opens once the one
// before it is cleared, and only then; every stage of the data has its point on the map.
TEST_F(StoryPicture, TheStoryMapOpensEachStageAfterTheOneBefore) {
    PrimaryAdventureBook primary;
    app::adventure::AdventureBook& book = primary.Book();
    ASSERT_NE(book.map, nullptr) << "the story map is in the game image";
    const std::vector<MapStage> stages = app::adventure::ListMapStages(book);
    ASSERT_FALSE(stages.empty());
    const auto opened = [&](const MapStage& stage) {
        return app::adventure::IsStageOpened(book, stage.chapter, stage.stageNo, stage.stageType);
    };
    for (size_t next = 0; next < stages.size(); ++next) {
        app::adventure::OpenReachedStages(book);
        for (size_t i = 0; i < stages.size(); ++i) {
            SCOPED_TRACE(std::to_string(stages[i].chapter) + "-" + std::to_string(stages[i].stageNo) + " with " +
                         std::to_string(next) + " cleared");
            EXPECT_EQ(opened(stages[i]), i <= next);
        }
        const int32_t index = app::adventure::GetProgressIndexOfStage(book, stages[next].chapter, stages[next].stageNo,
                                                                      stages[next].stageType);
        ASSERT_GE(index, 0);
        book.progress[index].flags |= app::adventure::kProgressCleared;
    }
    std::fill(book.progress, book.progress + app::adventure::kProgressEntryCount, AdventureStageProgress{});
}

// Back from the match of the story's last stage, cleared, the dialogue scene plays its second
// part and then the ending in the same scene, and the staff roll follows with the program's
// start beneath it: the roll plays and, skipped, gives way to the start.
TEST_F(StoryPicture, ClearingTheLastStageLeadsToTheEndingAndTheStaffRoll) {
    const GameStateLinks links = GetGameStateLinks();
    SceneSequence::Init(SceneSequence::kSceneMatch);
    app::adventure::RegisterAdventureScenes();
    {
        PrimaryAdventureBook primary;
        app::adventure::AdventureBook& book = primary.Book();
        app::adventure::SetCurrentStage(book, 7, 8, 0);
        ASSERT_EQ(book.session->stageCode, 67);
        const int32_t index = app::adventure::GetProgressIndexOfStage(book, 7, 8, 0);
        ASSERT_GE(index, 0);
        book.progress[index].flags |= app::adventure::kProgressCleared;
    }
    auto* mode = OpenDialogueScene();
    ASSERT_NE(mode, nullptr);
    EXPECT_NE(mode->GetFlags() & app::adventure::AdventureManzaiMode::kFlagAfterMatch, 0);
    Frames(2);
    const std::vector<std::string> lines = PlayDialogueLines(*mode, 6000);
    EXPECT_EQ(lines, (std::vector<std::string>{"mz_07_08_2_00", "mz_07_08_2_01", "mz_ending_00", "mz_ending_01"}));
    EXPECT_EQ(SceneSequence::GetRequestedScene(), app::adventure::StaffRoll::kStaffRollScene);
    EXPECT_EQ(SceneSequence::GetReturnStackEntry(static_cast<uint32_t>(SceneSequence::GetReturnStackTop())),
              SceneSequence::kSceneLogo);
    objects_.clear();
    app::adventure::StaffRoll::AdventureStaffRoll* roll = nullptr;
    for (int i = 0; i < 60 && roll == nullptr; ++i) {
        SceneSequence::Update(world_.Game());
        TaskManager::Execute();
        roll = dynamic_cast<app::adventure::StaffRoll::AdventureStaffRoll*>(SceneSequence::GetSceneTask());
    }
    ASSERT_NE(roll, nullptr) << "the staff roll follows the ending";
    using RollBase = app::adventure::StaffRoll::AdventureStaffRollBase;
    for (int i = 0; i < 200 && roll->GetState() != RollBase::kStatePlay; ++i) TaskManager::Execute();
    ASSERT_EQ(roll->GetState(), RollBase::kStatePlay);
    for (int i = 0; i < 30; ++i) TaskManager::Execute();
    roll->PressButtons(RollBase::kSkipButtons);
    for (int i = 0; i < 200 && SceneSequence::GetCurrentScene() != SceneSequence::kSceneLogo; ++i) {
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        SceneSequence::Update(world_.Game());
    }
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneLogo);
    (void)SceneSequence::SetSceneObjectClass(18, nullptr);
    (void)SceneSequence::SetSceneObjectClass(19, nullptr);
    (void)SceneSequence::SetSceneTaskCreator(app::adventure::StaffRoll::kStaffRollScene, nullptr);
    app::ui::SetAutoDifficultyQuestionClass(nullptr);
    app::ui::SetOnePointTutorialClass(nullptr);
    app::ui::SetStoryResultBooks(nullptr);
    app::ui::SetGalleryStoryLinks(nullptr);
    SetGameStateLinks(links);
    SceneSequence::Shutdown();
    std::fill(std::begin(GetAdventureSession()->bytes), std::end(GetAdventureSession()->bytes), uint8_t{0});
}

}  // namespace story_picture
