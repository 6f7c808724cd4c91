#include "src/app/game_image.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_table.h"
#include "platform/os/directory.h"
#include "src/game/state/app_resource_manager.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace app {
namespace {

constexpr const char kPackExtension[] = ".pac";
constexpr int32_t kGameKindCount = 15;
constexpr int kStagePackCount = 42;
using Gumo::P2P::kStagePackFolder;

// The stage backgrounds' packs, "ui/ingame_bg/ui_ingame_bg_0001" to "_0042", one per stage.
const std::vector<std::string>& StagePacks() {
    static const std::vector<std::string> packs = [] {
        std::vector<std::string> names;
        for (int stage = 1; stage <= kStagePackCount; ++stage) {
            char name[48];
            std::snprintf(name, sizeof(name), "%s/ui_ingame_bg_%04d", kStagePackFolder, stage);
            names.emplace_back(name);
        }
        return names;
    }();
    return packs;
}

// The names of the entries of a folder, sorted; none when it cannot be read.
std::vector<std::string> SortedEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    platform::os::DirectoryReader reader;
    platform::os::DirectoryEntryInfo entry{};
    if (reader.Open(folder.c_str())) {
        while (reader.Next(&entry)) names.emplace_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A pack some other loader brought in.
bool IsPackInManager(const char* pack) {
    const rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    return manager != nullptr && manager->GetResource(pack, rk::fnd::Packfile::GetTypeInfo()) != nullptr;
}

// Names missing each stage pack whose file is not in the image folder. Nothing when the image
// folder itself is missing: the load said so, and names no pack then.
void ReportStagePacksAbsentFromDisk(const char* imageRoot) {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr || imageRoot == nullptr) return;
    const std::vector<std::string> files = SortedEntryNames(std::string(imageRoot) + "/" + kStagePackFolder);
    if (files.empty() && platform::os::GetPathKind(imageRoot) != platform::os::PathKind::kDirectory) return;
    for (const std::string& pack : StagePacks()) {
        const std::string file = pack.substr(pack.rfind('/') + 1) + kPackExtension;
        if (!std::binary_search(files.begin(), files.end(), file)) {
            manager->ReportMissingName(pack.c_str(), rk::fnd::Packfile::GetTypeInfo());
        }
    }
}

// Every game kind's own packs, each once.
const std::vector<const char*>& GameKindPacks() {
    static const std::vector<const char*> packs = [] {
        std::vector<const char*> names;
        for (int32_t kind = 0; kind < kGameKindCount; ++kind) {
            for (const char* pack : Gumo::P2P::cGumo2P::GetGameKindPackages(kind)) {
                const bool listed = std::any_of(names.begin(), names.end(),
                                                [pack](const char* name) { return std::strcmp(name, pack) == 0; });
                if (!listed) names.push_back(pack);
            }
        }
        return names;
    }();
    return packs;
}

}  // namespace

const std::vector<const char*>& GameImage::GetResidentPacks() {
    static const std::vector<const char*> packs = [] {
        std::vector<const char*> names = {
            "scalablefont/dejavu_sans", "scalablefont/dejavu_sans_bold", "scalablefont/vl_gothic",
            "text/text_common",         "ui/ui_common",                  "ui/character/chara_common",
            "ui/ui_title",              "ui/ui_savecheck",
        };
        for (const std::string& stage : StagePacks()) names.push_back(stage.c_str());
        for (const char* pack : {"ui/field_layout", "ui/ingame", "ui/playericon", "ui/ui_menu", "ui/ui_setting",
                                 "ui/ui_charaselect", "ui/ui_option", "ui/ingame_effect", "ui/mouse", "ui/ui_mydata", "ui/replay",
                                 "ui/ui_ranking", "ui/ui_team_select", "ui/ui_lesson", "ui/ui_lesson_try", "ui/ui_lesson_ingame",
                                 "script/lesson/lesson_script", "ui/character/greeting",
                                 "ui/character/standby_club_2p", "ui/character/charaselect_1p2p", "ui/character/tv"}) {
            names.push_back(pack);
        }
        for (const char* pack : GameKindPacks()) names.push_back(pack);
        // The story mode: its screens, its stage and dialogue parameters and its scripts.
        for (const char* pack : {"ui/ui_adventure", "rfl/adventure/adventure_param", "script/adventure/general",
                                 "script/adventure/chapter01", "script/adventure/chapter02", "script/adventure/chapter03",
                                 "script/adventure/chapter04", "script/adventure/chapter05", "script/adventure/chapter06",
                                 "script/adventure/chapter07"}) {
            names.push_back(pack);
        }
        // The lessons' try problems: a script pack per family.
        for (const char* pack : {"script/lesson/lesson/gumo_try_script", "script/lesson/lesson/klotan_try_script"}) {
            names.push_back(pack);
        }
        // The skill battle's parameters, which the team setting and the matches read, the boss
        // battles' bosses, the lessons' skill-battle opponents and the per-character flags.
        for (const char* pack : {"rfl/ability/ablity_param", "rfl/ability/ability_boss_param",
                                 "rfl/lesson/lesson_skill_battle_param", "rfl/common"}) {
            names.push_back(pack);
        }
        // The story's staff roll: its parameter file, its layout and its portraits' placeholders.
        for (const char* pack : {"rfl/adventure/adventure_staff_roll_param", "ui/ui_staffroll", "ui/character/staffroll"}) {
            names.push_back(pack);
        }
        return names;
    }();
    return packs;
}

