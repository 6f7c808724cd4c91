#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/layout_character.h"

namespace Orvanite {
class Cast;
class Layer;
}  // namespace Orvanite

namespace rk::font {
class TextLayoutObject;
}

namespace rk::ui {

// Where a layer-driven feed finds its template and what it plays.
struct LetterFeedSettings {
    Orvanite::Cast* cast = nullptr;
    std::string sceneName;
    std::string layerName;
    std::string animationName = "in";
    std::string letterCastName = "letter";
    std::string overlayCastName = "letter_overlay";
};

// One copy of the template layer that animates one character: the character's quad
// follows the copy's letter cast.
class LetterInstance {
public:
    LetterInstance(std::shared_ptr<Orvanite::Layer> copy, std::string_view letterCast);
    ~LetterInstance();
    LetterInstance(const LetterInstance&) = delete;
    LetterInstance& operator=(const LetterInstance&) = delete;

    // `rasterScale` is how many of the character's pixels one unit of the layer covers.
    void Start(std::shared_ptr<font::LayoutCharacter> character, const std::array<float, 2>& position,
               const std::string& overlayCast, const std::string& animation, float rasterScale = 1.0f);
    // Moves the character's quads (and its sub-records') by the letter cast's transform.
    void Apply();
    [[nodiscard]] bool HasEnded() const;
    // Drops the character and hides the copy.
    void Stop();
    void SetPaused(bool paused);
    [[nodiscard]] const std::shared_ptr<Orvanite::Layer>& GetCopy() const { return copy_; }
    [[nodiscard]] const font::LayoutCharacter* GetCharacter() const { return character_.get(); }

private:
    std::shared_ptr<Orvanite::Layer> copy_;
    Orvanite::Cast* letter_;
    std::shared_ptr<font::LayoutCharacter> character_;
    float rasterScale_ = 1.0f;
};

// The copies of the template layer, reused from letter to letter; grows when every copy is
// busy. The copies leave the scene with the pool.
class LetterPool {
public:
    static constexpr uint32_t kInitialLetters = 8;

    // Hides the template.
    LetterPool(std::shared_ptr<Orvanite::Layer> layout, std::string letterCast);
    ~LetterPool();
    LetterPool(const LetterPool&) = delete;
    LetterPool& operator=(const LetterPool&) = delete;

    [[nodiscard]] LetterInstance* Acquire();
    void Release(const LetterInstance* letter);
    [[nodiscard]] size_t GetSize() const { return letters_.size(); }

private:
    struct Slot {
        bool inUse = false;
        std::unique_ptr<LetterInstance> letter;
    };
    std::unique_ptr<LetterInstance> MakeLetter();

    std::shared_ptr<Orvanite::Layer> template_;
    std::string letterCast_;
    std::vector<Slot> letters_;
};

// The feed of a text cast whose letters appear with an animation of a template layer: each
// character the feed reveals gets a copy of the template, whose letter cast its quad follows
// until the copy's animation ends.
class LetterFeed final : public font::FeedListener {
public:
    LetterFeed() = default;
    ~LetterFeed() override;
    LetterFeed(const LetterFeed&) = delete;
    LetterFeed& operator=(const LetterFeed&) = delete;

    // Finds the template; without it (or its letter cast) letters appear without animation.
    void Setup(const LetterFeedSettings& settings);
    // The layout whose characters the feed reveals, with the offset of the text's area and
    // the layout's pixels per unit of the cast's scene.
    void Attach(font::TextLayoutObject* layout, const std::array<float, 2>& areaOffset, float rasterScale = 1.0f);
    void Update();
    void Clear();
    void PauseLetters();
    void ResumeLetters();

    void OnCharacterShown(void* owner, uint32_t index) override;

    [[nodiscard]] const LetterPool* GetPool() const { return pool_.get(); }
    [[nodiscard]] size_t GetActiveCount() const { return active_.size(); }

private:
    void OnLetter(const std::shared_ptr<font::LayoutCharacter>& character);

    Orvanite::Cast* cast_ = nullptr;
    std::string animation_;
    std::string letterCast_;
    std::string overlayCast_;
    font::TextLayoutObject* layout_ = nullptr;
    std::array<float, 2> areaOffset_{};
    float rasterScale_ = 1.0f;
    std::unique_ptr<LetterPool> pool_;
    std::vector<LetterInstance*> active_;
};

}  // namespace rk::ui
