#include "src/ui/popup/obj_popup_multi_device.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace multi_device_test {
namespace {

using Popup = ObjPopupMultiDevice;
using Devices = std::array<int32_t, Popup::kPlayers>;
constexpr int32_t K = Popup::kKeyboard;
constexpr int32_t P = Popup::kPad;
constexpr int32_t C = Popup::kComputer;
constexpr int32_t O = Popup::kOff;
constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }
constexpr uint32_t kUp = Slot(Popup::kSlotUp);
constexpr uint32_t kDown = Slot(Popup::kSlotDown);
constexpr uint32_t kLeft = Slot(Popup::kSlotLeft);
constexpr uint32_t kRight = Slot(Popup::kSlotRight);
constexpr uint32_t kAdvance = Slot(Popup::kSlotAdvance);
constexpr uint32_t kBack = Slot(Popup::kSlotBack);
constexpr uint32_t kEntered = rk::ui::UIPointerMessage::kEntered;
constexpr uint32_t kTapped = rk::ui::UIPointerMessage::kTapped;

// The connected users and whether player 1 last played on the keyboard, as the test sets them.
uint32_t g_users = 2;
bool g_keyboardFirst = true;
uint32_t Users() { return g_users; }
bool UsesKeyboard(int32_t player) { return player == 0 && g_keyboardFirst; }

// The window without its layout: its animations count as ended at once.
class ObjPopupMultiDeviceTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        g_users = 2;
        g_keyboardFirst = true;
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        UiGameWorld::TearDown();
    }
    Popup* Open(uint32_t users, bool keyboardFirst = true, bool skillBattle = false) {
        g_users = users;
        g_keyboardFirst = keyboardFirst;
        auto* popup = static_cast<Popup*>(Popup::Create(&heap_));
        popup->SetUserCountSource(&Users);
        popup->SetKeyboardTest(&UsesKeyboard);
        popup->SetSkillBattle(skillBattle);
        game_->AddGameObject(popup);
        popup->Step(0);
        EXPECT_EQ(popup->GetState(), Popup::State::kInput);
        return popup;
    }
    static Devices DevicesOf(const Popup* popup) {
        Devices devices{};
        for (uint32_t i = 0; i < Popup::kPlayers; ++i) devices[i] = popup->GetDevice(i);
        return devices;
    }
    // From the OK button down to a player row.
    static void GoToRow(Popup* popup, int32_t row) {
        for (int32_t i = 0; i <= row; ++i) popup->Step(kDown);
        ASSERT_EQ(popup->GetSelectedRow(), row);
    }
};

struct StartCase {
    uint32_t users;
    bool keyboardFirst;
    Devices devices;
};
class DeviceStartTest : public ObjPopupMultiDeviceTest, public ::testing::WithParamInterface<StartCase> {};

// The keyboard player keeps player 1 and the pads follow; otherwise the pads take the first
// seats and the keyboard the seat after them. Seats without a user are computers.
TEST_P(DeviceStartTest, SeatsTheConnectedUsersFirst) {
    Popup* popup = Open(GetParam().users, GetParam().keyboardFirst);
    EXPECT_EQ(DevicesOf(popup), GetParam().devices);
    EXPECT_EQ(popup->GetSelectedRow(), Popup::kRowOk);
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceStartTest,
                         ::testing::Values(StartCase{2, true, {K, P, C, C}}, StartCase{2, false, {P, K, C, C}},
                                           StartCase{3, true, {K, P, P, C}}, StartCase{3, false, {P, P, K, C}},
                                           StartCase{4, true, {K, P, P, P}}, StartCase{4, false, {P, P, P, K}}));

TEST_F(ObjPopupMultiDeviceTest, TheKeyboardForPlayerTwoMovesPlayerOneToAPad) {
    Popup* popup = Open(2);
    GoToRow(popup, 1);
    popup->Step(kRight);
    EXPECT_EQ(DevicesOf(popup), (Devices{P, K, C, C}));
    EXPECT_EQ(popup->GetKeyboardPlayer(), 1u);
    // Leaving the keyboard with the only pad taken gives it straight back.
    popup->Step(kLeft);
    EXPECT_EQ(DevicesOf(popup), (Devices{P, K, C, C}));
}

