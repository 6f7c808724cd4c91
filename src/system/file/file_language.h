#pragma once
#include <cstddef>
#include <cstdint>

// Language variants of data paths. A path that is not language-neutral is first looked for
// with the suffix of the current language, then with each fallback language's.
namespace File {

constexpr uint32_t kLanguageCount = 9;
constexpr uint32_t kNoLanguage = 9;

// Current language = index; the fallback list becomes all languages, entry 0 = index.
void SetLanguage(uint32_t index);
void SetLanguageFallback(uint32_t entry, uint32_t index);
[[nodiscard]] uint32_t GetLanguage();
[[nodiscard]] const char* GetLanguageSuffix(uint32_t index);
[[nodiscard]] const char* GetLanguageName(uint32_t index);

// Whether a file of the path mode opens.
[[nodiscard]] bool Exists(const char* path, uint32_t pathMode);
// The path to use: the first existing language variant written into buffer, else the path
// itself. Paths under "/text/" and language-neutral ones are returned unchanged.
const char* LocalizePath(const char* path, char* buffer, size_t bufferSize, uint32_t pathMode);
// The same for file names that carry the word "Japanese": the word becomes the language's name.
const char* LocalizeLanguageName(const char* path, char* buffer, size_t bufferSize, uint32_t pathMode);

}  // namespace File
