// The program's artwork drawn with GDI: the glyphs of the flat buttons and the logo.
#pragma once

#include <windows.h>

#include "forms/controls.h"

namespace vz {

// Draws a 16-pixel glyph, grown to the box, centred in it; grey when disabled.
void paintGlyph(HDC dc, Glyph glyph, const RECT& box, bool enabled);
// The disc with the program's initials, filling the box.
void paintLogo(HDC dc, const RECT& box);

}  // namespace vz
