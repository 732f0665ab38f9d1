#include "platform/WebView.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cctype>

namespace pelluvia
{
namespace
{

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The folder part of a "file://" address, up to and including its last "/", without query or
// fragment; empty when url is no file address.
std::string FileFolderOf(std::string_view url)
{
    if (Lower(url.substr(0, 7)) != "file://") return {};
    std::string_view path = url.substr(7);
    path = path.substr(0, std::min(path.find('?'), path.find('#')));
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string()
                                           : "file://" + std::string(path.substr(0, slash + 1));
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
    const std::string proto = Lower(url.substr(0, scheme));
    if (proto != "http" && proto != "https") return {};
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // User information before a host ("a@b") would let an address look like another host.
    if (rest.empty() || rest.find('@') != std::string_view::npos) return {};
    return proto + "://" + Lower(rest);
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

std::string WebView::BridgeCall(std::string_view msg)
{
    return "window.webkit.messageHandlers.pelluvia.postMessage(String(" + std::string(msg) + "))";
}

} // namespace pelluvia
