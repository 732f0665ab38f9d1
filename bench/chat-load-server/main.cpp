// pelluvia-chat-load-server: the development server's chat store alone, for BM_ChatLoad, which
// starts it as a program of its own so that its memory and CPU time are the server's and nothing
// of the benchmark process that started it.
//   pelluvia-chat-load-server FOLDER
// Serves the sign-in service and the real-time database kept in FOLDER/devserver.sqlite on a free
// port of 127.0.0.1, writes the port to standard output as one native int (0 when it could not
// start) and stops when standard input closes.
#include "devserver/LocalChatServer.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    int port = 0;
    {
        pelluvia::LocalChatServer server(argv[1]);
        if (server.Start()) port = server.Port();
        if (write(STDOUT_FILENO, &port, sizeof port) != sizeof port) return 1;
        char ignored;
        while (port != 0 && read(STDIN_FILENO, &ignored, 1) > 0)
        {
        }
    }
    return port != 0 ? 0 : 1;
}
