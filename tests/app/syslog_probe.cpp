// Writes two lines through QtUiServices::writeSystemLog into a log socket of
// its own and prints, one a line: its pid, then each datagram received.
// Needs a private mount namespace (root); exits 77 where it cannot have one.

#include "app/QtUiServices.h"

#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

int main()
{
    // The system's /dev stays untouched: the tmpfs exists in this process's
    // namespace only.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", "/dev", "tmpfs", 0, "mode=0755") != 0)
        return 77;

    const int sink = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "/dev/log");
    if (sink < 0 || ::bind(sink, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return 1;
    timeval timeout{10, 0};
    ::setsockopt(sink, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

    QtUiServices ui;
    ui.writeSystemLog(LogLevel::Notice, QStringLiteral("(2.0-0): 100% done %s %n"));
    ui.writeSystemLog(LogLevel::Warning,
                      QStringLiteral("Error: funSavePrefs() returned false. Settings may not have been saved."));

    std::printf("%d\n", static_cast<int>(::getpid()));
    for (int i = 0; i < 2; ++i) {
        char buffer[2048];
        const ssize_t n = ::recv(sink, buffer, sizeof buffer - 1, 0);
        if (n <= 0)
            return 2;
        // Drop a trailing NUL or line end that the C library may add.
        ssize_t end = n;
        while (end > 0 && (buffer[end - 1] == '\0' || buffer[end - 1] == '\n'))
            --end;
        std::fwrite(buffer, 1, static_cast<size_t>(end), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
