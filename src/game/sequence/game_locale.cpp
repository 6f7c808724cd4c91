#include "src/game/sequence/game_locale.h"

#include <cstdio>

#include "engine/core/config/config_store.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"

namespace app::game {
namespace {

qel::fnd::SingletonNode g_node{};

void* CreateLocale() {
    qel::fnd::IAllocator* allocator = rk::fnd::GetGlobalAllocator();
    return allocator != nullptr ? new (allocator) GameLocale() : nullptr;
}

const qel::fnd::SingletonRegistrar g_registrar([]() -> qel::fnd::SingletonNode& {
    g_node.create = &CreateLocale;
    g_node.destroy = &qel::fnd::DestroySingletonInstance<GameLocale>;
    g_node.order = qel::fnd::ToOrder(qel::fnd::SingletonOrder::kGameLocale);
    return g_node;
}());

}  // namespace

void GameLocale::DetectLanguage() {
    GameLocale* locale = GetInstance();
    if (locale == nullptr) {
        return;
    }
    const char* code = rk::fnd::GetConfigString("app_localize", "lang", "en");
    std::snprintf(locale->language_, sizeof(locale->language_), "%s", code);
}

GameLocale* GameLocale::GetInstance() { return static_cast<GameLocale*>(g_node.instance); }

qel::fnd::SingletonNode& GameLocale::GetSingletonNode() { return g_node; }

}  // namespace app::game
