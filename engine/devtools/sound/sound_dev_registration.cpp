#include "engine/devtools/sound/sound_dev_registration.h"

#include "engine/devtools/sound/cue_sheet_panel.h"
#include "engine/devtools/sound/sound_source_display.h"
#include "engine/devtools/sound/sound_viewer_context.h"
#include "engine/devtools/tool/registration_lists.h"
#include "engine/sound/res_cue_sheet.h"

namespace rk::dbg {

namespace {

constexpr const char* kSoundViewerContextName = "SoundViewerContext";

fnd::ReferencedObject* CreateSoundViewerContext(qel::fnd::IAllocator* allocator) {
    return new (allocator) SoundViewerContext(allocator);
}

}  // namespace

void RegisterSoundDevTools(dev::RegistrationLists* lists) {
    lists->viewerContexts.push_back({kSoundViewerContextName, &CreateSoundViewerContext});
    lists->viewers.push_back({SoundSourceDisplay::kName, &SoundSourceDisplay::Create});
    lists->resourcePages.push_back({CueSheetPanel::kDisplayName, &snd::ResCueSheet::GetTypeInfo, &CueSheetPanel::Create});
    lists->resourcePages.push_back({CueSheetPanel::kDisplayName, &snd::ResCueSheet::GetTypeInfo, &CreateCueSheetToolList});
}

}  // namespace rk::dbg
