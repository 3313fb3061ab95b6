/*
 * Runs a program once, its output thrown away, and prints what it cost: the
 * wall time from just before the fork to the end of the wait, and the
 * processor time of every thread it had (user and system, from wait4), in
 * microseconds, as "WALL CPU USER SYSTEM" (CPU = USER + SYSTEM). Exits with the program's status (1 when it
 * could not be started or was ended by a signal).
 *
 * usage: timed-run PROGRAM [ARGUMENT...]
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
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
    if (argc < 2) {
        fprintf(stderr, "usage: timed-run PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    long long start = now_us();
    pid_t child = fork();
    if (child < 0) {
        perror("fork");
        return 1;
    }
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) {
        perror("wait4");
        return 1;
    }
    long long wall = now_us() - start;
    long long user = (long long)usage.ru_utime.tv_sec * 1000000 + usage.ru_utime.tv_usec;
    long long system = (long long)usage.ru_stime.tv_sec * 1000000 + usage.ru_stime.tv_usec;
    printf("%lld %lld %lld %lld\n", wall, user + system, user, system);
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 127 ? 1 : WEXITSTATUS(status);
    return 1;
}
