#pragma once
// What a file's first bytes say of whom a unit belongs to: a type that always
// opens one way is evidence of ownership every engine weighs alike. The bytes
// are read once, on the first question, and every test asks the same copy.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whether start opens with the opening a file named with extension (no dot,
// any case) always opens with; nullopt for a type that may open otherwise.
std::optional<bool> OpensAsNamed(std::string_view extension, std::span<const uint8_t> start);

class FileOpening {
public:
    // The most of a unit's start any test reads.
    static constexpr size_t Length = 512;
    using Reader = std::function<std::vector<uint8_t>()>;

    // read gives the unit's first bytes (at most Length, none where there is no unit).
    FileOpening(std::string name, Reader read);

    // Whether the first limit bytes open as the name's type always does;
    // nullopt where its type (or a name without an extension) has none.
    std::optional<bool> MatchesName(size_t limit = Length);
    // The same for another name that claims the unit.
    std::optional<bool> Matches(const std::string& otherName, size_t limit = Length);
    // Where the bytes open as otherName's type and that opening states the
    // file's length (bmp), whether it states size; else nullopt.
    std::optional<bool> StatesSize(const std::string& otherName, uint64_t size);
    // The length that opening states; nullopt where it states none.
    std::optional<uint64_t> StatedSize(const std::string& otherName);
    // Any byte but zero: a unit never written (or wiped) holds nothing of any file.
    bool HoldsAnything();
    // Looks like the file's own: its type's opening, or for a type of none, anything.
    bool LooksOwn();
    // The unit's first bytes, the copy every test asks.
    const std::vector<uint8_t>& Bytes();

private:
    std::string name;
    Reader read;
    std::optional<std::vector<uint8_t>> bytes;
};

// Of the names of entries that claim one unit (by index), those its opening
// outweighs: a name whose type opens there outranks one whose type has no
// fixed opening, which outranks one whose type opens otherwise. Only a single
// name at the top rank wins; a tie decides nothing (empty).
std::vector<size_t> OutweighedClaims(FileOpening& unit, const std::vector<std::string>& names);
