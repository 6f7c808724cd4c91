#pragma once
#include <array>
#include <cstdint>
#include <string>

class ResTex;
class TaskBase;

// The current piece skins of the two games. The blob skin also carries a 240-byte geometry
// block (15 records of four groups of four signed pixel offsets). Built-in skins come with
// the game; downloadable ones are read from the data folder of their content item.
namespace SkinBuffer {

inline constexpr uint32_t kGeometrySize = 240;
inline constexpr int32_t kGumoBuiltInCount = 17;
inline constexpr int32_t kGumoLastId = 61;  // downloadable items 1..45 after the built-in ones
inline constexpr int32_t kKlotanBuiltInCount = 16;
inline constexpr int32_t kKlotanLastId = 60;
inline constexpr const char* kGumoPackage = "ui_gumo_skin";
inline constexpr const char* kKlotanPackage = "ui_klo_skin";
inline constexpr const char* kKlotanFilterTexture = "klotan_monochrome";

using Geometry = std::array<uint8_t, kGeometrySize>;

// The folder of a content item, when the platform has it. Without a lookup every downloadable
// skin falls back to skin 0.
using ContentFolderLookup = bool (*)(uint32_t contentNumber, std::string* folder);
void SetContentFolderLookup(ContentFolderLookup lookup);

// Selects a blob skin. A downloadable skin keeps its id and the geometry read from its item's
// face file, which must be exactly 240 bytes; anything missing or malformed falls back to
// skin 0.
void SetGumoSkin(int32_t id);
[[nodiscard]] int32_t GetGumoSkinId();
void GetGumoSkinGeometry(uint8_t* destination);
// The built-in skins' package name, or empty for a downloadable skin.
[[nodiscard]] const std::string& GetGumoSkinPackage();
// The downloadable skin's texture package path, or empty for a built-in skin.
[[nodiscard]] const std::string& GetGumoSkinPackagePath();
// The texture of the current built-in skin, in the colour-vision variant of filter type
// 1..3 while the colour filter is active; empty for a downloadable skin.
[[nodiscard]] std::string GetGumoSkinTextureName(bool filterActive, uint32_t filterType);

// A texture owned by the task showing the current blob skin, in the variant of the filter type
// while the colour filter is active for any player; empty without a built-in package or when
// the image lacks the name.
[[nodiscard]] ResTex* LoadGumoSkinTexture(TaskBase* owner);

void SetKlotanSkin(int32_t id);
[[nodiscard]] int32_t GetKlotanSkinId();
[[nodiscard]] const std::string& GetKlotanSkinPackage();
[[nodiscard]] const std::string& GetKlotanSkinPackagePath();
// The monochrome texture while the colour filter is active, else the built-in skin's own.
[[nodiscard]] std::string GetKlotanSkinTextureName(bool filterActive);
// The same for the four-block skin, monochrome while the colour filter is active.
[[nodiscard]] ResTex* LoadKlotanSkinTexture(TaskBase* owner);

}  // namespace SkinBuffer
