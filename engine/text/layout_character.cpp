#include "engine/text/layout_character.h"

#include <algorithm>
#include <cmath>

namespace rk::font {
namespace {

constexpr float kTiny = 0.000001f;

}  // namespace

void LayoutCharacter::UpdateAlpha() {
    if ((flags_ & kAlphaFollows) == 0) {
        return;
    }
    const auto a = static_cast<float>(alpha_);
    currentAlpha_ = static_cast<uint8_t>((flags_ & kFadeIn) != 0 ? a * progress_ : a - a * progress_);
}

void LayoutCharacter::SetQuad(const CharacterQuad& quad) {
    code_ = quad.character;
    alpha_ = quad.alpha;
    corners_ = quad.corners;
    // A hooked quad keeps what its hook made of it when the text is recorded again.
    if ((flags_ & kHookCorners) == 0) animated_ = quad.corners;
    UpdateAlpha();
}

void LayoutCharacter::Reset(bool fadeIn) {
    flags_ = static_cast<uint8_t>((flags_ & ~(kFadeIn | kFinished)) | (fadeIn ? kFadeIn : 0));
    state_ = kStartRequested;
    remaining_ = start_ = 0.0f;
    end_ = 1.0f;
    progress_ = 0.0f;
    rate_ = 0.0f;
    running_ = false;
    UpdateAlpha();
}

void LayoutCharacter::Update(float dt, float duration) {
    if (state_ == kStartRequested) {
        end_ = 1.0f;
        progress_ = 0.0f;
        remaining_ = 0.0f;
        running_ = false;
        rate_ = 0.0f;
        if (std::fabs(duration) > kTiny) {
            start_ = 0.0f;
            running_ = true;
            remaining_ = duration;
            rate_ = 1.0f / duration;
        } else {
            progress_ = 1.0f;
        }
        state_ = kFading;
        UpdateAlpha();
        return;
    }
    if (state_ != kFading) {
        return;
    }
    if (running_) {
        if (remaining_ > 0.0f) {
            remaining_ -= dt;
        }
        remaining_ = std::max(remaining_, 0.0f);
        const float t = std::clamp(remaining_ * rate_, 0.0f, 1.0f);
        const float k = std::clamp(1.0f - t, 0.0f, 1.0f);
        progress_ = start_ + (end_ - start_) * k;
        if (std::fabs(remaining_) <= kTiny) {
            running_ = false;
        }
    }
    if (!running_ && (flags_ & kHold) == 0) {
        state_ = kDone;
        flags_ |= kFinished;
        remaining_ = start_ = 0.0f;
        end_ = progress_ = 1.0f;
        rate_ = 0.0f;
    }
    UpdateAlpha();
}

void LineLayout::SetFeed(int32_t mode, bool enabled, float speed) {
    flags_ = (flags_ & ~(kModeSet | kEnabled)) | (mode != 0 ? kModeSet : 0) | (enabled ? kEnabled : 0);
    perCharacter_ = speed;
    mode_ = mode;
}

void LineLayout::SetFeedTime(float total) {
    if (!chars_.empty()) {
        perCharacter_ = total / static_cast<float>(chars_.size());
    }
}

std::shared_ptr<LayoutCharacter> LineLayout::CreateChar() {
    auto character = std::make_shared<LayoutCharacter>((flags_ & kEnabled) == 0);
    if (mode_ == 1 || mode_ == 2) {
        character->AddFlags(0x0C);
    } else if (mode_ == 3) {
        character->AddFlags(0x18);
    }
    return character;
}

void LineLayout::AddBreak() { chars_.push_back(CreateChar()); }

void LineLayout::AddText(const char16_t* text, uint32_t count, const char16_t* ruby, uint32_t rubyCount) {
    if (text == nullptr) {
        AddBreak();
        return;
    }
    const size_t firstRuby = ruby_.size();
    if (ruby != nullptr) {
        for (uint32_t i = 0; i < rubyCount; ++i) {
            ruby_.push_back(CreateChar());
            ruby_.back()->SetCode(ruby[i]);
        }
    }
    size_t nextRuby = firstRuby;
    for (uint32_t i = 0; i < count; ++i) {
        auto character = CreateChar();
        character->SetCode(text[i]);
        if (ruby != nullptr && rubyCount > 0 && count > 0) {
            const uint32_t share = rubyCount / count + (i == 0 ? rubyCount % count : 0);
            for (uint32_t r = 0; r < share && nextRuby < ruby_.size(); ++r) {
                character->AddChild(ruby_[nextRuby++]);
            }
        }
        chars_.push_back(std::move(character));
    }
}

void LineLayout::ClearChars() {
    chars_.clear();
    ruby_.clear();
}

bool LineLayout::IsFeedComplete() const {
    if ((flags_ & kFeeding) == 0 || chars_.empty()) {
        return true;
    }
    const bool baseDone = (chars_.back()->GetFlags() & LayoutCharacter::kFinished) != 0;
    const bool rubyDone = ruby_.empty() || (ruby_.back()->GetFlags() & LayoutCharacter::kFinished) != 0;
    return baseDone && rubyDone;
}

void LineLayout::StartFeed(float start, bool show) {
    if ((flags_ & kModeSet) == 0) {
        return;
    }
    shown_ = 0;
    elapsed_ = 0.0f;
    start_ = start;
    if ((flags_ & kPaused) != 0) {
        for (FeedListener* listener : listeners_) {
            listener->OnFeedRestarted(owner_);
        }
        flags_ &= ~kPaused;
    }
    if (!show) {
        for (auto* list : {&chars_, &ruby_}) {
            for (const auto& character : *list) {
                character->Reset(true);  // hidden until the feed releases it
            }
        }
    }
    flags_ |= kFeeding;
    for (FeedListener* listener : listeners_) {
        listener->OnFeedStarted(owner_);
    }
}

void LineLayout::UpdateFeed(float dt) {
    if ((flags_ & kFeeding) == 0) {
        return;
    }
    if ((flags_ & kPaused) == 0) {
        if (perCharacter_ <= elapsed_) {
            elapsed_ = 0.0f;
            shown_ = std::min<uint32_t>(shown_ + 1, static_cast<uint32_t>(chars_.size()));
        }
        for (uint32_t i = 0; i < shown_; ++i) {
            LayoutCharacter& character = *chars_[i];
            const uint32_t stateBefore = character.GetState();
            const uint8_t flagsBefore = character.GetFlags();
            character.Update(dt, perCharacter_);
            for (const auto& child : character.GetChildren()) {
                child->Update(dt, perCharacter_);
            }
            if (character.IsBlank()) {
                continue;
            }
            if (character.GetState() == LayoutCharacter::kFading && stateBefore != LayoutCharacter::kFading) {
                for (FeedListener* listener : listeners_) {
                    listener->OnCharacterShown(owner_, i);
                }
            }
            if ((character.GetFlags() & LayoutCharacter::kFinished) != 0 && (flagsBefore & LayoutCharacter::kFinished) == 0) {
                for (FeedListener* listener : listeners_) {
                    listener->OnCharacterFinished(owner_, i);
                }
            }
        }
        elapsed_ += dt;
    }
    if (!chars_.empty() && !IsFeedComplete()) {
        return;
    }
    flags_ &= ~kFeeding;
    for (FeedListener* listener : listeners_) {
        listener->OnFeedFinished(owner_);
    }
}

void LineLayout::HandQuads(const std::vector<std::shared_ptr<LayoutCharacter>>& characters,
                           const std::vector<CharacterQuad>& quads) {
    size_t next = 0;
    for (const auto& character : characters) {
        if (next >= quads.size()) {
            break;
        }
        if (character != nullptr) {
            character->SetQuad(quads[next++]);
        }
    }
}

void LineLayout::ApplyCharacter(const LayoutCharacter* character, QuadSinkRecord* record) {
    if (character == nullptr) {
        return;
    }
    if ((character->GetFlags() & (LayoutCharacter::kAlphaFollows | LayoutCharacter::kHookAlpha)) != 0) {
        record->alpha = character->GetCurrentAlpha();
    }
    if ((character->GetFlags() & LayoutCharacter::kHookCorners) != 0) {
        record->corners = character->GetAnimatedCorners();
    }
}

}  // namespace rk::font
