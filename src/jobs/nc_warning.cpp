#include "jobs/nc_warning.h"

#include "forms/host.h"
#include "platform/ascii.h"
#include "platform/paths.h"
#include "shell/principal.h"
#include "shell/reader_texts.h"

namespace vz {
namespace {

// The key in the settings that keeps the question from being asked again.
constexpr const char* kNcNotice = "DAXconAreasNC";

// game.dax and game.iso.dax both become game.cso.
std::string csoNameFor(const std::string& daxOutput) {
    const std::string isoDax = upperAscii(traitsOf(Format::Dax).isoExtension);
    if (upperAscii(daxOutput).ends_with(isoDax) && daxOutput.size() > isoDax.size())
        return changeExtension(daxOutput.substr(0, daxOutput.size() - isoDax.size()), ".cso");
    return changeExtension(daxOutput, ".cso");
}

// The run goes on in CSO: the change of format empties the fields, so they and the list's
// outputs are given back, named for CSO.
void switchToCso(TPrincipal& w) {
    const std::string input = w.editiso.text();
    const std::string output = w.editdax.text();
    w.formatocso.setChecked(true);
    w.editiso.setText(input);
    w.editdax.setText(output.empty() ? "" : csoNameFor(output));
    if (w.listEmpty())
        return;
    for (int row = 0; row < w.suiStringGrid1.rowCount(); ++row) {
        const std::string& listed = w.suiStringGrid1.cell(1, row);
        if (!listed.empty())
            w.suiStringGrid1.setCell(1, row, csoNameFor(listed));
    }
}

}  // namespace

TAvisoNC::TAvisoNC() : Form("TAvisoNC", " :: DAX con áreas NC", 420, 209) {
    onClose = [this] { answer_ = NcAnswer::Cancel; };
}

void TAvisoNC::ask(bool offerCso) {
    answer_ = NcAnswer::Cancel;
    noMostrar.setChecked(false);
    botonCSO.setVisible(offerCso);
    const std::string csoLoads = whereItLoads(compat::ImageFormat::Cso, false);
    labelAviso.setCaption(
        "Un DAX con áreas NC es para el plug-in cargador DAX ZISO (sin comprobar: su código es "
        "cerrado).\n\n" +
        loadLine(compat::ImageFormat::Dax, true) + ".\n" +
        (offerCso ? "Un CSO " + csoLoads + ".\n\n" +
                        "¿Crear el DAX igualmente, crear un CSO en su lugar, o cancelar?"
                  : "La entrada CSO ya " + csoLoads + ".\n\n" +
                        "¿Crear el DAX igualmente, o cancelar?"));
}

void TAvisoNC::answerWith(NcAnswer answer) {
    close();
    answer_ = answer;
}

bool TPrincipal::confirmNcAreas() {
    const Mode current = mode();
    if (current == Mode::Descomprimir || !formatodax.checked() || !areasNC.checked() ||
        ncAreasAccepted_ || !noticeWanted(kNcNotice)) {
        return true;
    }
    if (!ncWarning_)
        ncWarning_ = std::make_unique<TAvisoNC>();
    auto& aviso = static_cast<TAvisoNC&>(*ncWarning_);
    aviso.ask(current == Mode::Comprimir);
    host.showModal(aviso);
    if (aviso.noMostrar.checked())
        dismissNotice(kNcNotice);
    switch (aviso.answer()) {
        case NcAnswer::Cancel:
            return false;
        case NcAnswer::Cso:
            switchToCso(*this);
            break;
        case NcAnswer::Dax:
            break;
    }
    ncAreasAccepted_ = true;
    return true;
}

}  // namespace vz
