#include "src/game/param/input_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace keyboard_key_param_one {

using Record = KeyboardKeyParamOne;

const ParamMemberAttributes kAttributes[] = {
    {"DirectInput key code"},
    {"key name per language", "KeyBoardLaunguageTypeCaption"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("diKey", RflType::kUint8, 2, offsetof(Record, diKey), kAttributes[0]),
    ParamValue("keyNames", RflType::kString, 9, offsetof(Record, keyNames), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"KeyboardKeyParamOne", "KeyboardKeyParamOne",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace keyboard_key_param_one

namespace option_mousey_param {

using Record = OptionMouseyParam;

const ParamMemberAttributes kAttributes[] = {
    {"movement accepted as a move"},
    {"amount accepted as a long press"},
    {"amount accepted as a wheel turn"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("moveThreshould", RflType::kSint32, 0,
               offsetof(Record, moveThreshould), kAttributes[0]),
    ParamValue("holdThreshould", RflType::kSint32, 0,
               offsetof(Record, holdThreshould), kAttributes[1]),
    ParamValue("wheelThreshould", RflType::kSint32, 0,
               offsetof(Record, wheelThreshould), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"OptionMouseyParam", "OptionMouseyParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace option_mousey_param

namespace input_param {

using Record = InputParam;

const ParamMemberAttributes kAttributes[] = {
    {"keyboard keys", "KeyboardNameTypeCaption"},
    {"format strings for numeric-keypad keys, per language", "KeyBoardLaunguageTypeCaption"},
    {"mouse movement accepted as a movement assignment in the options"},
    {"values of the mouse tab of the options"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("keyParams", &KeyboardKeyParamOne::kRflClass, 22,
                offsetof(Record, keyParams), kAttributes[0]),
    ParamValue("numericKeyPadFormats", RflType::kString, 9,
               offsetof(Record, numericKeyPadFormats), kAttributes[1]),
    ParamValue("optionAdimitMouseMoveThreshould", RflType::kSint32, 0,
               offsetof(Record, optionAdimitMouseMoveThreshould), kAttributes[2]),
    ParamStruct("optionMouseParam", &OptionMouseyParam::kRflClass, 0,
                offsetof(Record, optionMouseParam), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"InputParam", "InputParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace input_param

}  // namespace

constinit const rk::fnd::RflTypeRecord KeyboardKeyParamOne::kRflClass{
    "KeyboardKeyParamOne", nullptr, sizeof(KeyboardKeyParamOne), nullptr, 0,
    keyboard_key_param_one::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord OptionMouseyParam::kRflClass{
    "OptionMouseyParam", nullptr, sizeof(OptionMouseyParam), nullptr, 0,
    option_mousey_param::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord InputParam::kRflClass{
    "InputParam", nullptr, sizeof(InputParam), nullptr, 0,
    input_param::kMembers, 4, nullptr, nullptr};

}  // namespace app::rfl
