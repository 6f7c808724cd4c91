#pragma once
#include <cstdint>

namespace rk::game {
class GameManager;
}

namespace app::game {

// The resident resource groups (0 to 5) as the game modes ask for them. The application's
// resource manager, a service of the game, answers it; the modes find it through their game.
class ResidentGroupLoader {
public:
    static constexpr uint32_t kGroupCount = 6;

    // Queues the loads of a group unless a load of it is already pending.
    virtual void LoadResidentGroup(uint32_t group) = 0;
    // Unloads what the group loaded and loads it again.
    virtual void ReloadResidentGroup(uint32_t group) = 0;
    // No group is still pending.
    [[nodiscard]] virtual bool IsResidentReady() const = 0;

    // The game's service that answers, or null when it has none.
    [[nodiscard]] static ResidentGroupLoader* Find(const rk::game::GameManager* manager);

    // What installs a new file-name resolver for the language groups (2 and 3) before they
    // load; the owner of the game gives it to the loader, and without one nothing is installed.
    struct FileNameResolverInstaller {
        void (*install)(void* context) = nullptr;
        void* context = nullptr;
    };
    void SetFileNameResolverInstaller(const FileNameResolverInstaller& installer) { installer_ = installer; }
    void InstallFileNameResolver() const;

protected:
    ~ResidentGroupLoader() = default;

private:
    FileNameResolverInstaller installer_;
};

}  // namespace app::game
