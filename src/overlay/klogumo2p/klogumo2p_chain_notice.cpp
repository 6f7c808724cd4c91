#include "src/overlay/klogumo2p/klogumo2p_chain_notice.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/effect_common.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klogumo2p/klogumo2p_displays.h"
#include "src/overlay/klogumo2p/klogumo2p_field.h"

namespace KloGumo::P2P {
namespace {

constexpr float kNoticeRowWidth = 384.0f;
constexpr float kNoticeRowHeight = 64.0f;
constexpr float kNoticeDigitWidth = 36.0f;
constexpr float kWordRowChain = 0.0f;
constexpr float kWordRowLines = 1.0f;
constexpr float kNoticeDigitRow = 2.0f;
// The words stand right of the middle, the count left of them.
constexpr float kNoticeWordLeft = 102.0f;
constexpr float kNoticeCountGap = 10.0f;
constexpr float kNoticeScale = 0.5f;
constexpr float kNoticePopScale = 1.6f;
constexpr uint32_t kNoticeBlend = 1;

}  // namespace

ChainNoticeDraw::ChainNoticeDraw(TaskBase* owner, uint8_t player, uint8_t screen, Gumo::Vec2 position)
    : DrawList::Obj(owner, screen), player_(player), position_(position) {
    SetPriority(kPriority);
}

void ChainNoticeDraw::Set(uint8_t chain, uint8_t lines, float scale, float alpha) {
    chain_ = chain;
    lines_ = lines;
    scale_ = scale;
    alpha_ = alpha;
}

void ChainNoticeDraw::Draw(void* /*context*/) {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    const KloGumoDisplays* displays = KloGumoDisplays::GetCurrent();
    const auto* display = scene != nullptr ? dynamic_cast<const KloGumoField2P*>(scene->GetField(player_)) : nullptr;
    Graphic* g = Graphic::GetInstance();
    if (display == nullptr || displays == nullptr || g == nullptr || alpha_ <= 0.0f) return;
    if (!Gumo::P2P::IsFieldPartShown(*display)) return;
    const Gumo::Vec2 at = display->CellToScreen(position_);
    const float s = scale_ * kNoticeScale * display->GetScale().x;
    g->SetBlendMode(kNoticeBlend);
    g->SetColor(1.0f, 1.0f, 1.0f);
    g->SetAlpha(alpha_);
    g->BindTexture(displays->GetChainNoticeTexture());
    g->PushMatrix();
    g->Translate(at.x, -at.y, 0.0f);
    g->Scale(s, s, 1.0f);
    float y = -kNoticeRowHeight;
    for (const auto& [count, word] : {std::pair{chain_, kWordRowChain}, std::pair{lines_, kWordRowLines}}) {
        char digits[4];
        std::snprintf(digits, sizeof(digits), "%u", static_cast<unsigned>(count));
        const auto length = static_cast<float>(std::char_traits<char>::length(digits));
        float x = kNoticeWordLeft - kNoticeCountGap - kNoticeRowWidth * 0.5f - kNoticeDigitWidth * length;
        for (const char* d = digits; *d != '\0'; ++d, x += kNoticeDigitWidth) {
            g->DrawTexRect(x, y, 0.0f, kNoticeDigitWidth * static_cast<float>(*d - '0'), kNoticeRowHeight * kNoticeDigitRow, kNoticeDigitWidth,
                           kNoticeRowHeight);
        }
        g->DrawTexRect(-kNoticeRowWidth * 0.5f, y, 0.0f, 0.0f, kNoticeRowHeight * word, kNoticeRowWidth, kNoticeRowHeight);
        y += kNoticeRowHeight;
    }
    g->PopMatrix(1);
    g->BindTexture(nullptr);
    g->SetAlpha(1.0f);
}

ChainEffectTask::ChainEffectTask(TaskBase* rulesPlayer, uint8_t player, const KloGumoField2P& display,
                                 const float position[2], uint8_t chain, uint8_t lines)
    : BaseChainEffectTask(rulesPlayer, position, chain, lines) {
    draw_ = new ChainNoticeDraw(this, player, display.GetScreen(), {GetPosition()[0], GetPosition()[1]});
    Show();
}

void ChainEffectTask::LookAt(State state, float tick, float* scale, float* alpha) {
    *scale = 1.0f;
    *alpha = 1.0f;
    if (state == kStateIn) {
        const float t = std::clamp(tick / kInTicks, 0.0f, 1.0f);
        *scale = kNoticePopScale + (1.0f - kNoticePopScale) * t;
        *alpha = t;
    } else if (state == kStateOut) {
        *alpha = std::clamp(1.0f - tick / kOutTicks, 0.0f, 1.0f);
    }
}

void ChainEffectTask::Show() {
    float scale = 1.0f;
    float alpha = 1.0f;
    LookAt(state_, tick_, &scale, &alpha);
    if (draw_ != nullptr) draw_->Set(GetChain(), GetLines(), scale, alpha);
}

void ChainEffectTask::Update() {
    tick_ += Gumo::P2P::MatchSpeed();
    if (state_ == kStateIn && tick_ >= kInTicks) {
        state_ = kStateLoop;
        tick_ = 0.0f;
    } else if (state_ == kStateOut && tick_ >= kOutTicks) {
        TaskBase::Kill(this);
        return;
    }
    Show();
}

void ChainEffectTask::Finish() {
    BaseChainEffectTask::Finish();
    if (state_ == kStateOut) return;
    state_ = kStateOut;
    tick_ = 0.0f;
    Show();
}

void ChainEffectTask::SetChain(uint8_t value) {
    BaseChainEffectTask::SetChain(value);
    Show();
}

void ChainEffectTask::SetLines(uint8_t value) {
    BaseChainEffectTask::SetLines(value);
    Show();
}

}  // namespace KloGumo::P2P
