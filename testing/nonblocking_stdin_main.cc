// Runs a program with its standard input left non-blocking, as an earlier
// program may leave a terminal, and tells afterwards whether the program gave
// it back that way: nonblocking_stdin PROGRAM [WORD]...
#include <fcntl.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int flags = fcntl(STDIN_FILENO, F_GETFL);
  if (flags < 0 || fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK) != 0) return 2;
  pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return 2;
  bool given_back = (fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK) != 0;
  fcntl(STDIN_FILENO, F_SETFL, flags);  // whatever reads the terminal next finds it as it was
  printf("standard input %s\n", given_back ? "non-blocking again" : "left blocking");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
