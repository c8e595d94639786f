// The window that follows a run: the job and its step, a progress bar, and the results. It is
// the program's own counterpart of the console window each tool once ran in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/form.h"

namespace vz {

struct JobResult;

class TProgreso : public Form {
  public:
    TProgreso();

    // A new run of `jobs` jobs begins.
    void begin(std::size_t jobs);
    void showJob(std::size_t index, std::size_t count, const std::string& input,
                 const std::string& output);
    // `checking`: the step compares the output with the input.
    void showStep(int step, int steps, bool checking = false);
    void showProgress(std::uint64_t done, std::uint64_t total, double seconds);
    // One line for the job and its result; with `summary`, what the tool said below it.
    void showResult(const std::string& input, const std::string& output, const JobResult& result,
                    bool summary);
    // The run is over; "Cerrar" replaces "Cancelar" while the window waits to be read.
    void finish(const std::string& text);
    bool finished() const { return finished_; }

    void botonCancelarClick();
    // "Cancelar" during a run; "Cerrar" or the frame's close button afterwards.
    std::function<void()> onCancelar;
    std::function<void()> onCerrar;

    // clang-format off
    Label labelTrabajo{*this, {.name = "labelTrabajo", .bounds = {12, 12, 396, 17}}};
    Label labelEntrada{*this, {.name = "labelEntrada", .bounds = {12, 34, 396, 17}}};
    Label labelSalida{*this, {.name = "labelSalida", .bounds = {12, 54, 396, 17}}};
    Label labelPaso{*this, {.name = "labelPaso", .bounds = {12, 78, 396, 17}}};
    ProgressBar barraProgreso{*this, {.name = "barraProgreso", .bounds = {12, 100, 396, 20}}};
    Label labelDetalle{*this, {.name = "labelDetalle", .bounds = {12, 126, 396, 17}}};
    Memo memoResultados{*this, {.name = "memoResultados", .bounds = {12, 150, 396, 104}}};
    Button botonCancelar{*this,
        {.name = "botonCancelar", .bounds = {335, 264, 73, 25}, .caption = "Cancelar",
         .handCursor = true, .onClick = [this] { botonCancelarClick(); }}};
    // clang-format on

  private:
    bool finished_ = false;
};

// "1:05" for 65 seconds, "1:01:05" past the hour.
std::string clockText(std::uint64_t seconds);

}  // namespace vz
