/*
 * Answers the command line without opening the window. "--version" gets the version line built
 * from kProgramVersion, and "-h" or "--help" get the usage text. Any other first argument gets
 * nullopt, so the caller opens it as a file.
 */
#include "shell/command_line_answer.h"

#include "shell/principal.h"

namespace vz {

std::optional<std::string> commandLineAnswer(const std::string& firstArgument) {
    if (firstArgument == "--version")
        return std::string("vortel (Vortel Zaduvuv) ") + kProgramVersion + "\n";
    // Reached only when the argument is not "--version", so the usage text goes only to the two
    // help spellings. An empty argument also gets nullopt.
    if (firstArgument != "-h" && firstArgument != "--help")
        return std::nullopt;
    return "Uso: vortel [ARCHIVO]\n"
           "Abre la ventana de Vortel Zaduvuv: comprime imágenes ISO de PSP en DAX o CSO, las\n"
           "descomprime y convierte CSO en DAX y DAX en CSO, de una en una o en una lista.\n"
           "\n"
           "ARCHIVO, si se indica, se abre al empezar: una imagen .iso queda lista para\n"
           "comprimir, una .dax o .cso para descomprimir, una lista .lvt llena la lista de\n"
           "procesos y una carpeta añade a la lista las imágenes que contiene.\n"
           "\n"
           "  -h, --help   muestra esta ayuda\n"
           "  --version    muestra la versión\n"
           "\n"
           "Las conversiones las hacen las herramientas ciso y daxcr de la carpeta kvt.\n";
}

}  // namespace vz
