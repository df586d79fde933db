// The files a rendered job goes to: NAME.pdf for a PDF; NAME-1.png,
// NAME-2.png ... for PNG and SVG, a one-page job renamed to NAME.png at the
// end. A job that fails leaves none of its files behind.
#pragma once

#include <string>
#include <vector>

#include "render/cairo_output.h"

struct OutputFiles {
  std::string path;  // as given
  RenderFormat format = RenderFormat::PDF;
  int fd = -1;                       // the file being written
  std::vector<std::string> created;  // every file of the job so far
  int error = 0;                     // errno of the first failure
};

// The format an output name asks for by its extension (.pdf, .png, .svg in
// any case, as zylreport tells its virtual printers); false for any other name.
bool output_format_from_name(const std::string& path, RenderFormat& format);
// The name of page `number` of a PNG or SVG job: NAME-number.ext.
std::string output_page_name(const std::string& path, int number);
// Creates the job's first file (the PDF, or the first page's file), so that
// a name that cannot be written fails before any page; false with errno kept.
bool output_files_open(OutputFiles& files);
// The sink that writes the rendered bytes into the files.
RenderSink output_files_sink(OutputFiles& files);
// Ends a job of `pages` pages that was written whole: the last file is closed
// (its close checked), an empty job's files removed, a one-page PNG or SVG
// renamed to the name itself. False with errno kept when that failed.
bool output_files_finish(OutputFiles& files, int pages);
// Ends a failed job: every file it created is removed.
void output_files_abandon(OutputFiles& files);
