#pragma once

#include "engine/net/HttpForm.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The form POST transport to the back end's REST interface. It knows nothing of paths, fields
// or replies: callers pass a path with its leading "/" and get the reply text, or nullopt when
// the request failed. Main thread only.
class Backend final
{
public:
    Backend() = delete;

    using StringCallback = std::function<void(std::optional<std::string> str)>;
    // The reply text (nullopt on failure) and the HTTP status (0 when no answer came).
    using ReplyCallback = std::function<void(std::optional<std::string> reply, int httpStatus)>;
    using VoidCallback = std::function<void()>;
    using BoolCallback = std::function<void(bool res)>;
    using ErrorCallback = std::function<void(int errorCode, std::string errorMessage)>;
    using ErrorCallback2 =
        std::function<void(int errorCode, std::string errorMessage, std::string contextMessage)>;

    // The API host of the moment (Storage::ApiHost).
    static std::string ApiHost();
    // Storage::ApiProto() + "://" + API host + path, the scheme downloads use; but "https" for
    // any host other than a loopback host (localhost, 127.0.0.0/8, ::1, any port) and the local
    // development server (ServerHosts::local, this machine), so no other host ever gets the
    // session in clear text.
    static std::string UrlFromPath(std::string_view path);
    // True for localhost, 127.x.x.x and ::1, with or without a port.
    static bool IsLoopbackHost(std::string_view host);

    // One text field per entry, in key order.
    static void SendPostRequest(std::string_view path, const std::map<std::string, std::string>& data,
                                StringCallback callback);
    // A prepared form (it may hold binary fields).
    static void SendPostRequest(std::string_view path, const engine::HttpForm& form, StringCallback callback);
    // As above, telling the status too (a caller that stops asking a server lacking the path).
    static void SendPostRequest(std::string_view path, const std::map<std::string, std::string>& data,
                                ReplyCallback callback);
};

} // namespace pelluvia
