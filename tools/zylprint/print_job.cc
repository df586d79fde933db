// The job's way to each kind of destination.
#include "zylprint/print_job.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <initializer_list>

#include "zylprint/socket_printer.h"

namespace {

// An unnamed temporary file for a held job, in TMPDIR or /tmp.
int held_file_create(std::string* error) {
  const char* folder = getenv("TMPDIR");
  std::string path =
      std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/zylprint-XXXXXX";
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot hold the job: " + path + ": " + strerror(errno);
    return -1;
  }
  unlink(path.c_str());
  return fd;
}

// Writes all bytes to a file.
bool file_write(int fd, const char* bytes, size_t length, std::string* error) {
  while (length > 0) {
    ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      *error = std::string("cannot hold the job: ") + strerror(errno);
      return false;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

// Writes bytes of the document to where it goes: streamed to a CUPS queue,
// or into the held job.
bool document_write(PrintJob* job, const char* bytes, size_t length, std::string* error) {
  if (job->address.scheme == AddressScheme::CUPS)
    return cups_document_write(&job->cups, bytes, length, error);
  return file_write(job->held_fd, bytes, length, error);
}

// The rendered PDF's bytes, as the virtual printer writes them. A job being
// dropped takes none: cairo writes the rest of an unfinished PDF as it is
// destroyed.
bool rendered_write(void* context, const unsigned char* bytes, unsigned int length) {
  auto* job = static_cast<PrintJob*>(context);
  if (job->dropped) return false;
  return document_write(job, reinterpret_cast<const char*>(bytes), length, &job->send_error);
}

// Puts the virtual printer in front of the document.
bool render_open(PrintJob* job, std::string* error) {
  job->render = std::make_unique<RenderJob>();
  RenderSink sink;
  sink.context = job;
  sink.write = rendered_write;
  std::string why;
  if (render_job_open(*job->render, RenderFormat::PDF, 0, sink, why)) return true;
  *error = "cannot render the job as PDF: " + why;
  return false;
}

// What made rendering fail: the sending, or cairo.
std::string render_failure(const PrintJob& job) {
  if (!job.send_error.empty()) return job.send_error;
  return "cannot render the job as PDF: " + render_job_error(*job.render);
}

// Sends the held job to an IPP printer as one job of one document.
bool ipp_job_send(PrintJob* job, std::string* error) {
  CupsPrinter* printer = &job->cups;
  if (!cups_printer_reconnect(printer, error) || !cups_job_create(printer, job->title, error) ||
      !cups_document_start(printer, job->format.mime, job->title, error))
    return false;
  if (lseek(job->held_fd, 0, SEEK_SET) != 0) {
    *error = std::string("cannot read the held job: ") + strerror(errno);
    return false;
  }
  char chunk[65536];
  for (;;) {
    ssize_t count = read(job->held_fd, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      *error = std::string("cannot read the held job: ") + strerror(errno);
      return false;
    }
    if (count == 0) break;
    if (!cups_document_write(printer, chunk, static_cast<size_t>(count), error)) return false;
  }
  return cups_document_finish(printer, error);
}

// Releases everything the job holds.
void print_job_close(PrintJob* job) {
  job->render.reset();
  cups_printer_close(&job->cups);
  for (int* fd : {&job->socket_fd, &job->held_fd}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

}  // namespace

bool print_job_open(PrintJob* job, std::string* error) {
  DestinationTraits traits = {};
  if (job->address.scheme == AddressScheme::SOCKET) {
    job->socket_fd = socket_printer_connect(job->address.host, job->address.port,
                                            job->deadlines.connect_ms, error);
    if (job->socket_fd < 0) return false;
    traits.raw_port = true;
  } else {
    job->cups.address = job->address;
    job->cups.connect_ms = job->deadlines.connect_ms;
    job->cups.io_seconds = job->deadlines.stall_ms / 1000.0;
    if (!cups_printer_open(&job->cups, &traits, error)) {
      print_job_close(job);
      return false;
    }
  }
  job->format = document_format_choose(job->address.format, traits);
  bool opened;
  if (job->address.scheme == AddressScheme::CUPS) {
    opened = cups_job_create(&job->cups, job->title, error) &&
             cups_document_start(&job->cups, job->format.mime, job->title, error);
  } else {
    job->held_fd = held_file_create(error);
    opened = job->held_fd >= 0;
  }
  if (opened && job->format.pdf) opened = render_open(job, error);
  if (!opened) print_job_cancel(job);
  return opened;
}

bool print_job_write(PrintJob* job, const char* bytes, size_t length, std::string* error) {
  if (job->render == nullptr) return document_write(job, bytes, length, error);
  if (render_job_feed(*job->render, bytes, length)) return true;
  *error = render_failure(*job);
  return false;
}

bool print_job_commit(PrintJob* job, std::string* error) {
  bool sent = false;
  if (job->render != nullptr && !render_job_finish(*job->render)) {
    *error = render_failure(*job);
    print_job_cancel(job);
    return false;
  }
  switch (job->address.scheme) {
    case AddressScheme::CUPS:
      sent = cups_document_finish(&job->cups, error);
      break;
    case AddressScheme::SOCKET:
      sent = socket_printer_send(job->socket_fd, job->held_fd, job->deadlines.stall_ms, error);
      break;
    case AddressScheme::IPP:
    case AddressScheme::IPPS:
      sent = ipp_job_send(job, error);
      break;
  }
  if (!sent) cups_job_cancel(&job->cups);
  print_job_close(job);
  return sent;
}

void print_job_cancel(PrintJob* job) {
  job->dropped = true;
  cups_job_cancel(&job->cups);
  print_job_close(job);
}
