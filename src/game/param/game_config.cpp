#include "src/game/param/game_config.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/core/system/wolm_debug.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/adventure_manzai_param.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/param/content_item_param.h"
#include "src/game/param/disconnected_device_notice_param.h"
#include "src/game/param/item_card_param.h"
#include "src/game/param/lesson_skill_battle_param.h"
#include "src/game/param/parameter_file_check.h"
#include "src/game/param/tokoton_param.h"

namespace app::game {
namespace {

qel::fnd::SingletonNode g_node{[] { return static_cast<void*>(GameConfig::Create()); },
                               [](void* instance) { GameConfig::Destroy(static_cast<GameConfig*>(instance)); },
                               nullptr, nullptr, qel::fnd::ToOrder(qel::fnd::SingletonOrder::kGameConfig)};
qel::fnd::SingletonRegistrar g_registrar(g_node);

// The file of a table entry among the loaded resources, or null.
rk::fnd::ManagedResource* FindFile(const ParameterFileEntry& entry) {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (entry.rflClass == nullptr || manager == nullptr) return nullptr;
    return manager->GetResource(entry.fileName, rk::fnd::ResReflection::GetTypeInfo());
}

template <class Record>
const Record* RecordOf(const GameConfig& config, ParameterFile file) {
    return static_cast<const Record*>(config.GetRecord(file));
}

}  // namespace

GameConfig* GameConfig::Create() {
    qel::fnd::IAllocator* allocator = rk::fnd::GetGlobalAllocator();
    if (allocator == nullptr) return nullptr;
    void* storage = allocator->Alloc(sizeof(GameConfig), 8);
    if (storage == nullptr) return nullptr;
    return new (storage, allocator, uint32_t{sizeof(GameConfig)}) GameConfig();
}

void GameConfig::Destroy(GameConfig* config) { delete config; }

GameConfig* GameConfig::GetInstance() { return static_cast<GameConfig*>(g_node.instance); }

qel::fnd::SingletonNode& GameConfig::GetSingletonNode() { return g_node; }

GameConfig::~GameConfig() {
    for (uint32_t i = kParameterFileCount; i-- > 0;) SetSlot(files_[i], nullptr);
}

void GameConfig::SetSlot(Slot& slot, rk::fnd::ResReflection* resource) {
    if (resource != nullptr) resource->AddRef();
    rk::fnd::ResReflection* previous = slot.resource;
    slot.resource = resource;
    if (previous != nullptr) previous->Release();
}

uint32_t GameConfig::LoadParameterFiles() {
    uint32_t refused = 0;
    const auto table = GetParameterFileTable();
    for (uint32_t i = 0; i < kParameterFileCount; ++i) {
        const ParameterFileEntry& entry = table[i];
        Slot& slot = files_[i];
        slot.extra = 0;
        rk::fnd::ManagedResource* found = FindFile(entry);
        if (found != nullptr) {
            char message[256];
            const ParameterFileCheck check =
                CheckParameterFile(found, *entry.rflClass, entry.fileName, message, sizeof(message));
            if (check != ParameterFileCheck::kOk) {
                if (check != ParameterFileCheck::kNotLoaded) {
                    rk::wolm::DebugPrintf("%s\n", message);
                    ++refused;
                }
                found = nullptr;
            }
        }
        SetSlot(slot, static_cast<rk::fnd::ResReflection*>(found));
    }
    return refused;
}

rk::fnd::ResReflection* GameConfig::GetParameterResource(ParameterFile file) const {
    return files_[static_cast<uint32_t>(file)].resource;
}

const void* GameConfig::GetRecord(ParameterFile file) const {
    const rk::fnd::ResReflection* resource = GetParameterResource(file);
    if (resource == nullptr) return nullptr;
    return CheckedParameterData(resource, *GetParameterFileEntry(file).rflClass);
}

const rfl::AbilityParam* GameConfig::GetAbilityParam() const {
    return RecordOf<rfl::AbilityParam>(*this, ParameterFile::kAbility);
}

const rfl::AbilityBossParam* GameConfig::GetAbilityBossParam() const {
    return RecordOf<rfl::AbilityBossParam>(*this, ParameterFile::kAbilityBoss);
}

const rfl::ItemCardParam* GameConfig::GetItemCardParam() const {
    return RecordOf<rfl::ItemCardParam>(*this, ParameterFile::kItemCard);
}

const rfl::AdventureMapParam* GameConfig::GetAdventureMapParam() const {
    return RecordOf<rfl::AdventureMapParam>(*this, ParameterFile::kAdventureMap);
}

const rfl::AdventureManzaiParam* GameConfig::GetAdventureManzaiParam() const {
    return RecordOf<rfl::AdventureManzaiParam>(*this, ParameterFile::kAdventureManzai);
}

const rfl::AdventureCommonParam* GameConfig::GetAdventureCommonParam() const {
    return RecordOf<rfl::AdventureCommonParam>(*this, ParameterFile::kAdventureCommon);
}

const rfl::LessonSkillBattleParam* GameConfig::GetLessonSkillBattleParam() const {
    return RecordOf<rfl::LessonSkillBattleParam>(*this, ParameterFile::kLessonSkillBattle);
}

const rfl::TokotonParam* GameConfig::GetTokotonParam() const {
    return RecordOf<rfl::TokotonParam>(*this, ParameterFile::kTokoton);
}

const rfl::ContentItemParam* GameConfig::GetContentItemParam() const {
    return RecordOf<rfl::ContentItemParam>(*this, ParameterFile::kContentItem);
}

const rfl::DisconnectedDeviceNoticeParam* GameConfig::GetDisconnectedDeviceNoticeParam() const {
    return RecordOf<rfl::DisconnectedDeviceNoticeParam>(*this, ParameterFile::kDeviceDisconnection);
}

}  // namespace app::game
