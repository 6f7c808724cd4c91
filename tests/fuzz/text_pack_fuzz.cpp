#include <cstddef>
#include <cstdint>

#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Loads the bytes as a resource of type T (each from its own copy: loading relocates).
template <class T>
T* Load(const uint8_t* data, size_t size, std::unique_ptr<pactool::AlignedBuffer>* buffer) {
    *buffer = fuzz::Copy(data, size);
    auto* resource = static_cast<T*>(rk::fnd::ManagedResource::CreateSimple(T::GetTypeInfo(), "fuzz", fuzz::Heap()));
    resource->AddRef();
    resource->OnLoad((*buffer)->Data(), size, nullptr);
    return resource;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rk::ui::TextAppModule module;
    std::unique_ptr<pactool::AlignedBuffer> buffers[3];
    auto* text = Load<rk::ui::ResText>(data, size, &buffers[0]);
    auto* project = Load<rk::ui::ResTextProject>(data, size, &buffers[1]);
    auto* meta = Load<rk::ui::ResTextMeta>(data, size, &buffers[2]);
    module.OnResourceLoaded(project);
    module.OnResourceLoaded(meta);
    module.OnResourceLoaded(text);
    module.SetLanguage(text->GetLanguageName() != nullptr ? text->GetLanguageName() : "en");
    volatile size_t sink = 0;
    for (const rk::ui::TextEntry& entry : text->GetEntries()) {
        const rk::ui::TextEntry* found = module.GetTextCell(entry.key);
        std::u16string expanded;
        module.GetGlobalVariables()->Expand(found != nullptr ? found->text : entry.text, &expanded);
        sink = sink + expanded.size();
    }
    for (const rk::ui::LanguageEntry& language : project->GetLanguages()) {
        for (const bool layout : {false, true}) {
            for (const rk::ui::StyleRecord& style : project->GetStyles(language.name, layout)) {
                sink = sink + static_cast<size_t>(rk::ui::ReadFontStyle(style).characterSize);
            }
        }
    }
    for (const rk::ui::FontEntry& font : meta->GetFonts()) sink = sink + (module.FindFontEntry(font.name) != nullptr);
    for (const rk::ui::IconEntry& icon : meta->GetIcons()) sink = sink + (module.FindTextIcon(icon.name) != nullptr);
    module.OnResourceUnloaded(text);
    module.OnResourceUnloaded(meta);
    module.OnResourceUnloaded(project);
    text->Release();
    project->Release();
    meta->Release();
    return 0;
}
