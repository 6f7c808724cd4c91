// Pointer clicks on the game's own layouts land on the cast under them, whatever size the window
// has and wherever it is on the desktop: the title's buttons (read by the UI collision world from
// the desktop cursor), the error window's OK and the count dialog's rows (read by the screens from
// the input layer's point of the virtual picture), the settings screen's rows and OK and the
// options screen's rows and bars (hit shapes of the collision world). A point on the
// letterbox's bar hits nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <string>

#include "engine/framework/game/game_service_class.h"
#include "engine/framework/window/window.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_device.h"
#include "engine/ui/collision/ui_pointer_state.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/tarvenol/display.h"
#include "src/game/state/save_blocks.h"
#include "src/overlay/error/error_base.h"
#include "src/overlay/mydata/mydata_option_obj.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "src/ui/gamesetting/outgameobjgamesetting.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"
#include "src/ui/popup/person_com_dialog.h"
#include "src/ui/title/title_object.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/src/app/game_setting_screen.h"
#include "tests/src/app/layout_screen_picture.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace pointer_click {

constexpr float kLayoutWidth = 1280.0f;
constexpr float kLayoutHeight = 720.0f;
constexpr int kOpened = 40;

// The window's client area on a large desktop; the view is rendered at the client's size.
struct WindowCase {
    const char* name;
    uint32_t width;
    uint32_t height;
    int32_t x;
    int32_t y;
};

std::string CaseName(const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; }

// The desktop's cursor, as the UI collision world's device reports it in the view.
class DesktopPointer final : public rk::ui::UIPointerDevice {
public:
    [[nodiscard]] uint8_t GetDeviceType() const override { return 1; }
    bool GetCursorPosition(rk::ui::UIPoint* out) const override {
        *out = rk::ui::HidMousePointer::DesktopToView(x, y);
        return true;
    }
    [[nodiscard]] float GetPrimaryButton() const override { return button; }

    int32_t x = 0;
    int32_t y = 0;
    float button = 0.0f;
};

