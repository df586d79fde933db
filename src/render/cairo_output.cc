// The cairo surfaces of the three formats, and the drawing of a page on them.
#include "render/cairo_output.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

namespace {

constexpr double POINTS_PER_DOT = 72.0 / PAGE_DPI;

// cairo's write callback: the bytes go to the sink. A failure is kept here
// too, since cairo does not report every failed write of a PDF at its end.
cairo_status_t output_write(void* closure, const unsigned char* bytes, unsigned int length) {
  auto* output = static_cast<CairoOutput*>(closure);
  if (output->sink.write(output->sink.context, bytes, length)) return CAIRO_STATUS_SUCCESS;
  if (output->status == CAIRO_STATUS_SUCCESS) output->status = CAIRO_STATUS_WRITE_ERROR;
  return CAIRO_STATUS_WRITE_ERROR;
}

// Records the first failure; true while there is none.
bool status_check(CairoOutput& output, cairo_status_t status) {
  // A success passed in after a failure leaves the failure standing, so the result speaks for the
  // whole output so far.
  if (output.status == CAIRO_STATUS_SUCCESS) output.status = status;
  return output.status == CAIRO_STATUS_SUCCESS;
}

// Draws a text mark: its glyphs where the printer put them, with their text.
void text_draw(cairo_t* cr, const Page& page, const PageMark& mark, RenderFonts& fonts,
               GlyphRun& run) {
  run.glyphs.clear();
  run.text.clear();
  run.clusters.clear();
  for (uint32_t i = mark.first; i < mark.first + mark.count; i++) {
    const PageGlyph& glyph = page.glyphs[i];
    unsigned long index = render_fonts_glyph(fonts, mark.face, glyph.character);
    if (index == 0) continue;  // the face has no such character: it prints as a blank
    run.glyphs.push_back({index, static_cast<double>(glyph.x), static_cast<double>(glyph.y)});
    // Cairo needs the clusters to add up to exactly the bytes and glyphs passed with them. Each
    // character therefore adds its own bytes and one glyph, as {2, 1} for é, and a skipped one
    // adds to none of the three lists.
    run.clusters.push_back({utf8_append(run.text, glyph.character), 1});
  }
  if (run.glyphs.empty()) return;
  cairo_set_font_face(cr, fonts.faces[static_cast<int>(mark.face)].get());
  cairo_set_font_size(cr, mark.size);
  cairo_show_text_glyphs(cr, run.text.data(), static_cast<int>(run.text.size()), run.glyphs.data(),
                         static_cast<int>(run.glyphs.size()), run.clusters.data(),
                         static_cast<int>(run.clusters.size()),
                         static_cast<cairo_text_cluster_flags_t>(0));
}

// A PNG of the page: an opaque white sheet at the output's resolution.
bool png_page(CairoOutput& output, const Page& page) {
  // At 150 dpi the scale is 0.5, and a portrait sheet becomes 1275 by 1650 pixels; adding 0.5
  // rounds to the nearest pixel.
  double scale = output.dpi / PAGE_DPI;
  int width = static_cast<int>(page_width(page) * scale + 0.5);
  int height = static_cast<int>(page_height(page) * scale + 0.5);
  CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (!status_check(output, cairo_surface_status(surface.get()))) return false;
  CairoContext cr(cairo_create(surface.get()));
  // A new RGB24 surface is black, so without this paint the black marks would not show.
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_scale(cr.get(), scale, scale);
  page_draw(cr.get(), page, *output.fonts, output.run);
  if (!status_check(output, cairo_status(cr.get()))) return false;
  cr.reset();
  return status_check(output,
                      cairo_surface_write_to_png_stream(surface.get(), output_write, &output));
}

// An SVG of the page, sized in points.
bool svg_page(CairoOutput& output, const Page& page) {
  CairoSurface surface(cairo_svg_surface_create_for_stream(output_write, &output,
                                                           page_width(page) * POINTS_PER_DOT,
                                                           page_height(page) * POINTS_PER_DOT));
  if (!status_check(output, cairo_surface_status(surface.get()))) return false;
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PT);
  CairoContext cr(cairo_create(surface.get()));
  cairo_scale(cr.get(), POINTS_PER_DOT, POINTS_PER_DOT);
  page_draw(cr.get(), page, *output.fonts, output.run);
  if (!status_check(output, cairo_status(cr.get()))) return false;
  cr.reset();
  // Finishing sends the rest of the SVG to the sink while the page's stream is still open. Left to
  // the surface's destructor, a failed write would come after the status was returned.
  cairo_surface_finish(surface.get());
  return status_check(output, cairo_surface_status(surface.get()));
}

