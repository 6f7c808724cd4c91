#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/param_type_list.h"
#include "tests/src/game/param/param_test_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflMemberRecord;
using rk::fnd::RflType;
using rk::fnd::RflTypeRecord;
using test::CountingAllocator;
using test::FindRecord;
using test::FindTypeInfo;
using test::RecordBuffer;

struct IndexEntry {
    const char* name;
    uint32_t size;
    bool cleans;  // has texts or arrays to release
};

// Every reflected parameter type with its size.
constexpr IndexEntry kIndex[] = {
    {"AbilityBossParam", 14260, false},
    {"AbilityParam", 37552, true},
    {"AdventureAbilityBattleDropItem", 32, false},
    {"AdventureAbilityBattleParam", 668, false},
    {"AdventureAbilityBattleTeamData", 312, false},
    {"AdventureAbilityDataSet", 12, false},
    {"AdventureChapterParam", 1204, false},
    {"AdventureComAdjustClampParam", 8, false},
    {"AdventureComAdjustParam", 216, false},
    {"AdventureCommonParam", 21840, true},
    {"AdventureManzaiDemoData", 24, false},
    {"AdventureManzaiParam", 2260, false},
    {"AdventureMapParam", 11120, true},
    {"AdventureStageParam", 80, false},
    {"AdventureUnlockParam", 8, false},
    {"AlertParam", 48, true},
    {"AllClearBonusParam", 8, false},
    {"AllStageDataParam", 11120, true},
    {"AreaChangeParam", 16, false},
    {"AreaChangeStageParam", 28, false},
    {"AreaOpenParam", 12, false},
    {"AreaSpotParam", 64, true},
    {"AttackData", 16, false},
    {"AutoSkillData", 16, false},
    {"BaseSkillData", 20, false},
    {"BaseSkillParam", 2300, false},
    {"BattleBaseParam", 584, true},
    {"BossBaseSkillDataOne", 12, false},
    {"BossBattleBaseParam", 52, false},
    {"BossConsecutiveBattleParamOne", 60, false},
    {"BossData", 152, false},
    {"BossDifficultyParam", 616, false},
    {"BossParam", 11096, false},
    {"BossUniqueSkillDataOne", 8, false},
    {"ChanceTimeData", 36, false},
    {"ChanceTimeDataParam", 144, false},
    {"ChanceTimeDuration", 16, false},
    {"ChanceTimeParam", 168, false},
    {"CharaAbilityParam", 984, false},
    {"CharaCommonStatusParam", 1640, false},
    {"CharaPersonalStatusParam", 40, false},
    {"CharacterCommonParam", 126, false},
    {"CharacterParam", 3, false},
    {"ConditionValueRange", 8, false},
    {"ConfigKeyBindParam", 160, false},
    {"ContentItemParam", 288, false},
    {"DeathPenaltyHpCorrectionParam", 44, false},
    {"DebugAbilityParam", 32, true},
    {"DevConfigParameters", 3, false},
    {"DisconnectedDeviceNoticeParam", 1, false},
    {"EraseCountBonusParam", 8, false},
    {"GameConfigKeyBindParam", 1440, false},
    {"Gumo2KlotanParam", 164, false},
    {"HandiParam", 12, false},
    {"InputParam", 3504, true},
    {"ItemBaseMaxMinParam", 8, false},
    {"ItemCardBaseDataParam", 64, false},
    {"ItemCardBaseParam", 1600, false},
    {"ItemCardContentDataParam", 68, false},
    {"ItemCardContentSkillParam", 8, false},
    {"ItemCardLotteryGroupParam", 32, true},
    {"ItemCardLotterySkillTypeParam", 1, false},
    {"ItemCardParam", 9248, true},
    {"ItemCardPersonalBaseParam", 20, false},
    {"ItemCardPersonalSkillBaseParam", 8, false},
    {"ItemCardSkillParam", 3200, false},
    {"ItemSkillDataParam", 8, false},
    {"KeyBindParam", 16, false},
    {"KeyDirection", 8, false},
    {"KeyboardKeyParamOne", 152, true},
    {"KlotanAttackLineParam", 4, false},
    {"LessonSkillBattleBaseStats", 10, false},
    {"LessonSkillBattleCharaParam", 12, false},
    {"LessonSkillBattleItemParam", 60, false},
    {"LessonSkillBattleItemSkillParam", 8, false},
    {"LessonSkillBattleParam", 876, false},
    {"LessonSkillBattleTeamParam", 292, false},
    {"LevelParam", 8, false},
    {"LevelUpParam", 400, false},
    {"MarginTimeDamageRateParam", 80, false},
    {"MarginTimeOjamaRateParam", 54, false},
    {"MarginTimeParam", 324, false},
    {"MissionParam", 784, true},
    {"OptionMouseyParam", 12, false},
    {"OrderParam", 104, true},
    {"PointData", 80, true},
    {"RangeParam", 8, false},
    {"ReleaseItemCardParam", 18, false},
    {"RewardParam", 16, true},
    {"SameTimeEraseCountBonusParam", 8, false},
    {"SkillBaseMaxMinParam", 8, false},
    {"SkillComThinkLevelParam", 72, false},
    {"SkillComThinkParam", 760, false},
    {"SkillComThinkValueParam", 12, false},
    {"SkillData", 80, false},
    {"SkillNameDrawPosParam", 2, false},
    {"SkillParamOne", 772, false},
    {"SkillTypeData", 24, false},
    {"SpecialSkillData", 6, false},
    {"StaffParam", 40, true},
    {"StaffRollParam", 176, true},
    {"StageJointParam", 88, true},
    {"StageLinkParam", 72, false},
    {"StageOpenParam", 16, false},
    {"StatusMaxMinParam", 8, false},
    {"TokotonCommonParam", 4, false},
    {"TokotonHudParam", 8, false},
    {"TokotonParam", 12, false},
    {"UIAbilityDuelParam", 296, true},
};

