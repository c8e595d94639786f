// The main window: its controls, menus, dialogs and the handlers bound to them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/menus.h"
#include "platform/playback.h"
#include "platform/process.h"
#include "shell/formats.h"
#include "shell/tool_options.h"

namespace vz {

class Host;
class System;
class TProgreso;
struct JobResult;
struct RunPlan;

inline constexpr const char* kApplicationTitle = ":: Vortel Zaduvuv ::";
inline constexpr const char* kProgramVersion = "2.5";
// The sections of the settings file.
inline constexpr const char* kSettingsSection = "CONFIGURACION";
inline constexpr const char* kExtrasSection = "XTRAS";
inline constexpr const char* kListFilter =
    "Lista Vortel Zaduvuv (*.lvt)|*.lvt|Todos los Archivos (*.*)|*.*";

class TPrincipal : public Form {
  public:
    TPrincipal(Host& host, System& system);

    // Runs FormCreate at the edge of an event: an error ends it and is reported, and the
    // window is created all the same.
    void create(const std::string& argument);
    // The creation handler; `argument` is the first command-line argument or empty.
    void FormCreate(const std::string& argument);

    void Salir1Click();
    void MinimizaralTray1Click();
    void Restaurar1Click();
    void FormClose();
    void Restablecervalorespordefecto1Click();
    void AbrirArchivo(const std::string& path);
    // Files and folders dropped on the window: one file of a kind AbrirArchivo takes is
    // opened as at start, an ISO image for compression into the chosen format; image files
    // and folders become jobs of the process list.
    void FormDropFiles(const std::vector<std::string>& paths);
    // A job for each image file, and for each image in each folder, that the current mode
    // takes as input; whatever gives none is named in a message.
    void addJobsFor(const std::vector<std::string>& paths);
    // The settings file: beside the program, or in the user's configuration folder when
    // the program folder cannot be written.
    std::string settingsPath() const;

    // Mode, format and file fields.
    void mcomClick();
    void mdesClick();
    void mtransClick();
    void formatodaxClick();
    void formatocsoClick();
    void areasNCClick();
    void areasNCvideosClick();
    void areasNCaudioClick();
    void crealogClick();
    void creainiClick();
    void suiComboBox1KeyPress(char& key);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void DAX1Click();
    void ISODAX1Click();
    // The first panel of the status bar: where the output of the chosen mode, format and NC
    // areas will load. A message shown there in its place gives way to it when cleared.
    void showLoadLine();
    // "Usar ZSO": the CSO choice becomes ZSO, or back, like a change of format.
    void usarZsoClick();
    // The output name the input picker derives from an input in the current mode.
    std::string outputFor(const std::string& input, const FormatTraits& chosen) const;

    // Conversion jobs.
    void IniciarClick();
    DaxOptionPieces OpcionesDAX() const;
    // From "Iniciar" until the user has read the results the run left.
    bool runGoingOn() const;
    // The runner is done; the results may stay on screen before the end-of-run actions.
    void runEnded(const std::vector<JobResult>& results, bool cancelled);
    // The window that follows a run; none before the first.
    TProgreso* progressForm() const;
    // The question before a run that writes DAX with NC areas; none before it is first asked.
    Form* ncWarningForm() const { return ncWarning_.get(); }
    // The compatibility list as text, where no browser could show it; none before that.
    Form* compatibilityPageForm() const { return compatibilityPage_.get(); }
    // What a run that powered the machine off left to be read, shown once.
    void showLastRunReport();
    // The temporary ISOs of runs that did not end, removed at start.
    void removeUnfinishedTemporaries();
    // The loader configuration window that a single DAX job shows first.
    Form* configurationForm() const { return configurationForm_; }
    void setConfigurationForm(Form& form) { configurationForm_ = &form; }

