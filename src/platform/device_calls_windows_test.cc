// Device writes over the Windows calls: pipes that take everything, refuse
// everything (no reader) or take nothing (full), and a blocked write that an
// ending signal cuts short.
#include "platform/device_calls.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/device_write.h"
#include "platform/signals.h"
#include "testing/test_console.h"

namespace {

struct Pipe {
  int reading;
  int writing;
};

// An anonymous pipe of the system's own size, as descriptors.
Pipe make_pipe() {
  HANDLE reading, writing;
  EXPECT_TRUE(CreatePipe(&reading, &writing, nullptr, 0));
  return {_open_osfhandle(reinterpret_cast<intptr_t>(reading), _O_RDONLY),
          _open_osfhandle(reinterpret_cast<intptr_t>(writing), 0)};
}

// Everything the pipe holds now, read without waiting.
std::string drain(int fd) {
  HANDLE pipe = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  std::string bytes;
  char chunk[4096];
  DWORD held = 0, count = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &held, nullptr) && held > 0 &&
         ReadFile(pipe, chunk, sizeof chunk, &count, nullptr) && count > 0)
    bytes.append(chunk, count);
  return bytes;
}

TEST(DeviceCallsWindows, WritesEveryByte) {
  Pipe pipe = make_pipe();
  size_t written = 0;
  EXPECT_EQ(device_write_all(pipe.writing, "\033E\f", 3, &written), DEVICE_WRITE_DONE);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(device_finish(pipe.writing), DEVICE_WRITE_DONE);
  EXPECT_EQ(drain(pipe.reading), "\033E\f");
  _close(pipe.reading);
}

TEST(DeviceCallsWindows, APipeWithNoReaderFails) {
  Pipe pipe = make_pipe();
  _close(pipe.reading);
  size_t written = 99;
  EXPECT_EQ(device_write_all(pipe.writing, "abc", 3, &written), DEVICE_WRITE_FAILED);
  EXPECT_EQ(written, 0u);
  device_close(pipe.writing);
}

// The ending's flush makes the pipe take what it can at once: a full pipe
// after a signal takes nothing, and the flush returns.
TEST(DeviceCallsWindows, EndingFlushOnAFullPipeAfterASignalReturnsAtOnce) {
  test_console_reset();
  Pipe pipe = make_pipe();
  device_call_nonblocking(pipe.writing);
  std::string filling(4096, 'f');
  size_t count = 0;
  size_t filled = 0;
  while (device_call_write(pipe.writing, filling.data(), 1, &count) == DeviceCall::WROTE)
    filled += count;
  ASSERT_GT(filled, 0u);
  EXPECT_EQ(device_call_write(pipe.writing, "x", 1, &count), DeviceCall::WOULD_BLOCK);
  deliver_signal(PendingSignal::TERMINATE);
  device_write_ending(pipe.writing, "late", 4);
  signals_reset();
  device_close(pipe.writing);
  EXPECT_EQ(drain(pipe.reading).size(), filled);
  _close(pipe.reading);
}

struct Blocked {
  HANDLE writer;       // the thread whose write is held up
  volatile LONG done;  // set once its write returned
};

// Ctrl-C from a thread of its own, as the system delivers it; then, as the
// handler's own cancel may come before the write is held up, the writer's
// I/O is cancelled again until its write has returned.
DWORD WINAPI interrupt_writer(void* argument) {
  auto* blocked = static_cast<Blocked*>(argument);
  deliver_signal(PendingSignal::INTERRUPT);
  while (InterlockedCompareExchange(&blocked->done, 0, 0) == 0) {
    CancelSynchronousIo(blocked->writer);
    Sleep(1);
  }
  return 0;
}

// A write held up by a device that takes nothing is cut short once Ctrl-C is
// pending: interrupted, not failed.
TEST(DeviceCallsWindows, AHeldUpWriteIsInterruptedBySignal) {
  test_console_reset();
  signals_install();
  Pipe pipe = make_pipe();
  std::string job(1 << 20, 'j');  // far more than the pipe holds
  Blocked blocked = {nullptr, 0};
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &blocked.writer, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  HANDLE thread = CreateThread(nullptr, 0, interrupt_writer, &blocked, 0, nullptr);
  size_t written = 0;
  DeviceWriteStatus status = device_write_all(pipe.writing, job.data(), job.size(), &written);
  InterlockedExchange(&blocked.done, 1);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(blocked.writer);
  EXPECT_EQ(status, DEVICE_WRITE_INTERRUPTED);
  EXPECT_LT(written, job.size());
  EXPECT_EQ(signal_pending(), PendingSignal::INTERRUPT);
  signals_reset();
  device_close(pipe.writing);
  _close(pipe.reading);
}

}  // namespace
