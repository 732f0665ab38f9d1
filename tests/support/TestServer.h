#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test
{

// A loopback HTTP server for tests: serves a fixture tree at the server's paths (a missing
// file, ".zip" variants included, answers 404), records every request, and can be scripted per
// path with faults. Several host names map to it: each AddHost() listens on its own loopback
// address (127.0.0.2, 127.0.0.3, ...), so the log tells which host was asked; a refusing host
// is a bound port that never listens. Routes answer chosen paths with handlers of their own.
//
// Handlers run on the server's threads; every reading and scripting call is thread-safe. Waits
// inside faults are bounded (at most 5 s) and end when the server stops, so a failing test
// cannot hang.
class TestServer final
{
public:
    enum class Fault
    {
        None,
        NotFound,       // 404
        ServerError,    // 500
        GatewayTimeout, // 504 "Gateway Timeout"
        Refuse,         // the connection is closed without an answer
        Stall,          // accepted, then nothing is sent until Release() or the bound
        Trickle,        // the body goes out one byte per `seconds`
        Truncate,       // announces the whole body, sends half of it, closes
        Delay,          // answers normally after `seconds`
        HalfThenStall,  // sends half the body, then the rest only after Release() or the bound
    };

    struct Request
    {
        std::string host; // as AddHost returned it
        std::string method;
        std::string path;
        std::string query; // the raw text after "?", "" when none
        std::multimap<std::string, std::string> params;
        std::string body; // empty for multipart forms: their fields are in `form`
        std::string contentType;
        std::multimap<std::string, std::string> form; // field name -> text or bytes
        int order = 0;                                // 0, 1, 2, ... across all hosts
        double seconds = 0.0;                         // since the server started
    };

    // What a route answers with; runs on the server's threads.
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Serves no files: what no route answers is a 404 (a POST gets the usual reply).
    TestServer();
    // Serves the files below `root` (created when missing).
    explicit TestServer(std::filesystem::path root);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // A new host name "127.0.0.N:port" served like every other; the first is created by Start.
    std::string AddHost();
    // "127.0.0.1:port" of a port that refuses every connection.
    std::string AddRefusingHost();
    // Starts the first host when none was added; returns once every host accepts connections.
    void Start();

    // Answers `method` ("GET" or "POST") requests whose path matches the regular expression
    // `pattern` (its groups in request.matches) with `handler` instead of the files. Routes
    // are added before the first host (Start or AddHost) and apply on every host. The requests
    // they answer are logged like the others; scripted faults do not apply to them.
    void Route(std::string_view method, std::string pattern, Handler handler);

    const std::string& Host(std::size_t index = 0) const { return hosts.at(index)->name; }
    std::string Url(std::string_view path, std::size_t hostIndex = 0) const;
    const std::filesystem::path& Root() const { return root; }

    // Fixture files at server paths ("/api/v6/a.json").
    void SetFile(std::string_view path, std::string_view content);
    void SetFile(std::string_view path, const std::vector<std::uint8_t>& content);

    // A fault for requests of `path` (without query); on one host when `host` is given.
    void Script(std::string_view path, Fault fault, double seconds = 0.0, std::string_view host = {});
    void ClearScripts();
    // The Last-Modified value sent with `path`.
    void SetLastModified(std::string_view path, std::string_view httpDate);
    // Ends every stall, and every wait of a route handler; stalls stay ended until Rearm().
    void Release();
    // Stalls after this wait again (for a test that releases one stall and then scripts the next).
    void Rearm();
    // For route handlers: waits until Release() or the server stops, at most 5 s; true when
    // released.
    bool WaitForRelease();

    std::vector<Request> Requests() const;
    // Requests of `path` (without query) on any host.
    int Count(std::string_view path) const;
    void ClearLog();

private:
    struct Listener
    {
        httplib::Server server;
        std::string name;
        std::thread thread;
    };
    struct Scripted
    {
        Fault fault = Fault::None;
        double seconds = 0.0;
    };
    struct Routed
    {
        std::string method;
        std::string pattern;
        Handler handler;
    };

    void Handle(const std::string& hostName, const httplib::Request& req, httplib::Response& res);
    // Adds the request to the log; with `mutex` held.
    void Record(const std::string& hostName, const httplib::Request& req);
    std::optional<Scripted> FindScript(const std::string& hostName, const std::string& path) const;
    // Waits up to `seconds` (bounded) or until released or stopped; true when released.
    bool Wait(double seconds);

    std::filesystem::path root;
    std::vector<Routed> routes;
    std::vector<std::unique_ptr<Listener>> hosts;
    std::vector<int> refusingSockets;
    std::chrono::steady_clock::time_point started;

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool stopping = false;
    std::map<std::string, Scripted> scripts; // key: host + " " + path, or " " + path for any host
    std::map<std::string, std::string> lastModified;
    std::vector<Request> log;
};

} // namespace test