TEST(ParamIndexTest, EveryTypeIsListedAndRegisteredWithItsSize) {
    const auto listed = GetParamTypeRecords();
    ASSERT_EQ(listed.size(), std::size(kIndex));
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_STREQ(listed[i]->GetName(), kIndex[i].name);
    for (const IndexEntry& entry : kIndex) {
        const RflTypeRecord* record = FindRecord(entry.name);
        const rk::fnd::RflTypeInfo* info = FindTypeInfo(entry.name);
        ASSERT_NE(record, nullptr) << entry.name;
        ASSERT_NE(info, nullptr) << entry.name;
        EXPECT_EQ(record->GetSize(), entry.size) << entry.name;
        EXPECT_EQ(info->size, entry.size) << entry.name;
        EXPECT_STREQ(info->className, entry.name);
        EXPECT_EQ(record->GetParent(), nullptr) << entry.name;
        EXPECT_NE(info->construct, nullptr) << entry.name;
        EXPECT_NE(info->destroy, nullptr) << entry.name;
    }
}

// The bytes a member takes per element, nested records excluded.
uint32_t LeafSize(const RflMemberRecord& member) {
    const uint32_t code = rk::fnd::RflStorageType(member.type, member.subtype);
    if (member.type == RflType::kArray) return 32;
    return static_cast<uint32_t>(rk::fnd::RflTypeCodeInfo(code).size);
}

void CompareMembers(const uint8_t* a, const uint8_t* b, const RflTypeRecord& type,
                    const std::string& path, std::vector<std::string>* differences) {
    for (uint32_t m = 0; m < type.GetMemberCount(); ++m) {
        const RflMemberRecord& member = *type.GetMemberAt(m);
        const uint32_t count = member.arrayLength == 0 ? 1 : member.arrayLength;
        for (uint32_t i = 0; i < count; ++i) {
            const std::string where = path + "." + member.name + "[" + std::to_string(i) + "]";
            if (member.type == RflType::kStruct) {
                const uint32_t stride = member.classRecord->GetSize();
                CompareMembers(a + member.offset + i * stride, b + member.offset + i * stride,
                               *member.classRecord, where, differences);
                continue;
            }
            const uint32_t size = LeafSize(member);
            if (std::memcmp(a + member.offset + i * size, b + member.offset + i * size, size) != 0) {
                differences->push_back(where);
            }
        }
    }
}

