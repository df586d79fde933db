// Arbitrary bytes as a PCL job: read by the virtual LaserJet, each finished
// page drawn with the real faces on a small image surface.
#include <cstdlib>
#include <string>

#include "render/cairo_output.h"
#include "render/pcl_interpreter.h"

namespace {

// What every input draws with, made once: the faces and a sheet at 30 dpi.
struct Drawing {
  RenderFonts fonts;
  GlyphRun run;
  CairoSurface sheet;
};

Drawing& drawing() {
  static Drawing* made = [] {
    auto* d = new Drawing;
    std::string error;
    if (!render_fonts_load(d->fonts, error)) abort();
    d->sheet.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 330, 330));
    return d;
  }();
  return *made;
}

bool page_draw_small(void* context, const Page& page) {
  Drawing& d = *static_cast<Drawing*>(context);
  CairoContext cr(cairo_create(d.sheet.get()));
  cairo_scale(cr.get(), 0.1, 0.1);
  page_draw(cr.get(), page, d.fonts, d.run);
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) __builtin_trap();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Drawing& d = drawing();
  PclInterpreter interpreter;
  pcl_interpreter_start(interpreter, &d.fonts.widths, page_draw_small, &d);
  pcl_interpreter_feed(interpreter, data, size);
  pcl_interpreter_finish(interpreter);
  return 0;
}