    // Process list and list file.
    void addloteClick();
    void deloteClick();
    void detoloteClick();
    void usarlotesClick();
    int ConfirmarBorrarFila();
    int ConfirmarBorrarLista();
    void CargarLista(const std::string& path);
    void botonOpenLVTClick();
    void BotonSaveLVTClick();
    // The list is empty exactly when the input cell of its first row is.
    bool listEmpty() const;
    // Puts the job after the last one, or into the first row of an empty list.
    void appendJob(const std::string& input, const std::string& output);

    // Loader plug-in configuration and its USB host mode.
    void CrearConfiguracionDAXZISOINI1Click();
    void USBActivarClick();
    void USBDesactivarClick();
    void ComprobarEstado1Click();

    // Update, help links and end sound.
    void Actualizar1Click();
    void ListadeCompatibilidad1Click();
    void Acercade1Click();
    void SonidoalTerminar1Click();
    // The end of a run's sound, the one chosen last; a failure is told in the status bar.
    void playEndSound();
    // The update module's command line.
    CommandLine updateLine() const;

    // File associations.
    void Menucontextual1Click();
    void AsociarExtension(const std::string& extension);
    void CrearTipoArchivo(const std::string& extension, const std::string& progId,
                          const std::string& description);
    void DesasociarExtension(const std::string& extension);

    // The mode and format that the radio buttons select; no format when neither is checked.
    Mode mode() const;
    const FormatTraits* format() const;
    // The format a conversion into `chosen` starts from.
    const FormatTraits& partnerOf(const FormatTraits& chosen) const;

    // The two operations of the tray icon, also used around a job run.
    void minimizeToTray();
    void restoreFromTray();

    const std::string& programFolder() const { return programFolder_; }
    const std::string& endSoundPath() const { return endSoundPath_; }
    void setEndSoundPath(std::string path) { endSoundPath_ = std::move(path); }
    // The program folder followed by a relative path such as kvt/ciso.
    std::string inProgramFolder(std::initializer_list<std::string_view> components) const;

    Host& host;
    System& system;

    // The form: every control, menu item and dialog with its name, place, first state and
    // handler, in creation order.
    // clang-format off
    RadioGroup formatGroup;
    RadioGroup modeGroup;

    GroupBox suiGroupBox6{*this,
        {.name = "suiGroupBox6", .bounds = {8, 48, 209, 49}, .caption = " Formato: "}};
    RadioButton formatodax{suiGroupBox6, formatGroup,
        {.name = "formatodax", .bounds = {14, 21, 80, 17}, .caption = "*.DAX", .checked = true,
         .onClick = [this] { formatodaxClick(); }}};
    RadioButton formatocso{suiGroupBox6, formatGroup,
        {.name = "formatocso", .bounds = {112, 21, 80, 17}, .caption = "*.CSO",
         .onClick = [this] { formatocsoClick(); }}};
    GroupBox suiGroupBox1{*this,
        {.name = "suiGroupBox1", .bounds = {8, 98, 209, 57}, .caption = " Modo: "}};
    RadioButton mcom{suiGroupBox1, modeGroup,
        {.name = "mcom", .bounds = {14, 17, 90, 17}, .caption = "Comprimir", .handCursor = true,
         .checked = true, .onClick = [this] { mcomClick(); }}};
    RadioButton mdes{suiGroupBox1, modeGroup,
        {.name = "mdes", .bounds = {112, 17, 92, 17}, .caption = "Descomprimir", .handCursor = true,
         .onClick = [this] { mdesClick(); }}};
    RadioButton mtrans{suiGroupBox1, modeGroup,
        {.name = "mtrans", .bounds = {14, 35, 120, 17}, .caption = ".CSO -> .DAX",
         .handCursor = true, .onClick = [this] { mtransClick(); }}};
    GroupBox suiGroupBox2{*this,
        {.name = "suiGroupBox2", .bounds = {232, 48, 121, 49},
         .caption = " Nivel de Compresion: "}};
    ComboBox suiComboBox1{suiGroupBox2,
        {.name = "suiComboBox1", .bounds = {12, 19, 97, 21}, .handCursor = true, .maxLength = 1,
         .items = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, .itemIndex = 0,
         .dropDownCount = 10, .onKeyPress = [this](char& key) { suiComboBox1KeyPress(key); }}};
    Image Image1{*this, {.name = "Image1", .bounds = {368, 50, 70, 70}}};
    CheckBox usarlotes{*this,
        {.name = "usarlotes", .bounds = {232, 102, 91, 21}, .caption = "Usar una Lista",
         .onClick = [this] { usarlotesClick(); }}};
    Button addlote{*this,
        {.name = "addlote", .bounds = {230, 136, 59, 17}, .caption = "+ Añadir", .visible = false,
         .onClick = [this] { addloteClick(); }}};
    Button delote{*this,
        {.name = "delote", .bounds = {297, 136, 62, 17}, .caption = "- Borrar", .visible = false,
         .onClick = [this] { deloteClick(); }}};
    Button detolote{*this,
        {.name = "detolote", .bounds = {368, 136, 73, 17}, .caption = "Borrar Toda",
         .visible = false, .onClick = [this] { detoloteClick(); }}};

