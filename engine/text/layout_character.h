#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/text/text_quad_batch.h"
#include "engine/text/text_writer.h"

namespace rk::font {

// One character of a laid-out text: its quad from the last recording and the fade that
// the letter feed runs to show or hide it.
class LayoutCharacter {
public:
    static constexpr uint8_t kFadeIn = 0x01;
    static constexpr uint8_t kFinished = 0x02;
    static constexpr uint8_t kAlphaFollows = 0x04;
    static constexpr uint8_t kHookAlpha = 0x08;
    static constexpr uint8_t kHookCorners = 0x10;
    static constexpr uint8_t kHold = 0x20;

    enum State : uint32_t { kIdle = 0, kStartRequested = 1, kFading = 2, kDone = 3 };

    explicit LayoutCharacter(bool fadeIn) : flags_(fadeIn ? kFadeIn : 0) {}

    void AddChild(std::shared_ptr<LayoutCharacter> child) { children_.push_back(std::move(child)); }
    [[nodiscard]] const std::vector<std::shared_ptr<LayoutCharacter>>& GetChildren() const { return children_; }
    [[nodiscard]] bool IsBlank() const { return code_ == 0 || code_ == 0x0020; }
    void SetQuad(const CharacterQuad& quad);
    void Reset(bool fadeIn);
    void Update(float dt, float duration);

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint8_t GetFlags() const { return flags_; }
    void AddFlags(uint8_t flags) { flags_ |= flags; }
    void ClearFlags(uint8_t flags) { flags_ = static_cast<uint8_t>(flags_ & ~flags); }
    // The quad as laid out, before any hook moved it.
    [[nodiscard]] const std::array<QuadPoint, 4>& GetCorners() const { return corners_; }
    [[nodiscard]] uint8_t GetAlpha() const { return alpha_; }
    // The alpha drawn while a hook drives it.
    void SetCurrentAlpha(uint8_t alpha) { currentAlpha_ = alpha; }
    [[nodiscard]] float GetProgress() const { return progress_; }
    [[nodiscard]] uint16_t GetCode() const { return code_; }
    void SetCode(uint16_t code) { code_ = code; }
    [[nodiscard]] uint8_t GetCurrentAlpha() const { return currentAlpha_; }
    [[nodiscard]] const std::array<QuadPoint, 4>& GetAnimatedCorners() const { return animated_; }
    void SetAnimatedCorners(const std::array<QuadPoint, 4>& corners) { animated_ = corners; }

private:
    void UpdateAlpha();

    float remaining_ = 0.0f;
    float start_ = 0.0f;
    float end_ = 1.0f;
    float progress_ = 0.0f;
    float rate_ = 0.0f;
    bool running_ = false;
    uint32_t state_ = kIdle;
    uint8_t flags_;
    uint16_t code_ = 0;
    uint8_t alpha_ = 0;
    uint8_t currentAlpha_ = 0;
    std::array<QuadPoint, 4> corners_{};
    std::array<QuadPoint, 4> animated_{};
    std::vector<std::shared_ptr<LayoutCharacter>> children_;
};

// Follows a letter feed.
class FeedListener {
public:
    virtual ~FeedListener() = default;
    virtual void OnFeedStarted(void* owner) { (void)owner; }
    virtual void OnFeedFinished(void* owner) { (void)owner; }
    virtual void OnFeedRestarted(void* owner) { (void)owner; }
    virtual void OnCharacterShown(void* owner, uint32_t index) { (void)owner, (void)index; }
    virtual void OnCharacterFinished(void* owner, uint32_t index) { (void)owner, (void)index; }
};

// The characters of a text (and their ruby characters), and the letter feed that shows
// them one after another; also the quad hook that draws each with its fade.
class LineLayout final : public TextQuadSink {
public:
    explicit LineLayout(void* owner = nullptr) : owner_(owner) {}
    LineLayout(const LineLayout&) = delete;
    LineLayout& operator=(const LineLayout&) = delete;

    void SetFeed(int32_t mode, bool enabled, float speed);
    void SetFeedSpeed(float time) { perCharacter_ = time; }
    void SetFeedTime(float total);
    void AddText(const char16_t* text, uint32_t count, const char16_t* ruby, uint32_t rubyCount);
    void AddBreak();
    [[nodiscard]] LayoutCharacter* GetChar(uint32_t i) const { return i < chars_.size() ? chars_[i].get() : nullptr; }
    [[nodiscard]] LayoutCharacter* GetRubyChar(uint32_t i) const { return i < ruby_.size() ? ruby_[i].get() : nullptr; }
    [[nodiscard]] uint32_t GetCharCount() const { return static_cast<uint32_t>(chars_.size()); }
    void ClearChars();
    [[nodiscard]] bool IsFeedComplete() const;
    // Whether the text's characters are kept for a feed (its enabled flag).
    [[nodiscard]] bool IsInUse() const { return (flags_ & kEnabled) != 0; }
    [[nodiscard]] bool IsFeeding() const { return (flags_ & kFeeding) != 0; }
    [[nodiscard]] int32_t GetFeedMode() const { return mode_; }
    [[nodiscard]] float GetFeedInterval() const { return perCharacter_; }
    void SetPaused(bool paused) { flags_ = paused ? (flags_ | kPaused) : (flags_ & ~kPaused); }
    void StartFeed(float start, bool show);
    void UpdateFeed(float dt);
    void AddListener(FeedListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(FeedListener* listener) { std::erase(listeners_, listener); }
    // Shared, so that whoever animates the character keeps it through a new text.
    [[nodiscard]] std::shared_ptr<LayoutCharacter> ShareChar(uint32_t i) const {
        return i < chars_.size() ? chars_[i] : nullptr;
    }
    // Hands the recorded quads to the characters (the ruby characters) in order.
    void SetQuads(const std::vector<CharacterQuad>& quads) { HandQuads(chars_, quads); }
    void SetRubyQuads(const std::vector<CharacterQuad>& quads) { HandQuads(ruby_, quads); }
    void OnQuad(QuadSinkRecord* record) override { ApplyCharacter(GetChar(record->quadIndex), record); }
    // The quad hook of the ruby writer: the same fade over the ruby characters.
    [[nodiscard]] TextQuadSink* GetRubyHook() { return &rubyHook_; }

private:
    static constexpr uint32_t kModeSet = 1;
    static constexpr uint32_t kEnabled = 2;
    static constexpr uint32_t kFeeding = 4;
    static constexpr uint32_t kPaused = 8;

    class RubyHook final : public TextQuadSink {
    public:
        explicit RubyHook(LineLayout& list) : list_(list) {}
        void OnQuad(QuadSinkRecord* record) override {
            ApplyCharacter(list_.GetRubyChar(record->quadIndex), record);
        }

    private:
        LineLayout& list_;
    };

    std::shared_ptr<LayoutCharacter> CreateChar();
    static void HandQuads(const std::vector<std::shared_ptr<LayoutCharacter>>& characters,
                          const std::vector<CharacterQuad>& quads);
    static void ApplyCharacter(const LayoutCharacter* character, QuadSinkRecord* record);

    void* owner_;
    RubyHook rubyHook_{*this};
    uint32_t flags_ = 0;
    int32_t mode_ = 0;
    uint32_t shown_ = 0;
    float elapsed_ = 0.0f;
    float perCharacter_ = 0.0f;
    float start_ = 0.0f;
    std::vector<std::shared_ptr<LayoutCharacter>> chars_;
    std::vector<std::shared_ptr<LayoutCharacter>> ruby_;
    std::vector<FeedListener*> listeners_;
};

}  // namespace rk::font
