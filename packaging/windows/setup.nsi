; The Windows setup program of Ambrel and Sorvane, per machine: the six programs, the README,
; the Windows README and the licence in one folder, Start menu shortcuts for the three windows,
; .adata files opened by the ADATA Viewer, the folder on the machine's PATH when asked for, and
; an uninstaller listed in Apps; the finish page offers the Windows README. An earlier install
; is removed by its own uninstaller first, so an upgrade leaves nothing of the old version
; behind.
;
; cmake/WindowsSetup.cmake defines:
;   VERSION    the project's version, MAJOR.MINOR.PATCH
;   COPYRIGHT  the licence's copyright line
;   PUBLISHER  who makes the programs
;   FILES      the folder of what is installed
;   ICONS      the folder of the programs' icons
;   OUTFILE    the setup program to write
;
; Command line: /S installs silently, /D=FOLDER (last, unquoted) installs into FOLDER, /PATH
; adds the folder to the PATH.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include Sections.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define PRODUCT "Ambrel and Sorvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\AmbrelSorvane"
!define CLASSES "Software\Classes"
!define PROGID "AmbrelSorvane.adata"
!define MIME_TYPE "application/x-adata"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; SHChangeNotify's event for a changed association.
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An upgrade goes where the earlier version is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICONS}/ambrel.ico"
!define MUI_UNICON "${ICONS}/ambrel.ico"
!define MUI_ABORTWARNING
; The components' names in full, their descriptions below them.
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_WELCOMEPAGE_TEXT "Setup will install ${PRODUCT} ${VERSION} for every user of this computer: the windows Ambrel, Sorvane and the ADATA Viewer, and the command-line programs ambrel-convert, sorvane-scan and diffdump.$\r$\n$\r$\nAn installed earlier version is replaced.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; Ticked: how to start the windows and the command line, where README.md is mostly Linux's.
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README-Windows.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the README for Windows"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey FileDescription "${PRODUCT} Setup"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey LegalCopyright "${COPYRIGHT}"

; Everything the installer copies, each file once: DO is the macro applied to each name.
!macro FOR_EACH_FILE DO
  !insertmacro ${DO} "ambrel.exe"
  !insertmacro ${DO} "ambrel-convert.exe"
  !insertmacro ${DO} "sorvane.exe"
  !insertmacro ${DO} "sorvane-scan.exe"
  !insertmacro ${DO} "adataview.exe"
  !insertmacro ${DO} "diffdump.exe"
  !insertmacro ${DO} "README.md"
  !insertmacro ${DO} "README-Windows.txt"
  !insertmacro ${DO} "LICENSE"
!macroend
!macro INSTALL_FILE NAME
  File "${FILES}/${NAME}"
!macroend
!macro REMOVE_FILE NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; The Start menu shortcuts: DO is applied to each name and program.
!macro FOR_EACH_SHORTCUT DO
  !insertmacro ${DO} "Ambrel" "ambrel.exe"
  !insertmacro ${DO} "Sorvane" "sorvane.exe"
  !insertmacro ${DO} "ADATA Viewer" "adataview.exe"
!macroend
!macro CREATE_SHORTCUT NAME PROGRAM
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
!macroend
!macro REMOVE_SHORTCUT NAME PROGRAM
  Delete "$SMPROGRAMS\${NAME}.lnk"
!macroend

; PathWithoutFolder: $R0 becomes the list $R1 (entries parted by ";") without the entries
; that name $INSTDIR, case aside; everything else stays as it was, empty entries too.
!macro PATH_WITHOUT_FOLDER PREFIX
Function ${PREFIX}PathWithoutFolder
  StrCpy $R0 ""
  StrCpy $R2 ""
  StrCpy $R3 0
  StrCpy $R5 0
  ${Do}
    StrCpy $R4 $R1 1 $R3
    ${If} $R4 == ";"
    ${OrIf} $R4 == ""
      ${If} $R2 != $INSTDIR
        ${If} $R5 = 1
          StrCpy $R0 "$R0;$R2"
        ${Else}
          StrCpy $R0 $R2
          StrCpy $R5 1
        ${EndIf}
      ${EndIf}
      StrCpy $R2 ""
    ${Else}
      StrCpy $R2 "$R2$R4"
    ${EndIf}
    IntOp $R3 $R3 + 1
  ${LoopUntil} $R4 == ""
FunctionEnd
!macroend
!insertmacro PATH_WITHOUT_FOLDER ""
!insertmacro PATH_WITHOUT_FOLDER "un."

; Explorer takes the changed PATH for the programs it starts from then on.
!macro TELL_SETTING_CHANGE
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=1000
!macroend

Function RemoveEarlierInstall
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    DetailPrint "Removing the installed version in $0"
    ; _?= runs the uninstaller in place, so that ExecWait waits for it; it cannot remove
    ; itself then.
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}
FunctionEnd

Section "${PRODUCT}" SecPrograms
  SectionIn RO
  Call RemoveEarlierInstall
  SetOutPath "$INSTDIR"
  !insertmacro FOR_EACH_FILE INSTALL_FILE
  WriteUninstaller "$INSTDIR\uninstall.exe"
  !insertmacro FOR_EACH_SHORTCUT CREATE_SHORTCUT
  ; The viewer's own file type, offered in "Open with" whoever owns the extension.
  WriteRegStr HKLM "${CLASSES}\${PROGID}" "" "Analog DIFF Data"
  WriteRegStr HKLM "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\adataview.exe,0"
  WriteRegStr HKLM "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\adataview.exe" "%1"'
  WriteRegStr HKLM "${CLASSES}\.adata\OpenWithProgids" "${PROGID}" ""
