#include "src/game/skin_buffer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "src/game/color_universal_manager.h"
#include "src/graphic/res_tex.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace SkinBuffer {
namespace {

constexpr uint32_t kGumoContentBase = 400;
constexpr uint32_t kKlotanContentBase = 500;
constexpr const char* kVisionSuffixes[] = {"", "_cvd1", "_cvd2", "_cvd3"};

struct SkinRecord {
    int32_t id = 0;
    std::string package;
    std::string downloadPath;
    Geometry geometry{};
};

SkinRecord g_gumo{0, kGumoPackage, {}, {}};
SkinRecord g_klotan{0, kKlotanPackage, {}, {}};
ContentFolderLookup g_lookup = nullptr;

// The built-in skins' geometry: pieces drawn on the grid without offsets.
Geometry BuiltInGeometry(int32_t /*id*/) { return Geometry{}; }

std::string Formatted(const char* format, int32_t value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// The "data" folder of a content item, or empty when the item or its folder is missing.
std::filesystem::path ItemDataFolder(uint32_t contentNumber) {
    std::string folder;
    if (g_lookup == nullptr || !g_lookup(contentNumber, &folder)) return {};
    std::filesystem::path data = std::filesystem::path(folder) / "data";
    std::error_code error;
    if (!std::filesystem::is_directory(data, error)) return {};
    return data;
}

// The whole face file, only when it is exactly one geometry block.
bool ReadGeometry(const std::filesystem::path& file, Geometry* geometry) {
    std::error_code error;
    if (std::filesystem::file_size(file, error) != kGeometrySize || error) return false;
    std::ifstream stream(file, std::ios::binary);
    Geometry read{};
    if (!stream.read(reinterpret_cast<char*>(read.data()), kGeometrySize)) return false;
    *geometry = read;
    return true;
}

void FallBackToBuiltIn(SkinRecord* record, const char* package, bool withGeometry) {
    record->id = 0;
    record->package = package;
    record->downloadPath.clear();
    if (withGeometry) record->geometry = BuiltInGeometry(0);
}

}  // namespace

void SetContentFolderLookup(ContentFolderLookup lookup) { g_lookup = lookup; }

void SetGumoSkin(int32_t id) {
    g_gumo.id = id;
    g_gumo.package = kGumoPackage;
    g_gumo.downloadPath.clear();
    if (id >= 0 && id < kGumoBuiltInCount) {
        g_gumo.geometry = BuiltInGeometry(id);
        return;
    }
    if (id < 0 || id > kGumoLastId) {
        FallBackToBuiltIn(&g_gumo, kGumoPackage, true);
        return;
    }
    const int32_t item = id - (kGumoBuiltInCount - 1);
    const std::filesystem::path data = ItemDataFolder(kGumoContentBase + static_cast<uint32_t>(item));
    Geometry geometry{};
    if (data.empty() || !ReadGeometry(data / Formatted("dlc_skin_face_p%02d.dat", item), &geometry)) {
        FallBackToBuiltIn(&g_gumo, kGumoPackage, true);
        return;
    }
    g_gumo.geometry = geometry;
    g_gumo.package.clear();
    g_gumo.downloadPath = (data / Formatted("dlc_skin_p%02d.dat", item)).string();
}

int32_t GetGumoSkinId() { return g_gumo.id; }

void GetGumoSkinGeometry(uint8_t* destination) {
    if (destination != nullptr) std::copy(g_gumo.geometry.begin(), g_gumo.geometry.end(), destination);
}

const std::string& GetGumoSkinPackage() { return g_gumo.package; }
const std::string& GetGumoSkinPackagePath() { return g_gumo.downloadPath; }

std::string GetGumoSkinTextureName(bool filterActive, uint32_t filterType) {
    if (g_gumo.id < 0 || g_gumo.id >= kGumoBuiltInCount) return {};
    const std::string base = Formatted("blob_skin_%02d", g_gumo.id);
    if (!filterActive || filterType == 0 || filterType > 3) return base;
    return base + kVisionSuffixes[filterType];
}

ResTex* LoadGumoSkinTexture(TaskBase* owner) {
    if (g_gumo.package.empty()) return new ResTex(owner, 0);
    const ColorUniversalManager* colour = ColorUniversalManager::GetInstance();
    const bool filtered = colour != nullptr && colour->IsFilterActiveForAnyPlayer();
    const std::string name = GetGumoSkinTextureName(filtered, filtered ? colour->GetFilterType() : 0);
    return app::ui::MakeTaskTexture(owner, name.c_str());
}

void SetKlotanSkin(int32_t id) {
    g_klotan.id = id;
    g_klotan.package = kKlotanPackage;
    g_klotan.downloadPath.clear();
    if (id >= 0 && id < kKlotanBuiltInCount) return;
    if (id < 0 || id > kKlotanLastId) {
        FallBackToBuiltIn(&g_klotan, kKlotanPackage, false);
        return;
    }
    const int32_t item = id - (kKlotanBuiltInCount - 1);
    const std::filesystem::path data = ItemDataFolder(kKlotanContentBase + static_cast<uint32_t>(item));
    const std::filesystem::path package = data / Formatted("dlc_skin_t%02d.dat", item);
    std::error_code error;
    if (data.empty() || !std::filesystem::is_regular_file(package, error)) {
        FallBackToBuiltIn(&g_klotan, kKlotanPackage, false);
        return;
    }
    g_klotan.package.clear();
    g_klotan.downloadPath = package.string();
}

int32_t GetKlotanSkinId() { return g_klotan.id; }
const std::string& GetKlotanSkinPackage() { return g_klotan.package; }
const std::string& GetKlotanSkinPackagePath() { return g_klotan.downloadPath; }

std::string GetKlotanSkinTextureName(bool filterActive) {
    if (filterActive) return kKlotanFilterTexture;
    if (g_klotan.id < 0 || g_klotan.id >= kKlotanBuiltInCount) return {};
    return Formatted("block_skin_%02d", g_klotan.id);
}

ResTex* LoadKlotanSkinTexture(TaskBase* owner) {
    if (g_klotan.package.empty()) return new ResTex(owner, 0);
    const std::string name = GetKlotanSkinTextureName(ColorUniversalManager::IsFilterActive());
    return app::ui::MakeTaskTexture(owner, name.c_str());
}

}  // namespace SkinBuffer
