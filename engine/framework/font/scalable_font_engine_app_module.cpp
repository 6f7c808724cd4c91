#include "engine/framework/font/scalable_font_engine_app_module.h"

#include "engine/framework/app/application.h"
#include "engine/framework/font/glyph_cache_pool.h"

namespace rk::font {

const fw::ModuleTypeRecord ScalableFontEngineAppModule::kType{"ScalableFontEngineAppModule",
                                                              &ScalableFontEngineAppModule::Create};

fw::FrameworkModule* ScalableFontEngineAppModule::Create(qel::fnd::IAllocator* allocator) {
    void* storage = allocator != nullptr ? allocator->Alloc(sizeof(ScalableFontEngineAppModule), 8) : nullptr;
    if (storage == nullptr) {
        return nullptr;
    }
    return new (storage, allocator, fnd::ReferencedObject::kSizeFromConstructor) ScalableFontEngineAppModule(allocator);
}

ScalableFontEngineAppModule::ScalableFontEngineAppModule(qel::fnd::IAllocator* allocator)
    : fw::FrameworkModule(allocator), adaptor_(*this), fonts_(allocator) {
    (void)fonts_.Reserve(kFontReserve);
}

ScalableFontEngineAppModule::~ScalableFontEngineAppModule() {
    fonts_.Clear();
    for (fnd::ReferencedObject* part : {static_cast<fnd::ReferencedObject*>(glyphAtlas_), glyphCache_,
                                        static_cast<fnd::ReferencedObject*>(glyphCachePool_),
                                        static_cast<fnd::ReferencedObject*>(application_)}) {
        if (part != nullptr) {
            part->Release();
        }
    }
}

void ScalableFontEngineAppModule::Initialize(fw::Application* application) {
    if (application != nullptr) {
        application->AddRef();
    }
    if (application_ != nullptr) {
        application_->Release();
    }
    application_ = application;
}

void ScalableFontEngineAppModule::Finalize(fw::Application* application) {
    (void)application;
    if (application_ != nullptr) {
        application_->Release();
        application_ = nullptr;
    }
}

void* ScalableFontEngineAppModule::AllocatorAdaptor::Alloc(uint64_t size, int32_t alignment) {
    module_.adaptorLock_.Enter();
    void* block = module_.innerAllocator_ != nullptr ? module_.innerAllocator_->Alloc(size, alignment) : nullptr;
    module_.adaptorLock_.Leave();
    return block;
}

void ScalableFontEngineAppModule::AllocatorAdaptor::Free(void* block) {
    module_.adaptorLock_.Enter();
    if (module_.innerAllocator_ != nullptr) {
        module_.innerAllocator_->Free(block);
    }
    module_.adaptorLock_.Leave();
}

}  // namespace rk::font
