#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine::test
{

// An HTTP server on 127.0.0.1 and a free port, serving on its own thread. Add routes through
// Routes() before Start(); handlers run on the server's threads.
//
// A handler can hold its response mid-body with WaitAtGate() until the test calls OpenGate().
// The wait is bounded, and the destructor opens the gate, so a failing test cannot hang.
class LoopbackServer final
{
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Routes() { return server; }
    // Returns once the server accepts connections.
    void Start();

    int Port() const { return port; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path) const;

    void WaitAtGate();
    void OpenGate();

private:
    httplib::Server server;
    int port = -1;
    std::thread thread;

    std::mutex gateMutex;
    std::condition_variable gateChanged;
    bool gateOpen = false;
};

} // namespace engine::test