class PointerClickTest : public app_picture::LayoutScreenPicture, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneTitle);
        LayoutScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        previousGraphics_ = rk::fw::GetGraphicsInterface();
        const WindowCase& c = GetParam();
        platform::window::NullDisplay desktop;
        desktop.monitors[0] = {0, 0, 2560, 1440};
        display_ = std::make_unique<test::ScopedNullDisplay>(desktop);
        graphics_ = std::make_unique<test::FakeGraphics>();
        graphics_->renderWidth = c.width;
        graphics_->renderHeight = c.height;
        rk::fw::Window::CreateRecord record;
        record.title = "pointer click test";
        record.clientWidth = c.width;
        record.clientHeight = c.height;
        record.x = c.x;
        record.y = c.y;
        record.showAtCreation = 1;
        window_.Create(record);
        ASSERT_EQ(rk::fw::Window::GetInstance(), &window_);
        platform::window::Point origin;
        ASSERT_TRUE(platform::window::GetClientOrigin(window_.GetSystemHandle(), &origin));
        origin_ = origin;

        collision_ = static_cast<rk::ui::UICollisionWorld*>(
            rk::game::GameServiceClass::Instantiate(rk::ui::UICollisionWorld::GetStaticClass(), &heap_));
        ASSERT_NE(collision_, nullptr);
        collision_->SetPointerDevice(&pointer_);
        collision_->SetViewSize(c.width, c.height);
        collision_->SetLayoutSize(kLayoutWidth, kLayoutHeight);
        world_.Game()->AddService(collision_);
        // The layouts are drawn on the main view, the client's size here.
        world_.Ui()->SetScreenSize({c.width, c.height});
    }

    void TearDown() override {
        if (world_.Game() != nullptr) {
            world_.Game()->KillAllGameObjects();
            world_.Game()->RemoveKilledObjects();
            if (collision_ != nullptr) world_.Game()->RemoveService(collision_);
        }
        collision_ = nullptr;
        graphics_.reset();
        rk::fw::SetGraphicsInterface(previousGraphics_);
        display_.reset();
        LayoutScreenPicture::TearDown();
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    // Where a point of the 1280 x 720 layout is on the desktop: the layout fitted into the
    // view with bars where the proportions differ, the view in the window's client area.
    [[nodiscard]] std::array<int32_t, 2> DesktopOf(float layoutX, float layoutY) const {
        const WindowCase& c = GetParam();
        const Orvanite::ScreenRect fitted = Orvanite::FitToScreen(c.width, c.height, kLayoutWidth, kLayoutHeight);
        const float x = static_cast<float>(fitted.x) + layoutX * static_cast<float>(fitted.width) / kLayoutWidth;
        const float y = static_cast<float>(fitted.y) + layoutY * static_cast<float>(fitted.height) / kLayoutHeight;
        return {origin_.x + static_cast<int32_t>(x), origin_.y + static_cast<int32_t>(y)};
    }
    // The middle of the quad a cast is drawn as, on the desktop.
    [[nodiscard]] std::array<int32_t, 2> DesktopOfCast(Orvanite::Cast& cast) const {
        std::array<rk::ui::UIPoint, 4> quad{};
        EXPECT_TRUE(rk::ui::GetCastQuad(cast, &quad)) << cast.GetName();
        const float x = (quad[0].x + quad[2].x) * 0.5f * kLayoutWidth;
        const float y = (quad[0].y + quad[2].y) * 0.5f * kLayoutHeight;
        return DesktopOf(x, y);
    }
    [[nodiscard]] bool HasBars() const { return GetParam().width * 9 != GetParam().height * 16; }
    // A point in the middle of the bar above the picture (a letterboxed window).
    [[nodiscard]] std::array<int32_t, 2> DesktopOfBar() const {
        const WindowCase& c = GetParam();
        const Orvanite::ScreenRect fitted = Orvanite::FitToScreen(c.width, c.height, kLayoutWidth, kLayoutHeight);
        return {origin_.x + static_cast<int32_t>(c.width / 2), origin_.y + static_cast<int32_t>(fitted.y / 2)};
    }
    // The input layer's point of the virtual picture for a desktop cursor: into the client and
    // its render target, then the picture letterboxed in it.
    [[nodiscard]] std::array<int32_t, 2> VirtualOf(std::array<int32_t, 2> desktop) const {
        int32_t x = desktop[0];
        int32_t y = desktop[1];
        window_.DesktopToRenderPoint(&x, &y);
        float picture[2];
        TargetToPicture(static_cast<float>(x), static_cast<float>(y), GetParam().width, GetParam().height, picture);
        return {static_cast<int32_t>(std::floor(std::clamp(picture[0], 0.0f, 1.0f) * kVirtualPictureWidth)),
                static_cast<int32_t>(std::floor(std::clamp(picture[1], 0.0f, 1.0f) * kVirtualPictureHeight))};
    }
    // Moves the desktop cursor and lets the collision world look; the hovered shape's value.
    int64_t HoverAt(std::array<int32_t, 2> desktop) {
        pointer_.x = desktop[0];
        pointer_.y = desktop[1];
        // The colliders' own step: their shapes follow the casts as they are drawn now.
        for (rk::ui::UIShape* shape : collision_->GetShapes()) shape->Update();
        collision_->Update(kFrame);
        const rk::ui::UIShape* hovered = collision_->GetHovered();
        return hovered != nullptr ? static_cast<int64_t>(reinterpret_cast<uintptr_t>(hovered->GetUserValue())) : -1;
    }
    [[nodiscard]] const rk::ui::UIShape* ShapeWithValue(uintptr_t value) const {
        for (const rk::ui::UIShape* shape : collision_->GetShapes()) {
            if (reinterpret_cast<uintptr_t>(shape->GetUserValue()) == value) return shape;
        }
        return nullptr;
    }
    // The drawn cast of a shape the screen registered.
    [[nodiscard]] Orvanite::Cast* CastOfShape(uintptr_t value) const {
        const auto* shape = dynamic_cast<const rk::ui::CastQuadShape*>(ShapeWithValue(value));
        return shape != nullptr ? shape->GetCast() : nullptr;
    }

    app::ui::test::ScriptedInput input_;
    std::unique_ptr<test::ScopedNullDisplay> display_;
    std::unique_ptr<test::FakeGraphics> graphics_;
    rk::fw::GraphicsInterface* previousGraphics_ = nullptr;
    rk::fw::Window window_{nullptr};
    platform::window::Point origin_;
    DesktopPointer pointer_;
    rk::ui::UICollisionWorld* collision_ = nullptr;
};

