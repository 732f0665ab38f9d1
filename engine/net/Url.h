#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// Percent-encodes every byte except the RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~),
// so the result is safe as a query name or value and as a path segment. UTF-8 goes byte-wise.
std::string PercentEncode(std::string_view text);

// Decodes %XX escapes; a malformed escape is kept as it stands. '+' stays '+'.
std::string PercentDecode(std::string_view text);

// Appends name=value (both percent-encoded) to the query of url, before any #fragment,
// e.g. ("a/b.json", "file_ts", "12") -> "a/b.json?file_ts=12".
std::string AppendQueryParameter(std::string_view url, std::string_view name, std::string_view value);

// True for URLs of the file scheme (case-insensitive "file:").
bool IsFileUrl(std::string_view url);

// "file://" URL of a local path (made absolute), with each path segment percent-encoded.
std::string FileUrlFromPath(const std::filesystem::path& path);

// The local path a file URL names: escapes decoded, query and fragment dropped. nullopt when
// url is not a file URL or names a host other than "" or "localhost".
std::optional<std::filesystem::path> PathFromFileUrl(std::string_view url);

} // namespace engine
