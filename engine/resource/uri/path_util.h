#pragma once
#include <cstdint>

#include "engine/core/string/basic_string.h"

// Text operations on engine paths; none of them touches the disk. '/', '\\' and ':' all
// end a folder or scheme when a path is split; joins use a backslash.
//
// Outputs are overwritten, and an output may be the very string an input points into.
// Operations that build an output answer false (or null) when it could not be made, and
// the output must then not be used.
namespace rk::fnd {

// The separator joins insert.
extern const char* const PathSeparator;

// directory + separator (unless it already ends with one) + name; a null name adds nothing.
bool PathCombine(const char* directory, const char* name, qel::ut::BasicString* output);

// Appends "\\" unless the text already ends with '/' or '\\'; "" becomes "\\".
bool AppendPathSeparator(qel::ut::BasicString* text);

// Copy of path with every '/' turned into '\\'.
bool ConvertToBackslashes(const char* path, qel::ut::BasicString* output);

// Variables expanded, then '/' turned into '\\'. A null path leaves the output as it was
// and answers true.
bool NormalizeNativePath(const char* path, qel::ut::BasicString* output);

// Replaces every %NAME% by the variable's value; a variable that is not set vanishes
// together with its two '%'. A '%' without a closing '%' is kept as it is, with the rest
// of the text. Answers text itself, output untouched, when text holds no '%'; otherwise
// the output's text, or null when the output could not be made.
[[nodiscard]] const char* ExpandEnvironmentVariables(const char* text,
                                                     qel::ut::BasicString* output);

// False for null. A path beginning with '%' is expanded first; then true when it holds a
// ':' anywhere or begins with '/'.
[[nodiscard]] bool IsAbsolutePath(const char* path);

// Just after the last '/', '\\' or ':'; the path itself when it has none.
[[nodiscard]] const char* GetFileName(const char* path);
// Just after the first '.' of the file name; "" (the end of the path) without one.
[[nodiscard]] const char* GetFileExtension(const char* path);
// The file name up to its first '.'; a '.' that ends the path is kept.
bool GetFileStem(const char* path, qel::ut::BasicString* output);
// The text before the last separator; "" when there is none.
bool GetDirectory(const char* path, qel::ut::BasicString* output);

// True, with the value in output, when the variable is set and its value is shorter than
// 256 characters; false otherwise (output untouched).
bool GetEnvironmentVariable(const char* name, qel::ut::BasicString* output);

}  // namespace rk::fnd