    GroupBox suiGroupBox4{*this,
        {.name = "suiGroupBox4", .bounds = {8, 156, 433, 113}, .caption = " Datos: "}};
    Label Label1{suiGroupBox4,
        {.name = "Label1", .bounds = {6, 20, 118, 17}, .caption = "Entrada (Archivo ISO):"}};
    Edit editiso{suiGroupBox4, {.name = "editiso", .bounds = {124, 18, 286, 21}}};
    SpeedButton SpeedButton1{suiGroupBox4, Glyph::Browse,
        {.name = "SpeedButton1", .bounds = {410, 18, 21, 21}, .hint = "Buscar...",
         .handCursor = true, .onClick = [this] { SpeedButton1Click(); }}};
    Label Label2{suiGroupBox4,
        {.name = "Label2", .bounds = {6, 43, 118, 17}, .caption = "Salida (Archivo DAX):"}};
    Edit editdax{suiGroupBox4, {.name = "editdax", .bounds = {124, 41, 286, 21}}};
    SpeedButton SpeedButton2{suiGroupBox4, Glyph::Browse,
        {.name = "SpeedButton2", .bounds = {410, 41, 21, 21}, .hint = "Buscar...",
         .handCursor = true, .onClick = [this] { SpeedButton2Click(); }}};
    CheckBox crealog{suiGroupBox4,
        {.name = "crealog", .bounds = {6, 66, 118, 17}, .caption = "Crear Log:", .handCursor = true,
         .onClick = [this] { crealogClick(); }}};
    Edit editlog{suiGroupBox4, {.name = "editlog", .bounds = {124, 64, 286, 21}, .enabled = false}};
    SpeedButton SpeedButton3{suiGroupBox4, Glyph::Browse,
        {.name = "SpeedButton3", .bounds = {410, 64, 21, 21}, .hint = "Buscar...", .enabled = false,
         .handCursor = true, .onClick = [this] { SpeedButton3Click(); }}};
    CheckBox creaini{suiGroupBox4,
        {.name = "creaini", .bounds = {6, 89, 118, 17}, .caption = "Crear .INI:",
         .onClick = [this] { creainiClick(); }}};
    Edit editini{suiGroupBox4, {.name = "editini", .bounds = {124, 87, 286, 21}, .enabled = false}};
    SpeedButton btn_ini{suiGroupBox4, Glyph::Ini,
        {.name = "btn_ini", .bounds = {410, 87, 21, 21}, .enabled = false}};

