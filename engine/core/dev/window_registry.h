#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object/referenced_object.h"

namespace rk::dev {

// A window of the developer GUI as the registry sees it: a type name, a window name, a use
// count, the two visibility flags, and the event that tells the registry it went.
class DevWindow : public fnd::ReferencedObject {
public:
    using DestroyedCallback = std::function<void(DevWindow*)>;

    explicit DevWindow(qel::fnd::IAllocator* allocator = nullptr) noexcept : ReferencedObject(allocator) {}
    ~DevWindow() override;

    [[nodiscard]] const std::string& GetTypeName() const { return typeName_; }
    [[nodiscard]] const std::string& GetWindowName() const { return windowName_; }
    void SetNames(const char* typeName, const char* windowName);
    // `owner` names the callback for RemoveDestroyedCallbacks.
    void AddDestroyedCallback(const void* owner, DestroyedCallback callback) {
        destroyed_.push_back({owner, std::move(callback)});
    }
    void RemoveDestroyedCallbacks(const void* owner);

    virtual void BringToFront() {}
    virtual void SetShown(bool shown) { shown_ = shown; }
    virtual void SetActive(bool active) { active_ = active; }
    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] bool IsActive() const { return active_; }

private:
    std::string typeName_;
    std::string windowName_;
    struct Subscriber {
        const void* owner;
        DestroyedCallback callback;
    };
    std::vector<Subscriber> destroyed_;
    bool shown_ = false;
    bool active_ = false;
};

// Creates the window of one type, holding one use for its creator; the entries of the
// factory table.
struct WindowFactory {
    const char* typeName;
    DevWindow* (*create)();
};

// The developer GUI's windows by name, so that a tool finds its window again or has it
// made. The program makes none (no factories are registered).
class WindowRegistry {
public:
    WindowRegistry() = default;
    // Marks itself shutting down and drops its uses of the windows.
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    [[nodiscard]] static WindowRegistry* GetInstance();
    static void SetInstance(WindowRegistry* registry);

    // The first window whose type name and window name both match.
    [[nodiscard]] DevWindow* FindWindow(const char* typeName, const char* windowName) const;
    // The window named after its type, brought forward; otherwise made by the type's
    // factory and registered. Null when there is no factory or it made nothing.
    DevWindow* GetOrCreateWindow(const char* typeName);
    // Registers the window (taking a use), shows and activates it, then drops the use its
    // creator held.
    void AddWindow(DevWindow* window);
    // Forgets a window that went, unless the registry itself is shutting down.
    void OnWindowDestroyed(DevWindow* window);

    // The factory table: null-terminated; empty in the program.
    void SetFactories(const WindowFactory* const* factories) { factories_ = factories; }
    [[nodiscard]] const WindowFactory* FindWindowFactory(const char* typeName) const;

    [[nodiscard]] uint64_t GetWindowCount() const { return windows_.size(); }

private:
    std::vector<DevWindow*> windows_;
    std::multimap<std::string, DevWindow*> byName_;
    const WindowFactory* const* factories_ = nullptr;
    bool shuttingDown_ = false;
};

}  // namespace rk::dev
