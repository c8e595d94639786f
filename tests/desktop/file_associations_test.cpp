/*
 * Exercises the file-type registration toggled by the Menucontextual1 menu item, against the fake
 * system's in-memory registry. A click when unticked registers the .dax, .iso, .lvt, .cso and .zso
 * extensions with their program types, Convert verbs, icon and command, then registers with the
 * desktop. A click when ticked removes them. Extensions already owned by another type only gain
 * the Convert verb. Registry refusals are injected through refuseWrite, refuseCreate and
 * binaryValue to show which failures stop the toggle and which only skip one extension.
 */
#include <gtest/gtest.h>

#include "forms/dispatch.h"
#include "shell/principal.h"
#include "support/scripted_host.h"

namespace vz {
namespace {

// Convert command text: the quoted program path followed by a quoted %1 placeholder for the chosen
// file.
constexpr const char* kCommand = "\"/opt/vortel/vortel\" \"%1\"";

class AssociationsTest : public testing::Test {
  protected:
    // No FormCreate: a first start would already register everything.
    std::string value(const std::string& key) { return registry().readDefault(key); }
    bool exists(const std::string& key) { return registry().keyExists(key); }
    MemoryRegistry& registry() { return system.registry; }
    // Creates the key before writing its default value, so tests can seed foreign entries in any
    // order.
    void put(const std::string& key, const std::string& text) {
        registry().createKey(key);
        registry().writeDefault(key, text);
    }

    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
};

TEST_F(AssociationsTest, FirstRegistrationOnAnEmptyRegistry) {
    form.Menucontextual1.click();
    EXPECT_TRUE(form.Menucontextual1.checked());
    EXPECT_EQ(value(".dax"), "Vortel.DesZaduvuv");
    EXPECT_EQ(value(".iso"), "Vortel.Zaduvuv");
    EXPECT_EQ(value(".lvt"), "Vortel.Listado");
    EXPECT_EQ(value(".cso"), "Vortel.DesZaduvuv");
    EXPECT_EQ(value(".zso"), "Vortel.DesZaduvuv");
    // Three extensions share Vortel.DesZaduvuv, so its description is whatever the last of them
    // wrote.
    EXPECT_EQ(value("Vortel.DesZaduvuv"), "Imagen CISO") << ".cso is written after .dax and .zso";
    EXPECT_EQ(value("Vortel.Zaduvuv"), "Imagen ISO");
    EXPECT_EQ(value("Vortel.Listado"), "Lista Procesos Vortel Zaduvuv");
    EXPECT_EQ(value("Vortel.Zaduvuv\\DefaultIcon"), "/opt/vortel/vortel,0");
    EXPECT_EQ(value("Vortel.Zaduvuv\\Shell\\Convert"), "&Comprimir con Vortel");
    EXPECT_EQ(value("Vortel.DesZaduvuv\\Shell\\Convert"), "&Descomprimir con Vortel");
    EXPECT_EQ(value("Vortel.Listado\\Shell\\Convert"), "&Listar Con Vortel");
    for (const char* type : {"Vortel.Zaduvuv", "Vortel.DesZaduvuv", "Vortel.Listado"}) {
        EXPECT_EQ(value(std::string(type) + "\\Shell\\Convert\\Command"), kCommand) << type;
        // The Shell key holds an empty default, so Convert is added but not made the default verb.
        EXPECT_EQ(value(std::string(type) + "\\Shell"), "") << "no default verb named";
    }
    // Five shell notifications match the five extensions here; with .iso and .lvt already taken,
    // the next test expects three.
    EXPECT_EQ(system.shellNotifications, 5);
    EXPECT_EQ(system.desktopRegistrations, std::vector<std::string>{"register /opt/vortel/vortel"});
}

TEST_F(AssociationsTest, AnotherProgramsTypesOnlyGainTheVerb) {
    // Seeds .iso with a complete foreign type, and .lvt with only a type name.
    put(".iso", "Otro.Iso");
    put("Otro.Iso", "Imagen de disco de otro");
    put("Otro.Iso\\DefaultIcon", "otro.exe,3");
    put("Otro.Iso\\Shell\\Open\\Command", "otro.exe %1");
    put(".lvt", "Otro.Lista");
    form.Menucontextual1.click();
    EXPECT_EQ(value(".iso"), "Otro.Iso");
    EXPECT_EQ(value("Otro.Iso"), "Imagen de disco de otro");
    EXPECT_EQ(value("Otro.Iso\\DefaultIcon"), "otro.exe,3");
    EXPECT_EQ(value("Otro.Iso\\Shell\\Open\\Command"), "otro.exe %1");
    // The foreign type keeps its description, icon and Open command, and only gains Convert with
    // the program's command.
    EXPECT_EQ(value("Otro.Iso\\Shell\\Convert"), "&Comprimir con Vortel");
    EXPECT_EQ(value("Otro.Iso\\Shell\\Convert\\Command"), kCommand);
    // The verb lands under Otro.Lista even though only .lvt named it. The caption is pinned here
    // with lower-case con, unlike the first-registration text.
    EXPECT_EQ(value("Otro.Lista\\Shell\\Convert"), "&Listar con Vortel");
    // Vortel.Zaduvuv is never created because .iso already names another type.
    EXPECT_FALSE(exists("Vortel.Zaduvuv"));
    EXPECT_EQ(system.shellNotifications, 3) << "only .dax, .zso and .cso were created";
}

TEST_F(AssociationsTest, ReRegistrationRewritesVerbsAndCommandsOnly) {
    form.Menucontextual1.click();
    put("Vortel.Zaduvuv", "cambiada");
    put("Vortel.Zaduvuv\\Shell\\Convert\\Command", "\"/old/place/vortel\" \"%1\"");
    // Unticking by code runs no handler, so the next click registers again over the existing keys.
    form.Menucontextual1.setChecked(false);  // the settings file was lost
    form.Menucontextual1.click();
    // An existing type description is left alone, while the command is rewritten to the current
    // path.
    EXPECT_EQ(value("Vortel.Zaduvuv"), "cambiada");
    EXPECT_EQ(value("Vortel.Zaduvuv\\Shell\\Convert\\Command"), kCommand);
    EXPECT_EQ(value("Vortel.Listado\\Shell\\Convert"), "&Listar con Vortel");
}

TEST_F(AssociationsTest, RemovalKeepsForeignTypesButTakesTheirVerb) {
    form.Menucontextual1.click();
    // Seeds .dax with a foreign type that carries the program's Convert command, plus an
    // Applications entry under the program's name.
    put(".dax", "Otro.Dax");
    put("Otro.Dax", "Imagen de otro");
    put("Otro.Dax\\Shell\\Convert\\Command", kCommand);
    put("Applications\\Vortel.exe\\shell\\open\\command", "x");
    form.Menucontextual1.click();
    EXPECT_FALSE(form.Menucontextual1.checked());
    EXPECT_EQ(value(".dax"), "Otro.Dax");
    EXPECT_TRUE(exists("Otro.Dax"));
    EXPECT_FALSE(exists("Otro.Dax\\Shell\\Convert"));
    // The program's own extensions stay as keys with an empty default rather than being deleted.
    for (const char* extension : {".iso", ".lvt", ".cso", ".zso"}) {
        EXPECT_TRUE(exists(extension));
        EXPECT_EQ(value(extension), "") << extension;
    }
    for (const char* gone :
         {"Vortel.Zaduvuv", "Vortel.DesZaduvuv", "Vortel.Listado", "Applications\\Vortel.exe"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
    // Only the program's own entry under Applications is removed, not the parent key.
    EXPECT_TRUE(exists("Applications"));
    EXPECT_EQ(system.desktopRegistrations.back(), "unregister");
}

TEST_F(AssociationsTest, RemovalWithoutExtensionKeysDeletesNothing) {
    put("Vortel.Zaduvuv", "queda");
    // Menu marks set by code run no handler, so this click takes the removal path while no
    // extension keys exist.
    form.Menucontextual1.setChecked(true);
    form.Menucontextual1.click();
    EXPECT_TRUE(exists("Vortel.Zaduvuv"));
    EXPECT_FALSE(form.Menucontextual1.checked());
}

TEST_F(AssociationsTest, TogglingTwiceFromRegisteredCreatesTheTypesAnew) {
    form.Menucontextual1.click();
    form.Menucontextual1.click();
    form.Menucontextual1.click();
    EXPECT_TRUE(form.Menucontextual1.checked());
    EXPECT_EQ(value(".iso"), "Vortel.Zaduvuv");
    EXPECT_EQ(value("Vortel.Zaduvuv"), "Imagen ISO");
    // Ten notifications come from two registrations of five each, with the removal in between
    // leaving the extension keys in place.
    EXPECT_EQ(system.shellNotifications, 10);
}

TEST_F(AssociationsTest, ARefusedWriteStopsTheToggleAndKeepsTheMark) {
    registry().refuseWrite.insert("Vortel.Zaduvuv\\DefaultIcon");
    EXPECT_FALSE(dispatch(host, [&] { form.Menucontextual1.click(); }));
    ASSERT_EQ(host.errors.size(), 1u);
    // The refusal makes the toggle raise, and the expected message quotes an empty name.
    EXPECT_EQ(host.errors[0], "Failed to set data for ''");
    EXPECT_FALSE(form.Menucontextual1.checked());
    // Work already done is not rolled back. .dax is finished when the .iso type's icon write
    // fails, and .lvt comes later, so it is never created.
    EXPECT_EQ(value(".dax"), "Vortel.DesZaduvuv") << ".dax was done before";
    EXPECT_FALSE(exists(".lvt")) << "the later extensions are not done";
    EXPECT_TRUE(system.desktopRegistrations.empty());
}

TEST_F(AssociationsTest, AnExtensionThatCannotBeCreatedIsSkipped) {
    // A refused key creation only skips that extension: the others are registered and the item is
    // still ticked.
    registry().refuseCreate.insert(".iso");
    form.Menucontextual1.click();
    EXPECT_FALSE(exists(".iso"));
    EXPECT_EQ(value(".lvt"), "Vortel.Listado");
    EXPECT_TRUE(form.Menucontextual1.checked());
}

TEST_F(AssociationsTest, AnExtensionWhoseValueIsNotTextFailsTheToggle) {
    put(".iso", "x");
    // A default value on .iso that is not text is an error, unlike a refused creation: the toggle
    // fails and the item stays unticked.
    registry().binaryValue.insert(".iso");
    EXPECT_FALSE(dispatch(host, [&] { form.Menucontextual1.click(); }));
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_FALSE(form.Menucontextual1.checked());
}

}  // namespace
}  // namespace vz
