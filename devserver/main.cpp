// pelluvia-devserver: serves the sample content at the content server's paths on port 3000
// of 127.0.0.1 and 127.0.1.1 (the address Debian gives the host name, which the app's local
// server setting uses), and records back-end POSTs.
//   pelluvia-devserver [--content DIR] [--db FILE] [--port N]
#include "devserver/BackendRecorder.h"
#include "devserver/ContentTree.h"
#include "devserver/DevServer.h"

#include "engine/core/Log.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace
{

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int)
{
    stopRequested = 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string content = PELLUVIA_CONTENT_DIR;
    std::string database = "devserver.sqlite";
    int port = 3000;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string_view option = argv[i];
        if (option == "--content")
            content = argv[i + 1];
        else if (option == "--db")
            database = argv[i + 1];
        else if (option == "--port")
            port = std::atoi(argv[i + 1]);
        else
        {
            std::cerr << "usage: pelluvia-devserver [--content DIR] [--db FILE] [--port N]\n";
            return 2;
        }
    }
    engine::Log::SetEchoToStderr(true);

    pelluvia::ContentTree tree;
    pelluvia::BackendRecorder recorder;
    if (!tree.Load(content) || !recorder.Open(database)) return 1;
    pelluvia::DevServer server(tree, recorder);
    if (!server.Start({"127.0.0.1", "127.0.1.1"}, port)) return 1;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested)
        pause();
    server.Stop();
    return 0;
}
