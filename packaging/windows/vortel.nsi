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
!define MUI_ICON "vortel.ico"
!define MUI_UNICON "vortel.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vortel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Section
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
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer and the program put there goes: a folder the user chose may hold
; files of their own.
Section "Uninstall"
  SetShellVarContext current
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
