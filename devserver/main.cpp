// pelluvia-devserver: serves the sample content at the content server's paths on port 3000
// of 127.0.0.1 and 127.0.1.1 (the address Debian gives the host name, which the app's local
// server setting uses), records back-end POSTs, and serves the sign-in service and the chat's
// real-time database (kept in the same SQLite file) on the same port.
//   pelluvia-devserver [--content DIR] [--db FILE] [--port N]
//   pelluvia-devserver [--db FILE] --verify-email ADDRESS
#include "devserver/AuthStore.h"
#include "devserver/BackendRecorder.h"
#include "devserver/ChatStore.h"
#include "devserver/ContentTree.h"
#include "devserver/DevServer.h"

#include "engine/core/Log.h"

#include <charconv>
#include <csignal>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int)
{
    stopRequested = 1;
}

// The front holds up to PortFront::maxConnections connections and each request in flight
// takes two descriptors more; the usual soft limit of 1,024 would stop accepting long before.
void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        engine::Log::Warning("pelluvia-devserver: cannot raise the limit of open files.");
}

void PrintUsage(std::ostream& out)
{
    out << "Usage: pelluvia-devserver [options]\n"
           "Serves the sample content on 127.0.0.1 and 127.0.1.1, records back-end POSTs and\n"
           "serves the sign-in service and the chat store.\n"
           "  --content DIR   server tree to serve (default: the built sample content)\n"
           "  --db FILE       SQLite file of recorded POSTs, accounts and chat (default: devserver.sqlite)\n"
           "  --port N        port to listen on (default: 3000)\n"
           "  --verify-email ADDRESS  mark the account's e-mail verified in --db, then exit\n"
           "  --help          show this text and exit\n";
}

bool ParsePort(std::string_view text, int& port)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) return false;
    port = value;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string content = PELLUVIA_CONTENT_DIR;
    std::string database = "devserver.sqlite";
    int port = 3000;
    std::string verifyEmail;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h")
        {
            PrintUsage(std::cout);
            return 0;
        }
        if (option != "--content" && option != "--db" && option != "--port" && option != "--verify-email")
        {
            std::cerr << "pelluvia-devserver: unknown option " << option << "\n";
            PrintUsage(std::cerr);
            return 2;
        }
        if (i + 1 >= argc)
        {
            std::cerr << "pelluvia-devserver: " << option << " needs a value\n";
            return 2;
        }
        const std::string_view value = argv[++i];
        if (option == "--content")
            content = value;
        else if (option == "--db")
            database = value;
        else if (option == "--verify-email")
            verifyEmail = value;
        else if (!ParsePort(value, port))
        {
            std::cerr << "pelluvia-devserver: --port needs a number from 1 to 65535\n";
            return 2;
        }
    }
    engine::Log::SetEchoToStderr(true);
    if (!verifyEmail.empty())
    {
        // The development server sends no mail: this stands for following the e-mail's link.
        pelluvia::AuthStore accounts;
        if (!accounts.Open(database)) return 1;
        if (!accounts.VerifyEmailAddress(verifyEmail))
        {
            std::cerr << "pelluvia-devserver: no account has the e-mail " << verifyEmail << "\n";
            return 1;
        }
        std::cout << "Verified " << verifyEmail << "\n";
        return 0;
    }

    RaiseDescriptorLimit();
    pelluvia::ContentTree tree;
    pelluvia::BackendRecorder recorder;
    pelluvia::AuthStore auth;
    pelluvia::ChatStore chat;
    if (!tree.Load(content) || !recorder.Open(database) || !auth.Open(database) || !chat.Open(database))
        return 1;
    pelluvia::DevServer server(tree, recorder, &auth, &chat);
    if (!server.Start({"127.0.0.1", "127.0.1.1"}, port)) return 1;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested)
        pause();
    server.Stop();
    return 0;
}
