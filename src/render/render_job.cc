// The helpers' entry point: PCL in, drawn pages out.
#include "render/render_job.h"

#include <cstdint>

namespace {

// The interpreter's sink: each finished page is drawn on the output.
bool page_to_output(void* context, const Page& page) {
  return cairo_output_page(*static_cast<CairoOutput*>(context), page);
}

}  // namespace

bool render_job_open(RenderJob& job, RenderFormat format, double dpi, const RenderSink& sink,
                     std::string& error) {
  // The faces come first because both the output and the interpreter below are handed parts of
  // job.fonts.
  if (!render_fonts_load(job.fonts, error)) return false;
  if (!cairo_output_open(job.output, format, dpi, sink, job.fonts)) {
    error = render_job_error(job);
    return false;
  }
  // The interpreter is handed addresses inside the job, so the job must stay where it is until it
  // is finished.
  pcl_interpreter_start(job.interpreter, &job.fonts.widths, page_to_output, &job.output);
  return true;
}

bool render_job_feed(RenderJob& job, const void* bytes, size_t length) {
  return pcl_interpreter_feed(job.interpreter, static_cast<const uint8_t*>(bytes), length);
}

bool render_job_finish(RenderJob& job) {
  // The interpreter ends before the output closes, since its last page may still be drawn through
  // page_to_output. Two separate results make sure the output is closed even when the interpreter
  // reports failure.
  bool pages_done = pcl_interpreter_finish(job.interpreter);
  bool closed = cairo_output_close(job.output);
  return pages_done && closed;
}

int render_job_pages(const RenderJob& job) {
  return job.output.pages;
}

std::string render_job_error(const RenderJob& job) {
  return cairo_status_to_string(job.output.status);
}
