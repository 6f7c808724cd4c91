#include "src/network/platform/curl_library.h"

namespace Telemetry {

bool CurlLibrary::Load(const std::string& name, std::string& error) {
    if (!library_.Open(name, error)) return false;
    const bool bound = library_.Bind(globalInit, "curl_global_init", error) &&
                       library_.Bind(globalCleanup, "curl_global_cleanup", error) &&
                       library_.Bind(easyInit, "curl_easy_init", error) &&
                       library_.Bind(easySetopt, "curl_easy_setopt", error) &&
                       library_.Bind(easyPerform, "curl_easy_perform", error) &&
                       library_.Bind(easyCleanup, "curl_easy_cleanup", error) &&
                       library_.Bind(slistAppend, "curl_slist_append", error) &&
                       library_.Bind(slistFreeAll, "curl_slist_free_all", error);
    if (!bound) {
        Unbind();
        library_.Close();
    }
    return bound;
}

void CurlLibrary::Unbind() {
    globalInit = nullptr;
    globalCleanup = nullptr;
    easyInit = nullptr;
    easySetopt = nullptr;
    easyPerform = nullptr;
    easyCleanup = nullptr;
    slistAppend = nullptr;
    slistFreeAll = nullptr;
}

}  // namespace Telemetry
