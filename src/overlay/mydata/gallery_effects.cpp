#include "src/overlay/mydata/gallery_effects.h"

namespace app::ui {
namespace {

constexpr const char* kGalleryEffectIn = "in";
constexpr const char* kGalleryEffectInShort = "in_short";
constexpr const char* kGalleryEffectLoop = "loop";
constexpr const char* kGalleryEffectOut = "out";

}  // namespace

void GalleryEffects::PlayNote(NoteState state) {
    if (state == kNoteMusic) {
        if (!layers_.IsCurrent(kNoteLayer, kGalleryEffectIn)) layers_.PlayFromStart(kNoteLayer, kGalleryEffectIn);
    } else {
        // A mark already coming in or looping stays as it is.
        const bool steady = layers_.IsShown(kNoteLayer) && (layers_.IsCurrent(kNoteLayer, kGalleryEffectLoop) ||
                                                           layers_.IsCurrent(kNoteLayer, kGalleryEffectIn));
        if (!steady) layers_.PlayFromStart(kNoteLayer, kGalleryEffectInShort);
    }
    layers_.SetShown(kNoteLayer, true);
}

void GalleryEffects::StopNote() {
    if (layers_.IsShown(kNoteLayer)) layers_.PlayFromStart(kNoteLayer, kGalleryEffectOut);
}

void GalleryEffects::UpdateNote() {
    if (!layers_.IsShown(kNoteLayer) || !layers_.HasEnded(kNoteLayer)) return;
    if (layers_.IsCurrent(kNoteLayer, kGalleryEffectIn)) {
        layers_.PlayFromStart(kNoteLayer, kGalleryEffectLoop);
    } else if (!layers_.IsCurrent(kNoteLayer, kGalleryEffectLoop)) {
        layers_.SetShown(kNoteLayer, false);
    }
}

void GalleryEffects::UpdateEmblems(int32_t listEntries) {
    if (!emblemsOn_) return;
    UpdateEmblem(kBlobEmblemLayer, listEntries);
    UpdateEmblem(kBlockEmblemLayer, listEntries);
}

void GalleryEffects::UpdateEmblem(const char* layer, int32_t listEntries) {
    const bool looping = layers_.IsCurrent(layer, kGalleryEffectLoop);
    if (layers_.IsCurrent(layer, kGalleryEffectIn) && layers_.HasEnded(layer)) {
        layers_.PlayFromStart(layer, kGalleryEffectLoop);
        return;
    }
    if (listEntries < 0) {
        layers_.SetShown(layer, true);
        if (!looping && layers_.HasEnded(layer)) layers_.PlayFromStart(layer, kGalleryEffectIn);
        return;
    }
    // A list with replays takes the emblems' place; an empty one shows them again.
    if (listEntries > 0) {
        if (looping) layers_.PlayFromStart(layer, kGalleryEffectOut);
        return;
    }
    if (!looping && (layers_.HasEnded(layer) || !layers_.IsShown(layer))) layers_.PlayFromStart(layer, kGalleryEffectIn);
}

}  // namespace app::ui
