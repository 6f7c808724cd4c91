#include "engine/core/dev/window_registry.h"

#include <algorithm>
#include <cstring>

namespace rk::dev {

namespace {

WindowRegistry*& WindowRegistryInstance() {
    static WindowRegistry* registry = nullptr;
    return registry;
}

}  // namespace

DevWindow::~DevWindow() {
    // The callbacks may forget this window; take them first.
    std::vector<Subscriber> subscribers;
    subscribers.swap(destroyed_);
    for (auto& subscriber : subscribers) {
        subscriber.callback(this);
    }
}

void DevWindow::RemoveDestroyedCallbacks(const void* owner) {
    destroyed_.erase(std::remove_if(destroyed_.begin(), destroyed_.end(),
                                    [owner](const Subscriber& s) { return s.owner == owner; }),
                     destroyed_.end());
}

void DevWindow::SetNames(const char* typeName, const char* windowName) {
    typeName_ = typeName != nullptr ? typeName : "";
    windowName_ = windowName != nullptr ? windowName : "";
}

WindowRegistry::~WindowRegistry() {
    shuttingDown_ = true;
    std::vector<DevWindow*> windows;
    windows.swap(windows_);
    byName_.clear();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // A window that outlives the registry must not call back into it.
        (*it)->RemoveDestroyedCallbacks(this);
        (*it)->Release();
    }
}

WindowRegistry* WindowRegistry::GetInstance() { return WindowRegistryInstance(); }

void WindowRegistry::SetInstance(WindowRegistry* registry) { WindowRegistryInstance() = registry; }

DevWindow* WindowRegistry::FindWindow(const char* typeName, const char* windowName) const {
    if (typeName == nullptr || windowName == nullptr) {
        return nullptr;
    }
    for (DevWindow* window : windows_) {
        if (window->GetTypeName() == typeName && window->GetWindowName() == windowName) {
            return window;
        }
    }
    return nullptr;
}

DevWindow* WindowRegistry::GetOrCreateWindow(const char* typeName) {
    if (DevWindow* found = FindWindow(typeName, typeName)) {
        found->BringToFront();
        return found;
    }
    const WindowFactory* factory = FindWindowFactory(typeName);
    if (factory == nullptr || factory->create == nullptr) {
        return nullptr;
    }
    DevWindow* created = factory->create();
    if (created == nullptr) {
        return nullptr;
    }
    created->SetNames(typeName, typeName);
    AddWindow(created);
    return created;
}

void WindowRegistry::AddWindow(DevWindow* window) {
    window->AddDestroyedCallback(this, [this](DevWindow* gone) { OnWindowDestroyed(gone); });
    byName_.emplace(window->GetWindowName(), window);
    windows_.push_back(window);
    window->AddRef();
    window->SetShown(true);
    window->SetActive(true);
    window->Release();  // the creator's use
}

void WindowRegistry::OnWindowDestroyed(DevWindow* window) {
    if (shuttingDown_) {
        return;
    }
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    for (auto it = byName_.begin(); it != byName_.end();) {
        it = it->second == window ? byName_.erase(it) : std::next(it);
    }
}

const WindowFactory* WindowRegistry::FindWindowFactory(const char* typeName) const {
    if (factories_ == nullptr || typeName == nullptr) {
        return nullptr;
    }
    for (const WindowFactory* const* entry = factories_; *entry != nullptr; ++entry) {
        if (std::strcmp((*entry)->typeName, typeName) == 0) {
            return *entry;
        }
    }
    return nullptr;
}

}  // namespace rk::dev
