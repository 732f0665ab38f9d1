#pragma once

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

class BackendRecorder;
class ContentTree;

// The local development server: GET and HEAD of the content tree's files with
// Content-Length and Last-Modified ("?file_ts=" and other queries ignored, 404 for anything
// not built), and back-end form POSTs handed to the recorder. One listener per address, each
// on its own thread; the tree and the recorder must outlive the server.
class DevServer final
{
public:
    DevServer(const ContentTree& tree, BackendRecorder& recorder);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Listens on every address (numeric, loopback only: anything else is refused) at `port`;
    // port 0 takes a free port for the first address and the same for the others. An address
    // that cannot be bound is logged and skipped; false when none could.
    bool Start(const std::vector<std::string>& addresses, int port);
    void Stop();
    int Port() const { return boundPort; }

    static bool IsLoopback(const std::string& address);

private:
    void Routes(httplib::Server& server) const;

    const ContentTree& tree;
    BackendRecorder& recorder;
    std::vector<std::unique_ptr<httplib::Server>> servers;
    std::vector<std::thread> threads;
    int boundPort = 0;
};

} // namespace pelluvia
