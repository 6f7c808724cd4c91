#include "engine/framework/run/framework_services.h"

#include "engine/framework/run/graphics_interface.h"

namespace rk::fw {
namespace {

FrameworkServices g_services;
GraphicsInterface* g_graphics = nullptr;

}  // namespace

FrameworkServices& GetFrameworkServices() { return g_services; }

GraphicsInterface* GetGraphicsInterface() { return g_graphics; }

void SetGraphicsInterface(GraphicsInterface* graphics) { g_graphics = graphics; }

}  // namespace rk::fw
