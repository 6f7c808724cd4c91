#pragma once
#include <cstdint>

namespace qel::fnd {

// Where each of the system's singletons stands among the registrations. Registrations
// are listed newest first, so the first creation pass meets them from the highest value
// down; a singleton that cannot be made yet is retried after the others.
enum class SingletonOrder : uint32_t {
    kUnordered = 0,
    kGameConfig = 1,
    kOutGameFoundation = 2,
    kGameLocale = 3,
    kGameSequenceRegistry = 4,
    kUiSystem = 5,
    kGameManagerRequestQueue = 6,
    kViewerRegistry = 7,
    kLayerTransformLists = 8,
    kFramework = 9,
    kSoundFileDevice = 10,
    kFileCache2 = 11,
    kFileLoader = 12,
    kResourceManager = 13,
    kResourceLoaderList = 14,
    kMessageManager = 15,
    kDevTools = 16,
    kInputDeviceManager = 17,
    kTextSystem = 18,
    kFileSystem = 19,
    kConfigStore = 20,
    kJobQueue = 21,
    kTextSystem2 = 22,
    kReflectionRegistry = 23,
    kFileCache = 24,
    kReflectionClassRegistry = 25,
    kDevToolsInstance1 = 26,
    kDevToolsInstance2 = 27,
    kReflectionRegistry2 = 28,
};

constexpr uint32_t ToOrder(SingletonOrder order) { return static_cast<uint32_t>(order); }

}  // namespace qel::fnd
