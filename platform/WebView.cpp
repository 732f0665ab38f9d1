#include "platform/WebView.h"

#include "engine/core/Ascii.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkGuard.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace pelluvia
{
namespace
{

// The folder part of a "file://" address, up to and including its last "/", without query or
// fragment; empty when url is no file address.
std::string FileFolderOf(std::string_view url)
{
    if (engine::Ascii::Lower(url.substr(0, 7)) != "file://") return {};
    std::string_view path = url.substr(7);
    path = path.substr(0, std::min(path.find('?'), path.find('#')));
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string()
                                           : "file://" + std::string(path.substr(0, slash + 1));
}

// The first loopback address of the family the resolver gives name, as a URL's host (IPv6 in
// brackets); empty when it gives none.
std::string LoopbackLiteral(const std::string& name, int family)
{
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
    std::string literal;
    for (const addrinfo* at = found; at && literal.empty(); at = at->ai_next)
    {
        if (!at->ai_addr || !engine::NetworkGuard::IsLoopback(*at->ai_addr)) continue;
        std::array<char, INET6_ADDRSTRLEN> text{};
        const void* raw =
            family == AF_INET6
                ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(at->ai_addr)->sin6_addr)
                : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(at->ai_addr)->sin_addr);
        if (inet_ntop(family, raw, text.data(), text.size()))
            literal = family == AF_INET6 ? "[" + std::string(text.data()) + "]" : std::string(text.data());
    }
    freeaddrinfo(found);
    return literal;
}

} // namespace

WebView* WebView::AddTo(engine::Object& object)
{
    return state.factory ? state.factory(object) : nullptr;
}

std::string WebView::OriginOf(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    const std::string proto = engine::Ascii::Lower(url.substr(0, scheme));
    if (proto != "http" && proto != "https") return {};
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // User information before a host ("a@b") would let an address look like another host.
    if (rest.empty() || rest.find('@') != std::string_view::npos) return {};
    return proto + "://" + engine::Ascii::Lower(rest);
}

bool WebView::IsWithin(std::string_view loaded, std::string_view url)
{
    if (url == "about:blank") return true;
    const std::string origin = OriginOf(loaded);
    if (!origin.empty()) return OriginOf(url) == origin;
    const std::string folder = FileFolderOf(loaded);
    if (folder.empty()) return false;
    const std::string target = FileFolderOf(url);
    // No way up out of the folder.
    return !target.empty() && target.starts_with(folder) && target.find("/../") == std::string::npos;
}

bool WebView::IsPagePart(std::string_view loaded, std::string_view url)
{
    const std::string scheme = engine::Ascii::Lower(url.substr(0, url.find(':')));
    if (scheme == "data" || scheme == "blob" || scheme == "about") return true;
    // The app's own pages, loaded from files, share styles and scripts across their folders.
    if (!FileFolderOf(loaded).empty()) return scheme == "file";
    return IsWithin(loaded, url);
}

std::string WebView::PagePartRules(std::string_view loaded)
{
    // The place as the start of an address, its regular-expression characters escaped.
    std::string place = OriginOf(loaded);
    place = !place.empty() ? place + "/" : !FileFolderOf(loaded).empty() ? "file://" : "";
    // Each regular-expression character is escaped for the expression, then for JSON.
    std::string pattern = "^";
    for (const char c : place)
    {
        if (c == '\\')
            pattern += R"(\\\\)";
        else if (c == '"')
            pattern += R"(\")";
        else if (std::string_view(".*+?^$()[]{}|").find(c) != std::string_view::npos)
            pattern += std::string(R"(\\)") + c;
        else
            pattern += c;
    }
    const auto allow = [](const std::string& filter)
    {
        return R"({"trigger": {"url-filter": ")" + filter +
               R"("}, "action": {"type": "ignore-previous-rules"}})";
    };
    std::string rules = R"([{"trigger": {"url-filter": ".*"}, "action": {"type": "block"}})";
    for (const char* scheme : {"^data:", "^blob:", "^about:"})
        rules += ", " + allow(scheme);
    // A place that cannot be named (no origin, no folder) lets nothing else through.
    if (!place.empty()) rules += ", " + allow(pattern);
    return rules + "]";
}

std::string WebView::WithResolvedLocalHost(std::string_view url)
{
    constexpr std::string_view scheme = "http://";
    if (engine::Ascii::Lower(url.substr(0, scheme.size())) != scheme) return std::string(url);
    const std::string_view rest = url.substr(scheme.size());
    const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, end);
    // A bracketed IPv6 literal or an address with user information is left alone.
    if (authority.empty() || authority.front() == '[' || authority.find('@') != std::string_view::npos)
        return std::string(url);
    const std::size_t colon = authority.find(':');
    const std::string name(authority.substr(0, colon));
    in_addr numeric{};
    if (inet_pton(AF_INET, name.c_str(), &numeric) == 1 || !engine::NetworkGuard::IsLoopbackHost(name))
        return std::string(url);
    std::string literal = LoopbackLiteral(name, AF_INET);
    if (literal.empty()) literal = LoopbackLiteral(name, AF_INET6);
    if (literal.empty()) return std::string(url);
    const std::string_view port =
        colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    return std::string(url.substr(0, scheme.size())) + literal + std::string(port) +
           std::string(rest.substr(end));
}

std::string WebView::ScriptName(std::string_view script)
{
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t start = 0;
    while (start < script.size() && isSpace(script[start]))
        ++start;
    std::size_t end = start;
    while (end < script.size() && (std::isalnum(static_cast<unsigned char>(script[end])) ||
                                   script[end] == '_' || script[end] == '$' || script[end] == '.'))
        ++end;
    std::size_t call = end;
    while (call < script.size() && isSpace(script[call]))
        ++call;
    if (end == start || call == script.size() || script[call] != '(') return {};
    const std::string_view name = script.substr(start, end - start);
    // A statement's word before its parenthesis names no function.
    static constexpr std::array<std::string_view, 9> keywords{"if",     "for",  "while",    "switch", "with",
                                                              "return", "void", "function", "typeof"};
    if (std::find(keywords.begin(), keywords.end(), name) != keywords.end()) return {};
    return std::string(name);
}

std::string WebView::ScriptFailureLine(std::string_view name, std::string_view error)
{
    // WebKit quotes the failing part of the script after a space: " (evaluating '...')",
    // " (In '...')", " 'token'" or " \"literal\"". An apostrophe inside a word ("Can't") is no quote.
    std::size_t cut = error.size();
    for (std::string_view opening : {" (", " '", " \""})
        cut = std::min(cut, error.find(opening));
    std::string_view kept = error.substr(0, cut);
    while (!kept.empty() && (kept.back() == '.' || kept.back() == ' '))
        kept.remove_suffix(1);
    return "Script in the page failed" + (name.empty() ? std::string() : " (" + std::string(name) + ")") +
           ": " + std::string(kept);
}

std::string WebView::BridgeCall(std::string_view msg)
{
    return "window.webkit.messageHandlers.pelluvia.postMessage(String(" + std::string(msg) + "))";
}

} // namespace pelluvia
