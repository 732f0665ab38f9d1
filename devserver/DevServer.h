#pragma once

#include "devserver/PushQueue.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
class Server;
}

namespace pelluvia
{

class AuthStore;
class BackendRecorder;
class ChatStore;
class ContentTree;
class PortFront;
class RtHub;

// The local development server: GET and HEAD of the content tree's files with
// Content-Length and Last-Modified ("?file_ts=" and other queries ignored, 404 for anything
// not built), back-end form POSTs handed to the recorder, and the push endpoints "/push/send"
// and "/push/poll" (PushQueue; polls are not recorded). With the sign-in and chat stores it also
// serves the sign-in service (AuthWire, POSTs under "/auth/v1/") and the real-time database
// (RtWire, a WebSocket), on the same port. The port's front (PortFront) takes the WebSocket
// upgrades and passes HTTP to one HTTP server on a private loopback port. The tree, the
// recorder and the stores must outlive the server.
class DevServer final
{
public:
    DevServer(const ContentTree& tree, BackendRecorder& recorder, AuthStore* auth = nullptr,
              ChatStore* chat = nullptr);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Listens on every address (numeric, loopback only: anything else is refused) at `port`;
    // port 0 takes a free port for the first address and the same for the others. An address
    // that cannot be bound is logged and skipped; false when none could.
    bool Start(const std::vector<std::string>& addresses, int port);
    void Stop();
    int Port() const;

    static bool IsLoopback(const std::string& address);

private:
    void Routes(httplib::Server& http);

    const ContentTree& tree;
    BackendRecorder& recorder;
    AuthStore* auth;
    std::unique_ptr<RtHub> hub;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::unique_ptr<PortFront> front;
    PushQueue pushQueue;
    std::vector<std::unique_ptr<httplib::Server>> servers;
    std::vector<std::thread> threads;
    int boundPort = 0;
};

} // namespace pelluvia
