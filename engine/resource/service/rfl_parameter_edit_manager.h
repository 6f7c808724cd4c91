#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::fnd {
class ManagedResource;
}

namespace rk::game {

// The developer window that lists the editable parameter files.
class ParameterListWindow {
public:
    virtual ~ParameterListWindow() = default;
    virtual void Clear() = 0;
    virtual void AddName(const char* name) = 0;
};

// A developer window editing one parameter file.
class ParameterEditorWindow {
public:
    virtual ~ParameterEditorWindow() = default;
    [[nodiscard]] virtual const char* GetResourceName() const = 0;
};

// Keeps the reflection resources (parameter files) developers may edit while the game
// runs, lists them in a developer window and finds them by name. Tools create it through
// its service class; the game does not.
class RflParameterEditManager final : public GameService {
public:
    static const GameServiceClass kClass;
    // Loose files are read, so editing is allowed.
    static constexpr uint8_t kFlagLooseFiles = 0x2;

    struct Entry {
        uint32_t useCount = 0;
        std::string name;
    };

    // Reads "read_cpk" of section "system" (default false): packed data turns editing off.
    explicit RflParameterEditManager(qel::fnd::IAllocator* allocator);
    ~RflParameterEditManager() override;

    // The loaded "ResReflection" resource of that name, or null. Needs no instance.
    [[nodiscard]] static fnd::ManagedResource* FindReflectionResource(const char* name);

    // A use of the named resource for editing (entries start at 0 uses).
    void AddUse(const char* name);
    void RemoveUse(const char* name);
    [[nodiscard]] const Entry* FindEntry(const char* name) const;

    // The editor of that resource (exact bytes), or null.
    [[nodiscard]] ParameterEditorWindow* FindEditor(const char* name) const;
    // Not owned; the window is told nothing when the service goes.
    void AddEditor(ParameterEditorWindow* editor) { editors_.push_back(editor); }
    void ClearEntries() { editors_.clear(); }

    void SetListWindow(ParameterListWindow* window) { listWindow_ = window; }
    // Lists, in byte order, the names of the entries in use.
    void RefreshList();

    [[nodiscard]] uint8_t GetFlags() const { return flags_; }

private:
    uint8_t flags_ = 0;
    std::map<std::string, Entry> entries_;
    std::vector<ParameterEditorWindow*> editors_;
    ParameterListWindow* listWindow_ = nullptr;
};

}  // namespace rk::game
