// The compatibility list as plain text, for a machine where no browser can show the page.
#pragma once

#include <string>
#include <vector>

#include "forms/form.h"

namespace vz {

// The text of a page of ours: a line a heading, paragraph, table row or list item, the cells
// of a row apart by " | ", in the program's own character set.
std::vector<std::string> pageLines(const std::string& html);

class TCompatibilidad : public Form {
  public:
    TCompatibilidad();
    // Shows the page's text in place of what was there.
    void showPage(const std::string& html);

    // clang-format off
    Memo memoLista{*this, {.name = "memoLista", .bounds = {8, 8, 544, 360}}};
    Button botonCerrar{*this,
        {.name = "botonCerrar", .bounds = {477, 376, 75, 25}, .caption = "Cerrar",
         .handCursor = true, .onClick = [this] { close(); }}};
    // clang-format on
};

}  // namespace vz
