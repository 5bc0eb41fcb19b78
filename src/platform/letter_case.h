#pragma once
// Letter case beyond ASCII, by Unicode's simple (one character to one character) case mappings,
// from ICU's tables: a sort compares texts with their letters folded, and its case rule writes
// them in capitals, so "Éclair" and "éclair" are the same text to it and "café" becomes "CAFÉ".
#include <string>
#include <string_view>

namespace platform {

// The character's simple case folding (É gives é; a character without one gives itself).
char32_t FoldLetterCase(char32_t c);

// Appends `text` with every letter in its simple upper case. Bytes that are no well-formed UTF-8
// are kept as they are.
void AppendUpperCase(std::string& out, std::string_view text);

}  // namespace platform
