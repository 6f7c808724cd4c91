#include "src/game/state/content_item_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "src/game/param/content_item_param.h"
#include "src/game/param/game_config.h"
#include "src/game/param/item_card_param.h"
#include "tests/src/game/state/service_fixture.h"

namespace app::content {
namespace {

// A world with the item-card and content parameter files loaded into the game configuration.
class ContentItemTest : public test::ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
        rk::fnd::ResourceManager::GetSingletonNode().instance = rk::fnd::ResourceManager::Create();
        rk::fnd::ResourceManager::GetInstance()->CreateTables();
        cards = AddFile<rfl::ItemCardParam>("item_card_param");
        content = AddFile<rfl::ContentItemParam>("content_item_param");
        config = game::GameConfig::Create();
        game::GameConfig::GetSingletonNode().instance = config;
        service = new (&heap) ContentItemManager(&heap);
        service->AddRef();
    }
    void TearDown() override {
        service->Release();
        game::GameConfig::GetSingletonNode().instance = nullptr;
        game::GameConfig::Destroy(config);
        delete rk::fnd::ResourceManager::GetInstance();
        rk::fnd::ResourceManager::GetSingletonNode().instance = nullptr;
        delete rk::fnd::ResourceTypeRegistry::GetInstance();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = nullptr;
        files_.clear();
        ServiceWorld::TearDown();
    }

    // A file holding a record made with its defaults.
    template <class Record>
    Record* AddFile(const char* name) {
        auto& record = files_.emplace_back(std::make_shared<Record>());
        auto* resource = static_cast<rk::fnd::ResReflection*>(
            rk::fnd::ManagedResource::CreateSimple(rk::fnd::ResReflection::GetTypeInfo(), name, &heap));
        static_cast<rk::fnd::ManagedResource*>(resource)->SetData(record.get());
        resource->SetSize(sizeof(Record));
        resource->Load(record.get(), sizeof(Record), nullptr);
        rk::fnd::ResourceManager::GetInstance()->AddResource(resource, rk::fnd::ResReflection::GetTypeInfo());
        return static_cast<Record*>(record.get());
    }

    void MakeCard(uint32_t index, int32_t baseValue) {
        rfl::ItemCardContentDataParam& card = cards->contentDataParam[index];
        card.isValid = true;
        card.categoryType = rfl::CategoryType::ATK;
        card.level = 7;
        card.baseParam = baseValue;
        card.skillParam[0].skillType = rfl::enItemCardBaseSkillType::ITEM_PAR_U_ATK;
        card.skillParam[0].skillValue = 12.5f;
        card.skillParam[2].skillType = rfl::enItemCardBaseSkillType::ITEM_U_OJAMA_RATE;
        card.skillParam[2].skillValue = 3.0f;
    }

    void Release(uint32_t entry, int32_t contentId, std::vector<int8_t> numbers) {
        rfl::ReleaseItemCardParam& release = content->releaseItemCard[entry];
        release.isValid = true;
        release.contentID = static_cast<int8_t>(contentId);
        for (size_t i = 0; i < numbers.size(); ++i) release.contentCardIDList[i] = numbers[i];
    }

    std::vector<uint32_t> AvailableIndexes() const {
        std::vector<uint32_t> indexes;
        for (const ItemCardData& card : service->GetAvailableCards()) indexes.push_back(card.index);
        return indexes;
    }

    rfl::ItemCardParam* cards = nullptr;
    rfl::ContentItemParam* content = nullptr;
    game::GameConfig* config = nullptr;
    ContentItemManager* service = nullptr;

private:
    std::vector<std::shared_ptr<void>> files_;
};

