// The whole program under Wine: "Iniciar" in the native window, with the real tools, on a
// generated image whose folder and name, like the program's own folder, hold letters of the
// ANSI code page beyond ASCII; the output is decoded and compared.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "jobs/command_lines.h"
#include "jobs/progress_form.h"
#include "platform/process.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"
#include "views/win32/form_window.h"
#include "views/win32/win32_host.h"
#include "views/win32/win32_view_support.h"

namespace vz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The build's program folder, beside the folder of this test.
std::string builtProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string self(path);
    std::string tests = self.substr(0, self.find_last_of('\\'));
    return tests.substr(0, tests.find_last_of('\\')) + "\\bin\\";
}

// Files by ANSI name, through the same functions the program uses.
void writeBytes(const std::string& path, const Bytes& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD put = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(file);
}

Bytes readBytes(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    Bytes bytes(GetFileSize(file, nullptr));
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    return bytes;
}

class Win32EndToEnd : public testing::Test {
  protected:
    Win32EndToEnd() {
        CreateDirectoryA(program.c_str(), nullptr);
        CreateDirectoryA((program + "kvt").c_str(), nullptr);
        for (const char* tool : {"kvt\\ciso.exe", "kvt\\daxcr.exe"}) {
            CopyFileA((builtProgramFolder() + tool).c_str(), (program + tool).c_str(), FALSE);
        }
        CreateDirectoryA(images.c_str(), nullptr);
        original = test::textBytes(2048 * 400 + 100, 9);
        writeBytes(images + "canci\xF3n.iso", original);
        system.executable = program + "vortel.exe";
        form.create("");
        host.setMainWindow(&window);
        form.setVisible(true);
    }

    HWND at(const std::string& name) { return window.handleFor(name); }
    // Types the paths as the user does, presses "Iniciar" and follows the run to its end.
    void start(const std::wstring& input, const std::wstring& output) {
        SetWindowTextW(at("editiso"), L"");
        SetWindowTextW(at("editdax"), L"");
        test::type(at("editiso"), wideImages + input);
        test::type(at("editdax"), wideImages + output);
        test::click(at("Iniciar"));
        ASSERT_TRUE(form.runGoingOn());
        for (int waited = 0; waited < 60000 && form.runGoingOn(); waited += 10) {
            pumpPending();
            TProgreso* progress = form.progressForm();
            // The summary waits to be read, as the console waited for Enter.
            if (progress && progress->finished() && form.runGoingOn())
                test::click(host.windowFor(*progress)->handleFor("botonCancelar"));
            Sleep(10);
        }
        ASSERT_FALSE(form.runGoingOn()) << "the run did not end within a minute";
        EXPECT_TRUE(IsWindowVisible(window.hwnd())) << "restored after the run";
        const std::string& result = form.progressForm()->memoResultados.lines().front();
        EXPECT_NE(result.find(": correcto"), std::string::npos) << result;
    }

    test::TempDir temp;
    std::string program = temp.path().string() + "\\Programa Espa\xF1ol\\";
    std::string images = temp.path().string() + "\\Mis Im\xE1genes\\";
    std::wstring wideImages = std::wstring(temp.path().wstring()) + L"\\Mis Im\u00E1genes\\";
    Bytes original;
    Win32Host host;
    test::FakeSystem system;
    TPrincipal form{host, system};
    FormWindow window{form, host, {}};
};

TEST_F(Win32EndToEnd, CompressesToDaxAndCsoThroughTheWindowAndTheToolsReadItBack) {
    // Asked about NC areas at this first run, the user goes on with DAX.
    std::wstring asked;
    host.post([&] {
        FormWindow* question = host.windowFor(*form.ncWarningForm());
        asked = test::textOf(question->handleFor("labelAviso"));
        test::click(question->handleFor("botonDAX"));
    });
    start(L"canci\u00F3n.iso", L"canci\u00F3n.dax");
    EXPECT_NE(asked.find(L"DAX con \u00E1reas NC: se lee mal en ARK-4 y PS Vita"),
              std::wstring::npos);
    EXPECT_EQ(runAndWait(daxUnpackLine(program, images + "canci\xF3n.dax", images + "de-dax.iso")),
              0);
    EXPECT_EQ(readBytes(images + "de-dax.iso"), original);

    test::click(at("formatocso"));
    start(L"canci\u00F3n.iso", L"canci\u00F3n.cso");
    EXPECT_EQ(runAndWait(cisoUnpackLine(program, images + "canci\xF3n.cso", images + "de-cso.iso")),
              0);
    EXPECT_EQ(readBytes(images + "de-cso.iso"), original);
}

TEST_F(Win32EndToEnd, TheSettingsFileKeepsAnAnsiPathAcrossARestart) {
    SendMessageW(window.hwnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(form.closed());
    Bytes settings = readBytes(program + "vortelcfg.ini");
    std::string text(settings.begin(), settings.end());
    EXPECT_NE(text.find("Programa Espa\xF1ol\\xtras\\convfin.wav"), std::string::npos) << text;

    test::ScriptedHost quiet;
    TPrincipal again(quiet, system);
    again.create("");
    EXPECT_EQ(again.endSoundPath(), program + "xtras\\convfin.wav");
}

// A window program asked for its help or version on a command line whose output is read, as a
// script reads it.
TEST(Win32ProgramStart, HelpAndVersionGoToTheOutputTheyAreGiven) {
    const std::string program = builtProgramFolder() + "vortel.exe";
    for (auto [argument, first] : {std::pair{"--help", "Uso: vortel [ARCHIVO]"},
                                   {"--version", "vortel (Vortel Zaduvuv) 2.5"}}) {
        std::vector<std::string> lines;
        std::promise<int> ended;
        auto process = startToolProcess({program, {argument}, "\"" + program + "\" " + argument},
                                        {[&](const std::string& line) { lines.push_back(line); },
                                         [&](int code) { ended.set_value(code); }});
        std::future<int> code = ended.get_future();
        ASSERT_EQ(code.wait_for(std::chrono::minutes(1)), std::future_status::ready) << argument;
        EXPECT_EQ(code.get(), 0) << argument;
        ASSERT_FALSE(lines.empty()) << argument;
        EXPECT_EQ(lines[0], first);
    }
}

}  // namespace
}  // namespace vz
