#include "src/game/param/game_config.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/core/reflection/rfl_type_code.h"

#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/resource/resource/res_raw_data.h"
#include "src/game/state/app_shared_ops.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/adventure_manzai_param.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/param/character_common_param.h"
#include "src/game/param/content_item_param.h"
#include "src/game/param/disconnected_device_notice_param.h"
#include "src/game/param/input_param.h"
#include "src/game/param/item_card_param.h"
#include "src/game/param/key_bind_param.h"
#include "src/game/param/lesson_skill_battle_param.h"
#include "src/game/param/parameter_file_check.h"
#include "src/game/param/tokoton_param.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "tests/src/game/param/resource_fixture.h"

namespace app::game {
namespace {

using app::rfl::test::ResourceFixture;

class GameConfigTest : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        config = GameConfig::Create();
        ASSERT_NE(config, nullptr);
    }
    void TearDown() override {
        GameConfig::Destroy(config);
        ResourceFixture::TearDown();
    }

    // Every file of the table, each with a record-sized image.
    void AddAllFiles() {
        for (const ParameterFileEntry& entry : GetParameterFileTable()) {
            AddFile(entry.fileName, entry.rflClass->GetSize());
        }
    }

    GameConfig* config = nullptr;
};

TEST_F(GameConfigTest, AFreshConfigurationHasEverySwitchOff) {
    EXPECT_FALSE(config->noMpCost);
    EXPECT_FALSE(config->noCooldown);
    EXPECT_EQ(config->forcedMarginTime, -1);
    EXPECT_FALSE(config->localForcedBossBattle);
    for (int32_t id : config->forcedBossIds) EXPECT_EQ(id, -1);
    EXPECT_FALSE(config->noChanceTime);
    EXPECT_FALSE(config->skipTeamLevelCheck);
    EXPECT_FALSE(config->overrideComThink);
    EXPECT_EQ(config->comThinkValue1, 1u);
    EXPECT_EQ(config->comThinkValue2, 1u);
    EXPECT_EQ(config->comThinkValue3, 1u);
    EXPECT_FALSE(config->tokotonFixComLevel);
    EXPECT_FALSE(config->tokotonComSwitchable);
    EXPECT_EQ(config->tokotonComLevel, 0u);
    EXPECT_FALSE(config->onlineComPlayers);
    EXPECT_FALSE(config->randomComLevel);
    EXPECT_FALSE(config->agingMode);
    EXPECT_FALSE(config->replaySaveAging);
    EXPECT_EQ(config->reserved, 1);
    EXPECT_FALSE(config->drawItemRects);
    for (uint32_t i = 0; i < kParameterFileCount; ++i) {
        EXPECT_EQ(config->GetParameterResource(static_cast<ParameterFile>(i)), nullptr);
    }
}

TEST_F(GameConfigTest, TheTableNamesSixteenDistinctFiles) {
    const auto table = GetParameterFileTable();
    ASSERT_EQ(table.size(), 16u);
    EXPECT_STREQ(table[0].fileName, "ablity_param");
    EXPECT_EQ(table[0].rflClass, &rfl::AbilityParam::GetRflClass());
    EXPECT_STREQ(table[8].fileName, "TokotonParam");
    EXPECT_STREQ(table[15].fileName, "device_disconnection_param");
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].extra, "");
        for (size_t j = i + 1; j < table.size(); ++j) EXPECT_STRNE(table[i].fileName, table[j].fileName);
    }
    EXPECT_EQ(table[10].rflClass, table[11].rflClass);
    EXPECT_EQ(table[11].rflClass, table[12].rflClass);
}

TEST_F(GameConfigTest, LoadingBeforeThePacksGivesNothingAndLoadingAgainFillsTheSlots) {
    EXPECT_EQ(config->LoadParameterFiles(), 0u);
    EXPECT_EQ(config->GetAbilityParam(), nullptr);
    EXPECT_EQ(config->GetTokotonParam(), nullptr);
    EXPECT_EQ(config->GetRecord(ParameterFile::kKeyConfig), nullptr);

    AddAllFiles();
    EXPECT_EQ(config->LoadParameterFiles(), 0u);
    EXPECT_NE(config->GetAbilityParam(), nullptr);
    EXPECT_NE(config->GetAbilityBossParam(), nullptr);
    EXPECT_NE(config->GetItemCardParam(), nullptr);
    EXPECT_NE(config->GetAdventureMapParam(), nullptr);
    EXPECT_NE(config->GetAdventureManzaiParam(), nullptr);
    EXPECT_NE(config->GetAdventureCommonParam(), nullptr);
    EXPECT_NE(config->GetLessonSkillBattleParam(), nullptr);
    EXPECT_NE(config->GetTokotonParam(), nullptr);
    EXPECT_NE(config->GetContentItemParam(), nullptr);
    EXPECT_NE(config->GetDisconnectedDeviceNoticeParam(), nullptr);
    for (uint32_t i = 0; i < kParameterFileCount; ++i) {
        EXPECT_NE(config->GetRecord(static_cast<ParameterFile>(i)), nullptr) << i;
    }
}

TEST_F(GameConfigTest, LoadingTwiceKeepsOneReferencePerFile) {
    rk::fnd::ResReflection* ability = AddRecordFile<rfl::AbilityParam>("ablity_param");
    const uint32_t before = ability->GetReferenceCount();
    config->LoadParameterFiles();
    EXPECT_EQ(ability->GetReferenceCount(), before + 1);
    config->LoadParameterFiles();
    EXPECT_EQ(ability->GetReferenceCount(), before + 1);
    EXPECT_EQ(config->GetParameterResource(ParameterFile::kAbility), ability);
    EXPECT_EQ(config->GetAbilityParam(), ability->GetData(nullptr));
}

TEST_F(GameConfigTest, DestructionReleasesEveryFile) {
    rk::fnd::ResReflection* input = AddRecordFile<rfl::InputParam>("input_param");
    const uint32_t before = input->GetReferenceCount();
    GameConfig* other = GameConfig::Create();
    other->LoadParameterFiles();
    EXPECT_EQ(input->GetReferenceCount(), before + 1);
    GameConfig::Destroy(other);
    EXPECT_EQ(input->GetReferenceCount(), before);
}

TEST_F(GameConfigTest, TheThreeKeyConfigurationsAreDifferentFiles) {
    AddAllFiles();
    config->LoadParameterFiles();
    rk::fnd::ResReflection* keys = config->GetParameterResource(ParameterFile::kKeyConfig);
    rk::fnd::ResReflection* left = config->GetParameterResource(ParameterFile::kKeyConfigJoyLeft);
    rk::fnd::ResReflection* right = config->GetParameterResource(ParameterFile::kKeyConfigJoyRight);
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(keys, left);
    EXPECT_NE(left, right);
    EXPECT_STREQ(right->GetName(), "key_config_nx_joy_right");
}

TEST_F(GameConfigTest, AConvertedCopyIsHandedOutInsteadOfTheLoadedData) {
    rk::fnd::ResReflection* tokoton = AddRecordFile<rfl::TokotonParam>("TokotonParam");
    config->LoadParameterFiles();
    rfl::TokotonParam converted;
    converted.hud.timerShakeInterval = 42.0f;
    tokoton->SetData(&rfl::TokotonParam::GetRflClass(), &converted);
    ASSERT_EQ(config->GetTokotonParam(), &converted);
    EXPECT_EQ(config->GetTokotonParam()->hud.timerShakeInterval, 42.0f);
}

TEST_F(GameConfigTest, AFileThatCannotHoldItsRecordIsRefused) {
    AddFile("ablity_param", 12);
    AddRecordFile<rfl::DisconnectedDeviceNoticeParam>("device_disconnection_param");
    EXPECT_EQ(config->LoadParameterFiles(), 1u);
    EXPECT_EQ(config->GetAbilityParam(), nullptr);
    EXPECT_EQ(config->GetParameterResource(ParameterFile::kAbility), nullptr);
    EXPECT_NE(config->GetDisconnectedDeviceNoticeParam(), nullptr);
}

TEST_F(GameConfigTest, AnUnloadedFileHandsOutNoRecord) {
    rk::fnd::ResReflection* manzai = AddRecordFile<rfl::AdventureManzaiParam>("adventure_manzai_param");
    config->LoadParameterFiles();
    ASSERT_NE(config->GetAdventureManzaiParam(), nullptr);
    manzai->OnUnload(nullptr, 0);
    EXPECT_EQ(config->GetAdventureManzaiParam(), nullptr);
}

TEST_F(GameConfigTest, TheCheckExplainsARefusal) {
    char message[256];
    rk::fnd::ResReflection* small = AddFile("item_card_param", 100);
    EXPECT_EQ(CheckParameterFile(small, rfl::ItemCardParam::GetRflClass(), "item_card_param", message,
                                 sizeof(message)),
              ParameterFileCheck::kTooSmall);
    EXPECT_EQ(std::string(message),
              "Parameter file \"item_card_param\" holds 100 bytes, but its record ItemCardParam needs 9248; "
              "the file is not used");

    rk::fnd::ManagedResource* raw = rk::fnd::ManagedResource::CreateSimple(rk::fnd::ResRawData::GetTypeInfo(),
                                                                         "character", &allocator);
    EXPECT_EQ(CheckParameterFile(raw, rfl::CharacterCommonParam::GetRflClass(), "character", message,
                                 sizeof(message)),
              ParameterFileCheck::kNotReflection);
    EXPECT_EQ(std::string(message),
              "Parameter file \"character\" is a ResPacGeneral resource, not a reflection resource; the file "
              "is not used");
    raw->AddRef();
    raw->Release();

    rk::fnd::ResReflection* larger = AddFile("character", 128);
    EXPECT_EQ(CheckParameterFile(larger, rfl::CharacterCommonParam::GetRflClass(), "character", message,
                                 sizeof(message)),
              ParameterFileCheck::kOk);
    EXPECT_STREQ(message, "");
    EXPECT_EQ(CheckParameterFile(nullptr, rfl::CharacterCommonParam::GetRflClass(), "character", nullptr, 0),
              ParameterFileCheck::kNotLoaded);
}

