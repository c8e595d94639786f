/*
 * Asks, before a run writes DAX with NC areas, whether to write the DAX anyway, to write the CSO
 * button's format instead, or to cancel. confirmNcAreas returns true at once in Descomprimir mode,
 * when DAX or NC areas are unchecked, when ncAreasAccepted_ is set, or when the notice is no
 * longer wanted. Otherwise it fills the reused TAvisoNC through ask, shows it modally, and reads
 * answer once the dialog has closed. The CSO answer goes through switchToCso, which puts back the
 * fields the format change empties and renames every output.
 */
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

// game.dax and game.iso.dax both become game.cso (or game.zso).
std::string packedNameFor(const std::string& daxOutput, const std::string& extension) {
    // The suffix is compared in upper case on both sides, so letter case never matters. The size
    // test needs a name longer than the suffix, so a name that is only the suffix goes through the
    // plain changeExtension below.
    const std::string isoDax = upperAscii(traitsOf(Format::Dax).isoExtension);
    if (upperAscii(daxOutput).ends_with(isoDax) && daxOutput.size() > isoDax.size())
        return changeExtension(daxOutput.substr(0, daxOutput.size() - isoDax.size()), extension);
    return changeExtension(daxOutput, extension);
}

// The run goes on in the CSO button's format (ZSO under "Usar ZSO"): the change of format
// empties the fields, so they and the list's outputs are given back, named for it.
void switchToCso(TPrincipal& w) {
    // Both texts are read before the format button is checked, because checking it empties the
    // fields.
    const std::string input = w.editiso.text();
    const std::string output = w.editdax.text();
    w.formatocso.setChecked(true);
    // format() is read after the switch, so the extension is the new format's (ZSO under "Usar
    // ZSO", CSO otherwise).
    const std::string extension = w.format()->extension;
    w.editiso.setText(input);
    // An empty output stays empty rather than turning into a bare extension.
    w.editdax.setText(output.empty() ? "" : packedNameFor(output, extension));
    if (w.listEmpty())
        return;
    for (int row = 0; row < w.suiStringGrid1.rowCount(); ++row) {
        // Column 1 holds the outputs; an empty cell is left empty.
        const std::string& listed = w.suiStringGrid1.cell(1, row);
        if (!listed.empty())
            w.suiStringGrid1.setCell(1, row, packedNameFor(listed, extension));
    }
}

}  // namespace

TAvisoNC::TAvisoNC() : Form("TAvisoNC", " :: DAX con áreas NC", 420, 209) {
    // Closing the window by its frame counts as Cancel.
    onClose = [this] { answer_ = NcAnswer::Cancel; };
}

void TAvisoNC::ask(bool offerOther, const FormatTraits& other) {
    // The form is reused, so the answer and the checkbox are reset and an earlier showing cannot
    // carry over.
    answer_ = NcAnswer::Cancel;
    noMostrar.setChecked(false);
    botonCSO.setCaption(std::string("Crear ") + other.name);
    botonCSO.setVisible(offerOther);
    const std::string otherLoads = whereItLoads(other.readerFormat, false);
    labelAviso.setCaption(
        "Un DAX con áreas NC es para el plug-in cargador DAX ZISO (sin comprobar: su código es "
        "cerrado).\n\n" +
        loadLine(compat::ImageFormat::Dax, true) + ".\n" +
        (offerOther
             ? "Un " + std::string(other.name) + " " + otherLoads + ".\n\n" +
                   "¿Crear el DAX igualmente, crear un " + other.name + " en su lugar, o cancelar?"
             : "La entrada " + std::string(other.name) + " ya " + otherLoads + ".\n\n" +
                   "¿Crear el DAX igualmente, o cancelar?"));
}

void TAvisoNC::answerWith(NcAnswer answer) {
    // The answer is stored after close(), so the onClose handler, which sets Cancel, cannot
    // overwrite a button's choice.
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
    // ncWarning_ is created as a TAvisoNC just above, which makes this cast hold.
    auto& aviso = static_cast<TAvisoNC&>(*ncWarning_);
    // The other format is offered only when compressing; in a conversion the button is hidden.
    aviso.ask(current == Mode::Comprimir, formatOn(&TPrincipal::formatocso));
    host.showModal(aviso);
    // The notice is dismissed whatever the answer, Cancel included.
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
    // Both DAX and CSO answers set the flag, so later calls return true without asking.
    ncAreasAccepted_ = true;
    return true;
}

}  // namespace vz
