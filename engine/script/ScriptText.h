#pragma once
// Text between the script engine and the engine: the engine's texts are
// bytes, one per character (Latin-1); script files are UTF-8 when they are
// valid UTF-8 and Latin-1 otherwise.
#include <cstdint>
#include <cstdio>
#include <string>

namespace talvex::script {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& bytes);
// Decodes UTF-8 (assumed valid) to bytes; characters above 255 become '?'.
std::string Utf8ToLatin1(const char* text);
// UTF-16 to bytes; characters above 255 (a surrogate pair counts as one)
// become '?'.
std::string Utf16ToLatin1(const char16_t* text, size_t length);
// UTF-16 to characters: a surrogate pair is one character, a lone
// surrogate U+FFFD.
std::u32string Utf16ToCharacters(const char16_t* text, size_t length);
// Characters to UTF-16; a character that is no Unicode scalar value gives
// U+FFFD.
std::u16string CharactersToUtf16(const std::u32string& text);
// Up to `size` bytes of an open script file, from where it stands.
std::string ReadScriptFile(FILE* file, uint32_t size);
// The script file's text as UTF-16.
std::u16string DecodeScriptSource(const std::string& bytes);

} // namespace talvex::script
