/*
 * Builds a content tree, a recorder and two stores, opens the last three on one SQLite file, and
 * runs a DevServer over them. The DevServer refers to these objects without owning them, so each
 * Start builds a fresh set and Stop destroys the server before the rest.
 */
#include "devserver/LocalChatServer.h"

#include "devserver/AuthStore.h"
#include "devserver/BackendRecorder.h"
#include "devserver/ChatStore.h"
#include "devserver/ContentTree.h"
#include "devserver/DevServer.h"

#include "engine/io/FileSystem.h"

namespace pelluvia
{

LocalChatServer::LocalChatServer(std::filesystem::path storeFolder) : folder(std::move(storeFolder))
{
}

LocalChatServer::~LocalChatServer()
{
    Stop();
}

bool LocalChatServer::Start(int wantedPort)
{
    Stop();
    const std::filesystem::path database = folder / "devserver.sqlite";
    tree = std::make_unique<ContentTree>();
    recorder = std::make_unique<BackendRecorder>();
    AuthStore::Limits limits;
    limits.accountsPerAddress = 100000;
    auth = std::make_unique<AuthStore>(AuthStore::NowMs{}, limits);
    chat = std::make_unique<ChatStore>();
    std::error_code ignored;
    // Loading the tree fails without a "server" folder, so an empty one is made.
    std::filesystem::create_directories(folder / "content" / "server", ignored);
    if (!std::filesystem::exists(folder / "content" / "last-modified.json"))
        engine::FileSystem::WriteText(folder / "content" / "last-modified.json", "{}");
    if (!tree->Load(folder / "content") || !recorder->Open(database) || !auth->Open(database) ||
        !chat->Open(database))
        return false;
    server = std::make_unique<DevServer>(*tree, *recorder, auth.get(), chat.get());
    if (!server->Start({"127.0.0.1"}, wantedPort)) return false;
    port = server->Port();
    return true;
}

void LocalChatServer::Stop()
{
    // The server's threads use the stores, and its hub still writes pending chat data while
    // stopping.
    server.reset();
    chat.reset();
    auth.reset();
    recorder.reset();
    tree.reset();
}

bool LocalChatServer::Restart()
{
    // Stop leaves the port number as it was, so a restart can ask for it again.
    const int samePort = port;
    Stop();
    return Start(samePort);
}

} // namespace pelluvia
