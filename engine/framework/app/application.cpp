#include "engine/framework/app/application.h"

#include "engine/framework/app/framework_module.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/window/event_dispatcher.h"

namespace rk::fw {
namespace {

Application* g_application = nullptr;
ApplicationFactoryFunction g_factory = nullptr;

}  // namespace

Application::Application(qel::fnd::IAllocator* allocator, FrameworkContext* context)
    : fnd::ReferencedObject(allocator),
      context_(context),
      listeners_(allocator),
      modules_(allocator) {
    (void)listeners_.Reserve(kListenerRoom);
    if (context_ != nullptr) {
        if (EventDispatcher* dispatcher = context_->GetEventDispatcher()) {
            dispatcher->AddKeyHandler(this, kHandlerPriority);
            dispatcher->AddMouseHandler(this, kHandlerPriority);
        }
    }
    g_application = this;
}

Application::~Application() {
    if (g_application == this) {
        g_application = nullptr;
    }
    for (uint64_t i = 0; i < listeners_.Count(); ++i) {
        listeners_[i]->OnApplicationEnd(this);
    }
    if (context_ != nullptr) {
        if (EventDispatcher* dispatcher = context_->GetEventDispatcher()) {
            dispatcher->RemoveKeyHandler(this);
            dispatcher->RemoveMouseHandler(this);
        }
    }
    ReleaseModules();
}

bool Application::AddListener(ApplicationListener* listener) {
    return listener != nullptr && listeners_.PushBack(listener);
}

void Application::RemoveListener(ApplicationListener* listener) {
    (void)listeners_.RemoveSwap(listener);
}

FrameworkModule* Application::FindModule(const ModuleTypeRecord* type) const {
    for (uint64_t i = 0; i < modules_.Count(); ++i) {
        if (modules_[i]->GetTypeRecord() == type) {
            return modules_[i];
        }
    }
    return nullptr;
}

void Application::TakeModules(ModuleList& list) { list.MoveTo(modules_); }

void Application::ReleaseModules() {
    while (!modules_.IsEmpty()) {
        FrameworkModule* module = modules_.Back();
        modules_.PopBack();
        module->Release();
    }
}

void Application::RequestExit(int32_t code) {
    if (g_application != nullptr && g_application->context_ != nullptr) {
        g_application->context_->exitCode = code;
    }
}

Application* Application::GetInstance() { return g_application; }

void SetApplicationFactory(ApplicationFactoryFunction factory) { g_factory = factory; }

ApplicationFactoryFunction GetApplicationFactory() { return g_factory; }

}  // namespace rk::fw
