// Starting a helper program as the job's device, and ending it: vfork and
// exec with the pipe and the status socket in place, the ready word awaited,
// and the helper's exit watched through a pidfd, with timerfds for the bounds.
#include "platform/helper_device.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/helper_protocol.h"
#include "platform/signals.h"

namespace {

struct HelperProcess {
  pid_t pid = -1;
  int exited = -1;  // a pidfd, readable once the helper has exited
  int pipe = -1;    // the write end of its standard input
  int status = -1;  // zylreport's end of the status socket
};

HelperProcess helper;

// Closes a descriptor that may be open, and marks it closed.
void descriptor_close(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The helper's path: the folder of the running program and the helper's name.
bool helper_path(const char* name, char* path, size_t size) {
  ssize_t length = readlink("/proc/self/exe", path, size - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  char* slash = strrchr(path, '/');
  if (slash == nullptr || static_cast<size_t>(slash + 1 - path) + strlen(name) >= size)
    return false;
  strcpy(slash + 1, name);
  return true;
}

// A timer descriptor that becomes readable after ms milliseconds, or -1.
int deadline_start(int ms) {
  int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  itimerspec when = {};
  when.it_value.tv_sec = ms / 1000;
  when.it_value.tv_nsec = (ms % 1000) * 1000000L;
  if (timer >= 0 && timerfd_settime(timer, 0, &when, nullptr) != 0) descriptor_close(timer);
  return timer;
}

enum class Wait { READY, DEADLINE, SIGNAL };

// Waits until fd is readable, the deadline timer (-1 for none) expires, or
// one of the program's signals arrives beyond the first `signals_seen`.
// Other signals (a resized terminal) only restart the wait.
Wait wait_readable(int fd, int deadline, unsigned signals_seen) {
  for (;;) {
    pollfd watched[2] = {{fd, POLLIN, 0}, {deadline, POLLIN, 0}};
    int ready = poll(watched, deadline >= 0 ? 2 : 1, -1);
    if (ready > 0 && watched[0].revents != 0) return Wait::READY;
    if (ready > 0) return Wait::DEADLINE;
    if (ready < 0 && errno != EINTR) return Wait::DEADLINE;
    if (signal_count() > signals_seen) return Wait::SIGNAL;
  }
}

// Reaps the helper once it has exited; gives its wait status.
int helper_reap() {
  int result = 0;
  while (waitpid(helper.pid, &result, 0) < 0 && errno == EINTR) {
  }
  return result;
}

// Forgets the helper: every descriptor closed; a helper still running goes on alone.
void helper_forget() {
  descriptor_close(helper.pipe);
  descriptor_close(helper.status);
  descriptor_close(helper.exited);
  helper.pid = -1;
}

// Gives up a helper that did not become ready. One that answered (its failed
// word, or an end) is given time to exit by itself; one that stayed silent,
// or is in the way of a signal's ending, is killed. Either is reaped.
void helper_refuse(bool answered) {
  descriptor_close(helper.pipe);
  if (helper.pid > 0) {
    int deadline = answered ? deadline_start(HELPER_ENDING_WAIT_MS) : -1;
    if (deadline < 0 || wait_readable(helper.exited, deadline, signal_count()) != Wait::READY)
      kill(helper.pid, SIGKILL);
    descriptor_close(deadline);
    helper_reap();
  }
  helper_forget();
}

// The helper's side of the fork: its descriptors in place, SIGINT and SIGHUP
// blocked, then the helper itself. Only system calls: the parent's memory is shared.
[[noreturn]] void child_exec(const char* path, char* const* argv, int input, int status,
                             int null_fd, bool quiet_errors) {
  dup2(input, 0);
  dup2(null_fd, 1);
  if (quiet_errors) dup2(null_fd, 2);
  // dup2 onto itself would leave close-on-exec set.
  if (status == HELPER_STATUS_FD)
    fcntl(status, F_SETFD, 0);
  else
    dup2(status, HELPER_STATUS_FD);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGHUP);
  sigprocmask(SIG_SETMASK, &blocked, nullptr);
  execv(path, argv);
  _exit(127);
}

// Starts the helper with its pipe and socket; false when it could not be started.
bool helper_start(const char* path, char* const* argv) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return false;
  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return false;
  }
  helper.pipe = pipe_ends[1];
  helper.status = sockets[0];
  int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  bool quiet_errors = isatty(2) == 1;
  // No signal handler may run in the child before it execs.
  sigset_t all, previous;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &previous);
  pid_t pid = null_fd >= 0 ? vfork() : -1;
  if (pid == 0) child_exec(path, argv, pipe_ends[0], sockets[1], null_fd, quiet_errors);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  close(pipe_ends[0]);
  close(sockets[1]);
  if (null_fd >= 0) close(null_fd);
  if (pid < 0) return false;
  helper.pid = pid;
  // glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage, so the system call itself.
  helper.exited = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  return helper.exited >= 0;
}

}  // namespace

int helper_device_open(const char* name, const char* destination, const char* const* options) {
  static char path[PATH_MAX];
  static char* argv[HELPER_OPTIONS_MAX + 4];
  if (!helper_path(name, path, sizeof path) || access(path, X_OK) != 0) return -1;
  int count = 0;
  argv[count++] = path;
  for (int i = 0; options != nullptr && options[i] != nullptr && i < HELPER_OPTIONS_MAX; i++)
    argv[count++] = const_cast<char*>(options[i]);
  argv[count++] = const_cast<char*>(HELPER_DEVICE_OPTION);
  argv[count++] = const_cast<char*>(destination);
  argv[count] = nullptr;

  if (!helper_start(path, argv)) {
    helper_refuse(false);
    return -1;
  }
  int deadline = deadline_start(HELPER_READY_DEADLINE_MS);
  Wait wait = deadline >= 0 ? wait_readable(helper.status, deadline, 0) : Wait::DEADLINE;
  descriptor_close(deadline);
  char word = 0;
  if (wait != Wait::READY) {
    helper_refuse(false);
    return -1;
  }
  if (recv(helper.status, &word, 1, 0) != 1 || word != HELPER_READY) {
    helper_refuse(true);
    return -1;
  }
  return helper.pipe;
}

bool helper_device_is(int fd) {
  return fd >= 0 && fd == helper.pipe;
}

HelperEnd helper_device_commit() {
  send(helper.status, &HELPER_COMMIT, 1, MSG_NOSIGNAL);
  descriptor_close(helper.pipe);
  if (wait_readable(helper.exited, -1, 0) == Wait::SIGNAL) {
    helper_forget();
    return HelperEnd::INTERRUPTED;
  }
  int result = helper_reap();
  helper_forget();
  return WIFEXITED(result) && WEXITSTATUS(result) == 0 ? HelperEnd::DONE : HelperEnd::FAILED;
}

void helper_device_abandon() {
  descriptor_close(helper.pipe);
  int deadline = deadline_start(HELPER_ENDING_WAIT_MS);
  if (deadline >= 0 && wait_readable(helper.exited, deadline, signal_count()) == Wait::READY)
    helper_reap();
  descriptor_close(deadline);
  helper_forget();
}

void helper_device_reset() {
  helper_refuse(false);
}
