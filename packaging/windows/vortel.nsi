; The installer a Windows user downloads: the program folder for this user alone, under
; %LOCALAPPDATA%\Programs, with a Start menu entry and an uninstaller; no administrator needed.
; Built by scripts/windows_package.sh; makensis works in this folder, so the paths it is
; given are absolute: makensis -DSOURCE=<folder> -DOUTFILE=<installer> -DARCH=<x64|x86>

!ifndef SOURCE
  !error "SOURCE: the program folder to install"
!endif
!ifndef OUTFILE
  !error "OUTFILE: the installer to write"
!endif
!ifndef ARCH
  !error "ARCH: x64 or x86"
!endif
; A 64-bit installer for the 64-bit program, so that it also runs where no 32-bit layer is.
!if "${ARCH}" == "x64"
  Target amd64-unicode
!else
  Unicode true
!endif
!define VERSION "2.5"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VortelZaduvuv"

Name "Vortel Zaduvuv ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Vortel Zaduvuv"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "Vortel Zaduvuv"
VIAddVersionKey /LANG=0 "FileDescription" "Instalador de Vortel Zaduvuv (${ARCH})"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Vortel Zaduvuv"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!define MUI_ICON "vortel.ico"
!define MUI_UNICON "vortel.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vortel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Section "" SecPrograma
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${SOURCE}\vortel.exe"
  File "${SOURCE}\compatibilidad.html"
  SetOutPath "$INSTDIR\kvt"
  File "${SOURCE}\kvt\ciso.exe"
  File "${SOURCE}\kvt\daxcr.exe"
  SetOutPath "$INSTDIR\xtras"
  File "${SOURCE}\xtras\convfin.wav"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Desinstalar.exe"
  CreateDirectory "$SMPROGRAMS\Vortel Zaduvuv"
  CreateShortcut "$SMPROGRAMS\Vortel Zaduvuv\Vortel Zaduvuv.lnk" "$INSTDIR\vortel.exe"
  CreateShortcut "$SMPROGRAMS\Vortel Zaduvuv\Desinstalar Vortel Zaduvuv.lnk" \
    "$INSTDIR\Desinstalar.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vortel Zaduvuv ${VERSION} (${ARCH})"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Vortel Zaduvuv"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vortel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Desinstalar.exe" /S'
  ; In KiB, as "Apps" shows it: what this section installs.
  SectionGetSize ${SecPrograma} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The file types that "Asociado a" registered (under HKCU\Software\Classes, as the program
; writes them) start vortel.exe from this folder: once it is gone they would point at nothing.
; Every type whose verb Shell\Convert starts it goes, whatever its name; keys that start
; another program, or a copy elsewhere, stay.
!define CLASSES "Software\Classes"
Var ShortProgram  ; vortel.exe here by its short path, which the program may have written

; A file type in $R9; $R8 is 1 when its Convert verb starts vortel.exe here.
Function un.StartsThisProgram
  StrCpy $R8 0
  ${If} $R9 != ""
    ReadRegStr $R7 HKCU "${CLASSES}\$R9\Shell\Convert\Command" ""
    ${If} $R7 == '"$INSTDIR\vortel.exe" "%1"'
    ${OrIf} $R7 == '"$ShortProgram" "%1"'
      StrCpy $R8 1
    ${EndIf}
  ${EndIf}
FunctionEnd

; The same, and only for a type the program created, whose icon is a vortel.exe: here, or a
; copy that registered first and whose command this one took over.
Function un.ProgramTypeStartingIt
  Call un.StartsThisProgram
  ${If} $R8 == 1
    ReadRegStr $R7 HKCU "${CLASSES}\$R9\DefaultIcon" ""
    StrCpy $R7 $R7 "" -13
    ${IfNot} $R7 == "\vortel.exe,0"
      StrCpy $R8 0
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.RemoveFileTypes
  GetFullPathName /SHORT $ShortProgram "$INSTDIR\vortel.exe"
  ; The extensions first, while the types they name can still be recognised: an extension
  ; that names a type of the program's loses that name, and goes when nothing else is left.
  StrCpy $R0 0
  ${Do}
    EnumRegKey $R1 HKCU "${CLASSES}" $R0
    ${IfThen} $R1 == "" ${|} ${Break} ${|}
    IntOp $R0 $R0 + 1
    StrCpy $R2 $R1 1
    ${If} $R2 == "."
      ReadRegStr $R9 HKCU "${CLASSES}\$R1" ""
      Call un.ProgramTypeStartingIt
      ${If} $R8 == 1
        DeleteRegValue HKCU "${CLASSES}\$R1" ""
        ClearErrors
        DeleteRegKey /ifempty HKCU "${CLASSES}\$R1"
        ${IfNot} ${Errors}
          IntOp $R0 $R0 - 1  ; the next key took its place
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${Loop}
  ; Then the types: the program's own go whole; another program's loses the verb alone.
  StrCpy $R0 0
  ${Do}
    EnumRegKey $R9 HKCU "${CLASSES}" $R0
    ${IfThen} $R9 == "" ${|} ${Break} ${|}
    IntOp $R0 $R0 + 1
    Call un.StartsThisProgram
    ${If} $R8 == 1
      Call un.ProgramTypeStartingIt
      ClearErrors
      ${If} $R8 == 1
        DeleteRegKey HKCU "${CLASSES}\$R9"
      ${Else}
        DeleteRegKey HKCU "${CLASSES}\$R9\Shell\Convert"
        DeleteRegKey /ifempty HKCU "${CLASSES}\$R9\Shell"
        ClearErrors
        DeleteRegKey /ifempty HKCU "${CLASSES}\$R9"
      ${EndIf}
      ${IfNot} ${Errors}
        IntOp $R0 $R0 - 1
      ${EndIf}
    ${EndIf}
  ${Loop}
  ; What Windows keeps for the program once a user chose it to open a file.
  ReadRegStr $R7 HKCU "${CLASSES}\Applications\vortel.exe\shell\open\command" ""
  StrLen $R6 '"$INSTDIR\vortel.exe"'
  StrCpy $R7 $R7 $R6
  ${If} $R7 == '"$INSTDIR\vortel.exe"'
    DeleteRegKey HKCU "${CLASSES}\Applications\vortel.exe"
  ${EndIf}
  ; SHCNE_ASSOCCHANGED: Explorer forgets the verbs at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
FunctionEnd

; Only what the installer and the program put there goes: a folder the user chose may hold
; files of their own.
Section "Uninstall"
  SetShellVarContext current
  Call un.RemoveFileTypes
  Delete "$INSTDIR\vortel.exe"
  Delete "$INSTDIR\compatibilidad.html"
  Delete "$INSTDIR\kvt\ciso.exe"
  Delete "$INSTDIR\kvt\daxcr.exe"
  Delete "$INSTDIR\xtras\convfin.wav"
  Delete "$INSTDIR\vortelcfg.ini"
  Delete "$INSTDIR\vortel-informe.txt"
  Delete "$INSTDIR\Desinstalar.exe"
  RMDir "$INSTDIR\kvt"
  RMDir "$INSTDIR\xtras"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Vortel Zaduvuv\Vortel Zaduvuv.lnk"
  Delete "$SMPROGRAMS\Vortel Zaduvuv\Desinstalar Vortel Zaduvuv.lnk"
  RMDir "$SMPROGRAMS\Vortel Zaduvuv"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