    GroupBox suiGroupBox3{*this,
        {.name = "suiGroupBox3", .bounds = {8, 296, 249, 121},
         .caption = " Areas No-Comprimidas "}};
    CheckBox areasNC{suiGroupBox3,
        {.name = "areasNC", .bounds = {10, 20, 230, 17},
         .caption = "Usar areas NC (No Comprimibles)", .handCursor = true, .checked = true,
         .onClick = [this] { areasNCClick(); }}};
    CheckBox areasNCvideos{suiGroupBox3,
        {.name = "areasNCvideos", .bounds = {22, 41, 224, 17},
         .caption = "Forzar Archivos de Videos a ser areas NC", .handCursor = true,
         .onClick = [this] { areasNCvideosClick(); }}};
    CheckBox areasNCaudio{suiGroupBox3,
        {.name = "areasNCaudio", .bounds = {22, 62, 224, 17},
         .caption = "Forzar Archivos de Audio a ser areas NC", .handCursor = true,
         .onClick = [this] { areasNCaudioClick(); }}};
    Label Label5{suiGroupBox3, {.name = "Label5", .bounds = {12, 92, 38, 15}, .caption = "Frame:"}};
    NumberEdit editframe{suiGroupBox3,
        {.name = "editframe", .bounds = {52, 89, 56, 21}, .text = "8192", .maxLength = 4,
         .onKeyPress = [this](char& key) { suiComboBox1KeyPress(key); }}};
    SpeedButton SpeedButton4{suiGroupBox3, Glyph::Help,
        {.name = "SpeedButton4", .bounds = {112, 89, 21, 21},
         .onClick = [this] { SpeedButton4Click(); }}};
    Label Label3{suiGroupBox3, {.name = "Label3", .bounds = {140, 92, 40, 15}, .caption = "bytes"}};

    GroupBox suiGroupBox5{*this,
        {.name = "suiGroupBox5", .bounds = {264, 296, 177, 121}, .caption = " Al Terminar: "}};
    CheckBox pausaresumen{suiGroupBox5,
        {.name = "pausaresumen", .bounds = {12, 20, 150, 17}, .caption = "Dejar Resumen",
         .handCursor = true, .checked = true}};
    CheckBox BorrarIsoFin{suiGroupBox5,
        {.name = "BorrarIsoFin", .bounds = {12, 44, 150, 17}, .caption = "Borrar .ISO"}};
    CheckBox ApagaWindows{suiGroupBox5,
        {.name = "ApagaWindows", .bounds = {12, 68, 150, 17}, .caption = "Apagar Windows"}};
    CheckBox ReproSoundalFin{suiGroupBox5,
        {.name = "ReproSoundalFin", .bounds = {12, 92, 150, 17}, .caption = "Reproducir Sonido"}};

    // Created after the two group boxes it covers when expanded.
    CollapsiblePanel PaneLotes{*this,
        {.name = "PaneLotes", .bounds = {8, 272, 433, 153}, .caption = "Lista de Procesos"}};
    StringGrid suiStringGrid1{PaneLotes, {.columns = 2, .columnWidth = 200, .rowHeight = 19},
        {.name = "suiStringGrid1", .bounds = {4, 25, 425, 104}}};
    SpeedButton botonOpenLVT{PaneLotes, Glyph::OpenList,
        {.name = "botonOpenLVT", .bounds = {376, 130, 20, 20}, .hint = "Cargar Lista",
         .onClick = [this] { botonOpenLVTClick(); }}};
    SpeedButton BotonSaveLVT{PaneLotes, Glyph::SaveList,
        {.name = "BotonSaveLVT", .bounds = {410, 130, 20, 20}, .hint = "Guardar Lista",
         .onClick = [this] { BotonSaveLVTClick(); }}};

    Button Iniciar{*this,
        {.name = "Iniciar", .bounds = {368, 424, 73, 25}, .caption = "Iniciar", .handCursor = true,
         .onClick = [this] { IniciarClick(); }}};
    StatusBar suiStatusBar1{*this, {{280, ""}, {50, ""}, {50, "Autor: Zelbrin"}},
        {.name = "suiStatusBar1", .bounds = {0, 456, 448, 19}}};

