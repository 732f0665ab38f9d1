/*
 * Serves the content tree, sign-in, push and recorded form posts through one HTTP server on a
 * private loopback port, with PortFront on the public port before it. Start binds the private
 * server, runs it on its own thread and only then opens the front; Stop takes them down from the
 * front inwards. Routes ties request paths to the tree, the stores, the push queue and the
 * recorder, and its handlers keep a pointer to this object, so they must have ended before it
 * goes.
 */
#include "devserver/DevServer.h"

#include "devserver/AuthStore.h"
#include "devserver/BackendRecorder.h"
#include "devserver/ContentTree.h"
#include "devserver/PortFront.h"
#include "devserver/RtHub.h"

#include "platform/AuthWire.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/net/HttpDate.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <chrono>
#include <map>

namespace pelluvia
{

namespace
{

std::string ContentType(const std::string& extension)
{
    static const std::map<std::string, std::string, std::less<>> types = {
        {".json", "application/json"},
        {".zip", "application/zip"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ogg", "audio/ogg"},
        {".mp3", "audio/mpeg"},
        {".tsv", "text/tab-separated-values; charset=utf-8"},
        {".html", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        // A page kept under its address alone (webclient/privacy), as a web server's clean
        // addresses give it.
        {"", "text/html; charset=utf-8"}};
    // The match is exact, capitals included: ".jpg" gives image/jpeg, but ".JPG" gets the general
    // binary type.
    const auto found = types.find(extension);
    return found != types.end() ? found->second : "application/octet-stream";
}

} // namespace

// The real-time hub needs both stores; without either one the front gets null and passes on HTTP
// only. The front keeps a plain pointer to the hub, so the hub must stay declared before it: it is
// then built first and destroyed last.
DevServer::DevServer(const ContentTree& contentTree, BackendRecorder& backendRecorder, AuthStore* authStore,
                     ChatStore* chatStore)
    : tree(contentTree), recorder(backendRecorder), auth(authStore),
      hub(authStore && chatStore ? std::make_unique<RtHub>(*chatStore, *authStore) : nullptr),
      front(std::make_unique<PortFront>(hub.get()))
{
}

DevServer::~DevServer()
{
    // Destroying a std::thread that is still joinable ends the process, so the listener is joined
    // before the members go.
    Stop();
}

bool DevServer::IsLoopback(const std::string& address)
{
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return false;
    return (ntohl(parsed.s_addr) >> 24) == 127;
}

void DevServer::Routes(httplib::Server& http)
{
    auto serveFile = [this](const httplib::Request& request, httplib::Response& response)
    {
        const auto file = tree.Find(request.path);
        const auto bytes = file ? ContentTree::Read(*file) : std::nullopt;
        // A path that names nothing and a file that cannot be read get the same answer.
        if (!bytes)
        {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        // A folder's page is addressed with the folder's "/", so the page's relative links
        // resolve inside it.
        if (file->entry.empty() && file->path.filename() == "index.html" && !request.path.ends_with('/') &&
            !request.path.ends_with("/index.html"))
        {
            // The query is taken from the raw target, since the path no longer has it:
            // "/privacy?x=1" is sent on to "/privacy/?x=1".
            const std::size_t query = request.target.find('?');
            response.set_redirect(
                request.path + "/" +
                    (query == std::string::npos ? std::string() : request.target.substr(query)),
                301);
            return;
        }
        response.set_header("Last-Modified", engine::FormatHttpDate(file->lastModified));
        // For an archived file the type comes from the entry's name; the path would give the
        // archive's ".zip".
        response.set_content(
            std::string(bytes->begin(), bytes->end()),
            ContentType((file->entry.empty() ? file->path : std::filesystem::path(file->entry))
                            .extension()
                            .string()));
    };
    // httplib answers HEAD through the GET handlers too, so this one route covers both.
    http.Get(".*", serveFile);

    if (auth)
    {
        // The captured word is the action handed to the store. A path with anything but small
        // letters after the prefix does not match and goes on to the general POST route, as all
        // sign-in posts do when there is no store.
        http.Post(std::string(AuthWire::pathPrefix) + "([a-z]+)",
                  [this](const httplib::Request& request, httplib::Response& response)
                  {
                      // The header is kept in a named string because the token below is only a
                      // view into it. Any other scheme, or no header, gives an empty token.
                      const std::string bearer = request.get_header_value("Authorization");
                      constexpr std::string_view scheme = "Bearer ";
                      const std::string_view header = bearer;
                      const std::string_view token = header.substr(0, scheme.size()) == scheme
                                                         ? header.substr(scheme.size())
                                                         : std::string_view();
                      const auto [status, body] = auth->Handle(request.matches[1].str(), request.body, token);
                      response.status = status;
                      response.set_content(body, "application/json");
                  });
    }

    // Form fields and multipart parts: text parts as they are, file parts by name and size.
    auto formFields = [](const httplib::Request& request)
    {
        // A multimap keeps every value of a field that is sent more than once.
        std::multimap<std::string, std::string> fields(request.params.begin(), request.params.end());
        for (const auto& [name, part] : request.files)
            fields.emplace(name, part.filename.empty() ? part.content
                                                       : part.filename + " (" +
                                                             std::to_string(part.content.size()) + " bytes)");
        return fields;
    };
    // The send is recorded like other posts, but the client gets the queue's reply and the
    // recorder's is dropped.
    http.Post("/push/send",
              [this, formFields](const httplib::Request& request, httplib::Response& response)
              {
                  recorder.Handle(request.path, formFields(request));
                  const PushQueue::Reply reply = pushQueue.Send(formFields(request));
                  response.status = reply.status;
                  response.set_content(reply.body, "application/json");
              });
    http.Post("/push/poll",
              [this, formFields](const httplib::Request& request, httplib::Response& response)
              {
                  const PushQueue::Reply reply = pushQueue.Poll(formFields(request));
                  response.status = reply.status;
                  response.set_content(reply.body, "application/json");
              });

    // httplib takes the first route that matches, in the order of registration, so this catch-all
    // must stay after the other POST routes.
    http.Post(".*",
              [this, formFields](const httplib::Request& request, httplib::Response& response)
              {
                  const BackendRecorder::Reply reply = recorder.Handle(request.path, formFields(request));
                  response.status = reply.status;
                  response.set_content(reply.body, "application/json");
              });
}

bool DevServer::Start(const std::vector<std::string>& addresses, int port)
{
    Stop();
    server = std::make_unique<httplib::Server>();
    Routes(*server);
    const int backPort = server->bind_to_any_port("127.0.0.1");
    if (backPort <= 0)
    {
        engine::Log::Error("DevServer: cannot listen on a private loopback port.");
        server.reset();
        return false;
    }
    // The thread gets the plain pointer, which stays valid because Stop joins the thread before it
    // frees the server.
    httplib::Server* listener = server.get();
    thread = std::thread([listener] { listener->listen_after_bind(); });
    // A stop before the listener runs would be lost, and the join would wait for ever.
    for (int waited = 0; !listener->is_running() && waited < 2000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The front opens last, so that clients do not reach the public port while the private server
    // is still starting. If no address can be bound, the private server is taken down again.
    if (front->Start(addresses, port, backPort)) return true;
    Stop();
    return false;
}

// The front goes first so that no more requests are relayed. Stopping the private server then lets
// its listening call return, which the join waits for. Calling this with nothing running does
// nothing.
void DevServer::Stop()
{
    front->Stop();
    if (server) server->stop();
    if (thread.joinable()) thread.join();
    server.reset();
}

int DevServer::Port() const
{
    // This is the public port; the private one is known only to the front.
    return front->Port();
}

} // namespace pelluvia
