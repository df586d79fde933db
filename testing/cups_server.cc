// The private scheduler of the tests, cupsd in the foreground. Its port is
// one the kernel gives as free, held bound (with SO_REUSEADDR, as cupsd binds
// it, but not listening) until cupsd listens on it, so that no other test
// takes it meanwhile. cupsd runs as root where the tests do, and its backends
// as `lp`, so the folder is readable by all. Its D-Bus notices go nowhere.
#include "testing/cups_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "testing/program_run.h"

namespace fs = std::filesystem;

namespace {

// How long the server may take to answer, generous for loaded sanitizer runs.
constexpr auto kDeadline = std::chrono::seconds(30);

// cupsd.conf after its Listen line: no browsing, no web interface, every
// operation allowed from this machine without authentication.
constexpr char kServerSettings[] =
    "Browsing No\n"
    "BrowseLocalProtocols none\n"
    "WebInterface No\n"
    "DefaultAuthType None\n"
    "<Location />\n  Order allow,deny\n  Allow localhost\n</Location>\n"
    "<Policy default>\n"
    "  JobPrivateAccess all\n  JobPrivateValues none\n"
    "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
    "  <Limit All>\n    Order allow,deny\n    Allow localhost\n  </Limit>\n"
    "</Policy>\n";

// cups-files.conf: every place the scheduler writes, inside the private folder.
constexpr std::pair<const char*, const char*> kFolders[] = {
    {"ServerRoot", ""},
    {"RequestRoot", "/spool"},
    {"CacheDir", "/cache"},
    {"StateDir", "/state"},
    {"TempDir", "/tmp"},
    {"AccessLog", "/log/access_log"},
    {"ErrorLog", "/log/error_log"},
    {"PageLog", "/log/page_log"},
    {"ServerKeychain", "/ssl"},
};

// A socket holding a free port of 127.0.0.1 without listening on it; *port
// receives the port.
int port_reserve(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot bind a port of 127.0.0.1");
  *port = ntohs(address.sin_port);
  return fd;
}

// Writes a text file.
void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Makes a folder readable and searchable by every user.
void make_open_folder(const fs::path& path) {
  fs::create_directories(path);
  chmod(path.c_str(), 0755);
}

}  // namespace

CupsServer::CupsServer() {
  std::string pattern = (fs::temp_directory_path() / "zyl-cups-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  folder_ = pattern;
  make_open_folder(folder_);
  for (const char* sub : {"spool", "cache", "state", "tmp", "log", "ssl", "home"})
    make_open_folder(fs::path(folder_) / sub);

  int reserved = port_reserve(&port_);
  std::string config = folder_ + "/cupsd.conf";
  std::string files = folder_ + "/cups-files.conf";
  write_file(config,
             "LogLevel warn\nListen 127.0.0.1:" + std::to_string(port_) + "\n" + kServerSettings);
  std::string places;
  for (const auto& [setting, place] : kFolders) places += setting + (" " + folder_) + place + "\n";
  write_file(files, places);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, 0);
    dup2(quiet, 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zylreport-tests/bus", 1);
    execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", config.c_str(), "-s", files.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }

  // lpstat -r says the scheduler is running once cupsd listens and serves.
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (client("/usr/bin/lpstat", {"-r"}) != "scheduler is running\n") {
    if (std::chrono::steady_clock::now() > deadline || waitpid(pid_, nullptr, WNOHANG) == pid_) {
      std::string log = error_log();
      close(reserved);
      stop();
      throw std::runtime_error("cupsd does not answer: " + log);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  close(reserved);
}

CupsServer::~CupsServer() {
  stop();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

void CupsServer::add_queue(const std::string& name, const std::string& device_uri,
                           const std::string& model) {
  // The socket backend asks the printer for its supply levels over SNMP
  // unless told not to; no test printer answers SNMP.
  int status = 1;
  std::string output =
      client("/usr/sbin/lpadmin",
             {"-p", name, "-E", "-v", device_uri + "/?snmp=false", "-m", model}, &status);
  if (status != 0) throw std::runtime_error("lpadmin failed: " + output + error_log());
}

void CupsServer::set_default(const std::string& name) {
  int status = 1;
  std::string output = client("/usr/sbin/lpadmin", {"-d", name}, &status);
  if (status != 0) throw std::runtime_error("lpadmin -d failed: " + output);
}

void CupsServer::stop() {
  if (pid_ < 0) return;
  // cupsd can miss a SIGTERM that comes just before it waits (for a second)
  // on its sockets, so it is told again until it has gone.
  kill(pid_, SIGCONT);
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  do {
    kill(pid_, std::chrono::steady_clock::now() < deadline ? SIGTERM : SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (waitpid(pid_, nullptr, WNOHANG) == 0);
  pid_ = -1;
}

void CupsServer::freeze() {
  kill(pid_, SIGSTOP);
}

void CupsServer::thaw() {
  kill(pid_, SIGCONT);
}

std::vector<std::string> CupsServer::client_environment() const {
  return {"CUPS_SERVER=127.0.0.1:" + std::to_string(port_), "HOME=" + folder_ + "/home", "LPDEST",
          "PRINTER"};
}

std::vector<ServerJob> CupsServer::jobs() const {
  std::vector<ServerJob> list;
  http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                              30000, nullptr);
  if (http == nullptr) throw std::runtime_error("cannot reach the test server");
  cups_job_t* jobs = nullptr;
  int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < count; i++)
    list.push_back(
        {jobs[i].id, jobs[i].title, ippEnumString("job-state", jobs[i].state), jobs[i].format});
  cupsFreeJobs(count, jobs);
  httpClose(http);
  std::sort(list.begin(), list.end(),
            [](const ServerJob& a, const ServerJob& b) { return a.id < b.id; });
  return list;
}

std::string CupsServer::error_log() const {
  return log_text("error_log");
}

std::string CupsServer::access_log() const {
  return log_text("access_log");
}

std::string CupsServer::log_text(const std::string& name) const {
  std::ifstream in(fs::path(folder_) / "log" / name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string CupsServer::client(const std::string& program, const std::vector<std::string>& words,
                               int* status) const {
  ProgramOptions options;
  options.environment = client_environment();
  ProgramResult result = run_program(program, words, options);
  if (status != nullptr) *status = result.status;
  return result.output + result.error;
}
