#include "engine/text/text_command_list.h"

#include <cstdlib>

namespace rk::font {

TextCommandList::TextCommandList(int32_t capacityHint) {
    commands_.reserve(static_cast<size_t>(std::abs(static_cast<int64_t>(capacityHint))));
}

void TextCommandList::Append(const TextCommand& command) {
    commands_.push_back(command);
    if (command.code == TextCommand::kCharacter) {
        ++characters_;
    }
}

void TextCommandList::Clear() {
    commands_.clear();
    characters_ = 0;
}

}  // namespace rk::font
