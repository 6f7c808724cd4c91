#include "src/system/param_edit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ParamEditTest : public ::testing::Test {
protected:
    void TearDown() override { ParamEdit::ParameterEditor::Destroy(); }
};

TEST_F(ParamEditTest, NoListWithoutAMatchManager) {
    EXPECT_EQ(ParamEdit::GetParameterList(), nullptr);
    EXPECT_EQ(ParamEdit::FindParameter(ParamEdit::GetParameterList(),
                                       HashTunableName("SeWaitFrame"), ParamEdit::kAnyType),
              nullptr);
}

TEST_F(ParamEditTest, HashFollowsTheNameFormula) {
    EXPECT_EQ(HashTunableName(""), 0u);
    EXPECT_EQ(HashTunableName("next"), 3377907u);
    EXPECT_EQ(HashTunableName("shutdown"), 1978140246u);
    EXPECT_EQ(HashTunableName("GameModeTinyFsmExtension"), 816565492u);
    // The first character may be given as the start value.
    EXPECT_EQ(HashTunableName("ext", 'n'), HashTunableName("next"));
    // Bytes above 0x7F count as negative.
    EXPECT_EQ(HashTunableName("\xE3"), static_cast<uint32_t>(-29) & 0x7FFFFFFFu);
}

TEST_F(ParamEditTest, ListHoldsTheMatchTunablesInOrder) {
    ParamEdit::ParameterEditor* list = ParamEdit::ParameterEditor::GetInstance();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ParamEdit::ParameterEditor::GetInstance(), list);
    ParamEdit::ParameterEditor::Initialize(list);
    ASSERT_EQ(list->GetCount(), 13u);
    EXPECT_STREQ(list->GetEntry(0)->name, "GroundAnimSpeedRatio");
    EXPECT_STREQ(list->GetEntry(12)->name, "OjamaBlockContinuousPar");
    const ParamEdit::Entry* erase = list->GetEntry(1);
    EXPECT_EQ(erase->type, ParamEdit::kTypeReal);
    EXPECT_FLOAT_EQ(erase->value->real, 1.03f);
    EXPECT_FLOAT_EQ(erase->step->real, 0.01f);
    const ParamEdit::Entry* block = list->GetEntry(12);
    EXPECT_EQ(block->value->integer, -1);
    EXPECT_EQ(block->maximum->integer, 100);
    EXPECT_EQ(block->minimum->integer, -1);
}

TEST_F(ParamEditTest, FindMatchesHashAndType) {
    ParamEdit::ParameterEditor* list = ParamEdit::ParameterEditor::GetInstance();
    ParamEdit::ParameterEditor::Initialize(list);
    const uint32_t control = HashTunableName("ControllWaitFrame");
    EXPECT_EQ(ParamEdit::FindParameter(list, control, ParamEdit::kTypeReal), nullptr);
    ParamEdit::Entry* entry = ParamEdit::FindParameter(list, control, ParamEdit::kTypeInteger);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value->integer, 1);
    EXPECT_EQ(ParamEdit::FindParameter(list, control, ParamEdit::kAnyType), entry);
    EXPECT_EQ(ParamEdit::FindParameter(list, 0, ParamEdit::kAnyType), nullptr);
    // A value changed in place is what the next reader sees.
    entry->value->integer = 7;
    EXPECT_EQ(ParamEdit::FindParameter(list, control, ParamEdit::kTypeInteger)->value->integer, 7);
}

TEST_F(ParamEditTest, FirstEntryOfAHashWins) {
    ParamEdit::ParameterEditor* list = ParamEdit::ParameterEditor::GetInstance();
    ASSERT_TRUE(list->AddReal("Twin", 1.5f, 2.0f, 0.0f, 0.1f));
    ASSERT_TRUE(list->AddInteger("Twin", 3, 9, 0, 1));
    const uint32_t twin = HashTunableName("Twin");
    EXPECT_EQ(ParamEdit::FindParameter(list, twin, ParamEdit::kAnyType)->type, ParamEdit::kTypeReal);
    EXPECT_EQ(ParamEdit::FindParameter(list, twin, ParamEdit::kTypeInteger)->value->integer, 3);
    ParamEdit::ParameterEditor::Destroy();
    EXPECT_EQ(ParamEdit::GetParameterList(), nullptr);
}

}  // namespace

namespace {

TEST(TunableEntriesTest, EditsShowThroughAndAGrownOrOtherListIsLookedUpAgain) {
    ParamEdit::ParameterEditor* list = ParamEdit::ParameterEditor::GetInstance();
    ASSERT_NE(list, nullptr);
    ParamEdit::ParameterEditor::Initialize(list);
    static constexpr uint32_t kHashes[2] = {HashTunableName("SeWaitFrame"), HashTunableName("LaterTunable")};
    ParamEdit::TunableEntries<2> entries;
    entries.Resolve(list, kHashes);
    ASSERT_NE(entries.Get(0), nullptr);
    EXPECT_EQ(entries.Get(1), nullptr);
    // An edit changes the value in place: the kept entry reads it.
    ParamEdit::FindParameter(list, kHashes[0], ParamEdit::kAnyType)->value->integer = 77;
    entries.Resolve(list, kHashes);
    EXPECT_EQ(entries.Get(0)->value->integer, 77);
    // A tunable added later is found once the list has grown.
    ASSERT_TRUE(list->AddInteger("LaterTunable", 5, 10, 0, 1));
    entries.Resolve(list, kHashes);
    ASSERT_NE(entries.Get(1), nullptr);
    EXPECT_EQ(entries.Get(1)->value->integer, 5);
    // Without a list nothing is found.
    entries.Resolve(nullptr, kHashes);
    EXPECT_EQ(entries.Get(0), nullptr);
    ParamEdit::ParameterEditor::Destroy();
}

}  // namespace
