// A PCL job rendered to pages: the faces, the virtual LaserJet and the cairo
// output together. The one entry point for the helper programs:
//
//   RenderJob job;
//   render_job_open(job, RenderFormat::PDF, 0, sink, error);
//   render_job_feed(job, bytes, length);  // as the job's bytes arrive
//   render_job_finish(job);               // the last page, and the PDF's end
#pragma once

#include <cstddef>
#include <string>

#include "render/cairo_output.h"
#include "render/fonts.h"
#include "render/pcl_interpreter.h"

struct RenderJob {
  RenderFonts fonts;
  PclInterpreter interpreter;
  CairoOutput output;

  RenderJob() = default;
  RenderJob(const RenderJob&) = delete;
  RenderJob& operator=(const RenderJob&) = delete;
};

// Loads the faces and opens the output in `format` (dpi for PNG). False, with
// a message in `error`, when a face is missing or cairo cannot begin.
bool render_job_open(RenderJob& job, RenderFormat format, double dpi, const RenderSink& sink,
                     std::string& error);
// Reads the next bytes of the job, drawing each page as it is finished; false
// once drawing or writing a page has failed.
bool render_job_feed(RenderJob& job, const void* bytes, size_t length);
// Ends the job: a last page with marks is drawn, and a PDF is finished. False
// when anything failed; what the sink received is then not a whole document.
bool render_job_finish(RenderJob& job);
// The pages drawn so far.
int render_job_pages(const RenderJob& job);
// What failed, for a message: cairo's words for its status.
std::string render_job_error(const RenderJob& job);
