/* Plants one fault in what a Linux kv_cli prints, for
 * scripts/plant-output-faults.py: loaded into the program with LD_PRELOAD,
 * it passes the program's writes to standard output and error on and
 * changes them at one line, as a fault in the program would:
 *
 *   KV_FAULT_KIND=blank_add   an empty line after each line LINE
 *   KV_FAULT_KIND=blank_drop  the empty line after each line LINE dropped
 *   KV_FAULT_KIND=line_drop   each line LINE dropped
 *   KV_FAULT_KIND=stderr_add  an error line on standard error after each
 *                             line LINE
 *   KV_FAULT_KIND=status      the other exit status (0 and 1 swapped) for a
 *                             run of one command or of a command file that
 *                             printed LINE; a run at the prompt ends with 0
 *                             whatever its commands did, and keeps it
 *
 * LINE (KV_FAULT_LINE) is the line as a command prints it: a prompt that
 * the interactive run writes before it ("//host> ", any number of them) is
 * not part of it. The fault changes only the bytes written, never their
 * order: the streams go where the program's own descriptors go, to a
 * console, a pipe or a file, and the program is the same process, which a
 * test may kill or trace.
 *
 * KV_FAULT_FIRED names a file that gets a line each time a run changed
 * something; KV_FAULT_RECORD a file that gets, for each run, its mode,
 * its status, whether a reader went away before the end (what it printed
 * then depends on when) and every line it printed (with no fault to
 * plant): the lines a fault can be planted at. Both are appended to by one
 * write a run. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum kind { NONE, BLANK_ADD, BLANK_DROP, LINE_DROP, STDERR_ADD, STATUS };

static const char planted_error[] = "Error: (CLI:999) A fault planted after the line above.\n";

/* A growing byte buffer. */
struct bytes {
    char* data;
    size_t size, room;
};

static void add(struct bytes* b, const char* data, size_t size) {
    if (b->size + size + 1 > b->room) {
        size_t room = b->room ? b->room : 256;
        while (b->size + size + 1 > room) room *= 2;
        char* grown = realloc(b->data, room);
        if (grown == NULL) abort();
        b->data = grown;
        b->room = room;
    }
    memcpy(b->data + b->size, data, size);
    b->size += size;
}

/* What one of the two streams has written of its current line. */
struct stream {
    int fd;
    struct bytes line;  /* the line so far, its prompts too */
    size_t shown;       /* how much of it has been written on */
    int drop_blank;     /* the last line was LINE: drop an empty line next */
};

static enum kind kind = NONE;
static const char* fault_line = "";
static size_t fault_size;
static int active;  /* this process is the program under test */
static int mode_status_is_commands;
static int seen;   /* LINE was printed */
static int fired;  /* how many changes this run made */
static struct stream streams[2] = {{1, {0}, 0, 0}, {2, {0}, 0, 0}};
static struct bytes record;  /* the lines printed, for KV_FAULT_RECORD */
static int recording;
static ssize_t (*real_write)(int, const void*, size_t);
static int argc_seen;
static char** argv_seen;

static int cut;  /* a reader went away: what the run printed depends on when */

static int write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = real_write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) cut = 1;
        if (n <= 0) return -1;
        data += n;
        size -= (size_t)n;
    }
    return 0;
}

/* Where the prompts at the start of a line end; -1 while what has come
 * could still be the start of a prompt. */
static long after_prompts(const char* text, size_t size) {
    size_t at = 0;
    while (size - at >= 2 && text[at] == '/' && text[at + 1] == '/') {
        size_t end = at + 2;
        while (end < size && text[end] != ' ') end++;
        if (end == size) return -1;
        if (text[end - 1] != '>') break;
        at = end + 1;
    }
    if (size - at < 2 && size > at && text[at] == '/') return -1;
    return (long)at;
}

/* Whether the line so far may still turn out to be LINE. */
static int may_be_fault_line(const struct bytes* line) {
    long at = after_prompts(line->data, line->size);
    if (at < 0) return 1;
    size_t rest = line->size - (size_t)at;
    return rest <= fault_size && memcmp(line->data + at, fault_line, rest) == 0;
}

static void record_json(const char* text, size_t size) {
    static const char hex[] = "0123456789abcdef";
    add(&record, "\"", 1);
    for (size_t i = 0; i < size; i++) {
        unsigned char c = (unsigned char)text[i];
        if (c == '"' || c == '\\') {
            char escaped[2] = {'\\', (char)c};
            add(&record, escaped, 2);
        } else if (c < 0x20 || c >= 0x7f) {
            /* Each byte as its own code point: the driver reads them back. */
            char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            add(&record, escaped, 6);
        } else {
            add(&record, (const char*)&c, 1);
        }
    }
    add(&record, "\"", 1);
}

/* A line has ended (its line end not yet written on). Returns whether it
 * is dropped. */
static int line_ended(struct stream* s) {
    long at = after_prompts(s->line.data, s->line.size);
    if (at < 0) at = 0;
    const char* text = s->line.data + at;
    size_t size = s->line.size - (size_t)at;
    if (recording) {
        add(&record, record.size ? "," : "", record.size ? 1 : 0);
        add(&record, s->fd == 1 ? "[1," : "[2,", 3);
        record_json(text, size);
        add(&record, "]", 1);
    }
    if (kind == NONE || size != fault_size || memcmp(text, fault_line, size) != 0) return 0;
    seen = 1;
    if (kind == LINE_DROP) {
        /* The prompts before it stay. */
        if ((size_t)at > s->shown) write_all(s->fd, s->line.data + s->shown, (size_t)at - s->shown);
        fired++;
        return 1;
    }
    return 0;
}

