// Loading and saving the settings when the settings file has grown to 10 MiB of garbage,
// against reading and replacing the same file whole. Not a test: it prints figures.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "platform/file_text.h"
#include "platform/profile.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "timing.h"

namespace {

namespace fs = std::filesystem;
using vz::bench::seconds;

constexpr std::size_t kSize = 10 << 20;

std::string randomBytes() {
    std::mt19937 random(1);
    std::string text(kSize, '\0');
    for (char& c : text)
        c = static_cast<char>(random());
    return text;
}

// The worst kind for an index: one section of the program's own, full of distinct keys.
std::string manyKeys() {
    std::string text = "[CONFIGURACION]\r\n";
    for (int i = 0; text.size() < kSize; ++i)
        text += "clave" + std::to_string(i) + "=valor\r\n";
    return text;
}

void measure(const char* name, const std::string& content, const fs::path& folder) {
    const std::string path = (folder / "vortelcfg.ini").string();
    vz::replaceFile(path, content);
    vz::test::ScriptedHost host;
    vz::test::FakeSystem system;
    system.executable = (folder / "vortel").string();
    vz::TPrincipal form(host, system);
    double floor = seconds([&] { vz::replaceFile(path, vz::readWholeFile(path)); });
    double load = seconds([&] { form.create(""); });
    double save = seconds([&] { form.FormClose(); });
    double perKey = seconds([&] {
        for (int key = 0; key < 15; ++key)
            vz::writeProfileString(path, "CONFIGURACION", "NivelCompresion", "0");
    });
    std::printf("%s (%.1f MiB)\n", name, static_cast<double>(fs::file_size(path)) / 1048576.0);
    std::printf("  %-46s %8.1f ms\n", "baseline: read whole, replace (fsync, rename)", floor * 1e3);
    std::printf("  %-46s %8.1f ms\n", "settings load (FormCreate)", load * 1e3);
    std::printf("  %-46s %8.1f ms\n", "settings save (FormClose)", save * 1e3);
    std::printf("  %-46s %8.1f ms\n", "for comparison: 15 writes one key at a time", perKey * 1e3);
    std::printf("  errors reported: %zu\n", host.errors.size());
}

}  // namespace

int main() {
    fs::path folder = fs::temp_directory_path() / "vz-settings-bench";
    fs::create_directories(folder);
    measure("random bytes", randomBytes(), folder);
    measure("one section of distinct keys", manyKeys(), folder);
    fs::remove_all(folder);
    return 0;
}
