/*
 * Compares a document's size, taken from memory or from the file's metadata, with one fixed limit
 * in Check.
 */
#include "engine/io/DocumentLimit.h"

#include "engine/core/Log.h"

#include <string>
#include <system_error>

namespace engine
{

bool DocumentLimit::Allows(std::string_view text, std::string_view name)
{
    return Check(static_cast<std::uint64_t>(text.size()), name);
}

bool DocumentLimit::AllowsFile(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    // The error is tested first because file_size then returns the largest value, which Check
    // would refuse.
    return error || Check(static_cast<std::uint64_t>(bytes), file.string());
}

bool DocumentLimit::Check(std::uint64_t bytes, std::string_view name)
{
    // The limit itself passes: 16777216 bytes are allowed, 16777217 are not.
    if (bytes <= maxBytes) return true;
    Log::Warning("Refused the document " + std::string(name) + ": " + std::to_string(bytes) +
                 " bytes, more than the limit of " + std::to_string(maxBytes) + " bytes.");
    return false;
}

} // namespace engine
