#include "engine/framework/setup/framework_setup_info.h"

#include <cstring>

#include "engine/core/config/config_file.h"
#include "engine/core/memory/global_allocator.h"

namespace rk::fw {
namespace {

using fnd::OptionType;
using fnd::OptionValue;

qel::fnd::IAllocator* OrDefault(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? allocator : fnd::GetGlobalAllocator();
}

const fnd::OptionValue* ValueOf(const fnd::OptionParser& parser, const char* name) {
    const fnd::OptionRecord* option = parser.FindOption(name);
    return option != nullptr && option->value.HasValue() ? &option->value : nullptr;
}

int32_t IntOf(const fnd::OptionParser& parser, const char* name) {
    const OptionValue* value = ValueOf(parser, name);
    return value != nullptr && value->kind == static_cast<uint32_t>(OptionType::kInt)
               ? value->payload.i
               : 0;
}

const char* TextOf(const fnd::OptionParser& parser, const char* name) {
    const OptionValue* value = ValueOf(parser, name);
    return value != nullptr && value->kind == static_cast<uint32_t>(OptionType::kString)
               ? value->payload.s
               : nullptr;
}

// Values point into the argument vector, which lives as long as the program; the string
// borrows the text and never frees it.
void AttachArgument(qel::ut::DynamicString& target, const char* text) {
    if (text != nullptr) {
        target.Attach(0, const_cast<char*>(text));
    }
}

}  // namespace

FrameworkSetupInfo::FrameworkSetupInfo(qel::fnd::IAllocator* allocator)
    : optionParser(OrDefault(allocator)) {
    const OptionValue zero = OptionValue::Int(0);
    const OptionValue portMap = OptionValue::Int(static_cast<int32_t>(controllerPortMap));
    ConsoleOptionParser& p = optionParser;
    p.AddFlag("disable_dialog", 0, "Dont show the VKR dialog.");
    p.AddFlag("disable_vkr", 0, "Disable the VKR.");
    p.AddOption("launcher_app", 0, "Set the application name that was started this.", false,
                OptionType::kString, nullptr);
    p.AddOption("host_ip", 0, "Set the IP address of the host PC.", false, OptionType::kString,
                nullptr);
    p.AddOption("res_x", 0, "Set the horizontal resolution of window.", false, OptionType::kInt,
                &zero);
    p.AddOption("res_y", 0, "Set the vertical resolution of window.", false, OptionType::kInt,
                &zero);
    p.AddOption("renderres_x", 0, "Set the horizontal rendering resolution of window.", false,
                OptionType::kInt, &zero);
    p.AddOption("renderres_y", 0, "Set the vertical rendering resolution of window.", false,
                OptionType::kInt, &zero);
    p.AddOption("input_port", 0, "Set controller port mapping.", false, OptionType::kInt,
                &portMap);
    p.AddOption("output", 'O', "Outputs in standard output.", false, OptionType::kString, nullptr);
    p.AddOption("user_info", 0, "Set user info.", false, OptionType::kString, nullptr);
    p.AddOption("test", 0, "Set test-mode.", false, OptionType::kString, nullptr);
    p.AddOption("test_param", 0, "Set test parameter.", false, OptionType::kString, nullptr);
    p.AddOption("setenv", 0, "Set environment variable.", false, OptionType::kString, nullptr);
    p.AddOption("window_layout", 0, "Set window layout filename.", false, OptionType::kString,
                nullptr);
    p.AddOption("screen_setting", 0, "Set screen setting filename.", false, OptionType::kString,
                nullptr);
    p.AddOption("region", 0, "Set region-code.", false, OptionType::kString, nullptr);
}

bool ParseFrameworkOptions(FrameworkSetupInfo* setup, int32_t argc, char** argv) {
    if (setup == nullptr) {
        return false;
    }
    setup->argc = argc;
    setup->argv = argv;
    fnd::OptionParser& parser = setup->optionParser;
    if (argc == 0 || !parser.Parse(argc, argv)) {
        return false;
    }

    WindowLayout& layout = setup->windowLayout;
    layout.clientWidth = layout.renderWidth = IntOf(parser, "res_x");
    layout.clientHeight = layout.renderHeight = IntOf(parser, "res_y");
    if (const int32_t w = IntOf(parser, "renderres_x"); w > 0) layout.renderWidth = w;
    if (const int32_t h = IntOf(parser, "renderres_y"); h > 0) layout.renderHeight = h;

    if (const OptionValue* port = ValueOf(parser, "input_port")) {
        setup->controllerPortMap = static_cast<uint32_t>(port->payload.i);
    }
    setup->disableDialog = parser.IsSet("disable_dialog") ? 1 : 0;
    if (parser.IsSet("disable_vkr")) {
        setup->disableCrashReporter = 1;
        setup->crashReporterWord = 0;
    }

    AttachArgument(setup->launcherAppName, TextOf(parser, "launcher_app"));
    AttachArgument(setup->hostIpAddress, TextOf(parser, "host_ip"));
    AttachArgument(setup->userInfo, TextOf(parser, "user_info"));
    AttachArgument(setup->windowLayoutFileName, TextOf(parser, "window_layout"));
    AttachArgument(setup->screenSettingFileName, TextOf(parser, "screen_setting"));

    if (const char* output = TextOf(parser, "output")) {
        setup->outputToStdout = std::strcmp(output, "stdout") == 0 ? 1 : 0;
    }
    return true;
}

bool BuildConfigFileList(const FrameworkSetupInfo& setup, const char* fileName,
                         qel::ut::Array<qel::ut::DynamicString>& list) {
    const fnd::ConfigSearchFolders folders{setup.useConfigFolders != 0,
                                           setup.configFolder != nullptr ? setup.configFolder : "",
                                           setup.savedConfigFolder != nullptr
                                               ? setup.savedConfigFolder
                                               : ""};
    return fnd::BuildConfigFileList(folders, fileName, list);
}

}  // namespace rk::fw
