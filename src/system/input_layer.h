#pragma once

// Where the legacy layer starts, steps and stops the application's input layer. The input
// layer sits above this one and installs its entry points; until it does, they do nothing.
namespace InputLayer {

struct Hooks {
    void (*initialize)() = nullptr;
    void (*update)() = nullptr;
    void (*terminate)() = nullptr;
};

// The hooks are kept by pointer; null removes them.
void Install(const Hooks* hooks);
void Initialize();
void Update();
void Terminate();

}  // namespace InputLayer
