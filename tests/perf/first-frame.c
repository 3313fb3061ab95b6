/*
 * Start-up to the first full frame, measured from outside: runs a program on
 * a pseudo-terminal of 80x25 (TERM=xterm-256color, UTF-8) and prints the
 * microseconds from just before the fork to the end of the output that
 * holds MARKER (the burst of reads that follow each other within 2 ms),
 * which is the text the program writes last in its first frame. The
 * program is then killed.
 *
 * usage: first-frame MARKER PROGRAM [ARGUMENT...]
 */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: first-frame MARKER PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const char *marker = argv[1];
    const size_t marker_length = strlen(marker);
    struct winsize size = {.ws_row = 25, .ws_col = 80};
    int master = -1;
    const long long start = now_us();
    const pid_t child = forkpty(&master, NULL, NULL, &size);
    if (child < 0) {
        perror("forkpty");
        return 1;
    }
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        execvp(argv[2], argv + 2);
        perror("exec");
        _exit(127);
    }

    /* The output so far, only as much as the marker needs to be found
     * across two reads. */
    char tail[4096 + 256];
    size_t kept = 0;
    long long found = -1, last = -1;
    for (;;) {
        struct pollfd in = {.fd = master, .events = POLLIN};
        const int wait_ms = found < 0 ? 10000 : 2;
        const int ready = poll(&in, 1, wait_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break; /* quiet after the marker, or nothing at all for 10 s */
        char buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0)
            break;
        last = now_us();
        if (found >= 0)
            continue;
        if (kept + (size_t)got > sizeof tail) {
            const size_t keep = marker_length < kept ? marker_length : kept;
            memmove(tail, tail + kept - keep, keep);
            kept = keep;
        }
        memcpy(tail + kept, buffer, (size_t)got);
        kept += (size_t)got;
        if (memmem(tail, kept, marker, marker_length) != NULL)
            found = last;
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    close(master);
    if (found < 0) {
        fprintf(stderr, "first-frame: \"%s\" did not show\n", marker);
        return 1;
    }
    printf("%lld\n", last - start);
    return 0;
}
