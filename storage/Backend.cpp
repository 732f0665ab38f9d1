#include "storage/Backend.h"

#include "storage/RequestScript.h"
#include "storage/ServerHosts.h"
#include "storage/Storage.h"

#include <algorithm>
#include <cctype>

namespace pelluvia
{

std::string Backend::ApiHost()
{
    return Storage::ApiHost();
}

bool Backend::IsLoopbackHost(std::string_view host)
{
    std::string name(host);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.rfind("[::1]", 0) == 0) return name.size() == 5 || name[5] == ':';
    if (name == "::1") return true;
    if (const auto colon = name.find(':'); colon != std::string::npos)
    {
        const std::string port = name.substr(colon + 1);
        if (port.empty() ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        name.resize(colon);
    }
    if (name == "localhost") return true;
    // 127.0.0.0/8 as a dotted quad of decimal numbers.
    int parts = 0;
    std::size_t at = 0;
    while (at <= name.size())
    {
        const auto dot = std::min(name.find('.', at), name.size());
        const std::string part = name.substr(at, dot - at);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

std::string Backend::UrlFromPath(std::string_view path)
{
    const std::string host = ApiHost();
    // Posts take the scheme downloads take (that of the server of this run, or what the host
    // probe found), so the two never disagree; but only this machine, or the local development
    // server (this machine under its own name), is ever asked in clear text.
    const bool plainAllowed = IsLoopbackHost(host) || host == ServerHosts::local;
    const bool plain = plainAllowed && Storage::ApiProto() == "http";
    return (plain ? "http://" : "https://") + host + std::string(path);
}

void Backend::SendPostRequest(std::string_view path, const std::map<std::string, std::string>& data,
                              StringCallback callback)
{
    RequestScript::InstantiateRequest()->StartPostRequest(UrlFromPath(path), data, std::move(callback));
}

void Backend::SendPostRequest(std::string_view path, const engine::HttpForm& form, StringCallback callback)
{
    RequestScript::InstantiateRequest()->StartPostRequest(UrlFromPath(path), form, std::move(callback));
}

void Backend::SendPostRequest(std::string_view path, const std::map<std::string, std::string>& data,
                              ReplyCallback callback)
{
    RequestScript::InstantiateRequest()->StartPostRequest(UrlFromPath(path), data, std::move(callback));
}

} // namespace pelluvia
