#include "src/game/state/app_resource_categorizer.h"

#include <cstring>

#include "engine/resource/resource/managed_resource.h"

namespace app::dbg {
namespace {

constexpr const char* kCategoryNames[AppResourceCategorizer::kCategoryCount] = {
    "キャラクター", "エネミー", "レベル", "オブジェクト", "ステージ", "サウンド",
    "イベント",     "UI",       "スクリプト", "シェーダ", "MISC",     "未分類",
};

struct FolderCategory {
    const char* prefix;
    uint32_t category;
};
// Tested in this order.
constexpr FolderCategory kFolders[] = {
    {"bmpfont", 7}, {"boss", 1},   {"character", 0},    {"decotext", 7}, {"enemy", 1},
    {"event", 6},   {"gedit", 2},  {"misc", 10},        {"scalablefont", 7}, {"script", 8},
    {"sound", 5},   {"stage", 4},  {"text", 7},         {"ui", 7},
};

constexpr uint32_t kObjects = 3;
constexpr uint32_t kStages = 4;

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

AppResourceCategorizer* AppResourceCategorizer::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) AppResourceCategorizer(allocator);
}

const char* AppResourceCategorizer::GetCategoryName(uint32_t index) const {
    return index < kCategoryCount ? kCategoryNames[index] : nullptr;
}

uint32_t AppResourceCategorizer::Categorize(const rk::fnd::ManagedResource* resource) const {
    if (resource == nullptr) return kNotCategorised;
    return Categorize(resource->GetName(), resource->GetDirectory());
}

uint32_t AppResourceCategorizer::Categorize(const char* name, const char* path) {
    if (path == nullptr) path = "";
    if (name == nullptr) name = "";
    for (const FolderCategory& folder : kFolders) {
        if (StartsWith(path, folder.prefix)) return folder.category;
    }
    if (std::strcmp(name, "EffectCommon") == 0 || std::strcmp(name, "CommonObject") == 0) return kObjects;
    if (std::strstr(path, "raw/stage") != nullptr) return kStages;
    return kNotCategorised;
}

}  // namespace app::dbg
