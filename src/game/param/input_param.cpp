#include "src/game/param/input_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace keyboard_key_param_one {

#define PARAM_MEMBERS_KeyboardKeyParamOne(MEMBER, ENUM, AS) \
    MEMBER(diKey, "DirectInput key code") \
    MEMBER(keyNames, "key name per language", "KeyBoardLaunguageTypeCaption")
PARAM_DEFINE_RECORD(KeyboardKeyParamOne, &CleanParam<KeyboardKeyParamOne>)

}  // namespace keyboard_key_param_one

namespace option_mousey_param {

#define PARAM_MEMBERS_OptionMouseyParam(MEMBER, ENUM, AS) \
    MEMBER(moveThreshould, "movement accepted as a move") \
    MEMBER(holdThreshould, "amount accepted as a long press") \
    MEMBER(wheelThreshould, "amount accepted as a wheel turn")
PARAM_DEFINE_RECORD(OptionMouseyParam, &CleanNothing)

}  // namespace option_mousey_param

namespace input_param {

#define PARAM_MEMBERS_InputParam(MEMBER, ENUM, AS) \
    MEMBER(keyParams, "keyboard keys", "KeyboardNameTypeCaption") \
    MEMBER(numericKeyPadFormats, "format strings for numeric-keypad keys, per language", "KeyBoardLaunguageTypeCaption") \
    MEMBER(optionAdimitMouseMoveThreshould, "mouse movement accepted as a movement assignment in the options") \
    MEMBER(optionMouseParam, "values of the mouse tab of the options")
PARAM_DEFINE_RECORD(InputParam, &CleanParam<InputParam>)

}  // namespace input_param

}  // namespace

PARAM_TYPE_RECORD(KeyboardKeyParamOne, keyboard_key_param_one)
PARAM_TYPE_RECORD(OptionMouseyParam, option_mousey_param)
PARAM_TYPE_RECORD(InputParam, input_param)

}  // namespace app::rfl