const std::vector<const char*>& GameImage::GetMatchPacks() {
    static const std::vector<const char*> packs = [] {
        // The title, the menus, the settings, character select, the options and the player-data
        // menu, and the font only the drawn menus' texts take.
        const std::vector<std::string> menusOnly = {"scalablefont/vl_gothic", "ui/ui_title", "ui/ui_savecheck", "ui/ui_menu",
                                                    "ui/ui_setting", "ui/ui_charaselect", "ui/ui_option", "ui/ui_mydata",
                                                    "ui/ui_ranking", "ui/ui_team_select", "ui/ui_adventure", "ui/ui_lesson", "ui/ui_lesson_try",
                                                    "ui/character/greeting", "ui/character/standby_club_2p",
                                                    "ui/character/charaselect_1p2p", "ui/character/tv"};
        const std::vector<std::string>& stages = StagePacks();
        const std::vector<const char*>& kindPacks = GameKindPacks();
        std::vector<const char*> kept;
        for (const char* pack : GetResidentPacks()) {
            const bool menuPack = std::find(menusOnly.begin(), menusOnly.end(), pack) != menusOnly.end();
            const bool stagePack = std::find(stages.begin(), stages.end(), pack) != stages.end();
            const bool kindPack = std::find(kindPacks.begin(), kindPacks.end(), std::string(pack)) != kindPacks.end();
            if (!menuPack && !stagePack && !kindPack) kept.push_back(pack);
        }
        return kept;
    }();
    return packs;
}

const std::vector<const char*>& GameImage::GetFontGroupPacks() {
    static const std::vector<const char*> packs = {"bmpfont/vuskfont"};
    return packs;
}

GameImage::~GameImage() { Unload(); }

void GameImage::Load(qel::fnd::IAllocator* allocator, const char* imageRoot, const std::vector<const char*>& packs) {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (allocator == nullptr || manager == nullptr || imageRoot == nullptr) return;
    std::error_code code;
    if (!std::filesystem::is_directory(imageRoot, code)) {
        std::fprintf(stderr, "the image folder %s is missing: the program goes on without its game data\n", imageRoot);
        return;
    }
    for (const char* pack : packs) {
        const std::string path = std::string(pack) + kPackExtension;
        // Resources are named and found by their stem, so that a later load of the same pack
        // by its path finds this one instead of reading it again.
        const std::string stem = std::filesystem::path(pack).stem().string();
        // The file system maps the relative path under the image folder, its first root.
        rk::fnd::ManagedResource* loaded =
            rk::fnd::LoadPackfileNow(allocator, path.c_str(), stem.c_str(), rk::fnd::Packfile::GetTypeInfo());
        auto* packfile = static_cast<rk::fnd::Packfile*>(loaded);
        if (packfile == nullptr || packfile->GetContainedResourceCount() == 0) {
            if (packfile != nullptr) {
                packfile->AddRef();
                packfile->OnUnload(packfile->GetData(), packfile->GetSize());
                packfile->Release();
            }
            manager->ReportMissingName(pack, rk::fnd::Packfile::GetTypeInfo());
            continue;
        }
        packfile->AddRef();
        // The manager's table takes its own reference and tells the listeners (the text
        // database among them).
        manager->AddResource(packfile, rk::fnd::Packfile::GetTypeInfo());
        packs_.push_back(packfile);
        packNames_.emplace_back(pack);
    }
}

