#include "src/game/state/app_resource_manager.h"

#include <algorithm>
#include <cstring>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "src/game/state/app_heap_manager.h"
#include "src/game/state/app_resource_links.h"
#include "src/system/game/game_locale.h"

namespace app::fnd {
namespace {

const rk::game::GameServiceClass kAppResourceManagerClass{"AppResourceManager", &AppResourceManager::Create};

AppResourceLinks g_links;

struct Language {
    uint8_t setting;
    const char* code;
    int32_t dataLanguage;
};
constexpr Language kLanguages[] = {
    {0, "en", 1}, {1, "fr", 4}, {2, "it", 5}, {3, "de", 6},  {4, "es", 7},
    {7, "ja", 0}, {8, "zh", 2}, {9, "zhs", 8}, {10, "ko", 3},
};
constexpr Language kDefaultLanguage = kLanguages[0];

// Data languages tried after the chosen one, by region.
constexpr int32_t kJapanFallbacks[] = {2, 8, 3, 0, 1};
constexpr int32_t kOtherFallbacks[] = {1, 4, 6, 7, 0};

constexpr uint32_t kListHeadroom = 32;
constexpr uint32_t kListenerRoom = 4;

const Language& LanguageOfSetting(uint8_t setting) {
    for (const Language& language : kLanguages) {
        if (language.setting == setting) return language;
    }
    return kDefaultLanguage;
}

}  // namespace

void SetAppResourceLinks(const AppResourceLinks& links) { g_links = links; }

const AppResourceLinks& GetAppResourceLinks() { return g_links; }

const rk::game::GameServiceClass* AppResourceManager::GetClassRecordStatic() { return &kAppResourceManagerClass; }

rk::game::GameService* AppResourceManager::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) AppResourceManager(allocator);
}

AppResourceManager::AppResourceManager(qel::fnd::IAllocator* allocator)
    : GameService(allocator), listeners_(allocator) {
    for (auto& list : lists_) list.SetAllocator(allocator);
    ChooseLanguages();
    qel::fnd::IAllocator* resident = GetResidentAllocator() != nullptr ? GetResidentAllocator() : allocator;
    for (ResidentLoader*& loader : loaders_) {
        loader = g_links.createLoader != nullptr ? g_links.createLoader(resident) : nullptr;
        if (loader != nullptr) loader->AddRef();
    }
    for (uint32_t group = 0; group < kResidentGroupCount; ++group) {
        AppendResidentList(group, app::fnd::GetResidentList(group));
    }
    (void)listeners_.Reserve(kListenerRoom);
}

AppResourceManager::~AppResourceManager() {
    for (uint32_t i = kResidentGroupCount; i-- > 0;) {
        if (loaders_[i] != nullptr) loaders_[i]->Release();
    }
}

void AppResourceManager::ChooseLanguages() {
    const game::GameLocale& locale = game::GameLocale::GetInstance();
    const Language& language = LanguageOfSetting(locale.GetLanguage());
    languageCode_ = language.code;
    if (g_links.setLoaderLanguage != nullptr) g_links.setLoaderLanguage(languageCode_);
    if (g_links.setTextLanguage != nullptr) g_links.setTextLanguage(languageCode_);

    dataLanguage_ = language.dataLanguage;
    if (g_links.setDataLanguage != nullptr) g_links.setDataLanguage(dataLanguage_);
    const int32_t current = g_links.getDataLanguage != nullptr ? g_links.getDataLanguage() : dataLanguage_;

    char region[4] = {};
    locale.GetRegionCode(region);
    const bool japan = std::strcmp(region, "JP") == 0;
    const int32_t* order = japan ? kJapanFallbacks : kOtherFallbacks;
    fallbackCount_ = 0;
    for (uint32_t i = 0; i < kMaxFallbacks; ++i) {
        if (order[i] == current) continue;
        fallbacks_[fallbackCount_++] = order[i];
        if (g_links.setLanguageFallback != nullptr) g_links.setLanguageFallback(fallbackCount_, order[i]);
    }
}

void AppResourceManager::AppendResidentList(uint32_t group, std::span<const ResidentEntry> entries) {
    if (entries.empty()) return;
    qel::ut::Array<ResidentResource>& list = lists_[group];
    (void)list.Reserve(std::max<uint64_t>(2 * list.Capacity(), list.Count() + entries.size() + kListHeadroom));
    const rk::fnd::ResourceTypeRegistry* registry = rk::fnd::ResourceTypeRegistry::GetInstance();
    for (const ResidentEntry& entry : entries) {
        const rk::fnd::ResourceTypeInfo* type = registry != nullptr ? registry->FindTypeByName(entry.typeName) : nullptr;
        list.PushBack(ResidentResource{type, entry.name});
    }
}

void AppResourceManager::OnAddedToGame() {
    if (rk::game::GameManager* manager = GetManager()) manager->AddGameStepListener(this);
}

void AppResourceManager::OnRemovedFromGame() {
    if (rk::game::GameManager* manager = GetManager()) manager->RemoveGameStepListener(this);
}

void AppResourceManager::PreGameStep(rk::game::GameManager*, const rk::game::GameStepContext&) { Step(); }

static_assert(kResidentGroupCount == app::game::ResidentGroupLoader::kGroupCount);

void AppResourceManager::LoadResidentGroup(uint32_t group) {
    if (group >= kResidentGroupCount) return;
    const uint8_t bit = static_cast<uint8_t>(1u << group);
    if ((pending_ & bit) != 0) return;
    if (ResidentLoader* loader = loaders_[group]) {
        loader->AddRef();
        for (const ResidentResource& resource : lists_[group]) {
            // A resource of a type the program does not have cannot be loaded.
            if (resource.type != nullptr) loader->LoadResource(resource.name, resource.type);
        }
        loader->Release();
    }
    pending_ |= bit;
}

void AppResourceManager::ReloadResidentGroup(uint32_t group) {
    if (group >= kResidentGroupCount) return;
    if (ResidentLoader* loader = loaders_[group]) {
        loader->CancelRequests();
        if (loader->HasLoaded()) {
            for (AppResourceManagerListener* listener : listeners_) listener->OnResidentGroupUnloaded(group);
            loader->UnloadAll();
            pending_ &= static_cast<uint8_t>(~(1u << group));
        }
    }
    LoadResidentGroup(group);
}

void AppResourceManager::AddListener(AppResourceManagerListener* listener) {
    if (listener != nullptr) listeners_.PushBack(listener);
}

void AppResourceManager::RemoveListener(AppResourceManagerListener* listener) { (void)listeners_.Remove(listener); }

void AppResourceManager::Step() {
    for (uint32_t group = 0; group < kResidentGroupCount; ++group) {
        const uint8_t bit = static_cast<uint8_t>(1u << group);
        if ((pending_ & bit) == 0) continue;
        if (loaders_[group] != nullptr && !loaders_[group]->IsIdle()) continue;
        pending_ &= static_cast<uint8_t>(~bit);
        for (AppResourceManagerListener* listener : listeners_) listener->OnResidentGroupLoaded(group);
    }
}

}  // namespace app::fnd
