#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"

namespace rk::fw {

class Application;
class FrameworkModule;

// What a module is made from: its name and its create function. A module remembers its
// record, by which the application finds it again.
struct ModuleTypeRecord {
    const char* name = "";
    FrameworkModule* (*create)(qel::fnd::IAllocator* allocator) = nullptr;
};

// A part of the engine that the application chooses during its module set-up.
class FrameworkModule : public fnd::ReferencedObject {
public:
    explicit FrameworkModule(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}
    ~FrameworkModule() override = default;

    virtual void Initialize(Application* application) { (void)application; }
    virtual void Finalize(Application* application) { (void)application; }
    virtual void Start(Application* application) { (void)application; }
    virtual void Stop(Application* application) { (void)application; }

    [[nodiscard]] const ModuleTypeRecord* GetTypeRecord() const { return typeRecord_; }
    void SetTypeRecord(const ModuleTypeRecord* record) { typeRecord_ = record; }

private:
    const ModuleTypeRecord* typeRecord_ = nullptr;
};

// The list the application fills during its module set-up; it holds one reference of every
// module it made until they are handed to the application.
class ModuleList {
public:
    static constexpr uint64_t kRoom = 10;

    explicit ModuleList(qel::fnd::IAllocator* allocator);
    ~ModuleList();
    ModuleList(const ModuleList&) = delete;
    ModuleList& operator=(const ModuleList&) = delete;

    // Makes a module from the record with the list's allocator and appends it. Null when
    // it cannot be made; the caller configures the module through the result.
    FrameworkModule* AddModule(const ModuleTypeRecord& type);

    [[nodiscard]] uint64_t Count() const { return modules_.Count(); }
    [[nodiscard]] FrameworkModule* At(uint64_t index) const { return modules_[index]; }
    // Moves the modules, with their references, to the end of `target`.
    void MoveTo(qel::ut::Array<FrameworkModule*>& target);

private:
    qel::fnd::IAllocator* allocator_;
    qel::ut::Array<FrameworkModule*> modules_;
};

}  // namespace rk::fw
