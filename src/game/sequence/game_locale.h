#pragma once
#include <cstdint>

#include "engine/core/object/base_object.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace app::game {

// The game's language and region, fixed at start. Without a platform layer the language
// comes from the configuration ("app_localize"/"lang", default "en").
class GameLocale final : public rk::fnd::BaseObject {
public:
    GameLocale() = default;
    ~GameLocale() override = default;

    // Sets the language of the process-wide locale; nothing before the locale exists.
    static void DetectLanguage();
    [[nodiscard]] static GameLocale* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    [[nodiscard]] const char* GetLanguage() const { return language_; }
    [[nodiscard]] const char* GetRegion() const { return region_; }

private:
    char language_[8] = "en";
    char region_[4] = "US";
};

}  // namespace app::game
