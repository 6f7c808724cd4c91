#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object/referenced_object.h"

namespace rk::dev {

// A developer viewer context: something a tool looks at (a game world, the objects of a
// manager), identified by the address of its class record.
class ViewerContext : public fnd::ReferencedObject {
public:
    explicit ViewerContext(const void* classRecord, qel::fnd::IAllocator* allocator = nullptr) noexcept
        : ReferencedObject(allocator), classRecord_(classRecord) {}
    [[nodiscard]] const void* GetClassRecord() const { return classRecord_; }

private:
    const void* classRecord_;
};

// The first context of `contexts` whose class record is `classRecord`; null when none.
[[nodiscard]] ViewerContext* FindContextByClass(ViewerContext* const* contexts, uint64_t count,
                                                const void* classRecord);

// Keeps the viewer contexts of the developer tools. The program never makes one; tools
// that do publish it with SetInstance.
class ViewerManager {
public:
    [[nodiscard]] static ViewerManager* GetInstance();
    static void SetInstance(ViewerManager* manager);

    // Not owned: a context leaves with RemoveContext before it goes.
    void AddContext(ViewerContext* context) { contexts_.push_back(context); }
    void RemoveContext(ViewerContext* context);
    [[nodiscard]] ViewerContext* FindContext(const void* classRecord) const;

private:
    std::vector<ViewerContext*> contexts_;
};

// The context of that class in the process-wide viewer manager; null without a manager.
[[nodiscard]] ViewerContext* FindViewerContext(const void* classRecord);

// Base of the developer viewers. It remembers the viewer manager of its construction
// (null in the program, so the viewers run without one).
class ViewerBase : public fnd::ReferencedObject {
public:
    static const uint8_t ClassRecord;

    explicit ViewerBase(qel::fnd::IAllocator* allocator = nullptr) noexcept;
    ~ViewerBase() override;

    [[nodiscard]] virtual const void* GetClass() const { return &ClassRecord; }
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void OnRefresh() {}
    virtual uint8_t FilterKey(uint8_t key) { return key; }

    // The context of that class in the manager; null without a manager.
    [[nodiscard]] ViewerContext* GetContext(const void* classRecord) const;
    [[nodiscard]] ViewerManager* GetViewerManager() const { return manager_; }

protected:
    // Flags and values the derived viewers keep; the low byte of the first is the "follow
    // notifications" flag of the viewer contexts.
    uintptr_t words_[3] = {0, 0, 0};

private:
    ViewerManager* manager_;
};

}  // namespace rk::dev