SectionEnd

Section "Open .adata files in the ADATA Viewer" SecAssociation
  WriteRegStr HKLM "${CLASSES}\.adata" "" "${PROGID}"
  WriteRegStr HKLM "${CLASSES}\.adata" "Content Type" "${MIME_TYPE}"
  WriteRegStr HKLM "${CLASSES}\MIME\Database\Content Type\${MIME_TYPE}" "Extension" ".adata"
SectionEnd

Section /o "Add the folder to the PATH" SecPath
  ClearErrors
  ReadRegStr $R1 HKLM "${ENVIRONMENT_KEY}" "Path"
  ; A PATH longer than setup's strings cannot be read whole, and is left alone.
  StrLen $1 $R1
  StrLen $2 $INSTDIR
  IntOp $2 $1 + $2
  IntOp $2 $2 + 1
  ${If} ${Errors}
  ${OrIf} $2 >= ${NSIS_MAX_STRLEN}
    MessageBox MB_OK|MB_ICONEXCLAMATION "The PATH of this computer is too long for Setup to change. Add $INSTDIR to it by hand to run the command-line programs from any prompt." /SD IDOK
  ${Else}
    Call PathWithoutFolder
    ${If} $R0 == $R1
      StrCpy $3 $R1 1 -1
      ${If} $R1 == ""
        StrCpy $R1 $INSTDIR
      ${ElseIf} $3 == ";"
        StrCpy $R1 "$R1$INSTDIR"
      ${Else}
        StrCpy $R1 "$R1;$INSTDIR"
      ${EndIf}
      WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $R1
      ; Only an entry that setup added is removed again.
      WriteRegDWORD HKLM "${UNINSTALL_KEY}" "AddedToPath" 1
      !insertmacro TELL_SETTING_CHANGE
    ${EndIf}
  ${EndIf}
SectionEnd

Section "-Apps entry"
  SectionGetSize ${SecPrograms} $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ambrel.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPrograms} "The six programs, the READMEs and the licence, with Start menu shortcuts for the three windows."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecAssociation} "Double-clicked .adata files open in the ADATA Viewer. Left off when another program opens them already."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPath} "Run ambrel-convert, sorvane-scan and diffdump from any command prompt."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  SetShellVarContext all
  ; An association that another program holds is taken only when the box is ticked.
  ReadRegStr $0 HKCR ".adata" ""
  ${If} $0 != ""
  ${AndIf} $0 != "${PROGID}"
    !insertmacro UnselectSection ${SecAssociation}
  ${EndIf}
  ; The PATH entry stays with an upgrade, and is asked for with /PATH.
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "AddedToPath"
  ${GetParameters} $2
  ClearErrors
  ${GetOptions} $2 "/PATH" $3
  ${IfNot} ${Errors}
  ${OrIf} $1 = 1
    !insertmacro SelectSection ${SecPath}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

; Deletes KEY of HKLM when it holds no subkey and no value, the unnamed one included.
!macro DELETE_KEY_IF_EMPTY KEY
  EnumRegKey $R7 HKLM "${KEY}" 0
  EnumRegValue $R8 HKLM "${KEY}" 0
  ReadRegStr $R9 HKLM "${KEY}" ""
  ${If} "$R7$R8$R9" == ""
    DeleteRegKey HKLM "${KEY}"
  ${EndIf}
!macroend

; Removes what setup wrote and nothing else: other files in the folder (a user's .adata
; files) stay, and so does the folder then; another program's association stays.
Section "Uninstall"
  !insertmacro FOR_EACH_SHORTCUT REMOVE_SHORTCUT
  !insertmacro FOR_EACH_FILE REMOVE_FILE
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${CLASSES}\${PROGID}"
  DeleteRegValue HKLM "${CLASSES}\.adata\OpenWithProgids" "${PROGID}"
  ReadRegStr $0 HKLM "${CLASSES}\.adata" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKLM "${CLASSES}\.adata" ""
    DeleteRegValue HKLM "${CLASSES}\.adata" "Content Type"
    DeleteRegKey HKLM "${CLASSES}\MIME\Database\Content Type\${MIME_TYPE}"
  ${EndIf}
  !insertmacro DELETE_KEY_IF_EMPTY "${CLASSES}\.adata\OpenWithProgids"
  !insertmacro DELETE_KEY_IF_EMPTY "${CLASSES}\.adata"

  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $0 = 1
    ClearErrors
    ReadRegStr $R1 HKLM "${ENVIRONMENT_KEY}" "Path"
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONEXCLAMATION "The PATH of this computer is too long for the uninstaller to change. Remove $INSTDIR from it by hand." /SD IDOK
    ${Else}
      Call un.PathWithoutFolder
      ${If} $R0 != $R1
        WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $R0
        !insertmacro TELL_SETTING_CHANGE
      ${EndIf}
    ${EndIf}
  ${EndIf}

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd
