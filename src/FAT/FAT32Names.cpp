/*
 * Builds readable names for FAT32 directory entries. Long names are gathered from long-name
 * entries taken in reverse of the order met, 13 UTF-16 units each, up to the first zero unit, then
 * converted to UTF-8. Short names trim trailing blanks, apply the case bits of byte 12, and map
 * bytes from 0x80 up through a code page 437 table built once. ShortNameByLongName rebuilds an
 * entry's 11 name bytes from a long name and counts how many of them differ.
 */
#include "FAT/FAT32Names.h"

#include "FAT/EntryBytes.h"
#include "Utils/CodePages.h"
#include "Utils/TextConversion.h"
#include "Utils/Utf8Codec.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <locale.h>
#include <wctype.h>

namespace FAT {

namespace {

// Code page 437's upper half, read once through the code-page layer.
const std::array<char32_t, 128>& UpperHalf437()
{
    // Filled once, on first use; a byte whose conversion throws or gives other than one character
    // stays U+FFFD.
    static const std::array<char32_t, 128> table = [] {
        std::array<char32_t, 128> t{};
        for (int b = 0x80; b <= 0xFF; ++b) {
            char32_t c = 0xFFFD;
            try {
                const auto wide = Utils::CodePageToWString(std::string(1, static_cast<char>(b)), 437);
                if (wide.size() == 1)
                    c = wide[0];
            } catch (const std::exception&) {
            }
            t[b - 0x80] = c;
        }
        return t;
    }();
    return table;
}

char32_t Lower(char32_t c)
{
    // The locale is created once; where C.UTF-8 is unavailable, characters come back unchanged.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return utf8 ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8)) : c;
}

void AppendByte(std::string& out, uint8_t b, bool lower)
{
    if (b >= 0x80) {
        const char32_t c = UpperHalf437()[b - 0x80];
        Utils::AppendUtf8(out, lower ? Lower(c) : c);
        return;
    }
    // Only A to Z are lowered here, by adding 32, so 'A' (0x41) becomes 'a' (0x61).
    if (lower && b >= 'A' && b <= 'Z')
        b = static_cast<uint8_t>(b + 32);
    out.push_back(static_cast<char>(b));
}

}

namespace {
// Where a long-name entry holds its 13 UTF-16 units.
constexpr int longNameOffsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
}

bool HoldsLongNameEnd(const RawEntry& entry)
{
    return std::any_of(std::begin(longNameOffsets), std::end(longNameOffsets),
                       [&](int at) { return EntryU16(&entry[at]) == 0; });
}

std::string LongName(const std::vector<RawEntry>& entries)
{
    std::u16string units;
    // The last entry met holds the name's start: with two entries, the last gives units 1 to 13
    // and the first gives units 14 to 26.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        for (int at : longNameOffsets) {
            const char16_t c = static_cast<char16_t>(EntryU16(&(*it)[at]));
            // A zero unit ends the name even in the middle of an entry, so the padding after it is
            // never read.
            if (c == 0)
                return Utils::Utf16ToUtf8(units);
            units.push_back(c);
        }
    }
    return Utils::Utf16ToUtf8(units);
}

std::string ShortName(const uint8_t* e)
{
    const bool lowerBase = e[12] & 0x08;
    const bool lowerExtension = e[12] & 0x10;
    int baseEnd = 8;
    // An all-blank base gives baseEnd 0 and an empty base.
    while (baseEnd > 0 && e[baseEnd - 1] == ' ')
        --baseEnd;
    int extensionEnd = 11;
    while (extensionEnd > 8 && e[extensionEnd - 1] == ' ')
        --extensionEnd;
    std::string name;
    for (int i = 0; i < baseEnd; ++i) {
        if (i == 0 && e[0] == 0xE5)
            Utils::AppendUtf8(name, 0xE5); // the deleted marker took the first byte
        else
            AppendByte(name, i == 0 && e[0] == 0x05 ? 0xE5 : e[i], lowerBase);
    }
    if (extensionEnd > 8) {
        name.push_back('.');
        for (int i = 8; i < extensionEnd; ++i)
            AppendByte(name, e[i], lowerExtension);
    }
    return name;
}

RawEntry ShortNameByLongName(const uint8_t* e, const std::string& longName, size_t* changed)
{
    const size_t dot = longName.find_last_of('.');
    // "my file.txt" gives base "MYFILE" and extension "TXT"; a name without a dot is all base,
    // because substr(0, npos) takes the whole string.
    const auto basis = [](std::string_view part) {
        std::string out;
        for (const char c : part) {
            if (c == ' ' || c == '.')
                continue;
            const auto b = static_cast<uint8_t>(c);
            out.push_back(b >= 0x80 || std::strchr("+,;=[]", c) ? '_' : static_cast<char>(std::toupper(b)));
        }
        return out;
    };
    const std::string base = basis(std::string_view(longName).substr(0, dot));
    const std::string extension =
        dot == std::string::npos ? std::string() : basis(std::string_view(longName).substr(dot + 1));
    RawEntry out;
    std::memcpy(out.data(), e, 32);
    *changed = 0;
    const auto set = [&](size_t at, uint8_t wanted) {
        *changed += out[at] != wanted;
        out[at] = wanted;
    };
    // The entry's bytes from its first '~' on keep their numeric tail; base characters past the
    // eighth are dropped.
    for (size_t i = 0; i < 8 && e[i] != '~'; ++i)
        set(i, i < base.size() ? static_cast<uint8_t>(base[i]) : ' ');
    for (size_t i = 0; i < 3; ++i)
        set(8 + i, i < extension.size() ? static_cast<uint8_t>(extension[i]) : ' ');
    return out;
}

}