void GameImage::LoadMatchPacks(qel::fnd::IAllocator* allocator, const char* imageRoot) {
    Load(allocator, imageRoot, GetMatchPacks());
    if (allocator != nullptr) ReportStagePacksAbsentFromDisk(imageRoot);
}

void GameImage::LoadIfAbsent(qel::fnd::IAllocator* allocator, const char* imageRoot, const char* pack) {
    // Also a pack another loader (a resident group) brought in is not read a second time.
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr || manager->GetResource(pack, rk::fnd::Packfile::GetTypeInfo()) != nullptr) return;
    Load(allocator, imageRoot, {pack});
}

void GameImage::LoadFontGroup(qel::fnd::IAllocator* allocator, const char* imageRoot,
                              fnd::AppResourceManager* resident) {
    Load(allocator, imageRoot, GetFontGroupPacks());
    if (resident != nullptr) resident->LoadResidentGroup(fnd::kFontResidentGroup);
}

bool GameImage::HasPack(const char* pack) const {
    return std::find(packNames_.begin(), packNames_.end(), pack) != packNames_.end();
}

void GameImage::UnloadPack(const char* pack) {
    const auto named = std::find(packNames_.begin(), packNames_.end(), pack);
    if (named == packNames_.end()) return;
    const auto index = static_cast<size_t>(named - packNames_.begin());
    rk::fnd::Packfile* packfile = packs_[index];
    packs_.erase(packs_.begin() + static_cast<std::ptrdiff_t>(index));
    packNames_.erase(named);
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    rk::fnd::ResourceTable* table =
        manager != nullptr ? manager->GetResourceTable(rk::fnd::Packfile::GetTypeInfo()) : nullptr;
    if (table == nullptr) packfile->OnUnload(packfile->GetData(), packfile->GetSize());
    packfile->Release();
    // The table's own hold goes with the pack's last outside reference.
    if (table != nullptr) table->CollectGarbage();
}

void GameImage::Unload() {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    rk::fnd::ResourceTable* table =
        manager != nullptr ? manager->GetResourceTable(rk::fnd::Packfile::GetTypeInfo()) : nullptr;
    for (auto it = packs_.rbegin(); it != packs_.rend(); ++it) {
        rk::fnd::Packfile* pack = *it;
        if (table == nullptr) {
            // The manager went first and its table let go of the pack: ours is the last hold.
            pack->OnUnload(pack->GetData(), pack->GetSize());
        }
        pack->Release();
    }
    packs_.clear();
    packNames_.clear();
    if (table != nullptr) table->CollectGarbage();
}

bool GameImageMatchPacks::Hold(const char* pack) {
    Holding& holding = holdings_[pack];
    if (holding.holders == 0) {
        const bool alreadyIn = image_->HasPack(pack) || IsPackInManager(pack);
        if (!alreadyIn) image_->LoadIfAbsent(allocator_, imageRoot_, pack);
        holding.loadedHere = !alreadyIn && image_->HasPack(pack);
        if (!alreadyIn && !holding.loadedHere) {
            holdings_.erase(pack);
            return false;
        }
    }
    ++holding.holders;
    return true;
}

void GameImageMatchPacks::Release(const char* pack) {
    const auto found = holdings_.find(pack);
    if (found == holdings_.end()) return;
    if (--found->second.holders > 0) return;
    if (found->second.loadedHere) image_->UnloadPack(pack);
    holdings_.erase(found);
}

uint32_t GameImageMatchPacks::GetHolderCount(const char* pack) const {
    const auto found = holdings_.find(pack);
    return found != holdings_.end() ? found->second.holders : 0;
}

bool HasMissingResourceNames() {
    const rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    return manager != nullptr && !manager->GetMissingNames().empty();
}

uint32_t ReportMissingResourceNames() {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr) return 0;
    const std::vector<std::string> names = manager->GetMissingNames();
    if (names.empty()) return 0;
    std::fprintf(stderr, "%zu resource names were asked for and not found:\n", names.size());
    for (const std::string& name : names) std::fprintf(stderr, "  %s\n", name.c_str());
    return static_cast<uint32_t>(names.size());
}

}  // namespace app
