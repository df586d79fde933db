// Creating, writing, renaming and removing the output files of a job.
#include "zylpreview/output_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "platform/helper_protocol.h"

namespace {

// Creates or empties one file of the job and remembers it.
bool file_create(OutputFiles& files, const std::string& name) {
  // The descriptor in `files` is overwritten, so the file before must have been closed by then, as
  // sink_page_close does between pages.
  files.fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (files.fd < 0) {
    files.error = errno;
    return false;
  }
  // Only a file that was really opened is listed, since output_files_abandon removes whatever is
  // listed. A file that existed under this name is emptied by O_TRUNC and counts as the job's own.
  files.created.push_back(name);
  return true;
}

// Closes the file being written; a failed close (a full disk seen late) counts.
bool file_close(OutputFiles& files) {
  // Nothing open counts as success: output_files_finish calls this again after the last page's
  // file may have been closed already.
  if (files.fd < 0) return true;
  int result = close(files.fd);
  files.fd = -1;
  // Keeps an earlier error, which tells the cause better than a failed close after it.
  if (result != 0 && files.error == 0) files.error = errno;
  return result == 0;
}

bool sink_write(void* context, const unsigned char* bytes, unsigned int length) {
  auto& files = *static_cast<OutputFiles*>(context);
  // write may take only part of the bytes, so the loop goes on with the rest. A result of 0 is
  // reported as ENOSPC rather than tried again without end.
  while (length > 0) {
    ssize_t written = write(files.fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      files.error = written < 0 ? errno : ENOSPC;
      return false;
    }
    bytes += written;
    length -= static_cast<unsigned int>(written);
  }
  return true;
}

// Page 1's file was created at the open; each further page gets its own.
bool sink_page_open(void* context, int number) {
  auto& files = *static_cast<OutputFiles*>(context);
  if (number == 1) return true;
  return file_create(files, output_page_name(files.path, number));
}

bool sink_page_close(void* context, int) {
  return file_close(*static_cast<OutputFiles*>(context));
}

}  // namespace

bool output_format_from_name(const std::string& path, RenderFormat& format) {
  switch (virtual_printer_of(path.c_str())) {
    case VirtualPrinter::PDF:
      format = RenderFormat::PDF;
      return true;
    case VirtualPrinter::PNG:
      format = RenderFormat::PNG;
      return true;
    case VirtualPrinter::SVG:
      format = RenderFormat::SVG;
      return true;
    case VirtualPrinter::NONE:
      break;
  }
  return false;
}

std::string output_page_name(const std::string& path, int number) {
  // Every accepted extension is four characters with its dot, so "Week.PNG" with page 1 splits at
  // 4 into "Week-1.PNG". The path must have passed output_format_from_name; a shorter one would
  // make the subtraction wrap around.
  size_t dot = path.size() - 4;
  return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

bool output_files_open(OutputFiles& files) {
  if (files.format == RenderFormat::PDF) return file_create(files, files.path);
  return file_create(files, output_page_name(files.path, 1));
}

RenderSink output_files_sink(OutputFiles& files) {
  RenderSink sink;
  // The sink keeps a pointer, so `files` must stay in place and outlive the job that writes
  // through it.
  sink.context = &files;
  sink.write = sink_write;
  sink.page_open = sink_page_open;
  sink.page_close = sink_page_close;
  return sink;
}

bool output_files_finish(OutputFiles& files, int pages) {
  // Closing comes first because a write error may show only here, and the file must not take its
  // final name before that.
  if (!file_close(files)) return false;
  if (pages == 0) {
    // The first file was created before any page was known, so a job without pages has one to
    // remove.
    output_files_abandon(files);
    return true;
  }
  // created[0] is the "-1" file. When the rename fails it is still listed, so the caller's
  // output_files_abandon removes it.
  if (files.format != RenderFormat::PDF && pages == 1 &&
      rename(files.created[0].c_str(), files.path.c_str()) != 0) {
    files.error = errno;
    return false;
  }
  return true;
}

void output_files_abandon(OutputFiles& files) {
  // The result of close does not matter for a file about to be removed. `error` stays as it was,
  // and clearing the list makes a second call harmless.
  if (files.fd >= 0) close(files.fd);
  files.fd = -1;
  for (const std::string& name : files.created) unlink(name.c_str());
  files.created.clear();
}
