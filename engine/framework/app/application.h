#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/framework/window/input_event.h"

namespace rk::fw {

class FrameworkContext;
class FrameworkModule;
class ModuleList;
struct ModuleTypeRecord;
class Application;

// Told when the application ends (developer tools register here).
class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;
    virtual void OnApplicationEnd(Application* application) = 0;
};

// The object the framework drives through a run: it chooses the framework modules, creates
// the renderer and the game world, starts up and shuts down around the main loop, and
// updates once per frame. An update result that is not negative ends the program with it.
// Its key and mouse handler parts see every event and consume none.
class Application : public fnd::ReferencedObject,
                    public KeyEventHandler,
                    public MouseEventHandler {
public:
    static constexpr uint64_t kListenerRoom = 8;
    static constexpr int8_t kHandlerPriority = 1;

    Application(qel::fnd::IAllocator* allocator, FrameworkContext* context);
    ~Application() override;

    virtual void Startup() {}
    virtual void Shutdown() {}
    virtual void BeforeCreateGameWorld() {}
    virtual void ConfigureModules(ModuleList& list) { (void)list; }
    virtual void CreateRenderer() {}
    virtual void CreateGameWorld() {}
    virtual void DestroyGameWorld() {}
    virtual int32_t Update() { return 0; }

    bool AddListener(ApplicationListener* listener);
    // The last listener takes the removed one's place.
    void RemoveListener(ApplicationListener* listener);
    [[nodiscard]] uint64_t GetListenerCount() const { return listeners_.Count(); }

    // The first module made from this record, or null.
    [[nodiscard]] FrameworkModule* FindModule(const ModuleTypeRecord* type) const;
    // Takes the modules of the list (and their references).
    void TakeModules(ModuleList& list);
    [[nodiscard]] const qel::ut::Array<FrameworkModule*>& GetModules() const { return modules_; }
    // Releases the modules from last to first.
    void ReleaseModules();

    [[nodiscard]] FrameworkContext* GetContext() const { return context_; }

    // Asks the run to end with the code once the current frame is over (nothing without an
    // application).
    static void RequestExit(int32_t code);
    [[nodiscard]] static Application* GetInstance();

private:
    FrameworkContext* context_;
    qel::ut::Array<ApplicationListener*> listeners_;
    qel::ut::Array<FrameworkModule*> modules_;
};

// Makes the program's application; set by the program before the framework runs.
using ApplicationFactoryFunction = Application* (*)(FrameworkContext* context,
                                                    qel::fnd::IAllocator* allocator);
void SetApplicationFactory(ApplicationFactoryFunction factory);
[[nodiscard]] ApplicationFactoryFunction GetApplicationFactory();

}  // namespace rk::fw
