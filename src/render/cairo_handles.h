// Owners for the cairo and fontconfig objects of render/: each is released by
// its library's own destroy function on every path.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>

// Calls the library's destroy function for the object.
template <auto Destroy>
struct LibraryDeleter {
  template <typename T>
  void operator()(T* object) const {
    Destroy(object);
  }
};

using CairoSurface = std::unique_ptr<cairo_surface_t, LibraryDeleter<cairo_surface_destroy>>;
using CairoContext = std::unique_ptr<cairo_t, LibraryDeleter<cairo_destroy>>;
using CairoFontFace = std::unique_ptr<cairo_font_face_t, LibraryDeleter<cairo_font_face_destroy>>;
using CairoScaledFont =
    std::unique_ptr<cairo_scaled_font_t, LibraryDeleter<cairo_scaled_font_destroy>>;
using CairoFontOptions =
    std::unique_ptr<cairo_font_options_t, LibraryDeleter<cairo_font_options_destroy>>;
using FcPatternHandle = std::unique_ptr<FcPattern, LibraryDeleter<FcPatternDestroy>>;
