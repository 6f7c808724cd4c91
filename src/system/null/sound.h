#pragma once
#include <cstdint>

namespace rk::game {
class GameManager;
}

// The application's sound front end as the legacy layer calls it. It plays nothing here: it
// keeps only the state its callers can observe, until the sound subsystem replaces it.
namespace Sound {

void Create();
void Destroy();
[[nodiscard]] bool Exists();
void Update();
void Attach(rk::game::GameManager* manager);
void Detach();
// Categories: 0 "BGM", 1 "VOICE", 2 "SE".
void SetCategoryVolume(int32_t category, float volume);
[[nodiscard]] float GetCategoryVolume(int32_t category);
// Pauses (true) or resumes the three categories.
void PauseAll(bool pause);
[[nodiscard]] bool IsPaused();
[[nodiscard]] uint32_t GetPauseChangeCount();

}  // namespace Sound
