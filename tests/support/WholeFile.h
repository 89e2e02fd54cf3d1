#pragma once
// A file's bytes in one read. Reading through istreambuf_iterator goes byte
// by byte, which takes minutes on an image of some hundred MiB in the
// sanitizer builds.
#include <fstream>
#include <string>

namespace TestSupport {

// Empty where the file cannot be read.
template <typename Bytes = std::string>
Bytes WholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0)
        return {};
    Bytes bytes(static_cast<size_t>(size), 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return {};
    return bytes;
}

}