// The next page of the PDF, in the page's own size.
bool pdf_page(CairoOutput& output, const Page& page) {
  cairo_surface_t* surface = output.document.get();
  // The size holds for the current page and must be set before anything is drawn on it; this lets
  // portrait and landscape sheets mix in one PDF.
  cairo_pdf_surface_set_size(surface, page_width(page) * POINTS_PER_DOT,
                             page_height(page) * POINTS_PER_DOT);
  CairoContext cr(cairo_create(surface));
  cairo_scale(cr.get(), POINTS_PER_DOT, POINTS_PER_DOT);
  page_draw(cr.get(), page, *output.fonts, output.run);
  // Ends the page; without it the next page's marks would land on this one.
  cairo_show_page(cr.get());
  if (!status_check(output, cairo_status(cr.get()))) return false;
  return status_check(output, cairo_surface_status(surface));
}

}  // namespace

bool cairo_output_open(CairoOutput& output, RenderFormat format, double dpi, const RenderSink& sink,
                       RenderFonts& fonts) {
  output.format = format;
  output.dpi = dpi;
  output.sink = sink;
  // Only the address is kept, and the PDF surface likewise keeps the address of the output for its
  // callback, so both objects must stay in place until the job is closed.
  output.fonts = &fonts;
  output.pages = 0;
  output.status = CAIRO_STATUS_SUCCESS;
  output.document.reset();
  if (format != RenderFormat::PDF) return true;
  // The portrait size is only a start, as pdf_page sets the size of each page.
  output.document.reset(cairo_pdf_surface_create_for_stream(
      output_write, &output, PAPER_SHORT_SIDE * POINTS_PER_DOT, PAPER_LONG_SIDE * POINTS_PER_DOT));
  cairo_pdf_surface_set_metadata(output.document.get(), CAIRO_PDF_METADATA_CREATOR, "zylpreview");
  return status_check(output, cairo_surface_status(output.document.get()));
}

bool cairo_output_page(CairoOutput& output, const Page& page) {
  // A failure is final: later pages are refused before a stream is opened for them.
  if (output.status != CAIRO_STATUS_SUCCESS) return false;
  int number = output.pages + 1;
  bool done;
  if (output.format == RenderFormat::PDF) {
    done = pdf_page(output, page);
  } else {
    if (output.sink.page_open && !output.sink.page_open(output.sink.context, number))
      return status_check(output, CAIRO_STATUS_WRITE_ERROR);
    done = output.format == RenderFormat::PNG ? png_page(output, page) : svg_page(output, page);
    if (done && output.sink.page_close && !output.sink.page_close(output.sink.context, number))
      done = status_check(output, CAIRO_STATUS_WRITE_ERROR);
  }
  if (done) output.pages = number;
  return done;
}

bool cairo_output_close(CairoOutput& output) {
  if (!output.document) return output.status == CAIRO_STATUS_SUCCESS;
  // The closing objects pass through output_write here, so a sink that fails now is already in the
  // status when it is checked.
  cairo_surface_finish(output.document.get());
  bool done = status_check(output, cairo_surface_status(output.document.get()));
  output.document.reset();
  return done;
}

void page_draw(cairo_t* cr, const Page& page, RenderFonts& fonts, GlyphRun& run) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  // These are the options the fonts were measured with, so drawn glyphs match the measured widths.
  cairo_set_font_options(cr, fonts.options.get());
  for (const PageMark& mark : page.marks) {
    if (mark.kind == PageMarkKind::RECTANGLE) {
      cairo_rectangle(cr, mark.x, mark.y, mark.width, mark.height);
      cairo_fill(cr);
    } else {
      text_draw(cr, page, mark, fonts, run);
    }
  }
}
