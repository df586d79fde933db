// The private scheduler itself: it starts, takes a raw queue, and a job sent
// with the ordinary lp command reaches the queue's socket unchanged.
#include "testing/cups_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/program_run.h"
#include "testing/socket_listener.h"

namespace {

TEST(CupsServer, RawQueueSendsTheJobUnchanged) {
  SocketListener printer;
  CupsServer server;
  server.add_queue("Office", printer.uri());
  std::string job;
  for (int i = 0; i < 3 * 256; i++) job += static_cast<char>(i);
  std::string path =
      (std::filesystem::temp_directory_path() / ("zyl-lp-" + std::to_string(getpid()) + ".prn"))
          .string();
  std::ofstream(path, std::ios::binary) << job;

  ProgramOptions options;
  options.environment = server.client_environment();
  ProgramResult lp = run_program("/usr/bin/lp", {"-d", "office", path}, options);
  std::filesystem::remove(path);
  ASSERT_EQ(lp.status, 0) << lp.error;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(printer.jobs()[0], job);
}

TEST(CupsServer, StoppedServerRefuses) {
  CupsServer server;
  server.stop();
  ProgramOptions options;
  options.environment = server.client_environment();
  ProgramResult lpstat = run_program("/usr/bin/lpstat", {"-r"}, options);
  EXPECT_EQ(lpstat.output, "scheduler is not running\n");
}

}  // namespace
