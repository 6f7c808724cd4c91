#include "src/game/gumo/ingame_messages.h"

#include <gtest/gtest.h>

namespace app::ui::fieldlayout {
namespace {

// A negative player or kind survives the trip through the message's unsigned words.
TEST(FieldLayoutMessagesTest, SignedFieldsComeBackAsTheyWereSent) {
    for (const int16_t player : {int16_t{-1}, int16_t{0}, int16_t{3}}) {
        const Gumo::MatchMessage hold = MsgFieldLayoutUpdateHold{0, player}.Pack();
        EXPECT_EQ(hold.id, 8357u);
        EXPECT_EQ(MsgFieldLayoutUpdateHold::Unpack(hold).player, player);
        EXPECT_EQ(MsgFieldLayoutUpdateHold::Unpack(hold).holdEnabled, 0);
    }
    const Gumo::MatchMessage alert = game::MsgAbilityDuelAlertEffect{2, -1}.Pack();
    EXPECT_EQ(game::MsgAbilityDuelAlertEffect::Unpack(alert).alertKind, -1);
    EXPECT_EQ(game::MsgAbilityDuelAlertEffect::Unpack(alert).player, 2);
    const Gumo::MatchMessage formula = game::MsgIngameUpdateFomula{1, 4096, 999}.Pack();
    EXPECT_EQ(formula.id, 8390u);
    EXPECT_EQ(game::MsgIngameUpdateFomula::Unpack(formula).magnification, 999u);
}

}  // namespace
}  // namespace app::ui::fieldlayout
