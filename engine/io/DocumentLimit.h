#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine
{

// The bound on one document from outside (a server reply, a download, a stored copy of
// either): a larger one is refused before it is parsed, because a parse takes several times
// the text's size in memory and a child's device cannot vet what it is sent. A refusal logs
// a warning naming the document and its size; nothing else happens.
class DocumentLimit final
{
public:
    DocumentLimit() = delete;

    // 16 MiB.
    static constexpr std::uint64_t maxBytes = std::uint64_t{16} << 20;

    // True when `text` is at most maxBytes long; otherwise the warning, naming `name` (the
    // document's file name or path), and false.
    static bool Allows(std::string_view text, std::string_view name);
    // The same by the file's size on disk, without reading it. A file whose size cannot be
    // read (missing) is allowed: reading it reports the failure.
    static bool AllowsFile(const std::filesystem::path& file);

private:
    static bool Check(std::uint64_t bytes, std::string_view name);
};

} // namespace engine