// With two users the third and fourth seats only take a computer or nobody, whichever way
// the player steps and however often.
TEST_F(ObjPopupMultiDeviceTest, WithTwoUsersTheLastSeatsAreComputersOrEmpty) {
    Popup* popup = Open(2);
    for (int32_t row : {3, 2}) {
        GoToRow(popup, row);
        for (uint32_t press : {kRight, kRight, kLeft, kRight, kLeft, kLeft, kLeft}) {
            popup->Step(press);
            for (uint32_t seat : {2u, 3u}) {
                const int32_t device = popup->GetDevice(seat);
                EXPECT_TRUE(device == C || device == O) << "seat " << seat << " device " << device;
            }
        }
        for (int i = 0; i < 5 && popup->GetSelectedRow() != Popup::kRowOk; ++i) popup->Step(kDown);
    }
}

// Seats stay contiguous: the third seat cannot be emptied while a computer sits fourth, and
// a fourth computer fills an empty third seat.
TEST_F(ObjPopupMultiDeviceTest, EmptySeatsAreOnlyTheLastOnes) {
    Popup* popup = Open(2);
    GoToRow(popup, 2);
    popup->Step(kRight);
    EXPECT_EQ(DevicesOf(popup), (Devices{K, P, C, C}));
    popup->Step(kDown);
    popup->Step(kRight);
    EXPECT_EQ(DevicesOf(popup), (Devices{K, P, C, O}));
    popup->Step(kUp);
    popup->Step(kRight);
    EXPECT_EQ(DevicesOf(popup), (Devices{K, P, O, O}));
    popup->Step(kDown);
    popup->Step(kLeft);
    EXPECT_EQ(DevicesOf(popup), (Devices{K, P, C, C}));
}

TEST_F(ObjPopupMultiDeviceTest, WithFourUsersTheLastRowsCycleThroughEveryDevice) {
    Popup* popup = Open(4);
    GoToRow(popup, 3);
    std::vector<int32_t> seen;
    for (int i = 0; i < 4; ++i) {
        popup->Step(kRight);
        seen.push_back(popup->GetDevice(3));
    }
    // Pad -> keyboard (player 1 gives it up) -> nobody -> computer -> a fourth pad where
    // three are connected, which takes the free keyboard instead.
    EXPECT_EQ(seen, (std::vector<int32_t>{K, O, C, K}));
    EXPECT_EQ(popup->GetDevice(0), P);
}

TEST_F(ObjPopupMultiDeviceTest, LosingAPadTurnsItsSeatIntoAComputer) {
    Popup* popup = Open(4);
    g_users = 2;
    popup->Step(0);
    EXPECT_EQ(popup->GetAvailablePlayers(), 2u);
    EXPECT_EQ(DevicesOf(popup), (Devices{K, P, C, C}));
}

