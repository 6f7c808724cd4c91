#pragma once
#include <curl/curl.h>

#include <string>

#include "platform/os/shared_library.h"

namespace Telemetry {

// The transfer library's entry points that telemetry calls, bound when a session first
// opens: a run that posts nothing never maps the library and its two dozen dependencies.
class CurlLibrary {
public:
    // False with the reason in `error` when the library or one of its functions is missing;
    // then no entry point is set.
    [[nodiscard]] bool Load(const std::string& name, std::string& error);

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

private:
    void Unbind();

    platform::os::SharedLibrary library_;
};

}  // namespace Telemetry