static void after_line(struct stream* s) {
    long at = after_prompts(s->line.data, s->line.size);
    if (at < 0) at = 0;
    if (kind == NONE || s->line.size - (size_t)at != fault_size ||
        memcmp(s->line.data + at, fault_line, fault_size) != 0)
        return;
    if (kind == BLANK_ADD) {
        write_all(s->fd, "\n", 1);
        fired++;
    } else if (kind == BLANK_DROP) {
        s->drop_blank = 1;
    } else if (kind == STDERR_ADD) {
        write_all(2, planted_error, sizeof planted_error - 1);
        fired++;
    }
}

static int pass_on(struct stream* s, const char* data, size_t size) {
    for (size_t i = 0; i < size; i++) {
        char c = data[i];
        if (s->drop_blank) {
            s->drop_blank = 0;
            if (c == '\n' && s->line.size == 0) {
                fired++;
                continue;
            }
        }
        if (c == '\n') {
            int dropped = line_ended(s);
            if (!dropped) {
                add(&s->line, "\n", 1);
                int failed = write_all(s->fd, s->line.data + s->shown, s->line.size - s->shown);
                s->line.size--;
                if (failed) {
                    s->shown = s->line.size;
                    return -1;
                }
                after_line(s);
            }
            s->line.size = 0;
            s->shown = 0;
            continue;
        }
        add(&s->line, &c, 1);
        /* Written on at once, but for a line that may still be dropped. */
        if (kind != LINE_DROP || !may_be_fault_line(&s->line)) {
            if (write_all(s->fd, s->line.data + s->shown, s->line.size - s->shown) < 0) return -1;
            s->shown = s->line.size;
        }
    }
    return 0;
}

ssize_t write(int fd, const void* data, size_t size) {
    if (real_write == NULL) real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (!active || (fd != 1 && fd != 2)) return real_write(fd, data, size);
    if (pass_on(&streams[fd - 1], (const char*)data, size) < 0) return -1;
    return (ssize_t)size;
}

static void append_to(const char* path, const char* text, size_t size) {
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)write_all(fd, text, size);
    close(fd);
}

static int finish(int status) {
    for (int i = 0; i < 2; i++) {
        struct stream* s = &streams[i];
        if (s->line.size > s->shown) write_all(s->fd, s->line.data + s->shown, s->line.size - s->shown);
        if (s->line.size > 0) line_ended(s);
        s->line.size = s->shown = 0;
    }
    if (kind == STATUS && seen && mode_status_is_commands) {
        status = status == 0 ? 1 : 0;
        fired++;
    }
    const char* fired_path = getenv("KV_FAULT_FIRED");
    if (fired && fired_path != NULL) append_to(fired_path, "fired\n", 6);
    const char* record_path = getenv("KV_FAULT_RECORD");
    if (recording && record_path != NULL) {
        struct bytes out = {0};
        char head[64];
        const char* mode = argc_seen <= 1 ? "prompt" : mode_status_is_commands && argc_seen == 3 &&
                                                                 strncmp(argv_seen[1], "-f", 2) == 0
                                                             ? "file"
                                                             : "command";
        int n = snprintf(head, sizeof head, "{\"mode\":\"%s\",\"status\":%d,\"cut\":%d,\"lines\":[",
                         mode, status, cut);
        add(&out, head, (size_t)n);
        add(&out, record.data ? record.data : "", record.size);
        add(&out, "]}\n", 3);
        append_to(record_path, out.data, out.size);
    }
    return status;
}

typedef int (*main_function)(int, char**, char**);
static main_function real_main;

static int planted_main(int argc, char** argv, char** envp) {
    argc_seen = argc;
    argv_seen = argv;
    /* A run at the prompt (no arguments) ends with 0 whatever its commands
     * did; one command or a command file ends with its commands' status. */
    mode_status_is_commands = argc > 1;
    return finish(real_main(argc, argv, envp));
}

static void configure(void) {
    const char* program = getenv("KV_FAULT_PROGRAM");
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (program == NULL || n <= 0) return;
    self[n] = '\0';
    if (strcmp(self, program) != 0) return;
    active = 1;
    const char* k = getenv("KV_FAULT_KIND");
    const char* names[] = {"none", "blank_add", "blank_drop", "line_drop", "stderr_add", "status"};
    for (int i = 0; k != NULL && i < 6; i++)
        if (strcmp(k, names[i]) == 0) kind = (enum kind)i;
    const char* line = getenv("KV_FAULT_LINE");
    if (line != NULL) fault_line = line;
    fault_size = strlen(fault_line);
    recording = kind == NONE && getenv("KV_FAULT_RECORD") != NULL;
}

int __libc_start_main(main_function main, int argc, char** argv, void (*init)(void), void (*fini)(void),
                      void (*rtld_fini)(void), void* stack_end) {
    int (*real)(main_function, int, char**, void (*)(void), void (*)(void), void (*)(void), void*) =
        (int (*)(main_function, int, char**, void (*)(void), void (*)(void), void (*)(void),
                 void*))dlsym(RTLD_NEXT, "__libc_start_main");
    real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    configure();
    real_main = main;
    return real(active ? planted_main : main, argc, argv, init, fini, rtld_fini, stack_end);
}
