#include "devserver/DevServer.h"

#include "devserver/BackendRecorder.h"
#include "devserver/ContentTree.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/net/HttpDate.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <map>

namespace pelluvia
{

namespace
{

std::string ContentType(const std::string& extension)
{
    static const std::map<std::string, std::string, std::less<>> types = {
        {".json", "application/json"}, {".zip", "application/zip"},
        {".png", "image/png"},         {".jpg", "image/jpeg"},
        {".svg", "image/svg+xml"},     {".ogg", "audio/ogg"},
        {".mp3", "audio/mpeg"},        {".tsv", "text/tab-separated-values; charset=utf-8"}};
    const auto found = types.find(extension);
    return found != types.end() ? found->second : "application/octet-stream";
}

} // namespace

DevServer::DevServer(const ContentTree& contentTree, BackendRecorder& backendRecorder)
    : tree(contentTree), recorder(backendRecorder)
{
}

DevServer::~DevServer()
{
    Stop();
}

bool DevServer::IsLoopback(const std::string& address)
{
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return false;
    return (ntohl(parsed.s_addr) >> 24) == 127;
}

void DevServer::Routes(httplib::Server& server) const
{
    auto serveFile = [this](const httplib::Request& request, httplib::Response& response)
    {
        const auto file = tree.Find(request.path);
        const auto bytes = file ? ContentTree::Read(*file) : std::nullopt;
        if (!bytes)
        {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        response.set_header("Last-Modified", engine::FormatHttpDate(file->lastModified));
        response.set_content(
            std::string(bytes->begin(), bytes->end()),
            ContentType((file->entry.empty() ? file->path : std::filesystem::path(file->entry))
                            .extension()
                            .string()));
    };
    server.Get(".*", serveFile);

    server.Post(".*",
                [this](const httplib::Request& request, httplib::Response& response)
                {
                    std::multimap<std::string, std::string> fields(request.params.begin(),
                                                                   request.params.end());
                    // Multipart parts: text parts as they are, file parts by name and size.
                    for (const auto& [name, part] : request.files)
                        fields.emplace(name, part.filename.empty()
                                                 ? part.content
                                                 : part.filename + " (" +
                                                       std::to_string(part.content.size()) + " bytes)");
                    const BackendRecorder::Reply reply = recorder.Handle(request.path, fields);
                    response.status = reply.status;
                    response.set_content(reply.body, "application/json");
                });
}

bool DevServer::Start(const std::vector<std::string>& addresses, int port)
{
    Stop();
    boundPort = port;
    for (const std::string& address : addresses)
    {
        if (!IsLoopback(address))
        {
            engine::Log::Error("DevServer: refusing " + address + ": loopback addresses only.");
            continue;
        }
        auto server = std::make_unique<httplib::Server>();
        Routes(*server);
        const bool bound = boundPort == 0 ? (boundPort = server->bind_to_any_port(address.c_str())) > 0
                                          : server->bind_to_port(address.c_str(), boundPort);
        if (!bound)
        {
            engine::Log::Warning("DevServer: cannot listen on " + address + ":" + std::to_string(port) + ".");
            if (servers.empty()) boundPort = port;
            continue;
        }
        engine::Log::Info("DevServer: serving http://" + address + ":" + std::to_string(boundPort) + "/");
        httplib::Server* listener = server.get();
        servers.push_back(std::move(server));
        threads.emplace_back([listener] { listener->listen_after_bind(); });
    }
    return !servers.empty();
}

void DevServer::Stop()
{
    for (auto& server : servers)
        server->stop();
    for (auto& thread : threads)
        thread.join();
    threads.clear();
    servers.clear();
}

} // namespace pelluvia
