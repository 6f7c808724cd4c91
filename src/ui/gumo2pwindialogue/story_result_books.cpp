#include "src/ui/gumo2pwindialogue/story_result_books.h"

namespace app::ui {
namespace {
const StoryResultBooks* g_storyResultBooks = nullptr;
}  // namespace

void SetStoryResultBooks(const StoryResultBooks* books) { g_storyResultBooks = books; }

const StoryResultBooks* GetStoryResultBooks() { return g_storyResultBooks; }

}  // namespace app::ui