struct RowCase {
    bool skillBattle;
    std::vector<int32_t> down;
    std::vector<int32_t> up;
};
class RowWalkTest : public ObjPopupMultiDeviceTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowWalkTest, RowsWrapThroughTheOkButton) {
    for (const auto& [press, expected] : {std::pair{kDown, GetParam().down}, std::pair{kUp, GetParam().up}}) {
        Popup* popup = Open(4, true, GetParam().skillBattle);
        std::vector<int32_t> rows;
        for (size_t i = 0; i < expected.size(); ++i) {
            popup->Step(press);
            rows.push_back(popup->GetSelectedRow());
        }
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(popup->GetSounds().cursor, expected.size());
        popup->Kill();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RowWalkTest,
                         ::testing::Values(RowCase{false, {0, 1, 2, 3, 4, 0}, {3, 2, 1, 0, 4, 3}},
                                           RowCase{true, {0, 1, 4, 0}, {1, 0, 4, 1}}));

struct CountCase {
    uint32_t users;
    bool skillBattle;
    uint32_t players;
    uint32_t computers;
};
class DeviceCountTest : public ObjPopupMultiDeviceTest, public ::testing::WithParamInterface<CountCase> {};

// Every seat not left empty plays, the computers among them; a skill battle is two people.
TEST_P(DeviceCountTest, CountsTheSeats) {
    Popup* popup = Open(GetParam().users, true, GetParam().skillBattle);
    EXPECT_EQ(popup->GetPlayerCount(), GetParam().players);
    EXPECT_EQ(popup->GetComputerCount(), GetParam().computers);
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceCountTest,
                         ::testing::Values(CountCase{2, false, 4, 2}, CountCase{3, false, 4, 1}, CountCase{4, false, 4, 0},
                                           CountCase{2, true, 2, 0}, CountCase{4, true, 2, 0}));

TEST_F(ObjPopupMultiDeviceTest, EmptiedSeatsLeaveTheCount) {
    Popup* popup = Open(2);
    GoToRow(popup, 3);
    popup->Step(kRight);
    EXPECT_EQ(popup->GetPlayerCount(), 3u);
    EXPECT_EQ(popup->GetComputerCount(), 1u);
}

// Decide counts only on the OK button; both answers close the window and report once the
// closing animations have ended.
TEST_F(ObjPopupMultiDeviceTest, DecideOnOkConfirmsAndBackCancels) {
    Popup* popup = Open(2);
    popup->Step(kDown);
    popup->Step(kAdvance);
    EXPECT_EQ(popup->GetResult(), Popup::kRunning);
    popup->Step(kUp);
    popup->Step(kAdvance);
    EXPECT_EQ(popup->GetResult(), Popup::kDecided);
    EXPECT_EQ(popup->GetState(), Popup::State::kClosing);
    popup->Step(kBack);
    popup->Step(0);
    EXPECT_EQ(popup->GetState(), Popup::State::kFinished);
    EXPECT_EQ(popup->GetResult(), Popup::kConfirmed);
    EXPECT_EQ(popup->GetSounds().decide, 1u);
    EXPECT_EQ(popup->GetSounds().cancel, 0u);

    Popup* other = Open(2);
    other->Step(kDown);
    other->Step(kBack);
    EXPECT_EQ(other->GetResult(), Popup::kCancelled);
    other->Step(0);
    EXPECT_EQ(other->GetResult(), Popup::kClosedCancelled);
    EXPECT_EQ(other->GetSounds().cancel, 1u);
}

TEST_F(ObjPopupMultiDeviceTest, PointerSelectsRowsStepsDevicesAndAnswers) {
    Popup* popup = Open(4);
    popup->HandlePointer(kEntered, Popup::kShapeFirstRight + 3);
    EXPECT_EQ(popup->GetSelectedRow(), 3);
    popup->HandlePointer(kTapped, Popup::kShapeFirstRight + 3);
    EXPECT_EQ(popup->GetDevice(3), K);
    popup->HandlePointer(kTapped, Popup::kShapeFirstRight + 3);
    EXPECT_EQ(popup->GetDevice(3), O);
    popup->HandlePointer(kTapped, Popup::kShapeFirstLeft + 3);
    EXPECT_EQ(popup->GetDevice(3), K);
    popup->HandlePointer(kTapped, Popup::kShapeWindow);
    EXPECT_EQ(popup->GetResult(), Popup::kRunning);
    popup->HandlePointer(kTapped, Popup::kShapeOk);
    EXPECT_EQ(popup->GetResult(), Popup::kDecided);
    // Closing: the pointer no longer answers.
    popup->HandlePointer(kTapped, Popup::kShapeOutside);
    EXPECT_EQ(popup->GetResult(), Popup::kDecided);

    Popup* other = Open(2);
    other->HandlePointer(kTapped, Popup::kShapeOutside);
    EXPECT_EQ(other->GetResult(), Popup::kCancelled);
}

}  // namespace
}  // namespace multi_device_test
}  // namespace app::ui
