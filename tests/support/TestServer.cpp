/*
 * Runs one httplib server per host, each on a thread of its own, all sharing one log, one set of
 * scripts and one release flag under a single mutex. A request is logged first; then a matching
 * route's handler answers it, or Handle applies the scripted fault and serves a file below the
 * root. Faults that hold a request back sleep on a condition variable, which Release and the
 * destructor wake. Routes must be added before the first host, since each host copies them when it
 * is created.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test
{

namespace
{

// In seconds. Caps every wait, a scripted one included: a Delay of 20 s lasts 5 s.
constexpr double longestWait = 5.0;

std::string ContentType(const std::string& path)
{
    if (path.ends_with(".json")) return "application/json";
    if (path.ends_with(".zip")) return "application/zip";
    if (path.ends_with(".png")) return "image/png";
    if (path.ends_with(".jpg")) return "image/jpeg";
    if (path.ends_with(".html")) return "text/html";
    return "application/octet-stream";
}

} // namespace

TestServer::TestServer() : started(std::chrono::steady_clock::now())
{
}

TestServer::TestServer(std::filesystem::path folder)
    : root(std::move(folder)), started(std::chrono::steady_clock::now())
{
    std::filesystem::create_directories(root);
}

TestServer::~TestServer()
{
    {
        // The flag goes up before any server is stopped: joining a host's thread waits for its
        // running handlers, and a stalled one would otherwise hold it for the rest of its bound.
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (auto& host : hosts)
    {
        host->server.stop();
        if (host->thread.joinable()) host->thread.join();
    }
    for (int fd : refusingSockets)
        ::close(fd);
}

namespace
{

// The library listens with a backlog of 5: a burst of host probes and requests on a loaded
// machine then has connections dropped and retried a second later, longer than a window on
// the fake clock lasts in real time. Listening again on the bound socket widens it.
void WidenBacklog(const std::string& address, int port)
{
    // Finds the socket by walking the process's descriptors, past the three standard streams. If
    // none below 4096 matches, the backlog stays as it was.
    for (int fd = 3; fd < 4096; ++fd)
    {
        int accepting = 0;
        socklen_t length = sizeof accepting;
        // Fails for unused numbers and for descriptors that are not sockets, so the walk passes
        // over them. The address is compared as well as the port, since two hosts may have the
        // same port number on different addresses.
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &length) != 0 || !accepting) continue;
        sockaddr_in bound{};
        socklen_t boundLength = sizeof bound;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength) != 0 ||
            bound.sin_family != AF_INET || ntohs(bound.sin_port) != port ||
            bound.sin_addr.s_addr != ::inet_addr(address.c_str()))
            continue;
        ::listen(fd, 256);
        return;
    }
}

} // namespace

std::string TestServer::AddHost()
{
    auto listener = std::make_unique<Listener>();
    const std::string address = "127.0.0." + std::to_string(2 + hosts.size());
    const int port = listener->server.bind_to_any_port(address);
    if (port <= 0) throw std::runtime_error("TestServer: cannot bind " + address);
    // Needs the bound port, and runs before the name is handed out, so no client of the test meets
    // the short backlog.
    WidenBacklog(address, port);
    listener->name = address + ":" + std::to_string(port);
    // One request per connection, so stop() never waits on an idle keep-alive.
    listener->server.set_keep_alive_max_count(1);
    listener->server.set_tcp_nodelay(true);
    const std::string name = listener->name;
    // Routes first: the server answers with the first pattern that matches.
    for (const Routed& route : routes)
    {
        auto routed =
            [this, name, handler = route.handler](const httplib::Request& req, httplib::Response& res)
        {
            {
                // The lock covers the logging only. The handler runs without it, because it may
                // call WaitForRelease or Requests, which take the same mutex and would deadlock.
                const std::lock_guard lock(mutex);
                Record(name, req);
            }
            handler(req, res);
        };
        if (route.method == "GET")
            listener->server.Get(route.pattern, routed);
        else
            listener->server.Post(route.pattern, routed);
    }
    auto handler = [this, name](const httplib::Request& req, httplib::Response& res)
    { Handle(name, req, res); };
    listener->server.Get(".*", handler);
    listener->server.Post(".*", handler);
    // Moving the unique_ptr leaves the Listener where it is, so the thread can keep this reference
    // even when hosts grows.
    Listener& added = *listener;
    hosts.push_back(std::move(listener));
    added.thread = std::thread([&added] { added.server.listen_after_bind(); });
    // Polls until the accept loop runs, for at most 5 s; the name is returned either way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!added.server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return added.name;
}

std::string TestServer::AddRefusingHost()
{
    // The port is left at 0, so the system picks a free one, and getsockname reads it back into
    // address. With no listen() on the socket, the kernel rejects each connection attempt.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("TestServer: cannot bind a refusing port");
    }
    // Kept open until the destructor, so that nothing else can be given the port and start
    // answering on it.
    refusingSockets.push_back(fd);
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

void TestServer::Start()
{
    if (hosts.empty()) AddHost();
}

void TestServer::Route(std::string_view method, std::string pattern, Handler handler)
{
    // AddHost registers whatever is not "GET" as a POST route, so other methods must be turned
    // away here.
    if (method != "GET" && method != "POST")
        throw std::invalid_argument("TestServer: routes answer GET or POST, not " + std::string(method));
    if (!hosts.empty()) throw std::logic_error("TestServer: routes are added before the first host");
    routes.push_back({std::string(method), std::move(pattern), std::move(handler)});
}

std::string TestServer::Url(std::string_view path, std::size_t hostIndex) const
{
    return "http://" + Host(hostIndex) + std::string(path);
}

void TestServer::SetFile(std::string_view path, std::string_view content)
{
    SetFile(path, std::vector<std::uint8_t>(content.begin(), content.end()));
}

void TestServer::SetFile(std::string_view path, const std::vector<std::uint8_t>& content)
{
    if (root.empty()) throw std::logic_error("TestServer: a server without a root serves no files");
    // The leading slash has to go: appending an absolute path would replace root. "/api/a.json"
    // becomes root/api/a.json.
    const std::filesystem::path file = root / std::string(path).substr(path.starts_with("/") ? 1 : 0);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

void TestServer::Script(std::string_view path, Fault fault, double seconds, std::string_view host)
{
    const std::lock_guard lock(mutex);
    // A script without a host gets a key that starts with the space, such as " /a.json". Scripting
    // the same key again replaces the fault, which otherwise applies to every matching request
    // until ClearScripts.
    scripts[std::string(host) + " " + std::string(path)] = {fault, seconds};
}

void TestServer::ClearScripts()
{
    const std::lock_guard lock(mutex);
    scripts.clear();
}

void TestServer::SetLastModified(std::string_view path, std::string_view httpDate)
{
    const std::lock_guard lock(mutex);
    lastModified[std::string(path)] = httpDate;
}

void TestServer::Release()
{
    {
        const std::lock_guard lock(mutex);
        // Set under the mutex, so that a waiter cannot check the flag, miss the notification and
        // then go to sleep.
        released = true;
    }
    changed.notify_all();
}

void TestServer::Rearm()
{
    // Call this only after the released requests have moved on: a waiter that wakes after the
    // reset sees no release and waits on to its bound.
    const std::lock_guard lock(mutex);
    released = false;
}

bool TestServer::WaitForRelease()
{
    return Wait(longestWait);
}

std::vector<TestServer::Request> TestServer::Requests() const
{
    const std::lock_guard lock(mutex);
    return log;
}

int TestServer::Count(std::string_view path) const
{
    const std::lock_guard lock(mutex);
    int count = 0;
    for (const auto& request : log)
        if (request.path == path) ++count;
    return count;
}

void TestServer::ClearLog()
{
    const std::lock_guard lock(mutex);
    log.clear();
}

// Call with the mutex held. A script for this host wins over one for any host.
std::optional<TestServer::Scripted> TestServer::FindScript(const std::string& hostName,
                                                           const std::string& path) const
{
    if (auto it = scripts.find(hostName + " " + path); it != scripts.end()) return it->second;
    if (auto it = scripts.find(" " + path); it != scripts.end()) return it->second;
    return std::nullopt;
}

bool TestServer::Wait(double seconds)
{
    // Locks the mutex itself, so callers must not hold it. The result is false when the time ran
    // out or the server is stopping without a release.
    std::unique_lock lock(mutex);
    const auto bound = std::chrono::duration<double>(std::min(seconds, longestWait));
    changed.wait_for(lock, bound, [this] { return released || stopping; });
    return released;
}

void TestServer::Record(const std::string& hostName, const httplib::Request& req)
{
    Request entry;
    entry.host = hostName;
    entry.method = req.method;
    entry.path = req.path;
    // Takes the raw target, so the escapes stay: for "/a?x=1%202" query is "x=1%202", while params
    // holds x as "1 2".
    if (const auto mark = req.target.find('?'); mark != std::string::npos)
        entry.query = req.target.substr(mark + 1);
    for (const auto& [key, value] : req.params)
        entry.params.emplace(key, value);
    entry.body = req.body;
    for (const auto& [name, field] : req.files)
        entry.form.emplace(name, field.content);
    entry.contentType = req.get_header_value("Content-Type");
    // The position in the log, so numbering starts at 0 again after ClearLog.
    entry.order = static_cast<int>(log.size());
    // Counted from construction, not from Start, and not reset by ClearLog.
    entry.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    log.push_back(std::move(entry));
}

void TestServer::Handle(const std::string& hostName, const httplib::Request& req, httplib::Response& res)
{
    std::optional<Scripted> script;
    std::string modified;
    {
        // Everything the answer needs from shared state is copied under one lock, which must be
        // gone before the waits below.
        const std::lock_guard lock(mutex);
        Record(hostName, req);
        script = FindScript(hostName, req.path);
        if (auto it = lastModified.find(req.path); it != lastModified.end()) modified = it->second;
    }
    // The status faults answer at once, even for a POST or a missing file. Stall and Delay wait
    // and then go on to the normal answer. The faults that shape the body act further down, so
    // they change nothing for a POST or a file that is not there.
    const Fault fault = script ? script->fault : Fault::None;
    switch (fault)
    {
    case Fault::NotFound:
        res.status = 404;
        return;
    case Fault::ServerError:
        res.status = 500;
        return;
    case Fault::GatewayTimeout:
        res.status = 504;
        return;
    case Fault::Refuse:
        // A provider that fails at once closes the connection without a status line.
        res.set_content_provider(1, "text/plain",
                                 [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    case Fault::Stall:
        Wait(longestWait);
        break;
    case Fault::Delay:
        Wait(script->seconds);
        break;
    default:
        break;
    }
    if (req.method == "POST")
    {
        res.set_content("{\"error\":0,\"message\":\"ok\"}", "application/json");
        return;
    }
    const std::filesystem::path file = root / req.path.substr(1);
    std::error_code error;
    // Any ".." in the path gives a 404, even inside a name such as "a..b", so requests cannot
    // climb out of root that way.
    if (root.empty() || req.path.find("..") != std::string::npos ||
        !std::filesystem::is_regular_file(file, error))
    {
        res.status = 404;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    // Shared, because the content providers below run after Handle has returned.
    auto body =
        std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!modified.empty()) res.set_header("Last-Modified", modified);
    if (fault == Fault::Trickle)
    {
        const double step = script->seconds;
        res.set_content_provider(body->size(), ContentType(req.path),
                                 [this, body, step](std::size_t offset, std::size_t, httplib::DataSink& sink)
                                 {
                                     // Waits before each byte, the first included: 3 bytes at 0.5
                                     // s take about 1.5 s. After Release the rest goes out without
                                     // pauses.
                                     Wait(step);
                                     return sink.write(body->data() + offset, 1);
                                 });
        return;
    }
    if (fault == Fault::HalfThenStall)
    {
        res.set_content_provider(body->size(), ContentType(req.path),
                                 [this, body](std::size_t offset, std::size_t, httplib::DataSink& sink)
                                 {
                                     // With 10 bytes, the call at offset 0 sends 5 and the call at
                                     // offset 5 waits, then sends the other 5. A single byte has a
                                     // half of 0, so it is sent only after the wait.
                                     const std::size_t half = body->size() / 2;
                                     if (offset < half) return sink.write(body->data(), half);
                                     Wait(longestWait);
                                     return sink.write(body->data() + offset, body->size() - offset);
                                 });
        return;
    }
    if (fault == Fault::Truncate)
    {
        res.set_content_provider(body->size(), ContentType(req.path),
                                 [body](std::size_t offset, std::size_t, httplib::DataSink& sink)
                                 {
                                     // With 10 bytes announced, the first call sends 5 and the
                                     // second returns false, which closes the connection early. A
                                     // body under 2 bytes has no half to send, so it fails at
                                     // once.
                                     if (offset > 0 || body->size() < 2) return false;
                                     return sink.write(body->data(), body->size() / 2);
                                 });
        return;
    }
    res.set_content(*body, ContentType(req.path));
}

} // namespace test
