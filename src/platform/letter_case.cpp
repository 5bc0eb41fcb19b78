#include "platform/letter_case.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace platform {

char32_t FoldLetterCase(char32_t c) {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

void AppendUpperCase(std::string& out, std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {  // not well-formed: the bytes as they are
            out.append(text.data() + start, static_cast<size_t>(i - start));
            continue;
        }
        uint8_t encoded[U8_MAX_LENGTH];
        int32_t size = 0;
        U8_APPEND_UNSAFE(encoded, size, u_toupper(c));  // a character's capital is a character
        out.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(size));
    }
}

}  // namespace platform