TEST_P(PointerClickTest, TheTitlesButtonsTakeThePointerAndTheBarNothing) {
    auto* title = static_cast<app::ui::TitleObject*>(app::ui::TitleObject::Create(&heap_));
    title->SetInput(&input_);
    Add(title);
    Frames(kOpened);
    ASSERT_EQ(title->GetState(), app::ui::OutgameObject::kStateInput);
    for (int32_t button : {3, 1, 0, 2}) {
        Orvanite::Cast* cast = CastOfShape(static_cast<uintptr_t>(button));
        ASSERT_NE(cast, nullptr) << button;
        EXPECT_EQ(HoverAt(DesktopOfCast(*cast)), button);
        Frames(1);
        EXPECT_EQ(title->GetCursor(), button);
    }
    if (HasBars()) {
        EXPECT_EQ(HoverAt(DesktopOfBar()), -1);
    }
}

TEST_P(PointerClickTest, TheErrorWindowsOkTakesThePointerAndTheBarNothing) {
    auto* error = new (&heap_) app::ui::ErrorBase(&heap_);
    Add(error);
    error->SetOkEnabled(true);
    Frames(kOpened);
    ASSERT_NE(error->GetScenePlayer(), nullptr);
    const app::ui::SceneLayerRef layer = error->GetScenePlayer()->GetLayer(app::ui::ErrorBase::kButtonLayer);
    ASSERT_FALSE(layer.IsNull());
    Orvanite::Cast* button = nullptr;
    for (const auto& cast : layer.Get()->GetCasts()) {
        std::array<rk::ui::UIPoint, 4> quad{};
        if (!cast->IsHidden() && rk::ui::GetCastQuad(*cast, &quad)) {
            button = cast.get();
            break;
        }
    }
    ASSERT_NE(button, nullptr);
    const std::array<int32_t, 2> onOk = VirtualOf(DesktopOfCast(*button));
    EXPECT_EQ(error->HitTestItem(static_cast<uint32_t>(onOk[0]), static_cast<uint32_t>(onOk[1])),
              app::ui::kPointerCodeDecide);
    if (!HasBars()) return;
    const std::array<int32_t, 2> onBar = VirtualOf(DesktopOfBar());
    EXPECT_EQ(error->HitTestItem(static_cast<uint32_t>(onBar[0]), static_cast<uint32_t>(onBar[1])),
              app::ui::kPointerCodeNone);
}

TEST_P(PointerClickTest, TheCountDialogsRowsAndOkTakeTheClick) {
    using app::ui::PersonComDialog;
    auto* dialog = static_cast<PersonComDialog*>(PersonComDialog::Create(&heap_));
    dialog->SetInput(&input_);
    Add(dialog);
    dialog->Open(PersonComDialog::ValueRecord{1, 1, 4, 2}, PersonComDialog::ValueRecord{1, 0, 3, 1},
                 PersonComDialog::kHelpNormal);
    Frames(kOpened);
    ASSERT_EQ(dialog->GetState(), PersonComDialog::kStateInput);
    const auto click = [&](std::array<int32_t, 2> desktop) {
        const std::array<int32_t, 2> point = VirtualOf(desktop);
        input_.Point(point[0], point[1]);
        input_.Press(Input::button::kMouseDecide);
        Frames(1);
        input_.Release();
        Frames(1);
    };
    struct Row {
        uint32_t shape;
        uint32_t cursor;
    };
    for (const Row& row : {Row{PersonComDialog::kShapeCom, PersonComDialog::kItemCom},
                           Row{PersonComDialog::kShapeMember, PersonComDialog::kItemMember}}) {
        Orvanite::Cast* cast = CastOfShape(row.shape);
        ASSERT_NE(cast, nullptr) << row.shape;
        EXPECT_EQ(HoverAt(DesktopOfCast(*cast)), static_cast<int64_t>(row.shape));
        click(DesktopOfCast(*cast));
        EXPECT_EQ(dialog->GetCursor(), row.cursor) << row.shape;
    }
    if (HasBars()) {
        EXPECT_EQ(HoverAt(DesktopOfBar()), -1);
        click(DesktopOfBar());
        EXPECT_EQ(dialog->GetState(), PersonComDialog::kStateInput);
        EXPECT_EQ(dialog->GetCursor(), PersonComDialog::kItemMember);
    }

    Orvanite::Cast* ok = CastOfShape(PersonComDialog::kShapeOk);
    ASSERT_NE(ok, nullptr);
    click(DesktopOfCast(*ok));
    EXPECT_NE(dialog->GetState(), PersonComDialog::kStateInput);
}