    Menu suiMainMenu1{"suiMainMenu1"};
    MenuItem N1{suiMainMenu1, {.name = "N1", .caption = "&Archivo"}};
    MenuItem Asistente1{N1,
        {.name = "Asistente1", .caption = "&Asistente...", .enabled = false, .visible = false}};
    MenuItem N9{N1, {.name = "N9", .caption = "-"}};
    MenuItem MinimizaralTray1{N1,
        {.name = "MinimizaralTray1", .caption = "&Minimizar al Tray",
         .onClick = [this] { MinimizaralTray1Click(); }}};
    MenuItem N3{N1, {.name = "N3", .caption = "-"}};
    MenuItem Salir1{N1,
        {.name = "Salir1", .caption = "&Salir", .onClick = [this] { Salir1Click(); }}};
    MenuItem Herramientas1{suiMainMenu1, {.name = "Herramientas1", .caption = "&Herramientas"}};
    MenuItem CrearConfiguracionDAXZISOINI1{Herramientas1,
        {.name = "CrearConfiguracionDAXZISOINI1", .caption = "&Crear Configuracion DAX ZISO (.ini)",
         .onClick = [this] { CrearConfiguracionDAXZISOINI1Click(); }}};
    MenuItem N6{Herramientas1, {.name = "N6", .caption = "-"}};
    MenuItem ConfigurarDAXZISOUSB1{Herramientas1,
        {.name = "ConfigurarDAXZISOUSB1", .caption = "Configurar DAX ZISO Para Via &USB"}};
    MenuItem USBActivar{ConfigurarDAXZISOUSB1,
        {.name = "USBActivar", .caption = "&Activar", .onClick = [this] { USBActivarClick(); }}};
    MenuItem USBDesactivar{ConfigurarDAXZISOUSB1,
        {.name = "USBDesactivar", .caption = "&Desactivar",
         .onClick = [this] { USBDesactivarClick(); }}};
    MenuItem N7{ConfigurarDAXZISOUSB1, {.name = "N7", .caption = "-"}};
    MenuItem ComprobarEstado1{ConfigurarDAXZISOUSB1,
        {.name = "ComprobarEstado1", .caption = "&Comprobar Estado",
         .onClick = [this] { ComprobarEstado1Click(); }}};
    MenuItem Configuracion1{suiMainMenu1, {.name = "Configuracion1", .caption = "&Configuracion"}};
    MenuItem SonidoalTerminar1{Configuracion1,
        {.name = "SonidoalTerminar1", .caption = "Elegir Sonido de \"Al Terminar\"...",
         .onClick = [this] { SonidoalTerminar1Click(); }}};
    MenuItem N5{Configuracion1, {.name = "N5", .caption = "-"}};
    MenuItem Salida1{Configuracion1,
        {.name = "Salida1", .caption = "&Extension de Salida Formato DAX"}};
    MenuItem DAX1{Salida1,
        {.name = "DAX1", .caption = "(*.&DAX)", .checked = true,
         .onClick = [this] { DAX1Click(); }}};
    MenuItem ISODAX1{Salida1,
        {.name = "ISODAX1", .caption = "(*.&ISO.DAX)", .onClick = [this] { ISODAX1Click(); }}};
    MenuItem Menucontextual1{Configuracion1,
        {.name = "Menucontextual1", .caption = "&Asociado a *.ISO, *.DAX y *.CSO",
         .onClick = [this] { Menucontextual1Click(); }}};
    MenuItem usarZso{Configuracion1,
        {.name = "usarZso", .caption = "Usar &ZSO (LZ4) en lugar de CSO",
         .onClick = [this] { usarZsoClick(); }}};
    MenuItem N8{Configuracion1, {.name = "N8", .caption = "-"}};
    MenuItem Restablecervalorespordefecto1{Configuracion1,
        {.name = "Restablecervalorespordefecto1", .caption = "&Restablecer Valores por Defecto",
         .onClick = [this] { Restablecervalorespordefecto1Click(); }}};
    MenuItem Ayuda1{suiMainMenu1, {.name = "Ayuda1", .caption = "A&yuda"}};
    MenuItem Ayuda2{Ayuda1,
        {.name = "Ayuda2", .caption = "&Ayuda", .enabled = false, .visible = false}};
    MenuItem Actualizar1{Ayuda1,
        {.name = "Actualizar1", .caption = "A&ctualizar",
         .onClick = [this] { Actualizar1Click(); }}};
    MenuItem N10{Ayuda1, {.name = "N10", .caption = "-"}};
    MenuItem Web1{Ayuda1, {.name = "Web1", .caption = "&Web", .enabled = false, .visible = false}};
    MenuItem ListadeCompatibilidad1{Ayuda1,
        {.name = "ListadeCompatibilidad1", .caption = "&Lista de Compatibilidad",
         .onClick = [this] { ListadeCompatibilidad1Click(); }}};
    MenuItem N2{Ayuda1, {.name = "N2", .caption = "-"}};
    MenuItem Acercade1{Ayuda1,
        {.name = "Acercade1", .caption = "Acerca &de...", .onClick = [this] { Acercade1Click(); }}};

