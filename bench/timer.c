// Runs one command and prints "WALL_US PEAK_RSS_KB STATUS": its wall time
// from fork to exit in microseconds, its peak resident memory in KiB, and its
// exit status (128 + the signal when one ended it).
//
//   bench_timer [--out FILE] COMMAND [ARG]...   standard input /dev/null,
//                                               standard output FILE (/dev/null)
//   bench_timer --pty COMMAND [ARG]...          on a new 80 x 25 pseudo-terminal
//   --pin before either runs the command on one CPU, the last it may use, so
//   that runs compared with each other do not move between CPUs (the timer
//   itself, which reads the terminal's output, stays free to run elsewhere)
//
// On the pseudo-terminal the output is read as fast as a terminal would take
// it, and Esc is typed once the pause line after a job ("... ESC to abort")
// has been drawn; ESCDELAY=0 so that the lone Esc costs no wait.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static const char PAUSE_MARK[] = "abort";

static long now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000L + t.tv_nsec / 1000;
}

static void fail(const char* what) {
  perror(what);
  exit(2);
}

// Reads the terminal's output until the command has closed it, typing Esc
// when the pause mark has gone by.
static void drain_terminal(int master) {
  char buffer[65536 + sizeof PAUSE_MARK];
  size_t carried = 0;  // the tail of the last read, so a mark split over reads is found
  int typed = 0;
  for (;;) {
    ssize_t n = read(master, buffer + carried, sizeof buffer - carried - 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // EIO: every descriptor of the terminal is closed
    size_t length = carried + (size_t)n;
    buffer[length] = '\0';
    if (!typed && memmem(buffer, length, PAUSE_MARK, sizeof PAUSE_MARK - 1) != NULL) {
      if (write(master, "\033", 1) != 1) fail("write");
      typed = 1;
    }
    carried = length < sizeof PAUSE_MARK - 1 ? length : sizeof PAUSE_MARK - 1;
    memmove(buffer, buffer + length - carried, carried);
  }
}

int main(int argc, char** argv) {
  int pty = 0;
  int pin = 0;
  const char* out = "/dev/null";
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; first++) {
    if (strcmp(argv[first], "--pty") == 0)
      pty = 1;
    else if (strcmp(argv[first], "--out") == 0 && first + 1 < argc)
      out = argv[++first];
    else if (strcmp(argv[first], "--pin") == 0)
      pin = 1;
    else
      break;
  }
  if (first >= argc) {
    fputs("usage: bench_timer [--pin] [--pty | --out FILE] COMMAND [ARG]...\n", stderr);
    return 2;
  }

  int master = -1;
  const char* slave = NULL;
  if (pty) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("posix_openpt");
    slave = ptsname(master);
    struct winsize size = {.ws_row = 25, .ws_col = 80};
    if (ioctl(master, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
  }

  long start = now_us();
  pid_t child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    if (pty) {
      setsid();
      int fd = open(slave, O_RDWR);  // the session's controlling terminal
      if (fd < 0) _exit(127);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      setenv("TERM", "xterm-256color", 1);
      setenv("ESCDELAY", "0", 1);
    } else {
      int in = open("/dev/null", O_RDONLY);
      int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || fd < 0) _exit(127);
      dup2(in, 0);
      dup2(fd, 1);
    }
    cpu_set_t cpus;
    if (pin && sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
      int last = CPU_SETSIZE - 1;
      while (last > 0 && !CPU_ISSET(last, &cpus)) last--;
      CPU_ZERO(&cpus);
      CPU_SET(last, &cpus);
      sched_setaffinity(0, sizeof cpus, &cpus);
    }
    execvp(argv[first], argv + first);
    _exit(127);
  }
  if (pty) drain_terminal(master);
  int status;
  struct rusage usage;
  while (wait4(child, &status, 0, &usage) < 0)
    if (errno != EINTR) fail("wait4");
  long wall = now_us() - start;
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  printf("%ld %ld %d\n", wall, usage.ru_maxrss, code);
  return 0;
}
