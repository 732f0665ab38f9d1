#pragma once

#include <filesystem>
#include <memory>

namespace pelluvia
{

class AuthStore;
class BackendRecorder;
class ChatStore;
class ContentTree;
class DevServer;

// A development server with no content, its sign-in service and chat store in one SQLite file
// of `folder`, on 127.0.0.1: what tests and benchmarks of the chat run against. Restart stops
// it, reopens the stores from the file (as a new server process would) and listens on the same
// port again. Its sign-in service lets one address make as many accounts as a test or
// benchmark of many apps needs (every app here comes from 127.0.0.1). The folder must exist
// and outlive the server.
class LocalChatServer final
{
public:
    explicit LocalChatServer(std::filesystem::path folder);
    ~LocalChatServer();
    LocalChatServer(const LocalChatServer&) = delete;
    LocalChatServer& operator=(const LocalChatServer&) = delete;

    // Port 0 takes a free one; false, logged, when the stores cannot open or nothing can listen.
    bool Start(int port = 0);
    void Stop();
    bool Restart();
    int Port() const { return port; }
    // The stores of the running server (null while stopped); for test hooks.
    AuthStore* Auth() { return auth.get(); }

private:
    std::filesystem::path folder;
    std::unique_ptr<ContentTree> tree;
    std::unique_ptr<BackendRecorder> recorder;
    std::unique_ptr<AuthStore> auth;
    std::unique_ptr<ChatStore> chat;
    std::unique_ptr<DevServer> server;
    int port = 0;
};

} // namespace pelluvia
