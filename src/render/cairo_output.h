// Drawing finished pages with cairo: one PDF for the whole job, or one PNG or
// SVG a page. The bytes go to a sink, so that a job can go to a file or to a
// print server alike.
#pragma once

#include <string>
#include <vector>

#include "render/cairo_handles.h"
#include "render/fonts.h"
#include "render/page.h"

enum class RenderFormat : uint8_t { PDF, PNG, SVG };

// Where the rendered bytes go: one stream for a PDF; for PNG and SVG a stream
// a page, opened before its bytes and closed after them.
struct RenderSink {
  void* context = nullptr;
  // Writes bytes to the current stream; false when they could not be written.
  bool (*write)(void* context, const unsigned char* bytes, unsigned int length) = nullptr;
  // PNG and SVG only: the stream of page `number` (1 up) begins, or is complete.
  bool (*page_open)(void* context, int number) = nullptr;
  bool (*page_close)(void* context, int number) = nullptr;
};

// A glyph run as cairo takes it: glyphs, their text and the clusters between them.
struct GlyphRun {
  std::vector<cairo_glyph_t> glyphs;
  std::string text;
  std::vector<cairo_text_cluster_t> clusters;
};

struct CairoOutput {
  RenderFormat format = RenderFormat::PDF;
  double dpi = 150;  // PNG only
  RenderSink sink;
  RenderFonts* fonts = nullptr;
  CairoSurface document;                         // PDF: the job's one surface
  int pages = 0;                                 // pages drawn
  cairo_status_t status = CAIRO_STATUS_SUCCESS;  // the first failure, if any
  GlyphRun run;                                  // room reused from run to run
};

// The PNG resolution when none is asked for, and the range a user may ask.
constexpr double RENDER_PNG_DPI = 150;
constexpr double RENDER_DPI_MIN = 10;
constexpr double RENDER_DPI_MAX = 600;

// Prepares the output; for a PDF the document is begun (nothing is written
// before the first page). False when cairo cannot make it.
bool cairo_output_open(CairoOutput& output, RenderFormat format, double dpi, const RenderSink& sink,
                       RenderFonts& fonts);
// Draws a page and sends it on; false when drawing or writing failed.
bool cairo_output_page(CairoOutput& output, const Page& page);
// Finishes the document (a PDF's closing objects); false when that failed.
bool cairo_output_close(CairoOutput& output);
// Draws the page's marks in black on a context whose user space is in paper dots.
void page_draw(cairo_t* cr, const Page& page, RenderFonts& fonts, GlyphRun& run);
