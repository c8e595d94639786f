// The question before a run that writes DAX with NC areas: such an image misreads in the
// firmware most people use, and the user hears of it here rather than on the console.
#pragma once

#include "forms/form.h"
#include "shell/formats.h"

namespace vz {

enum class NcAnswer { Dax, Cso, Cancel };

class TAvisoNC : public Form {
  public:
    TAvisoNC();

    // Sets the question for a run that compresses an ISO, which may become `other` (CSO, or
    // ZSO under "Usar ZSO") instead, or for one that converts such an image, which loads as it
    // is; nothing is answered yet.
    void ask(bool offerOther, const FormatTraits& other);
    // Cancel until a button says otherwise, also when the window is closed.
    NcAnswer answer() const { return answer_; }

    void answerWith(NcAnswer answer);

    // clang-format off
    Label labelAviso{*this, {.name = "labelAviso", .bounds = {12, 12, 396, 122}}};
    CheckBox noMostrar{*this,
        {.name = "noMostrar", .bounds = {12, 142, 200, 17}, .caption = "No volver a mostrar",
         .handCursor = true}};
    Button botonDAX{*this,
        {.name = "botonDAX", .bounds = {96, 172, 100, 25}, .caption = "Crear DAX",
         .handCursor = true, .onClick = [this] { answerWith(NcAnswer::Dax); }}};
    Button botonCSO{*this,
        {.name = "botonCSO", .bounds = {204, 172, 100, 25}, .caption = "Crear CSO",
         .handCursor = true, .onClick = [this] { answerWith(NcAnswer::Cso); }}};
    Button botonCancelar{*this,
        {.name = "botonCancelar", .bounds = {312, 172, 96, 25}, .caption = "Cancelar",
         .handCursor = true, .onClick = [this] { answerWith(NcAnswer::Cancel); }}};
    // clang-format on

  private:
    NcAnswer answer_ = NcAnswer::Cancel;
};

}  // namespace vz
