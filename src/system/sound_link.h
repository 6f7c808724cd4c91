#pragma once
#include <cstdint>

namespace rk::game {
class GameManager;
}

// The application's sound front end as this layer calls it. The front end lives above this
// layer and registers its entry points here at start-up; until it has (and in tests of this
// layer) every call does nothing and nothing exists.
namespace SoundLink {

struct Hooks {
    void (*initialize)() = nullptr;
    void (*terminate)() = nullptr;
    bool (*exists)() = nullptr;
    void (*update)() = nullptr;
    void (*attach)(rk::game::GameManager* manager) = nullptr;
    void (*detach)() = nullptr;
    // Application categories: 0 music, 1 effects, 2 voices.
    void (*setCategoryVolume)(uint32_t category, float volume) = nullptr;
    void (*pauseAll)(bool pause) = nullptr;
};

// The record is not copied; null removes the hooks.
void SetHooks(const Hooks* hooks);

void Initialize();
void Terminate();
[[nodiscard]] bool Exists();
void Update();
void Attach(rk::game::GameManager* manager);
void Detach();
void SetCategoryVolume(uint32_t category, float volume);
void PauseAll(bool pause);

}  // namespace SoundLink
