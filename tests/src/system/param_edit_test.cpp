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

TEST(TunableEntriesTest, ResolveTellsWhenTheValuesMayHaveChanged) {
    ParamEdit::ParameterEditor* list = ParamEdit::ParameterEditor::GetInstance();
    ASSERT_NE(list, nullptr);
    ParamEdit::ParameterEditor::Initialize(list);
    static constexpr uint32_t kHashes[1] = {HashTunableName("SeWaitFrame")};
    ParamEdit::Entry* wait = ParamEdit::FindParameter(list, kHashes[0], ParamEdit::kAnyType);
    ParamEdit::TunableEntries<1> entries;
    int32_t kept = 0;
    // A reader keeps the value while Resolve answers false, and reads it again otherwise.
    auto read = [&]() {
        if (entries.Resolve(list, kHashes)) kept = entries.Get(0)->value->integer;
    };
    struct Change {
        const char* what;
        void (*apply)(ParamEdit::ParameterEditor*, ParamEdit::Entry*);
    };
    const Change changes[] = {
        {"nothing", [](ParamEdit::ParameterEditor*, ParamEdit::Entry*) {}},
        {"an edit noted", [](ParamEdit::ParameterEditor* l, ParamEdit::Entry* e) {
             e->value->integer = 40;
             l->NoteEdit();
         }},
        {"the list grew", [](ParamEdit::ParameterEditor* l, ParamEdit::Entry* e) {
             e->value->integer = 41;
             ASSERT_TRUE(l->AddInteger("Grown", 1, 2, 0, 1));
         }},
        {"two edits noted", [](ParamEdit::ParameterEditor* l, ParamEdit::Entry* e) {
             e->value->integer = 42;
             l->NoteEdit();
             e->value->integer = 43;
             l->NoteEdit();
         }},
    };
    read();
    EXPECT_EQ(kept, 22);
    for (const Change& change : changes) {
        change.apply(list, wait);
        read();
        EXPECT_EQ(kept, wait->value->integer) << change.what;
        EXPECT_FALSE(entries.Resolve(list, kHashes)) << change.what << ": nothing changed since";
    }
    ParamEdit::ParameterEditor::Destroy();
}

}  // namespace
