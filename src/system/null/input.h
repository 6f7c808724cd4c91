#pragma once

// The application's input layer as the legacy layer calls it; reads no device here until
// the input subsystem replaces it.
namespace Input {

void Initialize();
void Update();
void Terminate();
void ClearAllPlayerStates();
[[nodiscard]] bool IsInitialized();

}  // namespace Input
