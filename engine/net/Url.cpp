/*
 * Builds and takes apart URLs as plain strings, without checking them as a whole. Encoding goes
 * byte by byte through IsUnreserved and AppendEscaped, for query parts and file paths alike,
 * except that paths keep their slashes. PathFromFileUrl strips the scheme, then query and
 * fragment, then the host, and decodes only what is left.
 */
#include "engine/net/Url.h"

#include "engine/net/HttpHeaders.h"

namespace engine
{

namespace
{

constexpr std::string_view fileScheme = "file:";

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes the byte unsigned, since a negative char would shift to a negative index into digits. The
// byte 0xC3 gives %C3.
void AppendEscaped(std::string& out, unsigned char c)
{
    constexpr char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 0x0F];
}

} // namespace

std::string PercentEncode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte))
            out += c;
        else
            AppendEscaped(out, byte);
    }
    return out;
}

std::string PercentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must lie within text, so a trailing "%4" is copied as it stands. Decoded
        // bytes are not scanned again: "%2541" becomes "%41".
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}

std::string AppendQueryParameter(std::string_view url, std::string_view name, std::string_view value)
{
    const std::size_t fragmentAt = url.find('#');
    const std::string_view base = url.substr(0, fragmentAt);
    std::string out(base);
    const std::size_t queryAt = base.find('?');
    // No separator is needed after a bare "?" or a trailing "&": "a?" and "a?x=1&" take the name
    // directly, while "a?x=1" gets an "&" first.
    if (queryAt == std::string_view::npos)
        out += '?';
    else if (queryAt + 1 != base.size() && base.back() != '&')
        out += '&';
    out += PercentEncode(name);
    out += '=';
    out += PercentEncode(value);
    if (fragmentAt != std::string_view::npos) out += url.substr(fragmentAt);
    return out;
}

bool IsFileUrl(std::string_view url)
{
    return url.size() >= fileScheme.size() &&
           HttpHeaders::NamesEqual(url.substr(0, fileScheme.size()), fileScheme);
}

std::string FileUrlFromPath(const std::filesystem::path& path)
{
    std::string out = "file://";
    for (const char c : std::filesystem::absolute(path).generic_string())
    {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte) || c == '/')
            out += c;
        else
            AppendEscaped(out, byte);
    }
    return out;
}

std::optional<std::filesystem::path> PathFromFileUrl(std::string_view url)
{
    if (!IsFileUrl(url)) return std::nullopt;
    std::string_view rest = url.substr(fileScheme.size());
    // Cut before decoding, so an escaped %23 or %3F in a file name stays part of the path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//"))
    {
        rest.remove_prefix(2);
        const std::size_t pathAt = rest.find('/');
        const std::string_view host = rest.substr(0, pathAt);
        if (!host.empty() && !HttpHeaders::NamesEqual(host, "localhost")) return std::nullopt;
        // A host with no slash after it leaves rest empty, which the check below turns into
        // nullopt. The short form "file:/a" skips this block and keeps its path.
        rest = pathAt == std::string_view::npos ? std::string_view() : rest.substr(pathAt);
    }
    if (!rest.starts_with('/')) return std::nullopt;
    return std::filesystem::path(PercentDecode(rest));
}

} // namespace engine