TEST_F(GameConfigTest, ATruthValueOtherThanZeroOrOneRefusesTheFile) {
    const char* name = GetParameterFileEntry(ParameterFile::kContentItem).fileName;
    rk::fnd::ResReflection* file = AddRecordFile<rfl::ContentItemParam>(name);
    auto* bytes = static_cast<uint8_t*>(file->GetData(nullptr));
    bytes[3 * sizeof(rfl::ReleaseItemCardParam) + offsetof(rfl::ReleaseItemCardParam, isValid)] = 7;
    EXPECT_EQ(config->LoadParameterFiles(), 1u);
    EXPECT_EQ(config->GetContentItemParam(), nullptr);
    char message[256];
    EXPECT_EQ(CheckParameterFile(file, rfl::ContentItemParam::GetRflClass(), name, message, sizeof(message)),
              ParameterFileCheck::kBadValue);
    EXPECT_EQ(std::string(message), std::string("Parameter file \"") + name +
                                        "\": member releaseItemCard[3].isValid holds 7, not 0 or 1; the file is "
                                        "not used");
    bytes[3 * sizeof(rfl::ReleaseItemCardParam)] = 1;
    EXPECT_EQ(config->LoadParameterFiles(), 0u);
    EXPECT_NE(config->GetContentItemParam(), nullptr);
}

TEST_F(GameConfigTest, AListWhoseElementsLeaveTheFileRefusesIt) {
    const char* name = GetParameterFileEntry(ParameterFile::kItemCard).fileName;
    rk::fnd::ResReflection* file = AddRecordFile<rfl::ItemCardParam>(name);
    auto* record = static_cast<rfl::ItemCardParam*>(file->GetData(nullptr));
    auto* list = reinterpret_cast<rk::fnd::RflArrayHeader*>(&record->lotteryGroupParams[1].cardSkillTypeParam);
    const auto* end = reinterpret_cast<uint8_t*>(record) + sizeof(rfl::ItemCardParam);
    char message[256];
    struct ListCase {
        const void* data;
        uint64_t count;
        ParameterFileCheck check;
    };
    for (const ListCase& c : {ListCase{end - 4, 4, ParameterFileCheck::kOk},
                              ListCase{end - 4, 5, ParameterFileCheck::kBadValue},
                              ListCase{end + 64, 1, ParameterFileCheck::kBadValue},
                              ListCase{record, ~uint64_t{0}, ParameterFileCheck::kBadValue},
                              ListCase{nullptr, 3, ParameterFileCheck::kBadValue}}) {
        list->data = const_cast<void*>(c.data);
        list->count = c.count;
        EXPECT_EQ(CheckParameterFile(file, rfl::ItemCardParam::GetRflClass(), name, message, sizeof(message)), c.check)
            << c.count;
        if (c.check != ParameterFileCheck::kOk) {
            EXPECT_NE(std::string(message).find("the list lotteryGroupParams[1].cardSkillTypeParam lies outside the file"), std::string::npos)
                << message;
        }
    }
    list->data = nullptr;
    list->count = 0;
}

TEST_F(GameConfigTest, LoadingAFileByNameAppliesTheSameCheck) {
    rk::fnd::ResReflection* tokoton = AddRecordFile<rfl::TokotonParam>("TokotonParam");
    AddFile("ability_ui_param", 40);
    EXPECT_EQ(LoadParameterFile(&rfl::TokotonParam::GetRflClass(), nullptr, "TokotonParam", 0),
              tokoton->GetData(nullptr));
    EXPECT_EQ(LoadParameterFile(&rfl::TokotonParam::GetRflClass(), nullptr, "missing", 0), nullptr);
    EXPECT_EQ(LoadParameterFile(&rfl::UIAbilityDuelParam::GetRflClass(), nullptr, "ability_ui_param", 0), nullptr);
}

TEST(GameConfigSingletonTest, RegistersWithItsPlaceInTheList) {
    qel::fnd::SingletonNode& node = GameConfig::GetSingletonNode();
    EXPECT_NE(node.create, nullptr);
    EXPECT_NE(node.destroy, nullptr);
    EXPECT_EQ(node.order, qel::fnd::ToOrder(qel::fnd::SingletonOrder::kGameConfig));
    node.destroy(nullptr);  // nothing for a missing instance
}

}  // namespace
}  // namespace app::game