TEST(ParamConstructTest, EveryMemberIsWrittenTheSameWay) {
    CountingAllocator allocator;
    for (const IndexEntry& entry : kIndex) {
        const rk::fnd::RflTypeInfo* info = FindTypeInfo(entry.name);
        ASSERT_NE(info, nullptr) << entry.name;
        RecordBuffer first(entry.size, 0xAA);
        RecordBuffer second(entry.size, 0x55);
        info->Construct(first.bytes, &allocator);
        info->Construct(second.bytes, &allocator);
        info->Finish(first.bytes);
        std::vector<std::string> differences;
        CompareMembers(first.bytes, second.bytes, *FindRecord(entry.name), entry.name, &differences);
        EXPECT_TRUE(differences.empty()) << entry.name << ": " << differences.size()
                                         << " members differ, first " << differences.front();
        info->Destroy(first.bytes);
        info->Destroy(second.bytes);
    }
    EXPECT_EQ(allocator.Allocations(), 0u);
}

TEST(ParamReflectionTest, MembersUseTheEnumerationsOfTheirOwnType) {
    for (const IndexEntry& entry : kIndex) {
        const RflTypeRecord& record = *FindRecord(entry.name);
        for (uint32_t m = 0; m < record.GetMemberCount(); ++m) {
            const RflMemberRecord& member = *record.GetMemberAt(m);
            const bool isEnum = member.type == RflType::kEnum;
            EXPECT_EQ(member.enumRecord != nullptr, isEnum) << entry.name << "." << member.name;
            if (isEnum) {
                EXPECT_EQ(record.FindEnum(member.enumRecord->name), member.enumRecord)
                    << entry.name << "." << member.name;
            }
            EXPECT_EQ(member.flags, member.type == RflType::kArray ? 0x100u : 0u);
            ASSERT_NE(member.attributes, nullptr);
            EXPECT_NE(member.FindAttribute("Caption"), nullptr) << entry.name << "." << member.name;
        }
    }
}

TEST(ParamReflectionTest, TheTwentyRowOrderingSkillStandsTwentieth) {
    const RflMemberRecord* member = BaseSkillParam::GetRflClass().FindMember("klo_c_ordar_20");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->offset, 20u + 60u * 19u);
    EXPECT_EQ(member->arrayLength, 3u);
    EXPECT_EQ(member->classRecord, &BaseSkillData::GetRflClass());
    EXPECT_EQ(BaseSkillParam::GetRflClass().GetMemberAt(21)->name, std::string("klo_c_mino"));
}

TEST(ParamReflectionTest, MarkerValuesAreHiddenFromTheEditor) {
    const rk::fnd::RflEnumRecord* characters = BossData::GetRflClass().FindEnum("CharacterID");
    ASSERT_NE(characters, nullptr);
    int32_t value = 0;
    ASSERT_TRUE(characters->FindValue("CHAR_ID_MAX___NEW", &value));
    EXPECT_EQ(value, 42);
    ASSERT_TRUE(characters->FindValue("CHAR_ID_CHR41", &value));
    EXPECT_EQ(value, 41);
    for (uint32_t i = 0; i < characters->count; ++i) {
        const rk::fnd::RflEnumValue& entry = characters->values[i];
        EXPECT_EQ(rk::fnd::RflEnumRecord::IsValueHidden(entry), entry.value > 41 || i > 42) << entry.name;
    }
}

TEST(ParamReflectionTest, ElementCaptionListsNameTheirArrays) {
    const RflMemberRecord* member = AbilityBossParam::GetRflClass().FindMember("difficultyParams");
    ASSERT_NE(member, nullptr);
    const rk::fnd::RflAttributeValue* ui = member->FindAttribute("UI");
    ASSERT_NE(ui, nullptr);
    EXPECT_STREQ(static_cast<const rk::fnd::UiAttribute*>(ui->value)->ui, "DifficultyCaption");
    EXPECT_EQ(ui->type, &rk::fnd::UiAttribute::GetRflClass());
}

}  // namespace
}  // namespace app::rfl
