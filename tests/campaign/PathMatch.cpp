/*
 * Maps a path from a scan line or a recovered file to the seed file it names, ignoring ASCII case.
 * Named first takes the longest seed path that the path ends with at a '/' boundary. Failing that,
 * it matches by leaf alone, where a deleted seed file may lose its first letter. If two different
 * seed paths fit the leaf, it returns null.
 */
#include "campaign/PathMatch.h"

#include <algorithm>
#include <cctype>

namespace Campaign {
namespace {

std::string Leaf(const std::string& path)
{
    // With no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole path is the leaf.
    return path.substr(path.rfind('/') + 1);
}

std::string Folder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A deleted short entry's name: every letter but the first, which the engine
// writes as one character of up to two UTF-8 bytes.
bool DeletedLeaf(const std::string& leaf, const std::string& written)
{
    const std::string tail = written.substr(1);
    // Example: written "report.bmp" leaves the tail "eport.bmp". The leaf "xeport.bmp" is one byte
    // longer and ends with it, so it matches; "eport.bmp" alone is no longer than the tail, so it
    // does not.
    return leaf.size() > tail.size() && leaf.size() - tail.size() <= 2 && leaf.ends_with(tail);
}

}

std::string Lower(std::string text)
{
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string PlainPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.starts_with("./") || path.starts_with("/"))
        path.erase(0, path.starts_with("/") ? 1 : 2);
    return path;
}

bool UnderPath(const std::string& path, const std::string& file)
{
    const std::string p = Lower(path), f = Lower(file);
    // Example: "vol/Docs/A.BMP" ends with "docs/a.bmp" right after a '/', so this is true;
    // "xdocs/a.bmp" fails the slash test.
    return p == f || (p.size() > f.size() && p.ends_with(f) && p[p.size() - f.size() - 1] == '/');
}

const SeedFile* Named(const Seed& seed, const std::string& path)
{
    const SeedFile* best = nullptr;
    for (const auto& file : seed.files)
        if (UnderPath(path, file.path) && (!best || file.path.size() > best->path.size()))
            best = &file;
    if (best)
        return best;
    // Its leaf alone, where one written path has it.
    const std::string leaf = Lower(Leaf(path)), folder = Folder(path);
    std::string found;
    for (const auto& file : seed.files) {
        const std::string written = Lower(Leaf(file.path));
        const bool same = leaf == written || (file.deleted && DeletedLeaf(leaf, written) &&
                                              (folder.empty() || UnderPath(folder, Folder(file.path)) ||
                                               Folder(file.path).empty()));
        if (!same)
            continue;
        if (best && Lower(found) != Lower(file.path))
            return nullptr;
        best = &file;
        found = file.path;
    }
    return best;
}

}