    Menu suiPopupMenu1{"suiPopupMenu1"};
    MenuItem Restaurar1{suiPopupMenu1,
        {.name = "Restaurar1", .caption = "&Restaurar", .onClick = [this] { Restaurar1Click(); }}};
    MenuItem N4{suiPopupMenu1, {.name = "N4", .caption = "-"}};
    MenuItem Salir2{suiPopupMenu1,
        {.name = "Salir2", .caption = "&Salir", .onClick = [this] { Salir1Click(); }}};

    TrayIcon FormTrayIcon1{"FormTrayIcon1", suiPopupMenu1, [this] { Restaurar1Click(); }};

    MessageDialog MiMensaje{host};

    FileDialog DaxDialog{host,
        {.name = "DaxDialog", .title = "Seleccionar DAX...",
         .filter = "Archivos DAX (*.dax)|*.dax|Archivos ISO.DAX (*iso.dax)|*iso.dax|"
                   "Todos los Archivos (*.*)|*.*",
         .defaultExtension = "dax"}};
    FileDialog IsoDialog{host,
        {.name = "IsoDialog", .title = "Seleccionar ISO...",
         .filter = "Archivos ISO (*.iso)|*.iso|Todos los Archivos (*.*)|*.*",
         .defaultExtension = "iso"}};
    FileDialog OpenCISO{host,
        {.name = "OpenCISO", .title = "Seleccionar CISO...",
         .filter = "Archivos CISO (*.cso)|*.cso|Todos los Archivos (*.*)|*.*"}};
    FileDialog abrirZso{host,
        {.name = "abrirZso", .title = "Seleccionar ZSO...",
         .filter = "Archivos ZSO (*.zso)|*.zso|Todos los Archivos (*.*)|*.*"}};
    FileDialog SaveDialog1{host,
        {.name = "SaveDialog1", .kind = FileDialog::Kind::Save, .title = "Guardar Log...",
         .filter = "Archivos de Texto (*.txt)|*.txt|Todos los Archivos (*.*)|*.*",
         .defaultExtension = "txt"}};
    FileDialog OpenLVT{host,
        {.name = "OpenLVT", .title = "Abrir Lista de Vortel Zaduvuv...", .filter = kListFilter,
         .defaultExtension = "lvt", .options = {.pathMustExist = true, .fileMustExist = true}}};
    FileDialog SaveLVT{host,
        {.name = "SaveLVT", .kind = FileDialog::Kind::Save,
         .title = "Guardar Lista de Vortel Zaduvuv...", .filter = kListFilter,
         .defaultExtension = "lvt", .fileName = "lista1"}};
    FileDialog IniDialog{host,
        {.name = "IniDialog", .kind = FileDialog::Kind::Save, .title = "Guardar Configuracion...",
         .filter = "Configuraciones (*.ini)|*.ini|Todos los Archivos (*.*)|*.*",
         .defaultExtension = "ini", .options = {.pathMustExist = true, .createPrompt = true}}};
    FileDialog DialogUSBConfig{host,
        {.name = "DialogUSBConfig", .title = "Abrir Archivo Configuracion DAX ZISO...",
         .filter = "Archivo Configuracion (daxziso.ini)|daxziso.ini|"
                   "Configuraciones (*.ini)|*.ini|Todos los Archivos (*.*)|*.*",
         .defaultExtension = "ini", .options = {.pathMustExist = true, .fileMustExist = true}}};
    FileDialog OpenSound{host,
        {.name = "OpenSound", .title = "Abrir Archivo de Sonido...",
         .filter = "Archivo de Sonido (*.wav)|*.wav|Todos los Archivos (*.*)|*.*",
         .defaultExtension = "wav", .options = {.fileMustExist = true}}};
    // clang-format on

