// Stand-in for a running instance of the program in the single-instance tests.
//   probe       print funCheckForMutex() and exit
//   hold        print funCheckForMutex(), then keep running until stdin closes
//   hold-spawn  as hold, after starting a child (fork + exec) that keeps
//               running; prints the result and the child's pid
//   sleep       keep running (the child of hold-spawn)
// Every mode ends by itself after two minutes, so nothing is left behind.

#include "services/modGeneral.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {
void waitForStdinToClose()
{
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    ::alarm(120);
    const char *mode = argv[1];
    if (std::strcmp(mode, "sleep") == 0) {
        for (;;)
            ::pause();
    }
    const int result = modGeneral::funCheckForMutex();
    if (std::strcmp(mode, "probe") == 0) {
        std::printf("%d\n", result);
        return 0;
    }
    if (std::strcmp(mode, "hold") == 0) {
        std::printf("%d\n", result);
        std::fflush(stdout);
        waitForStdinToClose();
        return 0;
    }
    if (std::strcmp(mode, "hold-spawn") == 0) {
        const pid_t child = ::fork();
        if (child < 0)
            return 3;
        if (child == 0) {
            // Off the test's pipes, so that only the holder talks to the test.
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execl(argv[0], argv[0], "sleep", static_cast<char *>(nullptr));
            ::_exit(127);
        }
        std::printf("%d %d\n", result, static_cast<int>(child));
        std::fflush(stdout);
        waitForStdinToClose();
        return 0;
    }
    return 2;
}
