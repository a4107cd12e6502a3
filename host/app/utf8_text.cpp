// is_utf8 by the table of well-formed sequences; the hex form both ways.
#include "utf8_text.h"

namespace hostra::app {

// Checks whether bytes can stand as UTF-8 text, and turns bytes into hex digits and back for those
// that cannot. is_utf8 walks the text one sequence at a time, with the lead byte setting the
// length and the range of the second byte. bytes_to_hex and hex_to_bytes are inverses, though
// decoding also takes uppercase digits.
bool is_utf8(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        std::size_t more;
        unsigned char low = 0x80, high = 0xbf; // allowed range of the second byte
        if (c < 0x80) {
            i++;
            continue;
        } else if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            if (c == 0xe0)
                low = 0xa0; // overlong
            else if (c == 0xed)
                high = 0x9f; // surrogates
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            if (c == 0xf0)
                low = 0x90; // overlong
            else if (c == 0xf4)
                high = 0x8f; // past U+10FFFF
        } else {
            // Stray continuation bytes 0x80 to 0xbf, the leads 0xc0 and 0xc1, and anything above
            // 0xf4 end here.
            return false;
        }
        // The length test must come first: for a text ending in e2 82, n - i is 2 and more is 2,
        // so it fails before a third byte is read.
        if (n - i <= more || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (std::size_t k = 2; k <= more; k++)
            if (p[i + k] < 0x80 || p[i + k] > 0xbf)
                return false;
        i += more + 1;
    }
    return true;
}

std::string bytes_to_hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        // Without the cast a signed char of 0xff would be -1, and the shift would give a negative
        // index.
        auto b = static_cast<unsigned char>(ch);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool hex_to_bytes(std::string_view hex, std::string *bytes)
{
    if (hex.size() % 2)
        return false;
    // An odd length leaves *bytes as it was, but a bad digit later on leaves the pairs decoded so
    // far.
    bytes->clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        *bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

} // namespace hostra::app
