#pragma once
#include <cstdint>
#include <span>

namespace rk::fnd {
class RflTypeRecord;
}

namespace app::game {

// One parameter file: the record type it holds and its resource name inside its pack.
struct ParameterFileEntry {
    const rk::fnd::RflTypeRecord* rflClass;
    const char* fileName;
    const char* extra;  // always empty
};

// The parameter files in table order; the slots of the game configuration use the same index.
enum class ParameterFile : uint32_t {
    kAbility = 0,
    kAbilityBoss = 1,
    kAbilityDebug = 2,
    kItemCard = 3,
    kAdventureMap = 4,
    kAdventureManzai = 5,
    kAdventureCommon = 6,
    kLessonSkillBattle = 7,
    kTokoton = 8,
    kCharacter = 9,
    kKeyConfig = 10,
    kKeyConfigJoyLeft = 11,
    kKeyConfigJoyRight = 12,
    kContentItem = 13,
    kInput = 14,
    kDeviceDisconnection = 15,
};
inline constexpr uint32_t kParameterFileCount = 16;

[[nodiscard]] std::span<const ParameterFileEntry> GetParameterFileTable();
[[nodiscard]] const ParameterFileEntry& GetParameterFileEntry(ParameterFile file);

}  // namespace app::game
