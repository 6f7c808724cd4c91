#pragma once
#include <memory>
#include <string>

#include "engine/ui/text/ui_text_interface.h"

namespace rk::gfnd {
class ResTexture;
}
namespace rk::ui {
class TextVariables;
}

namespace app::text {

class TextManager;

// The tag listener of the game's texts: inline key images of the keyboard and mouse are
// sized from their icon entries in the keyboard language's atlas; without that atlas loaded
// the tag is left to the text layer. Its own variable table
// joins the text database's global variables while it lives.
class AppTextListener final : public rk::ui::TextListenerObject {
public:
    explicit AppTextListener(TextManager& manager);
    ~AppTextListener() override;
    AppTextListener(const AppTextListener&) = delete;
    AppTextListener& operator=(const AppTextListener&) = delete;

    bool ResolveObject(const std::string& name, const rk::font::TextStyle& style, float* width,
                       float* height) override;
    [[nodiscard]] TextManager& GetManager() const { return manager_; }
    [[nodiscard]] rk::ui::TextVariables& GetVariables() const { return *variables_; }

private:
    [[nodiscard]] static const rk::gfnd::ResTexture* FindKeyImageAtlas();

    TextManager& manager_;
    std::shared_ptr<rk::ui::TextVariables> variables_;
};

// The game's UI text interface: texts, styles and fonts from the text database, tag
// listeners of its own for every text texture.
class AppUITextInterface final : public rk::ui::UITextInterface {
public:
    explicit AppUITextInterface(TextManager& manager) : manager_(manager) {}

    std::shared_ptr<rk::ui::TextListenerObject> CreateTextListener() override;

private:
    TextManager& manager_;
};

}  // namespace app::text
