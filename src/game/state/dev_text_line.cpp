#include "src/game/state/dev_text_line.h"

#include <algorithm>
#include <cstring>

namespace app::dbg {
namespace {

// One per process: the developer overlay is the program's one screen's, not a match's.
DevOverlayLinks g_links;
uint8_t g_processingSwitch = 0;

}  // namespace

void SetDevOverlayLinks(const DevOverlayLinks& links) { g_links = links; }

const DevOverlayLinks& GetDevOverlayLinks() { return g_links; }

uint8_t& DevProcessingSwitch() { return g_processingSwitch; }

// A clear forgets the text and the colour; the line keeps its place and spacing.
void DevTextLine::Clear() {
    text_[0] = '\0';
    length_ = 0;
    color_ = 0xFFFFFFFF;
}

// Printing appends, as a text writer does; what does not fit is cut.
void DevTextLine::Print(const char* text) {
    if (text == nullptr) return;
    const size_t room = kMaxText - 1 - length_;
    const size_t count = std::min(std::strlen(text), room);
    std::memcpy(text_ + length_, text, count);
    length_ += static_cast<uint32_t>(count);
    text_[length_] = '\0';
}

}  // namespace app::dbg
