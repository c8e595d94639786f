// The context-menu commands for ".iso", ".dax", ".cso", ".lvt" and ".zso" files.
#include "platform/registry.h"
#include "platform/system.h"
#include "shell/principal.h"

namespace vz {
namespace {

// The file types, in the order the toggle registers them.
struct FileType {
    std::string extension;
    const char* progId;       // of the type created when the extension names none
    const char* description;  // of the created type
    const char* createdVerb;  // the verb's caption in a created type
    const char* addedVerb;    // its caption when added to another program's type
};

const FileType kFileTypes[] = {
    {traitsOf(Format::Dax).extension, "Vortel.DesZaduvuv", traitsOf(Format::Dax).imageDescription,
     "&Descomprimir con Vortel", "&Descomprimir con Vortel"},
    {".iso", "Vortel.Zaduvuv", "Imagen ISO", "&Comprimir con Vortel", "&Comprimir con Vortel"},
    {".lvt", "Vortel.Listado", "Lista Procesos Vortel Zaduvuv", "&Listar Con Vortel",
     "&Listar con Vortel"},
    // Before ".cso", so that the type it shares with ".dax" keeps the CSO description.
    {traitsOf(Format::Zso).extension, "Vortel.DesZaduvuv", traitsOf(Format::Zso).imageDescription,
     "&Descomprimir con Vortel", "&Descomprimir con Vortel"},
    {traitsOf(Format::Cso).extension, "Vortel.DesZaduvuv", traitsOf(Format::Cso).imageDescription,
     "&Descomprimir con Vortel", "&Descomprimir con Vortel"},
};

constexpr const char* kOwnTypes[] = {"Vortel.Zaduvuv", "Vortel.DesZaduvuv", "Vortel.Listado"};

// Any extension not in the table is handled as ".iso".
const FileType& typeFor(const std::string& extension) {
    for (const FileType& type : kFileTypes) {
        if (type.extension == extension)
            return type;
    }
    return kFileTypes[1];
}

}  // namespace

std::string TPrincipal::associationCommand() const {
    return "\"" + system.executablePath() + "\" \"%1\"";
}

void TPrincipal::Menucontextual1Click() {
    bool registered = Menucontextual1.checked();
    for (const FileType& type : kFileTypes) {
        if (registered) {
            DesasociarExtension(type.extension);
        } else {
            AsociarExtension(type.extension);
        }
    }
    if (registered) {
        system.unregisterDesktopFileTypes();
    } else {
        system.registerDesktopFileTypes(system.executablePath());
    }
    Menucontextual1.setChecked(!registered);
}

void TPrincipal::AsociarExtension(const std::string& extension) {
    Registry& registry = system.classesRoot();
    if (!registry.createKey(extension))
        return;
    std::string progId = registry.readDefault(extension);
    const FileType& type = typeFor(extension);
    if (progId.empty()) {
        CrearTipoArchivo(extension, type.progId, type.description);
        return;
    }
    std::string verb = progId + "\\Shell\\Convert";
    if (registry.createKey(verb))
        registry.writeDefault(verb, type.addedVerb);
    if (registry.createKey(verb + "\\Command")) {
        registry.writeDefault(verb + "\\Command", associationCommand());
    }
}

void TPrincipal::CrearTipoArchivo(const std::string& extension, const std::string& progId,
                                  const std::string& description) {
    Registry& registry = system.classesRoot();
    // No key is checked here: a refused write is an error that ends the toggle.
    auto write = [&](const std::string& key, const std::string& value) {
        registry.createKey(key);
        registry.writeDefault(key, value);
    };
    write(extension, progId);
    write(progId, description);
    write(progId + "\\DefaultIcon", system.executablePath() + ",0");
    write(progId + "\\Shell\\Convert", typeFor(extension).createdVerb);
    write(progId + "\\Shell\\Convert\\Command", associationCommand());
    system.notifyAssociationsChanged();
}

void TPrincipal::DesasociarExtension(const std::string& extension) {
    Registry& registry = system.classesRoot();
    if (!registry.keyExists(extension))
        return;
    std::string progId = registry.readDefault(extension);
    for (const char* own : kOwnTypes) {
        if (progId == own)
            registry.writeDefault(extension, "");
    }
    if (!progId.empty())
        registry.deleteTree(progId + "\\Shell\\Convert");
    for (const char* key :
         {"Vortel.Zaduvuv", "Vortel.DesZaduvuv", "Applications\\Vortel.exe", "Vortel.Listado"}) {
        registry.deleteTree(key);
    }
}

}  // namespace vz
