#pragma once
#include <cstdint>

// Drives the loading screen that the out-game layer makes: the loop animation of its layout
// while loading work is pending, and its drawing during the legacy draw pass.
namespace LoadingDriver {

// The layout the loading screen shows (made by the out-game layer).
class Layout {
public:
    virtual ~Layout() = default;
    virtual void Update() = 0;
    // Plays the scene's animation looping; false when the scene is not in the layout.
    virtual bool PlayLooping(const char* scene, const char* animation) = 0;
    virtual void Draw(int32_t pass) = 0;
};

// The counted driver record.
struct Driver {
    int32_t refCount = 1;
    Layout* layout = nullptr;  // owned
    bool started = false;
};

// The loading-screen record: the loading work still pending.
struct Screen {
    virtual ~Screen() = default;
    int32_t pendingCount = 0;
};

// Ownership of both records passes to the driver.
void SetDriver(Driver* driver);
void SetScreen(Screen* screen);

// A loading screen is active while its record has pending work.
[[nodiscard]] bool IsActive();
void Update();
void Draw();
// When the flag is set: clears it and drops one reference of the driver record.
void Release(uint8_t* flag);
// Deletes the loading-screen record.
void Destroy();

}  // namespace LoadingDriver
