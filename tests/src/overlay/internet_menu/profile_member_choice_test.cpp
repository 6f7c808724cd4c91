#include "src/overlay/internet_menu/profile_member_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace app::ui {
namespace {

std::vector<RoomMemberEntry> Members(std::initializer_list<const char*> names) {
    std::vector<RoomMemberEntry> members;
    for (const char* name : names) members.push_back(name != nullptr ? RoomMemberEntry{true, name} : RoomMemberEntry{});
    return members;
}

TEST(ProfileMemberChoice, TheButtonsFollowThePlayerLimit) {
    const auto members = Members({"Ann", "Bo", "Cy", "Di"});
    const struct {
        int32_t limit;
        int32_t buttons;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {-1, 4}};
    for (const auto& c : cases) {
        ProfileMemberChoice choice;
        ASSERT_TRUE(choice.Open(c.limit, members, 0)) << c.limit;
        EXPECT_EQ(choice.GetButtonCount(), c.buttons) << c.limit;
    }
    ProfileMemberChoice none;
    EXPECT_FALSE(none.Open(0, members, 0)) << "a room without player places closes the pop-up";
}

TEST(ProfileMemberChoice, ARoomOfOnlyThisPlayerOffersNobody) {
    ProfileMemberChoice choice;
    ASSERT_TRUE(choice.Open(4, Members({nullptr, "Me", nullptr, nullptr}), 1));
    EXPECT_EQ(choice.GetName(1), "Me");
    EXPECT_EQ(choice.GetName(0), "");
    for (int32_t slot = 0; slot < 4; ++slot) EXPECT_FALSE(choice.IsChoosable(slot)) << slot;
    EXPECT_EQ(choice.GetChosen(), -1);
    EXPECT_EQ(choice.Decide(), -1) << "decide does nothing";
    EXPECT_FALSE(choice.Move(false));
    EXPECT_FALSE(choice.Point(1));
}

TEST(ProfileMemberChoice, MovesSkipThisPlayerAndEmptyPlacesAndWrap) {
    ProfileMemberChoice choice;
    ASSERT_TRUE(choice.Open(4, Members({"Me", "Bo", nullptr, "Di"}), 0));
    EXPECT_EQ(choice.GetChosen(), 1) << "the first choosable member";
    EXPECT_TRUE(choice.Move(false));
    EXPECT_EQ(choice.GetChosen(), 3);
    EXPECT_TRUE(choice.Move(false));
    EXPECT_EQ(choice.GetChosen(), 1) << "down wraps past this player";
    EXPECT_TRUE(choice.Move(true));
    EXPECT_EQ(choice.GetChosen(), 3) << "up wraps too";
    EXPECT_EQ(choice.Decide(), 3);
    EXPECT_FALSE(choice.Point(2)) << "an empty place";
    EXPECT_FALSE(choice.Point(0)) << "this player's own";
    EXPECT_TRUE(choice.Point(1));
}

TEST(ProfileMemberChoice, AMemberWhoLeftCannotBeChosenAndTheChoiceStartsOver) {
    ProfileMemberChoice choice;
    ASSERT_TRUE(choice.Open(3, Members({"Me", "Bo", "Cy"}), 0));
    ASSERT_TRUE(choice.Point(2));
    choice.Refresh(Members({"Me", nullptr, "Cy"}), 0);
    EXPECT_EQ(choice.GetName(1), "");
    EXPECT_FALSE(choice.IsChoosable(1));
    EXPECT_EQ(choice.GetChosen(), 2);
    EXPECT_FALSE(choice.Move(false)) << "a single choosable member";
}

TEST(ProfileMemberChoice, OnlyTheChosenButtonStaysLit) {
    ProfileMemberChoice choice;
    ASSERT_TRUE(choice.Open(2, Members({"Me", "Bo"}), 0));
    const struct {
        int32_t slot;
        const char* current;
        const char* next;
    } cases[] = {{1, "on", "loop_on"}, {1, "off", "on"},      {1, "loop_off", "on"}, {0, "on", "off"},
                 {0, "press", "off"},  {0, "loop_on", "off"}, {0, "in_on", "off"},   {0, "loop_off", "loop_off"},
                 {0, "in_off", "loop_off"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(choice.ButtonAnimation(c.slot, c.current), c.next) << c.slot << " " << c.current;
    }
}

}  // namespace
}  // namespace app::ui
