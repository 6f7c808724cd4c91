#include "engine/resource/service/rfl_parameter_edit_manager.h"

#include <algorithm>
#include <cstring>

#include "engine/core/config/config_store.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/resource_manager.h"

namespace rk::game {

namespace {

GameService* CreateRflParameterEditManager(qel::fnd::IAllocator* allocator) {
    return new (allocator) RflParameterEditManager(allocator);
}

bool ReadsPackedData() {
    const fnd::ConfigStore* config = fnd::ConfigStore::GetInstance();
    return config != nullptr && config->GetBool("system", "read_cpk", false);
}

}  // namespace

const GameServiceClass RflParameterEditManager::kClass{"RflParameterEditManager", &CreateRflParameterEditManager};

RflParameterEditManager::RflParameterEditManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {
    if (!ReadsPackedData()) {
        flags_ |= kFlagLooseFiles;
    }
}

RflParameterEditManager::~RflParameterEditManager() = default;

fnd::ManagedResource* RflParameterEditManager::FindReflectionResource(const char* name) {
    fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance();
    if (manager == nullptr || name == nullptr) {
        return nullptr;
    }
    return manager->GetResource(name, fnd::ResReflection::GetTypeInfo());
}

void RflParameterEditManager::AddUse(const char* name) {
    Entry& entry = entries_[name];
    entry.name = name;
    ++entry.useCount;
}

void RflParameterEditManager::RemoveUse(const char* name) {
    auto found = entries_.find(name);
    if (found != entries_.end() && found->second.useCount > 0) {
        --found->second.useCount;
    }
}

const RflParameterEditManager::Entry* RflParameterEditManager::FindEntry(const char* name) const {
    auto found = entries_.find(name);
    return found != entries_.end() ? &found->second : nullptr;
}

ParameterEditorWindow* RflParameterEditManager::FindEditor(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (ParameterEditorWindow* editor : editors_) {
        if (std::strcmp(editor->GetResourceName(), name) == 0) {
            return editor;
        }
    }
    return nullptr;
}

void RflParameterEditManager::RefreshList() {
    if (listWindow_ == nullptr) {
        return;
    }
    listWindow_->Clear();
    std::vector<const std::string*> names;
    for (const auto& [key, entry] : entries_) {
        if (entry.useCount > 0) {
            names.push_back(&entry.name);
        }
    }
    // std::string compares as unsigned bytes.
    std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    for (const std::string* name : names) {
        listWindow_->AddName(name->c_str());
    }
}

}  // namespace rk::game
