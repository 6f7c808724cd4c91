#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/orvanite/draw_interface.h"
#include "engine/ui/text/text_cast_draw_hook.h"
#include "engine/ui/text/text_format.h"

namespace rk::ui {

class DecoManager;
class DecoRenderer;
class TextDecoration;
class LetterFeed;
class TextObject;
class TextListenerObject;
class TextTexture;
class TextVariables;
class UITextInterface;
struct TextEntry;

// What a listener sees while a format is built; it may change the format.
struct TextBuildInfo {
    TextObject* object = nullptr;
    const Orvanite::Cast* cast = nullptr;
    TextFormat* format = nullptr;
    const char* key = nullptr;  // null for literal text
    int32_t textSet = -1;
    const TextEntry* entry = nullptr;  // the key's entry in that set, or null
};

class TextObjectListener {
public:
    virtual ~TextObjectListener() = default;
    virtual void OnBuildFormat(TextBuildInfo& info) { (void)info; }
    // Once per text, when it is ready to be shown.
    virtual void OnTextReady(TextObject& object) { (void)object; }
};

// Told when text objects come and go (the UI manager passes it on to its listeners).
class TextObjectObserver {
public:
    virtual ~TextObjectObserver() = default;
    virtual void OnTextObjectCreated(TextObject& object) = 0;
    virtual void OnTextObjectDestroyed(TextObject& object) = 0;
};

// What a text object may use beside its text interface; each may be absent.
struct TextObjectServices {
    const DecoManager* decos = nullptr;
    // Builds the images of decorated texts; without it texts draw undecorated.
    DecoRenderer* decorator = nullptr;
    TextObjectObserver* observer = nullptr;
};

// Shows text in one text cast of a layout: takes the text by key through the UI text
// interface or as literal text, builds its format from the key's font style and the cast's
// user data, hands both to a text texture and draws the texture where the cast stands. The
// texture is kept when only the text changes and replaced when the format changes.
class TextObject {
public:
    static constexpr int32_t kEncodingUtf8 = 1;
    static constexpr int32_t kEncodingShiftJis = 2;

    TextObject(std::shared_ptr<UITextInterface> text, Orvanite::Cast* cast,
               std::shared_ptr<TextListenerObject> textListener = nullptr, TextObjectServices services = {});
    ~TextObject();
    TextObject(const TextObject&) = delete;
    TextObject& operator=(const TextObject&) = delete;

    // False (and the object cleared) without a text interface, a font, or a text for the key.
    bool SetText(const char* key);
    // The key's text in the named text set (the current set when no set has that name).
    bool SetTextWithStyle(const char* key, std::string_view setName);
    bool SetLiteralText(const char* text, int32_t encoding);
    bool SetTextFromString(const std::string& text) { return SetLiteralText(text.c_str(), kEncodingUtf8); }
    bool SetUtf16Text(const char16_t* text, size_t length);

    void Clear();
    void Show();
    void Hide();
    // Once a frame: steps the texture, shows it once it is ready when a show is pending, and
    // tells the listeners once per text that it is ready.
    void Update(float seconds);
    [[nodiscard]] bool IsReady() const;
    [[nodiscard]] bool IsShown() const { return (flags_ & kShown) != 0; }

    // Variables take effect when the text is next set: set them first, then the text.
    void SetVariable(std::string_view name, const char* value);
    void SetVariableText(std::string_view name, const char16_t* value, size_t length);
    void SetVariableKey(std::string_view name, std::string_view key);
    void ClearVariables();
    TextVariables& GetVariables();

    // Listeners are not owned; removing one that is not there changes nothing.
    void AddListener(TextObjectListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(TextObjectListener* listener);

    // The texture records its built text's glyph quads again (nothing without a texture).
    void RefreshMesh();

    void SetWaitForGlyphs(bool wait) { waitForGlyphs_ = wait; }
    [[nodiscard]] TextTexture* GetTexture() const { return texture_.get(); }
    // Null unless the cast's feed is driven by a template layer.
    [[nodiscard]] const LetterFeed* GetLetterFeed() const { return letterFeed_.get(); }
    // Null unless the object was given a decorator.
    [[nodiscard]] const TextDecoration* GetDecoration() const { return decoration_.get(); }
    [[nodiscard]] const std::string& GetKey() const { return key_; }
    [[nodiscard]] Orvanite::Cast* GetCast() const { return cast_; }

    // The format a text object on the cast would draw the key's text with; false when it
    // would draw nothing (no text interface or no font).
    static bool ReadFormat(std::shared_ptr<UITextInterface> text, Orvanite::Cast* cast, const char* key, TextFormat* format);
    // Drawn pixels per unit of the cast's scene on the current screen.
    [[nodiscard]] static float DrawnScaleOf(const Orvanite::Cast& cast);

private:
    static constexpr uint8_t kShown = 1;
    static constexpr uint8_t kShowPending = 2;
    static constexpr uint8_t kReadyReported = 4;

    friend class TextCastDrawHook;

    bool ApplyText(const char* key);
    bool SetTextDirect(std::u16string text);
    bool BuildFormat(const char* key, TextFormat* format);
    void ApplyFontStyle(const char* key, TextFormat* format);
    void ApplyLayoutStyle(const char* key, TextFormat* format);
    // The key's cell in the text's set, or null.
    [[nodiscard]] const TextEntry* FindCell(const char* key) const;
    void CreateTexture(std::u16string_view text);
    void SetupTexture(const TextFormat& format);
    void ShowTexture();
    void NotifyReady();
    [[nodiscard]] float DrawnScale() const { return cast_ != nullptr ? DrawnScaleOf(*cast_) : 1.0f; }
    // Lays the text out again when the screen it is drawn on changed size.
    void FollowDrawnScale();
    void InstallBinding();
    void RemoveBinding();

    uint8_t flags_ = 0;
    Orvanite::Cast* cast_;
    std::string key_;
    std::shared_ptr<UITextInterface> text_;
    TextObjectServices services_;
    std::unique_ptr<TextTexture> texture_;
    std::unique_ptr<TextDecoration> decoration_;
    // After the texture: it leaves the texture's layout before the layout goes.
    std::unique_ptr<LetterFeed> letterFeed_;
    TextCastDrawHook binding_{*this};
    bool bindingInstalled_ = false;
    std::shared_ptr<TextListenerObject> textListener_;
    std::shared_ptr<TextVariables> variables_;
    std::vector<TextObjectListener*> listeners_;
    bool waitForGlyphs_ = true;
    int32_t textSet_ = -1;
};

}  // namespace rk::ui
