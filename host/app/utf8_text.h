// UTF-8 checks and the hex form patch files use for symbols whose bytes are
// not UTF-8 (JSON strings must be). Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace hostra::app {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF), as a JSON string must be.
bool is_utf8(std::string_view text);

// The bytes as lowercase hex, two digits each ("\xff" -> "ff").
std::string bytes_to_hex(std::string_view bytes);

// The bytes of a hex text; false when it is not pairs of hex digits.
bool hex_to_bytes(std::string_view hex, std::string *bytes);

} // namespace hostra::app