TEST_F(ContentItemTest, BuildTurnsValidContentCardsIntoRecords) {
    MakeCard(3, 0x1234);
    config->LoadParameterFiles();
    service->Build();
    const ItemCardData& card = service->GetCard(3);
    EXPECT_EQ(card.isValid, 1);
    EXPECT_EQ(card.index, 3);
    EXPECT_EQ(card.cardId, 203);
    EXPECT_EQ(card.level, 7);
    EXPECT_EQ(card.categoryType, rfl::CategoryType::ATK);
    EXPECT_EQ(card.baseValue, 0x34);
    EXPECT_EQ(card.skills[0].skillType, rfl::enItemCardBaseSkillType::ITEM_PAR_U_ATK);
    EXPECT_EQ(card.skills[0].value, 12.5f);
    EXPECT_EQ(card.skills[1].skillType, 0);
    EXPECT_EQ(card.skills[1].value, 0.0f);
    EXPECT_EQ(card.skills[2].value, 3.0f);
    // An invalid entry leaves its record empty.
    EXPECT_EQ(service->GetCard(4).isValid, 0);
    EXPECT_EQ(service->GetCard(4).cardId, ItemCardData::kNoCard);
    EXPECT_TRUE(service->IsBuilt());
}

TEST_F(ContentItemTest, ReleasedCardsBecomeAvailableOnceInContentOrder) {
    for (uint32_t i : {1u, 2u, 5u, 6u}) MakeCard(i, 10);
    Release(0, rfl::ContentID::BONUS_DLC_US, {6, 2});
    Release(1, rfl::ContentID::BONUS_DLC_JP, {5, -1, 5, 4, 1});  // 4 has no card, -1 is none
    Release(2, rfl::ContentID::BONUS_DLC_JP_JANUARY, {1, 2});
    config->LoadParameterFiles();
    EXPECT_FALSE(service->IsCardAvailable(5));
    service->Build();
    EXPECT_EQ(AvailableIndexes(), (std::vector<uint32_t>{5, 1, 2, 6}));
    EXPECT_TRUE(service->IsCardAvailable(6));
    EXPECT_FALSE(service->IsCardAvailable(4));
    service->RefreshAvailableCards();
    EXPECT_EQ(service->GetAvailableCards().Count(), 4u);
}

TEST_F(ContentItemTest, OnlyTheFirstBuildCountsAndRefreshAddsLaterReleases) {
    MakeCard(0, 1);
    MakeCard(9, 1);
    Release(0, rfl::ContentID::BONUS_DLC_EU, {0});
    config->LoadParameterFiles();
    service->RefreshAvailableCards();  // before Build: nothing
    EXPECT_TRUE(service->GetAvailableCards().IsEmpty());
    service->Build();
    MakeCard(7, 1);
    Release(1, rfl::ContentID::BONUS_DLC_EU, {9, 7});
    service->Build();
    EXPECT_EQ(AvailableIndexes(), (std::vector<uint32_t>{0}));
    service->RefreshAvailableCards();
    // Card 7 was not valid when the records were built.
    EXPECT_EQ(AvailableIndexes(), (std::vector<uint32_t>{0, 9}));
}

TEST_F(ContentItemTest, MissingParametersGiveNoCards) {
    service->Build();
    EXPECT_TRUE(service->IsBuilt());
    EXPECT_TRUE(service->GetAvailableCards().IsEmpty());
    EXPECT_EQ(service->GetCard(0).cardId, ItemCardData::kNoCard);
}

TEST(ContentItemIconTest, OnlyTheThreeStatusCardsHaveIcons) {
    uint16_t id = 7;
    EXPECT_FALSE(ContentItemManager::GetItemIconId(4, &id));
    EXPECT_EQ(id, 7);
    EXPECT_TRUE(ContentItemManager::GetItemIconId(6, &id));
    EXPECT_EQ(id, 583);
    EXPECT_FALSE(ContentItemManager::GetItemIconId(5, nullptr));
    const char* name = nullptr;
    EXPECT_TRUE(ContentItemManager::GetItemIconName(7, &name));
    EXPECT_STREQ(name, "item_recovery_16");
    EXPECT_TRUE(ContentItemManager::GetItemIconName(5, &name));
    EXPECT_STREQ(name, "item_attack_16");
    EXPECT_FALSE(ContentItemManager::GetItemIconName(8, &name));
    EXPECT_STREQ(ContentItemManager::GetClassRecordStatic()->GetName(), "ContentItemManager");
}

}  // namespace
}  // namespace app::content
