// Finding the faces through fontconfig, and their glyphs and widths through cairo.
#include "render/fonts.h"

#include <cairo-ft.h>

#include <cmath>

#include "render/symbol_set.h"

namespace {

// True when fontconfig's match carries the family asked for among its names.
bool pattern_has_family(FcPattern* pattern, const char* family) {
  FcChar8* name = nullptr;
  // A font can carry several family names, so the index runs until fontconfig has no more. The
  // name belongs to the pattern and is not freed.
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; i++)
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
  return false;
}

// The regular face of the family, or an empty handle when fontconfig gives another.
CairoFontFace face_find(const char* family) {
  FcPatternHandle pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must come before the match: the first applies the configuration's rules,
  // the second fills in what is still unset.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  FcPatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
  // Fontconfig answers with the nearest font it has even when the family is absent, so a match
  // alone proves nothing and its names are compared.
  if (!match || !pattern_has_family(match.get(), family)) return nullptr;
  CairoFontFace face(cairo_ft_font_face_create_for_pattern(match.get()));
  // Cairo reports failure through an error object, not a null pointer, so the status has to be
  // asked.
  if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return face;
}

// The face at an em of 1000 units, with the given options.
CairoScaledFont measure_create(cairo_font_face_t* face, const cairo_font_options_t* options) {
  cairo_matrix_t size, identity;
  // With an em of 1000 units and no further transform, an advance reads directly as thousandths of
  // the em.
  cairo_matrix_init_scale(&size, 1000, 1000);
  cairo_matrix_init_identity(&identity);
  return CairoScaledFont(cairo_scaled_font_create(face, &size, &identity, options));
}

// The advance of each upper-half character of both symbol sets in the sans face.
void widths_measure(RenderFonts& fonts) {
  for (SymbolSet set : {SymbolSet::ROMAN_8, SymbolSet::PC_8}) {
    for (int byte = 128; byte < 256; byte++) {
      char32_t character = symbol_set_character(set, static_cast<uint8_t>(byte));
      // A byte with no character in the set, or no glyph in the face, keeps width 0 and does not
      // move the cursor.
      unsigned long glyph = character ? render_fonts_glyph(fonts, PageFace::SANS, character) : 0;
      uint16_t width = 0;
      if (glyph != 0) {
        cairo_glyph_t one = {glyph, 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(fonts.measures[1].get(), &one, 1, &extents);
        // An advance of 556, for example, makes advance_width_proportional give 28 dots at 12
        // points: 0.556 * 12 * 300 / 72 is 27.8, rounded.
        width = static_cast<uint16_t>(std::lround(extents.x_advance));
      }
      fonts.widths.upper[static_cast<int>(set)][byte - 128] = width;
    }
  }
}

}  // namespace

bool render_fonts_load(RenderFonts& fonts, std::string& error) {
  fonts.options.reset(cairo_font_options_create());
  // Hinted metrics would round advances to whole device units; the options must be set before the
  // measures are created from them.
  cairo_font_options_set_hint_metrics(fonts.options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fonts.options.get(), CAIRO_HINT_STYLE_NONE);
  for (int face = 0; face < 2; face++) {
    fonts.faces[face] = face_find(RENDER_FONT_FAMILIES[face]);
    if (!fonts.faces[face]) {
      error = std::string("fontconfig has no ") + RENDER_FONT_FAMILIES[face] +
              " (fonts-urw-base35); another face would change the pages";
      return false;
    }
    fonts.measures[face] = measure_create(fonts.faces[face].get(), fonts.options.get());
    if (cairo_scaled_font_status(fonts.measures[face].get()) != CAIRO_STATUS_SUCCESS) {
      error = std::string("cannot load ") + RENDER_FONT_FAMILIES[face];
      return false;
    }
    // Glyph numbers belong to one face, so those remembered from an earlier load must not outlive
    // it.
    fonts.glyphs[face].clear();
  }
  // Looks up glyphs through the sans measure and its cache, so it has to follow the loop.
  widths_measure(fonts);
  return true;
}

unsigned long render_fonts_glyph(RenderFonts& fonts, PageFace face, char32_t character) {
  auto& known = fonts.glyphs[static_cast<int>(face)];
  auto found = known.find(character);
  if (found != known.end()) return found->second;
  std::string text;
  utf8_append(text, character);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  unsigned long glyph = 0;
  // A null glyph pointer makes cairo allocate the array, which is freed below. A character that
  // does not come out as exactly one glyph counts as missing.
  if (cairo_scaled_font_text_to_glyphs(fonts.measures[static_cast<int>(face)].get(), 0, 0,
                                       text.data(), static_cast<int>(text.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count == 1)
    glyph = glyphs[0].index;
  cairo_glyph_free(glyphs);
  // A 0 is remembered too, so a missing character is looked up only once for each face.
  known.emplace(character, glyph);
  return glyph;
}

int utf8_append(std::string& text, char32_t character) {
  size_t before = text.size();
  if (character < 0x80) {
    text += static_cast<char>(character);
  } else if (character < 0x800) {
    // Two bytes carry 5 and 6 bits: é, 0xE9, becomes 0xC3 0xA9.
    text += static_cast<char>(0xC0 | character >> 6);
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    // Three bytes carry 4, 6 and 6 bits: 0x2592 becomes 0xE2 0x96 0x92.
    text += static_cast<char>(0xE0 | character >> 12);
    text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  }
  return static_cast<int>(text.size() - before);
}
