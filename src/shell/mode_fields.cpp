// How the mode, format, NC-area and path controls react to each other, the file pickers that
// fill the path fields, and the line that says where the output will load.
#include "platform/paths.h"
#include "shell/principal.h"
#include "shell/reader_texts.h"

namespace vz {
namespace {

// mcomClick and mdesClick both call this first, so each mode switch starts with empty input,
// output, log and ini paths.
void emptyPathFields(TPrincipal& w) {
    for (Edit* field : {&w.editiso, &w.editdax, &w.editlog, &w.editini})
        field->setText("");
}

}  // namespace

// mdes is tested before mtrans. When neither is checked the mode is Comprimir, which also covers
// the case where no mode radio button is checked.
Mode TPrincipal::mode() const {
    if (mdes.checked())
        return Mode::Descomprimir;
    if (mtrans.checked())
        return Mode::Conversion;
    return Mode::Comprimir;
}

// Keeps the last record whose radio button matches and whose zsoMark is absent or equal to the
// check. For formatocso with "Usar ZSO" checked, CSO's false mark fails and ZSO's true mark
// matches, so the result is ZSO. The radio argument must be formatodax or formatocso, the only
// buttons the records name.
const FormatTraits& TPrincipal::formatOn(RadioButton TPrincipal::*radio) const {
    const FormatTraits* found = nullptr;
    for (Format format : kFormats) {
        const FormatTraits& traits = traitsOf(format);
        if (traits.radio == radio && (!traits.zsoMark || *traits.zsoMark == usarZso.checked()))
            found = &traits;
    }
    return *found;
}

// Returns null when neither format radio button is checked. SpeedButton1Click and
// SpeedButton2Click then do nothing.
const FormatTraits* TPrincipal::format() const {
    for (RadioButton TPrincipal::*radio : {&TPrincipal::formatodax, &TPrincipal::formatocso}) {
        if ((this->*radio).checked())
            return &formatOn(radio);
    }
    return nullptr;
}

const FormatTraits& TPrincipal::partnerOf(const FormatTraits& chosen) const {
    return formatOn(chosen.partnerRadio);
}

// Unlike format(), this falls back to the formatocso record when DAX is not checked, so it always
// yields a record.
const FormatTraits& TPrincipal::shownFormat() const {
    return formatOn(formatodax.checked() ? &TPrincipal::formatodax : &TPrincipal::formatocso);
}

void TPrincipal::mcomClick() {
    emptyPathFields(*this);
    suiComboBox1.setEnabled(true);
    const FormatTraits& chosen = shownFormat();
    const StateCaptions captions = chosen.captions(Mode::Comprimir, partnerOf(chosen));
    Label1.setCaption(captions.input);
    Label2.setCaption(captions.output);
    mtrans.setCaption(chosen.conversionCaption(partnerOf(chosen)));
    // Only DAX enables the log, ini and NC options. For it, the dependent fields come back enabled
    // only where their own check box is checked.
    if (chosen.loaderOptions) {
        crealog.setEnabled(true);
        creaini.setEnabled(true);
        if (areasNC.checked()) {
            Label5.setEnabled(true);
            editframe.setEnabled(true);
        }
        areasNC.setEnabled(true);
        areasNCvideos.setEnabled(true);
        areasNCaudio.setEnabled(true);
        if (crealog.checked()) {
            editlog.setEnabled(true);
            SpeedButton3.setEnabled(true);
        }
        if (creaini.checked()) {
            editini.setEnabled(true);
            btn_ini.setEnabled(true);
        }
    } else {
        for (Control* control : std::initializer_list<Control*>{
                 &areasNC, &areasNCvideos, &areasNCaudio, &editframe, &Label5}) {
            control->setEnabled(false);
        }
        // Formats without loader options also lose the crealog and creaini check marks, not just
        // their enabled state.
        creaini.setEnabled(false);
        creaini.setChecked(false);
        editini.setEnabled(false);
        btn_ini.setEnabled(false);
        crealog.setEnabled(false);
        crealog.setChecked(false);
        editlog.setEnabled(false);
        SpeedButton3.setEnabled(false);
    }
    BorrarIsoFin.setCaption(captions.deleteInput);
    showLoadLine();
}

void TPrincipal::mdesClick() {
    emptyPathFields(*this);
    // Decompressing writes a plain ISO image, so every compression option is disabled whatever the
    // format.
    for (Control* control : std::initializer_list<Control*>{
             &suiComboBox1, &crealog, &editlog, &SpeedButton3, &creaini, &editini, &btn_ini,
             &areasNC, &areasNCvideos, &areasNCaudio, &Label5, &editframe}) {
        control->setEnabled(false);
    }
    const FormatTraits& chosen = shownFormat();
    const StateCaptions captions = chosen.captions(Mode::Descomprimir, partnerOf(chosen));
    Label1.setCaption(captions.input);
    Label2.setCaption(captions.output);
    BorrarIsoFin.setCaption(captions.deleteInput);
    showLoadLine();
}

void TPrincipal::mtransClick() {
    // mcomClick sets the enabled options and the output caption, which Conversion shares with
    // Comprimir. Only the input and deletion captions are then replaced with the partner's.
    mcomClick();
    const FormatTraits& chosen = shownFormat();
    const StateCaptions captions = chosen.captions(Mode::Conversion, partnerOf(chosen));
    Label1.setCaption(captions.input);
    BorrarIsoFin.setCaption(captions.deleteInput);
}

void TPrincipal::backToComprimir() {
    // Unchecking runs nothing; checking mcom then enters Comprimir with the new format.
    for (RadioButton* button : {&mcom, &mdes, &mtrans})
        button->setChecked(false);
    mcom.setChecked(true);
}

void TPrincipal::formatodaxClick() {
    backToComprimir();
}

void TPrincipal::formatocsoClick() {
    backToComprimir();
}

// The radio button's caption flips between "*.CSO" and "*.ZSO". With DAX chosen and the ZSO check
// on, the conversion caption reads ".ZSO -> .DAX".
void TPrincipal::showZsoChoice() {
    formatocso.setCaption(formatOn(&TPrincipal::formatocso).radioCaption());
    const FormatTraits& chosen = shownFormat();
    mtrans.setCaption(chosen.conversionCaption(partnerOf(chosen)));
}

void TPrincipal::usarZsoClick() {
    // The handler flips the mark itself before recaptioning, so formatOn already sees the new
    // state.
    usarZso.setChecked(!usarZso.checked());
    showZsoChoice();
    backToComprimir();
}

void TPrincipal::areasNCClick() {
    Label5.setEnabled(areasNC.checked());
    editframe.setEnabled(areasNC.checked());
    showLoadLine();
}

void TPrincipal::showLoadLine() {
    const FormatTraits& chosen = shownFormat();
    // Decompression writes ISO, so the load line describes ISO. NC areas count only for formats
    // with loader options.
    const compat::ImageFormat written =
        mode() == Mode::Descomprimir ? compat::ImageFormat::Iso : chosen.readerFormat;
    suiStatusBar1.setPanelText(0, loadLine(written, chosen.loaderOptions && areasNC.checked()));
}

// Forcing NC areas from the videos or audio box checks and locks areasNC. Clearing one force
// unlocks areasNC only when the other force is also off, and it leaves the check mark as it is.
void TPrincipal::lockAreasNC(bool forced, const CheckBox& otherForce) {
    if (forced) {
        areasNC.setChecked(true);
        areasNC.setEnabled(false);
    } else if (!otherForce.checked()) {
        areasNC.setEnabled(true);
    }
}

void TPrincipal::areasNCvideosClick() {
    lockAreasNC(areasNCvideos.checked(), areasNCaudio);
}

void TPrincipal::areasNCaudioClick() {
    lockAreasNC(areasNCaudio.checked(), areasNCvideos);
}

void TPrincipal::crealogClick() {
    editlog.setEnabled(crealog.checked());
    SpeedButton3.setEnabled(crealog.checked());
}

void TPrincipal::creainiClick() {
    editini.setEnabled(creaini.checked());
    btn_ini.setEnabled(creaini.checked());
}

void TPrincipal::suiComboBox1KeyPress(char& key) {
    if (key < '0' || key > '9')
        key = '\0';
}

// For example, DAX with ISODAX1 checked gives ".iso.dax". CSO and ZSO have no isoExtension, so
// they get their plain extension whatever that menu says.
std::string TPrincipal::outputExtension(const FormatTraits& chosen) const {
    return chosen.isoExtension && ISODAX1.checked() ? chosen.isoExtension : chosen.extension;
}

std::string TPrincipal::outputFor(const std::string& input, const FormatTraits& chosen) const {
    if (mode() == Mode::Descomprimir)
        return changeExtension(input, ".iso");
    return changeExtension(input, outputExtension(chosen));
}

void TPrincipal::SpeedButton1Click() {
    const FormatTraits* chosen = format();
    if (!chosen)
        return;
    const Mode current = mode();
    // The input dialog is the ISO dialog when compressing and the chosen format's dialog when
    // decompressing. When converting it is the partner's dialog, because conversion input is in
    // the partner format.
    FileDialog& dialog = current == Mode::Comprimir      ? IsoDialog
                         : current == Mode::Descomprimir ? this->*chosen->openDialog
                                                         : this->*partnerOf(*chosen).openDialog;
    dialog.setPurpose("Entradas");
    if (!dialog.execute())
        return;
    takeInput(dialog.fileName, *chosen);
}

void TPrincipal::takeInput(const std::string& input, const FormatTraits& chosen) {
    editiso.setText(input);
    editdax.setText(outputFor(input, chosen));
    // Log and ini names are proposed only when the output is a DAX image being made.
    if (mode() != Mode::Descomprimir && chosen.loaderOptions) {
        editlog.setText(changeExtension(input, ".txt"));
        editini.setText(changeExtension(input, ".ini"));
    }
}

void TPrincipal::SpeedButton2Click() {
    const FormatTraits* chosen = format();
    if (!chosen)
        return;
    const Mode current = mode();
    FileDialog& dialog = current == Mode::Descomprimir ? IsoDialog : this->*chosen->openDialog;
    dialog.setPurpose("Salidas");
    // Only Comprimir seeds the dialog with the name part of the current output path.
    if (current == Mode::Comprimir)
        dialog.fileName = namePart(editdax.text());
    if (dialog.execute())
        editdax.setText(dialog.fileName);
}

void TPrincipal::SpeedButton3Click() {
    SaveDialog1.fileName = namePart(editlog.text());
    if (SaveDialog1.execute())
        editlog.setText(SaveDialog1.fileName);
}

void TPrincipal::SpeedButton4Click() {
    MiMensaje.show(
        "Areas NC Frame Informacion",
        "Por defecto tiene el valor 8192 bytes, los frames que no se comprimen ni un sólo byte "
        "seran areas NC y el tamaño del archivo no variara. Si especificas un número inferior a "
        "8192, el tamaño del archivo aumentara, y el tiempo de carga disminuira.",
        MessageIcon::Help, 1);
}

// DAX1 and ISODAX1 act as an exclusive pair, and outputExtension reads only ISODAX1.
void TPrincipal::DAX1Click() {
    DAX1.setChecked(true);
    ISODAX1.setChecked(false);
}

void TPrincipal::ISODAX1Click() {
    DAX1.setChecked(false);
    ISODAX1.setChecked(true);
}

}  // namespace vz
