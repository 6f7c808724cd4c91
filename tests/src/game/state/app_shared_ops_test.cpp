#include <gtest/gtest.h>

#include <cstring>

#include "src/game/state/ability_duel_messages.h"
#include "src/game/state/app_resource_categorizer.h"
#include "src/game/state/app_shared_ops.h"
#include "tests/src/game/state/service_fixture.h"

namespace {

struct CategoryCase {
    const char* path;
    const char* name;
    uint32_t category;
};
class CategorizeTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategorizeTest, SortsByFolderThenNameThenStagePath) {
    EXPECT_EQ(app::dbg::AppResourceCategorizer::Categorize(GetParam().name, GetParam().path), GetParam().category);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CategorizeTest,
    ::testing::Values(CategoryCase{"ui/ui_title", "anything", 7}, CategoryCase{"uiextra", "x", 7},
                      CategoryCase{"character/chr00", "x", 0}, CategoryCase{"boss/b1", "x", 1},
                      CategoryCase{"enemy", "x", 1}, CategoryCase{"event/e", "x", 6},
                      CategoryCase{"gedit/stage", "x", 2}, CategoryCase{"misc", "x", 10},
                      CategoryCase{"scalablefont/a", "x", 7}, CategoryCase{"script/a", "x", 8},
                      CategoryCase{"sound/se", "x", 5}, CategoryCase{"text/t", "x", 7},
                      CategoryCase{"decotext/p", "x", 7}, CategoryCase{"bmpfont/f", "x", 7},
                      // A stage folder is a stage by its prefix before the name is looked at.
                      CategoryCase{"stage/s01", "CommonObject", 4},
                      CategoryCase{"data/other", "CommonObject", 3}, CategoryCase{"data/other", "EffectCommon", 3},
                      CategoryCase{"image/raw/stage/s1", "x", 4}, CategoryCase{"image/raw/other", "x", 11},
                      CategoryCase{"UI/upper", "x", 11}, CategoryCase{"", "", 11}));

TEST(CategorizerTest, NamesItsTwelveCategories) {
    app::dbg::AppResourceCategorizer categorizer;
    EXPECT_EQ(categorizer.GetCategoryCount(), 12u);
    EXPECT_STREQ(categorizer.GetCategoryName(0), "キャラクター");
    EXPECT_STREQ(categorizer.GetCategoryName(7), "UI");
    EXPECT_STREQ(categorizer.GetCategoryName(10), "MISC");
    EXPECT_STREQ(categorizer.GetCategoryName(11), "未分類");
    EXPECT_EQ(categorizer.GetCategoryName(12), nullptr);
    EXPECT_EQ(categorizer.Categorize(nullptr), 11u);
}

TEST(SafeFormatTest, NeverWritesPastTheBufferAndSaysWhenItCut) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(SafeFormat(buffer, 6, "%d", 12345), 5);
    EXPECT_STREQ(buffer, "12345");
    EXPECT_EQ(SafeFormat(buffer, 6, "%d", 123456), -1);
    EXPECT_STREQ(buffer, "12345");
    EXPECT_EQ(buffer[6], 'x');
    EXPECT_EQ(SafeFormat(nullptr, 0, "%s-%d", "ab", 7), 4);
    EXPECT_EQ(SafeFormat(buffer, 0, "%s", "abc"), 3);
}

TEST(StrNLenCharTest, StopsAtTheEndOfTheText) {
    EXPECT_EQ(StrNLenChar("abc", 1), 'b');
    EXPECT_EQ(StrNLenChar("abc", 3), '\0');
    EXPECT_EQ(StrNLenChar("abc", 40), '\0');
    EXPECT_EQ(StrNLenChar(nullptr, 0), '\0');
}

TEST(LoadParameterFileTest, NeedsATypeAndALoadedFile) {
    EXPECT_EQ(LoadParameterFile(nullptr, nullptr, "ablity_param", 0), nullptr);
}

class SkillMessageTest : public app::test::ServiceWorld {};

TEST_F(SkillMessageTest, QueuedCopiesKeepEveryField) {
    app::game::MsgAbilityDuelPlayAbilityAnim anim(2, 17, 1);
    EXPECT_EQ(anim.GetId(), 8208u);
    EXPECT_EQ(anim.skillFirstByte, 255u);
    anim.skillFirstByte = 9;
    anim.SetFlag(3);
    rk::fnd::MessageAsyncHandler* holder = anim.Clone(&heap);
    ASSERT_NE(holder, nullptr);
    holder->AddRef();
    const auto* copy = static_cast<const app::game::MsgAbilityDuelPlayAbilityAnim*>(holder->GetMessage());
    EXPECT_EQ(copy->GetId(), 8208u);
    EXPECT_EQ(copy->player, 2u);
    EXPECT_EQ(copy->skill, 17u);
    EXPECT_EQ(copy->flag, 1u);
    EXPECT_EQ(copy->skillFirstByte, 9u);
    EXPECT_EQ(copy->GetFlag(), 3);
    holder->Release();

    app::game::MsgAbilityDuelPlayAbilityCutin cutin(1, 44);
    rk::fnd::MessageAsyncHandler* second = cutin.Clone(&heap);
    ASSERT_NE(second, nullptr);
    second->AddRef();
    const auto* cutinCopy = static_cast<const app::game::MsgAbilityDuelPlayAbilityCutin*>(second->GetMessage());
    EXPECT_EQ(cutinCopy->GetId(), 8209u);
    EXPECT_EQ(cutinCopy->value, 44u);
    second->Release();
}

}  // namespace