// The settings screen's rules page: hovering a row moves the cursor onto it, a tap on a row
// selects it, a tap on the arrow's side steps its value and a tap on OK closes the page.
TEST_P(PointerClickTest, TheSettingsRowsAndOkTakeTheTap) {
    using app::ui::OutgameObjGameSetting;
    using app::ui::PreGameSetting::PageButtons;
    app_picture::SetTwoSettingPlayers(false);
    app_picture::QuietSettingServices services;
    auto* screen = static_cast<OutgameObjGameSetting*>(OutgameObjGameSetting::Create(&heap_));
    screen->SetServices(&services);
    Add(screen);
    // The screen's frame, then the legacy tasks that play its layouts.
    const auto frame = [&](uint32_t keys) {
        services.input.pressed = keys;
        Frames(1);
        services.input.pressed = 0;
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    };
    const auto settle = [&] {
        for (int i = 0; i < 120 && screen->GetState() != OutgameObjGameSetting::kStateInput; ++i) frame(0);
        for (int i = 0; i < 20; ++i) frame(0);
    };
    const auto castOf = [&](uint32_t kind) -> Orvanite::Cast* {
        const auto* shape = dynamic_cast<const rk::ui::CastQuadShape*>(screen->FindPointerShape(kind));
        return shape != nullptr ? shape->GetCast() : nullptr;
    };
    // The collision world's messages reach the screen at the end of a frame; it reads them in
    // the next. A press only counts a moment after the last release.
    const auto tap = [&](std::array<int32_t, 2> desktop) {
        for (float waited = 0.0f; waited <= rk::ui::UIPointerState::kRepressDelay; waited += kFrame) {
            (void)HoverAt(desktop);
        }
        frame(0);
        frame(0);
        pointer_.button = 1.0f;
        (void)HoverAt(desktop);
        pointer_.button = 0.0f;
        (void)HoverAt(desktop);
        frame(0);
        frame(0);
    };
    settle();
    frame(PageButtons::kRight);
    frame(PageButtons::kRight);
    frame(PageButtons::kDecide);
    settle();
    ASSERT_EQ(screen->GetPage(), OutgameObjGameSetting::kPageRules);
    ASSERT_EQ(screen->GetCursor(), 10u);

    Orvanite::Cast* third = castOf(OutgameObjGameSetting::kShapeRuleRow + 3);
    ASSERT_NE(third, nullptr);
    (void)HoverAt(DesktopOfCast(*third));
    EXPECT_EQ(collision_->GetHovered(), screen->FindPointerShape(OutgameObjGameSetting::kShapeRuleRow + 3));
    frame(0);
    frame(0);
    EXPECT_EQ(screen->GetCursor(), 3u);

    Orvanite::Cast* fifth = castOf(OutgameObjGameSetting::kShapeRuleRow + 5);
    ASSERT_NE(fifth, nullptr);
    tap(DesktopOfCast(*fifth));
    EXPECT_EQ(screen->GetCursor(), 5u);
    EXPECT_EQ(screen->GetState(), OutgameObjGameSetting::kStateInput);
    EXPECT_FALSE(screen->GetConfirmButton().IsOn());
    if (HasBars()) {
        tap(DesktopOfBar());
        EXPECT_EQ(screen->GetCursor(), 5u);
    }

    // A tap on the arrow's right side steps the row's value once.
    const uint16_t before = screen->GetValues()[5];
    Orvanite::Cast* right = castOf(OutgameObjGameSetting::kShapeArrowRight);
    ASSERT_NE(right, nullptr);
    tap(DesktopOfCast(*right));
    EXPECT_EQ(screen->GetCursor(), 5u);
    EXPECT_EQ(screen->GetValues()[5], app::ui::PreGameSetting::StepValueRight(screen->GetItems()[5], before));

    Orvanite::Cast* ok = castOf(OutgameObjGameSetting::kShapeConfirm);
    ASSERT_NE(ok, nullptr);
    tap(DesktopOfCast(*ok));
    EXPECT_EQ(screen->GetCursor(), 10u);
    EXPECT_EQ(screen->GetState(), OutgameObjGameSetting::kStatePageOut);

    // The screen's layouts live in legacy tasks: they go while the game still stands.
    world_.Game()->KillAllGameObjects();
    world_.Game()->RemoveKilledObjects();
    objects_.clear();
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

// The options' mouse settings, in memory.
class MemoryMouseSettings final : public app::ui::MydataOptionTab::MouseSettings {
public:
    bool Read(Platform::InputConfig* record) const override {
        *record = kept;
        return true;
    }
    bool Write(const Platform::InputConfig& record) override {
        kept = record;
        return true;
    }
    Platform::InputConfig kept;
};

// The options screen's mouse tab: moving onto a bar enters the list there, and a tap on a
// segment of the bar sets the level that lights up to that segment.
TEST_P(PointerClickTest, TheOptionsBarsAreSetWhereTheyAreTapped) {
    using app::ui::MydataOptionObj;
    namespace tab = app::ui::MydataOptionTab;
    SaveMainBlock record{};
    MemoryMouseSettings mouse;
    auto* screen = static_cast<MydataOptionObj*>(MydataOptionObj::Create(&heap_));
    screen->SetSaveRecord(&record);
    screen->SetMouseSettings(&mouse);
    Add(screen);
    Frames(2);
    for (int i = 0; i < 2; ++i) screen->Step(1u << app::ui::menu_action::kRight, 0);
    ASSERT_EQ(screen->GetCurrentTab().GetKind(), tab::kTabDevice);
    Frames(2);
    const int32_t item = screen->FindPointerItem(MydataOptionObj::kPointerTabItem, 0, tab::kTabDevice);
    ASSERT_GE(item, 0);
    const rk::ui::UIShape* shape = screen->GetPointerItems()[static_cast<size_t>(item)].shape;
    ASSERT_NE(shape, nullptr) << "the bar's row is in the layout";
    const auto tap = [&](std::array<int32_t, 2> desktop) {
        for (float waited = 0.0f; waited <= rk::ui::UIPointerState::kRepressDelay; waited += kFrame) {
            (void)HoverAt(desktop);
        }
        Frames(1);
        pointer_.button = 1.0f;
        (void)HoverAt(desktop);
        pointer_.button = 0.0f;
        (void)HoverAt(desktop);
        Frames(1);
    };
    // The middle of segment 4 of the first bar (segments 50 apart from x 596 at y 230).
    const std::array<int32_t, 2> segment = DesktopOf(796.0f, 230.0f);
    EXPECT_EQ(HoverAt(segment), item);
    Frames(1);
    EXPECT_FALSE(screen->GetState().tabRow) << "moving onto the bar entered the list";
    tap(segment);
    EXPECT_EQ(screen->GetCurrentTab().GetRow(0).value, 15) << "five segments lit";
    EXPECT_TRUE(screen->GetState().unsavedChanges);
    if (HasBars()) {
        tap(DesktopOfBar());
        EXPECT_EQ(screen->GetCurrentTab().GetRow(0).value, 15);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PointerClickTest,
                         ::testing::Values(WindowCase{"Window1280x720", 1280, 720, 0, 0},
                                           WindowCase{"Window1920x1080", 1920, 1080, 0, 0},
                                           WindowCase{"Letterboxed1280x1024", 1280, 1024, 0, 0},
                                           WindowCase{"Window1280x720Offset", 1280, 720, 420, 260},
                                           WindowCase{"Letterboxed1280x1024Offset", 1280, 1024, 300, 150}),
                         CaseName);

}  // namespace pointer_click
