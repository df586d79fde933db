// The printer's two faces, found through fontconfig by name: Nimbus Mono PS,
// which has Courier's metrics, and Nimbus Sans for the proportional text.
#pragma once

#include <string>
#include <unordered_map>

#include "render/advance_widths.h"
#include "render/cairo_handles.h"
#include "render/page.h"

struct RenderFonts {
  CairoFontFace faces[2];       // indexed by PageFace
  CairoScaledFont measures[2];  // each face at an em of 1000: glyph lookup and widths
  CairoFontOptions options;     // no hinting: glyphs stand where the printer puts them
  FaceWidths widths{};          // the sans face's widths for the symbol sets' upper halves
  std::unordered_map<char32_t, unsigned long> glyphs[2];  // characters looked up so far
};

// The family names asked of fontconfig, indexed by PageFace.
constexpr const char* RENDER_FONT_FAMILIES[2] = {"Nimbus Mono PS", "Nimbus Sans"};

// Loads both faces. False, with a message in `error`, when fontconfig gives
// another family for either (a substitute would silently change the pages).
bool render_fonts_load(RenderFonts& fonts, std::string& error);
// The glyph of a character in a face, or 0 when the face has none.
unsigned long render_fonts_glyph(RenderFonts& fonts, PageFace face, char32_t character);
// Appends a character of the Basic Multilingual Plane (every symbol set character) to
// `text` as UTF-8; gives the number of bytes added.
int utf8_append(std::string& text, char32_t character);
