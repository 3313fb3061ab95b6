/*
 * The floors of the list scans: the work no program can avoid for the job,
 * done with plain POSIX calls and nothing else.
 *
 *   scan-floor check LIST DIR [LIST DIR ...]
 *       one read of each list file and one readdir of each directory
 *       (no stat): what the nightly check of these areas must do at least
 *   scan-floor readdir DIR
 *       one readdir of the directory, no stat: what Find new and Mark
 *       non-existing must do at least
 *   scan-floor open LIST DIR
 *       one read of the list file, one readdir of the directory and one
 *       stat of each file the list names (the first word of each line that
 *       begins with neither a blank, a TAB nor "+"), relative to the open
 *       directory: what opening a list must do at least to show the date
 *       and size of its files
 *
 * Prints what it saw (names read, bytes read, files stated), so that the
 * work cannot be left out, and exits 1 when a file or directory cannot be
 * read. With -t first, it prints instead what the work itself cost, from
 * its first call to its last, as "WALL CPU" in microseconds (the process's
 * start and end left out): the floor of a command that the running editor
 * does, measured from its key to its screen.
 *
 * usage: scan-floor [-t] check|readdir|open ...
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static char *read_whole(const char *path, size_t *length)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        perror(path);
        exit(1);
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        perror(path);
        exit(1);
    }
    size_t room = (size_t)info.st_size + 1, used = 0;
    char *text = malloc(room);
    for (;;) {
        if (used == room) {
            room *= 2;
            text = realloc(text, room);
        }
        ssize_t got = read(fd, text + used, room - used);
        if (got < 0) {
            perror(path);
            exit(1);
        }
        if (got == 0)
            break;
        used += (size_t)got;
    }
    close(fd);
    *length = used;
    return text;
}

static long read_names(DIR *dir)
{
    long names = 0;
    struct dirent *entry;
    while ((entry = readdir(dir)) != NULL)
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            ++names;
    return names;
}

static long plain_readdir(const char *path)
{
    DIR *dir = opendir(path);
    if (dir == NULL) {
        perror(path);
        exit(1);
    }
    long names = read_names(dir);
    closedir(dir);
    return names;
}

/* Stats each name the list's entry lines begin with, in the open directory. */
static long stat_listed(int directory, char *text, size_t length)
{
    long stated = 0;
    char name[256];
    for (size_t at = 0; at < length;) {
        char *end = memchr(text + at, '\n', length - at);
        size_t line_end = end ? (size_t)(end - text) : length;
        char first = text[at];
        if (first != ' ' && first != '\t' && first != '+' && first != '\r' && first != '\n') {
            size_t n = 0;
            while (at + n < line_end && text[at + n] != ' ' && text[at + n] != '\r' && n < sizeof name - 1) {
                name[n] = text[at + n];
                ++n;
            }
            name[n] = '\0';
            struct stat info;
            if (fstatat(directory, name, &info, 0) == 0)
                ++stated;
        }
        at = line_end + 1;
    }
    return stated;
}

static long long microseconds(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

/* What the work saw, printed once it is done. */
static char saw[128];

static int floor_work(int argc, char **argv);

int main(int argc, char **argv)
{
    const int timed = argc >= 2 && strcmp(argv[1], "-t") == 0;
    const long long wall = microseconds(CLOCK_MONOTONIC), cpu = microseconds(CLOCK_PROCESS_CPUTIME_ID);
    const int status = timed ? floor_work(argc - 1, argv + 1) : floor_work(argc, argv);
    const long long wallUsed = microseconds(CLOCK_MONOTONIC) - wall;
    const long long cpuUsed = microseconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    if (status != 0)
        return status;
    if (timed)
        printf("%lld %lld\n", wallUsed, cpuUsed);
    else
        fputs(saw, stdout);
    return 0;
}

static int floor_work(int argc, char **argv)
{
    if (argc >= 4 && strcmp(argv[1], "check") == 0 && argc % 2 == 0) {
        long names = 0;
        size_t bytes = 0;
        for (int i = 2; i + 1 < argc; i += 2) {
            size_t length;
            free(read_whole(argv[i], &length));
            bytes += length;
            names += plain_readdir(argv[i + 1]);
        }
        snprintf(saw, sizeof saw, "%ld names, %zu bytes\n", names, bytes);
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "readdir") == 0) {
        snprintf(saw, sizeof saw, "%ld names\n", plain_readdir(argv[2]));
        return 0;
    }
    if (argc == 4 && strcmp(argv[1], "open") == 0) {
        size_t length;
        char *text = read_whole(argv[2], &length);
        DIR *dir = opendir(argv[3]);
        if (dir == NULL) {
            perror(argv[3]);
            return 1;
        }
        long names = read_names(dir);
        long stated = stat_listed(dirfd(dir), text, length);
        closedir(dir);
        free(text);
        snprintf(saw, sizeof saw, "%ld names, %zu bytes, %ld stated\n", names, length, stated);
        return 0;
    }
    fprintf(stderr,
            "usage: scan-floor check LIST DIR [LIST DIR ...]\n"
            "       scan-floor readdir DIR\n"
            "       scan-floor open LIST DIR\n");
    return 2;
}