  private:
    // The run "Iniciar" started and the window that follows it; kept with the run's code.
    struct WindowRun;
    struct WindowRunDeleter {
        void operator()(WindowRun* run) const;
    };

    void lockAreasNC(bool forced, const CheckBox& otherForce);
    // The format the radio button stands for: the CSO button's is ZSO while "Usar ZSO" is
    // checked.
    const FormatTraits& formatOn(RadioButton TPrincipal::*radio) const;
    // The format whose captions and options the window shows: the CSO button's whenever DAX
    // is not chosen, also when neither is.
    const FormatTraits& shownFormat() const;
    // The captions that name the CSO button's format outside a mode's own.
    void showZsoChoice();
    // Unchecks every mode, then enters Comprimir anew.
    void backToComprimir();
    // The extension of the output names that the input picker derives.
    std::string outputExtension(const FormatTraits& format) const;
    // The input, with the names the input picker derives from it in the current mode.
    void takeInput(const std::string& input, const FormatTraits& chosen);
    RunPlan runPlan(const FormatTraits& chosen, bool listRun) const;
    void endOfRun(bool cancelled);
    // Before a run that writes DAX with NC areas, once a session unless the user asked not to
    // be told again: false when the user stops the run. The run may go on in CSO instead.
    bool confirmNcAreas();
    // The tray's "Restaurar" during a run.
    void showRunProgress();
    // "Salir" during a run: asks, cancels, and closes once the run has ended.
    void leaveDuringRun();
    std::string runReportPath() const;
    // What the status bar says about an earlier run goes when a run starts.
    void clearEarlierRunMessages();
    void showNoDataToDelete();
    void loadSettings();
    // The file dialogs open in the folder last used for their purpose, kept in the settings.
    void keepDialogFolders();
    // The user's configuration folder exists before a settings file is written there.
    void ensureSettingsFolder(const std::string& path);
    // The daxziso.ini the user picks, proposed as the one last switched on.
    std::optional<std::string> chooseLoaderFile();
    void saveSettings();
    // A question the user may ask not to see again, by its key in the settings.
    bool noticeWanted(const char* notice) const;
    void dismissNotice(const char* notice);
    // The executable in quotes, a blank, and "%1" in quotes.
    std::string associationCommand() const;

    std::string programFolder_;
    std::string endSoundPath_;
    Form* configurationForm_ = nullptr;
    std::unique_ptr<Playback> endSound_;
    std::unique_ptr<WindowRun, WindowRunDeleter> run_;
    std::unique_ptr<Form> ncWarning_;
    std::unique_ptr<Form> compatibilityPage_;
    bool ncAreasAccepted_ = false;
};

}  // namespace vz
