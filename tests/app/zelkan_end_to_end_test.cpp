// zelkan.exe as the user runs it, beside the stand-in CAD, both as processes
// of their own: buttons are pressed by messages to the real controls, and
// what the windows show, what the CAD was sent and the files written are
// checked. Under wine with a display (the test command's Xvfb).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/win32/ui_font_win32.h"
#include "app/zelkan_form.h"
#include "cad/stand_in_process.h"
#include "cad/win32_cad_link.h"
#include "command_interpreter.h"
#include "engine/memory_budget.h"
#include "geometry/cp932.h"
#include "geometry/file_io.h"
#include "geometry/wide_text.h"
#include "records/work_folder.h"
#include "settings/sansha_settings.h"
#include "stand_in_drawing.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

using test::ScratchFolder;
using test::StandInProcess;

// Polls done every 50 ms until it returns true or the time runs out, and says which happened. done
// is checked before the clock, so a condition already true returns at once without sleeping. After
// the deadline the answer is false even if done would have turned true a moment later.
bool WaitFor(const std::function<bool()>& done, int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        Sleep(50);
    }
    return true;
}

// Reads a control's text across processes with WM_GETTEXT, at most 511 characters plus the
// terminator. SMTO_ABORTIFHUNG and the 2 s limit make a hung or vanished window give an empty
// string instead of blocking the test. copied is the character count, so the wide string is cut
// there before it becomes UTF-8 for comparison with the tests' literals.
std::string TextOf(HWND window) {
    wchar_t buffer[512] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &copied))
        return {};
    return WideToUtf8(std::wstring(buffer, copied));
}

// The n-th child window of that class (with that text, when one is given),
// in creation order.
HWND ChildOf(HWND parent, const wchar_t* className, std::string_view text = {}, int nth = 0) {
    // Search carries the criteria into the capture-less callback through the LPARAM, and found is
    // where the callback leaves its answer; it stays nullptr when nothing matches.
    struct Search {
        std::wstring className;
        std::string text;
        int nth;
        HWND found = nullptr;
    } search{className, std::string(text), nth};
    // EnumChildWindows also visits the children of children, so an edit inside a combo box or a
    // control inside a group counts among the matches and shifts the nth index.
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            // Class names are compared without case, so "Button" matches a class registered as
            // "BUTTON".
            if (_wcsicmp(name, s.className.c_str()) != 0) return TRUE;
            if (!s.text.empty() && TextOf(w) != s.text) return TRUE;
            // nth counts down on each window that passes both tests: with nth 1 the first match
            // only lowers it to 0, and the second match stops the enumeration by returning FALSE.
            if (s.nth-- > 0) return TRUE;
            s.found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A click as it reaches a button: the button turns it into its command.
void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

// The desktop as it is now, as a 24-bit BMP, when screenshots are asked for.
void Screenshot(const std::string& name) {
    // Nothing is captured unless ZELKAN_SCREENSHOTS names a folder; the picture goes there as
    // name.bmp.
    const char* folder = std::getenv("ZELKAN_SCREENSHOTS");
    if (folder == nullptr || folder[0] == '\0') return;
    // Every window painted anew: under wine a window restored from the
    // task bar may be captured half drawn.
    RedrawWindow(GetDesktopWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    Sleep(700);  // let the windows paint
    HDC screen = GetDC(nullptr);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes a bottom-up DIB, the row order a BMP file stores, so the section's
    // bits are written out unchanged after the two headers.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    // BMP rows are padded to a multiple of 4 bytes, as DIB section rows are: a width of 1023 gives
    // 3069 bytes of pixels and 3072 per row.
    const DWORD rowBytes = static_cast<DWORD>((width * 3 + 3) & ~3);
    BITMAPFILEHEADER file{};
    // The two-byte "BM" signature every BMP file starts with, stored little-endian.
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    // The file size is both headers plus the padded rows; with no palette at 24 bits, the pixels
    // start right after the info header.
    file.bfSize = file.bfOffBits + rowBytes * static_cast<DWORD>(height);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    bytes.append(static_cast<const char*>(bits), rowBytes * static_cast<size_t>(height));
    // Written before the GDI objects are released, because bits points into the DIB section that
    // DeleteObject frees.
    WriteFileAtomically(std::string(folder) + "\\" + name + ".bmp", bytes);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// zelkan.exe started as the user starts it; closed by its close box.
class ZelkanProcess {
public:
    // The executable path is quoted so a path with spaces stays one argument. CreateProcessW may
    // write into its command line buffer, hence a non-const wstring passed by data().
    ZelkanProcess() {
        std::wstring commandLine = L"\"" + Utf8ToWide(ZELKAN_EXE) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process_)) {
            // When the start fails, process_ stays zeroed and window nullptr: each test's
            // ASSERT_NE on window then stops it, and the destructor returns early.
            ADD_FAILURE() << "zelkan.exe did not start: " << GetLastError();
            return;
        }
        // Up to 30 s for the main window titled kMainCaption to appear, then up to 5 s for it to
        // become visible. Only the first outcome is checked here.
        WaitFor([this] { return (window = test::WindowOf(process_.dwProcessId, kMainCaption)) != nullptr; }, 30000);
        EXPECT_NE(window, nullptr) << "no main window";
        WaitFor([this] { return IsWindowVisible(window) != FALSE; }, 5000);
    }
    // Posts WM_CLOSE as the close box does and gives the program 10 s to end before it is
    // terminated with exit code 1; both handles from CreateProcessW are closed either way.
    ~ZelkanProcess() {
        if (process_.hProcess == nullptr) return;
        if (IsWindow(window)) PostMessageW(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    ZelkanProcess(const ZelkanProcess&) = delete;
    ZelkanProcess& operator=(const ZelkanProcess&) = delete;

    DWORD processId() const { return process_.dwProcessId; }
    // Waits up to milliseconds for the process to exit; a timeout returns false and leaves the
    // process running.
    bool Ended(DWORD milliseconds) const { return WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0; }
    // The first Button whose caption is exactly text, searched afresh on each call.
    HWND Button(std::string_view text) const { return ChildOf(window, L"Button", text); }
    // The run and settings buttons are found by position among the window's Buttons, first and
    // second, because their captions change with the program's state (三斜自動, 指示待ち, 面積表; 設定, 中断).
    HWND RunButton() const { return ChildOf(window, L"Button", {}, 0); }
    HWND SettingsButton() const { return ChildOf(window, L"Button", {}, 1); }
    HWND Static(int nth) const { return ChildOf(window, L"Static", {}, nth); }  // the coordinate-area, divisions, No and progress labels
    // The 120 s default covers a whole run, search included; callers pass less for steps that need
    // no search.
    bool WaitCaption(HWND control, std::string_view caption, int milliseconds = 120000) const {
        return WaitFor([&] { return TextOf(control) == caption; }, milliseconds);
    }

    HWND window = nullptr;

private:
    PROCESS_INFORMATION process_{};
};

// Runs a program of this build to its end; its exit code.
int RunProgram(const std::wstring& commandLine) {
    // A copy, because CreateProcessW may modify the command line buffer it is given.
    std::wstring line = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CREATE_NO_WINDOW keeps the console program from opening a console window on the test's
    // display.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        return -1;
    // If the program is still running after 120 s, GetExitCodeProcess reports STILL_ACTIVE (259),
    // so a caller comparing with 0 sees a failure rather than a hang.
    WaitForSingleObject(process.hProcess, 120000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// A drawing with one parcel: a regular polygon around (0, 0).
std::string PolygonDrawing(int corners, double radius) {
    // The POLYLINE header: group 66 = 1 says VERTEX entities follow, and flag 70 = 1 closes the
    // outline; every entity sits on layer 0.
    std::string dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOLYLINE\r\n  8\r\n0\r\n 66\r\n1\r\n 70\r\n1\r\n";
    for (int k = 0; k < corners; ++k) {
        char vertex[160];
        // Corners are spaced evenly from a start of 0.1 rad: for 10 corners at radius 50 the first
        // vertex is (49.7502, 4.9917) and the next is 0.6283 rad further on.
        const double angle = 0.1 + 2 * 3.14159265358979323846 * k / corners;
        std::snprintf(vertex, sizeof vertex, "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n%.4f\r\n 20\r\n%.4f\r\n",
                      radius * std::cos(angle), radius * std::sin(angle));
        dxf += vertex;
    }
    // SEQEND ends the vertex list, then the section and the file are closed.
    return dxf + "  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// The top-level window of that process with that title, once it shows.
HWND WaitWindow(DWORD processId, std::string_view title, int milliseconds) {
    // The handle is kept from the last poll, so after a timeout the result may be a window that
    // was found but never shown, or nullptr.
    HWND window = nullptr;
    WaitFor([&] {
        window = test::WindowOf(processId, title);
        return window != nullptr && IsWindowVisible(window);
    }, milliseconds);
    return window;
}

// True when any line contains part anywhere in it; an empty part matches any non-empty log.
bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class EndToEnd : public testing::Test {
protected:
    // Each test gets its own work folder, and the settings file name is joined to it directly.
    void SetUp() override {
        workFolder = SetUpWorkFolder();
        iniFile = workFolder + kSettingsFileName;
    }
    // The settings file is stored in CP932, the encoding the program reads; the tests read it back
    // through Cp932ToUtf8.
    void WriteSettings(const std::string& utf8) { WriteFileAtomically(iniFile, Utf8ToCp932(utf8)); }

    ScratchFolder folder;
    std::string workFolder;
    std::string iniFile;
};

// Two clicks for the CAD to answer in turn: one inside a parcel of the fixture, then the point
// where the area table is placed.
constexpr const char* kTwoPicks = "pick = -33990,-11990\npick = -33900,-11900\n";

// The file named in the logged command text that inserted a drawing with
// that ending.
std::string InsertedFile(const std::vector<std::string>& log, std::string_view suffix) {
    // Only the first logged line with an -INSERT command whose file ends with suffix is returned;
    // an empty string means none matched.
    for (const std::string& line : log) {
        const size_t start = line.find("-INSERT\\r\"");
        if (start == std::string::npos) continue;
        // start + 10 skips the log's escaped `-INSERT\r"`, ten characters, so from is the first
        // character of the file name and end its closing quote.
        const size_t from = start + 10, end = line.find('"', from);
        std::string file;  // the log doubles each backslash
        for (size_t n = from; n < end; ++n) {
            file += line[n];
            // A doubled backslash becomes one: the logged `C:\\w\\res.dxf` yields `C:\w\res.dxf`.
            if (line[n] == '\\' && n + 1 < end && line[n + 1] == '\\') ++n;
        }
        // The suffix is compared with the end of the name only, so "res.dxf" also matches a longer
        // name that ends that way.
        if (file.size() >= suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            return file;
    }
    return {};
}

TEST_F(EndToEnd, MeasuresInModeZeroThenInsertsTheAreaTable) {
    // 検索=0 is the search mode this test expects to find unchanged in the file after the program
    // closes.
    WriteSettings("[面積]\r\n検索=0\r\n");
    StandInProcess cad(folder, "cad", kTwoPicks, test::FixturePath("cad/two_parcels_on_a_block.dxf"));
    ASSERT_TRUE(cad.started());
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND run = zelkan.RunButton();
    ASSERT_EQ(TextOf(run), "三斜自動");
    Screenshot("1-at-rest");
    Click(run);
    // The short-lived 指示待ち caption is waited for only when screenshots are taken, so that the
    // test's outcome never depends on catching it.
    if (std::getenv("ZELKAN_SCREENSHOTS") != nullptr) {
        zelkan.WaitCaption(run, "指示待ち", 10000);
        Screenshot("2-waiting-for-the-click");
    }
    // 面積表 is the run button's caption once a run has inserted its result; the label is printed if
    // it never appears.
    ASSERT_TRUE(zelkan.WaitCaption(run, "面積表")) << TextOf(run);
    EXPECT_EQ(TextOf(zelkan.Static(0)), "403.430");
    // Static(1) is the divisions label, which a run in mode 0 fills.
    EXPECT_FALSE(TextOf(zelkan.Static(1)).empty());
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    Screenshot("3-after-a-run");

    const std::vector<std::string> afterRun = cad.Received();
    const std::string result = InsertedFile(afterRun, "res.dxf");
    ASSERT_FALSE(result.empty());
    // The script shares the result's name with "res.dxf" (7 characters) replaced by ".scr":
    // `...\abcres.dxf` gives `...\abc.scr`.
    const std::string script = result.substr(0, result.size() - 7) + ".scr";
    // The whole exchange in order, as the log escapes it: the UCS is read, the point command waits
    // for the click, the last point is read, the boundary is traced at the first pick, exported
    // through a script, the traced object is erased, and the result is inserted at 0,0.
    const std::vector<std::string> expected = {
        "'SETVAR UCSORG\\r", "'SETVAR UCSXDIR\\r", "'SETVAR UCSYDIR\\r", "\\003ID ", "'SETVAR LASTPOINT \\r",
        "\\003", "\\003-boundary ", "-33990.0000,-11990.0000\\n\\n", "_filedia 0\\n",
        standin::EscapeCommandText("script \"" + script + "\"\n"), "_filedia 1\\n", "ERASE\\nLAST\\n\\n",
        "\\003_filedia 0\\n", standin::EscapeCommandText("\003-INSERT\r\"" + result + "\"\rS \rR \r0,0\r"),
        "\\003_filedia 1\\n"};
    std::vector<std::string> sent(afterRun.begin(), afterRun.end());
    while (!sent.empty() && sent.back().empty()) sent.pop_back();
    EXPECT_EQ(sent, expected);

    // A click while the caption reads 面積表 places the area table at the second pick and brings the
    // caption back to 三斜自動.
    Click(run);
    ASSERT_TRUE(zelkan.WaitCaption(run, "三斜自動", 30000));
    const std::string table = [&] {
        std::string file;
        // The table's file is found by waiting for the -INSERT of a drawing ending in "seki.dxf".
        WaitFor([&] { return !(file = InsertedFile(cad.Received(), "seki.dxf")).empty(); }, 10000);
        return file;
    }();
    ASSERT_FALSE(table.empty());

    // The same parcel, settings and first number through zelkan-cli give the
    // same drawings, byte for byte.
    const std::string boundary = result.substr(0, result.size() - 7) + ".dxf";
    const std::string out = folder.File("cli");
    // The same boundary, settings file, search mode and first number through the command-line
    // program; exit code 0 is required before its files are compared.
    ASSERT_EQ(RunProgram(L"\"" + Utf8ToWide(ZELKAN_CLI_EXE) + L"\" measure \"" + Utf8ToWide(boundary) + L"\" --ini \"" +
                         Utf8ToWide(iniFile) + L"\" --out \"" + Utf8ToWide(out) + L"\" --mode 0 --start-no 1"),
              0);
    std::vector<std::string> cliFiles;
    // The directory listing has no set order, so cliFile picks each output by the end of its name.
    for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(out)))
        cliFiles.push_back(WideToUtf8(entry.path().wstring()));
    const auto cliFile = [&](std::string_view suffix) {
        for (const std::string& f : cliFiles)
            if (f.size() >= suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0) return f;
        return std::string();
    };
    EXPECT_EQ(ReadFileBytes(result), ReadFileBytes(cliFile("res.dxf")));
    EXPECT_EQ(ReadFileBytes(table), ReadFileBytes(cliFile("seki.dxf")));

    // The close box ends the program; the search mode is kept.
    PostMessageW(zelkan.window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(zelkan.Ended(10000));
    // The settings file rewritten when the program ends must still hold the search mode it started
    // with.
    EXPECT_NE(Cp932ToUtf8(ReadFileBytes(iniFile)).find("検索=0"), std::string::npos);
}

// The message box the program shows now: its text, once confirmed.
std::string ConfirmMessage(const ZelkanProcess& zelkan, int milliseconds = 20000) {
    // Message boxes of the program carry kApplicationTitle; after 20 s without one the result is
    // "(no message)", which fails any comparison with a real text.
    HWND message = WaitWindow(zelkan.processId(), kApplicationTitle, milliseconds);
    if (message == nullptr) return "(no message)";
    // The second Static of the box is read as its text.
    const std::string text = TextOf(ChildOf(message, L"Static", {}, 1));
    // WM_COMMAND with IDOK closes the box as its OK button would, without needing the button's
    // handle.
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !IsWindow(message) || !IsWindowVisible(message); }, 10000);
    return text;
}

TEST_F(EndToEnd, FastModeDrawsWithoutEvaluatingAndNumbersOn) {
    // Search mode 3 with 増加 Mode 1: a run draws without the evaluation value, and the number box
    // moves on past the triangles drawn.
    WriteSettings("[面積]\r\n検索=3\r\n[No増加]\r\nMode=1\r\n");
    StandInProcess cad(folder, "cad", kTwoPicks, test::FixturePath("cad/two_parcels_on_a_block.dxf"));
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND number = ChildOf(zelkan.window, L"Edit");
    HWND run = zelkan.RunButton();
    // A number the box refuses starts nothing.
    SetWindowTextW(number, L"99999");
    Click(run);
    EXPECT_EQ(ConfirmMessage(zelkan), kNoOutOfRangeMessage);
    EXPECT_TRUE(zelkan.WaitCaption(run, "三斜自動", 10000));
    EXPECT_TRUE(cad.Received().empty());

    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    SetWindowTextW(number, L"7");
    Click(run);
    ASSERT_TRUE(zelkan.WaitCaption(run, "面積表")) << TextOf(run);
    EXPECT_EQ(TextOf(zelkan.Static(1)), "");  // no evaluation value
    EXPECT_FALSE(InsertedFile(cad.Received(), "res.dxf").empty());
    // The two-parcel fixture's parcel gives three triangles here, numbered 7, 8 and 9, so the box
    // moves on to 10.
    EXPECT_EQ(TextOf(number), "10");  // 7, 8 and 9 drawn
}

// A closed polyline of the user's, the drawing's last object, and a click
// beside it: the CAD finds no boundary there.
TEST_F(EndToEnd, AClickBesideEveryParcelErasesNothing) {
    WriteSettings("[面積]\r\n検索=0\r\n");
    // A ten-sided polygon of radius 50 around the origin; the pick at (500, 500) lies far outside
    // it.
    const std::string drawing = folder.Write("users.dxf", PolygonDrawing(10, 50));
    StandInProcess cad(folder, "cad", "pick = 500,500\n", drawing);
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND run = zelkan.RunButton();
    Click(run);
    // Up to 60 s, since the message comes only after the CAD has tried to trace a boundary at the
    // click.
    EXPECT_EQ(ConfirmMessage(zelkan, 60000), "面の取得ができませんでした");
    EXPECT_TRUE(zelkan.WaitCaption(run, "三斜自動", 10000));
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    const std::vector<std::string> log = cad.Received();
    EXPECT_TRUE(Contains(log, "-boundary"));
    for (const std::string& line : log) {
        // With no boundary found, neither the erase of the last object nor an insertion may be
        // sent.
        EXPECT_EQ(line.find("ERASE"), std::string::npos) << line;
        EXPECT_EQ(line.find("-INSERT"), std::string::npos) << line;
    }
    // Static(0) shows its caption again instead of an area.
    EXPECT_EQ(TextOf(zelkan.Static(0)), "座標面計値");
}

TEST_F(EndToEnd, ClosingDuringTheClickWaitClosesAtOnceAndCancelsThePrompt) {
    WriteSettings("[面積]\r\n検索=0\r\n");
    // The user would click only after a minute.
    StandInProcess cad(folder, "cad", "pick.delay = 60000\npick = -33990,-11990\n",
                       test::FixturePath("cad/two_parcels_on_a_block.dxf"));
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    Click(zelkan.RunButton());
    // The ID command in the log means the program is now waiting for the click.
    ASSERT_TRUE(WaitFor([&] { return Contains(cad.Received(), "\\003ID "); }, 30000));
    // As the task bar's close does.
    PostMessageW(zelkan.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The program must end within 5 s even though the CAD has not answered the point prompt.
    EXPECT_TRUE(zelkan.Ended(5000));
    // The point prompt cancelled after the point command.
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<std::string> log = cad.Received();
        const auto id = std::find(log.begin(), log.end(), "\\003ID ");
        // A bare "\\003" entry logged after the ID command is the cancel of that point prompt.
        return id != log.end() && std::find(id + 1, log.end(), "\\003") != log.end();
    }, 5000));
    // No boundary trace may follow the close.
    for (const std::string& line : cad.Received()) EXPECT_EQ(line.find("-boundary"), std::string::npos) << line;
}

TEST_F(EndToEnd, TheCadGoneDuringTheClickWaitIsTold) {
    WriteSettings("[面積]\r\n検索=0\r\n");
    // Held by unique_ptr so the reset at the end can destroy the CAD object before zelkan; as
    // plain locals they would go in the reverse order.
    auto cad = std::make_unique<StandInProcess>(folder, "cad", "pick.delay = 60000\npick = -33990,-11990\n",
                                                test::FixturePath("cad/two_parcels_on_a_block.dxf"));
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND run = zelkan.RunButton();
    Click(run);
    ASSERT_TRUE(WaitFor([&] { return Contains(cad->Received(), "\\003ID "); }, 30000));
    // The CAD process is killed from outside while the program waits for the click.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, cad->processId());
    ASSERT_NE(process, nullptr);
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
    // 10 s for the program to notice the CAD is gone and say so with kCadGoneDuringClickMessage.
    EXPECT_EQ(ConfirmMessage(zelkan, 10000), kCadGoneDuringClickMessage);
    EXPECT_TRUE(zelkan.WaitCaption(run, "三斜自動", 10000)) << TextOf(run);
    // Static(4) is the progress or status label, which then reads kCadNotFoundStatus.
    EXPECT_EQ(TextOf(zelkan.Static(4)), kCadNotFoundStatus);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    cad.reset();
}

TEST_F(EndToEnd, StopDuringTheSearchOfALargeParcel) {
    WriteSettings("[面積]\r\n検索=0\r\n");
    // Sixteen corners make the search run long enough for the stop to reach it while it is still
    // going; the pick (1, 1) lies inside.
    const std::string drawing = folder.Write("sixteen.dxf", PolygonDrawing(16, 50));
    StandInProcess cad(folder, "cad", "pick = 1,1\n", drawing);
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND run = zelkan.RunButton();
    HWND settings = zelkan.SettingsButton();
    Click(run);
    // During the search the second button reads 中断 and stops the search when clicked; up to 60 s
    // for the search to begin.
    ASSERT_TRUE(zelkan.WaitCaption(settings, "中断", 60000)) << TextOf(settings);
    // Half a second of search before the stop, so that there are divisions already found to
    // evaluate.
    Sleep(500);
    Click(settings);
    // What was found is evaluated and drawn.
    ASSERT_TRUE(zelkan.WaitCaption(run, "面積表", 30000)) << TextOf(run);
    // Once the run is over, the second button reads 設定 again.
    EXPECT_EQ(TextOf(settings), "設定");
    EXPECT_FALSE(InsertedFile(cad.Received(), "res.dxf").empty());
}

TEST_F(EndToEnd, ClosingDuringTheSearchCancelsIt) {
    WriteSettings("[面積]\r\n検索=0\r\n");
    const std::string drawing = folder.Write("sixteen.dxf", PolygonDrawing(16, 50));
    StandInProcess cad(folder, "cad", "pick = 1,1\n", drawing);
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    Click(zelkan.RunButton());
    ASSERT_TRUE(zelkan.WaitCaption(zelkan.SettingsButton(), "中断", 60000));
    // A close while the search is running must end the program within 30 s.
    PostMessageW(zelkan.window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(zelkan.Ended(30000));
    // After the close no result may have been inserted.
    for (const std::string& line : cad.Received()) EXPECT_EQ(line.find("-INSERT"), std::string::npos) << line;
}

TEST_F(EndToEnd, TheCadGoneDuringTheSearchIsTold) {
    WriteSettings("[面積]\r\n検索=0\r\n");
    const std::string drawing = folder.Write("sixteen.dxf", PolygonDrawing(16, 50));
    auto cad = std::make_unique<StandInProcess>(folder, "cad", "pick = 1,1\n", drawing);
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND run = zelkan.RunButton();
    Click(run);
    ASSERT_TRUE(zelkan.WaitCaption(zelkan.SettingsButton(), "中断", 60000));
    // The CAD is killed while the search runs, so the stop that follows evaluates the divisions
    // found but cannot insert the result.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, cad->processId());
    ASSERT_NE(process, nullptr);
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
    Click(zelkan.SettingsButton());  // 中断
    HWND message = WaitWindow(zelkan.processId(), kApplicationTitle, 60000);
    ASSERT_NE(message, nullptr);
    // The message must contain 挿入できませんでした; its whole text is printed when it does not.
    EXPECT_NE(TextOf(ChildOf(message, L"Static", {}, 1)).find("挿入できませんでした"), std::string::npos)
        << TextOf(ChildOf(message, L"Static", {}, 1));
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(zelkan.WaitCaption(run, "三斜自動", 10000)) << TextOf(run);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    // After the failed insertion, 評 stays greyed.
    EXPECT_FALSE(IsWindowEnabled(zelkan.Button("評")));
    cad.reset();
}

TEST_F(EndToEnd, ModeTwoFindingNothingShowsTheNotice) {
    // Search mode 2 with this fixture finds nothing and shows its own notice window rather than a
    // message box.
    WriteSettings("[面積]\r\n検索=2\r\n");
    StandInProcess cad(folder, "cad", kTwoPicks, test::FixturePath("cad/two_parcels_on_a_block.dxf"));
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND run = zelkan.RunButton();
    Click(run);
    // The notice is a top-level window of the program captioned 三斜自動, found after up to 120 s of
    // search.
    HWND notice = WaitWindow(zelkan.processId(), "三斜自動", 120000);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(TextOf(ChildOf(notice, L"Static")), "見つかりませんでした。設定[座標面計値を超えない]を確認してください");
    Screenshot("4-notice");
    Click(ChildOf(notice, L"Button", "確　認"));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(notice); }, 10000));
    EXPECT_TRUE(zelkan.WaitCaption(run, "三斜自動", 10000));
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    EXPECT_TRUE(InsertedFile(cad.Received(), "res.dxf").empty());
}

// A 20 m by 15 m corner lot drawn with LINEs, its street corner a 3 m
// quarter circle (an ARC): the CAD traces the arc as a bulge, the
// coordinate area is the chord polygon's and the segment's, 300 - 4.5 +
// 2.5686, and the result drawing draws the arc.
TEST_F(EndToEnd, ACurvedCornerIsMeasuredWithItsSegment) {
    WriteSettings("[面積]\r\n検索=0\r\n");
    // The pick (19, 14) lies inside the lot, one metre in from the curved corner at (20, 15).
    StandInProcess cad(folder, "cad", "pick = 19,14\n", test::FixturePath("cad/corner_lot_of_lines_and_an_arc.dxf"));
    ASSERT_TRUE(cad.started());
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND run = zelkan.RunButton();
    Click(run);
    ASSERT_TRUE(zelkan.WaitCaption(run, "面積表")) << TextOf(run);
    // 300 - 4.5 + 2.5686 = 298.0686, shown to three places: the 3 m quarter circle cuts a right
    // triangle of 3 × 3 / 2 = 4.5 from the rectangle, and its segment adds π × 9 / 4 - 4.5 =
    // 2.5686.
    EXPECT_EQ(TextOf(zelkan.Static(0)), "298.069");
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    Screenshot("6-after-a-run-on-a-curved-corner");

    const std::vector<std::string> log = cad.Received();
    // The boundary trace was sent at the pick, formatted to four places.
    EXPECT_TRUE(Contains(log, "19.0000,14.0000\\n\\n"));
    const std::string result = InsertedFile(log, "res.dxf");
    ASSERT_FALSE(result.empty());
    // The boundary the CAD exported carries the arc on the vertex it leaves.
    const std::string boundary = ReadFileBytes(result.substr(0, result.size() - 7) + ".dxf");
    // The vertex (20, 12) carries bulge 0.41421356237309, tan(90° / 4), which is the bulge of a
    // quarter circle; it runs on to (17, 15).
    EXPECT_NE(boundary.find(" 10\r\n20.0\r\n 20\r\n12.0\r\n 30\r\n0.0\r\n 42\r\n0.41421356237309"), std::string::npos);
    // The result drawing the CAD inserted draws the curve as an arc about
    // the 隅切り's centre.
    const standin::Drawing inserted = standin::Drawing::FromDxf(ReadFileBytes(result));
    EXPECT_TRUE(std::any_of(inserted.entities().begin(), inserted.entities().end(), [](const standin::Entity& e) {
        // An Arc entity whose first point, its centre, is (17, 12) and whose size, its radius, is
        // 3, within 1e-6 each.
        return e.kind == standin::EntityKind::Arc && std::fabs(e.points.at(0).x - 17) < 1e-6 &&
               std::fabs(e.points.at(0).y - 12) < 1e-6 && std::fabs(e.size - 3) < 1e-6;
    }));
}

TEST_F(EndToEnd, TheSettingsDialogWritesTheFileWhenItCloses) {
    // 縮尺 at 500 and 計算制限値 at 3000 are the values in force that the refused entries fall back to.
    WriteSettings("[縮尺]\r\n分母c=500\r\n分母=500\r\n[計算]\r\n計算制限値=3000\r\n");
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND settings = zelkan.SettingsButton();
    ASSERT_EQ(TextOf(settings), "設定");
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(settings) != FALSE; }, 5000));
    Click(settings);
    HWND dialog = WaitWindow(zelkan.processId(), "三斜条件設定", 10000);
    ASSERT_NE(dialog, nullptr);
    // The boxes in the order of the dialog: 計測縮尺, 設定縮尺, ... 計算制限値 is the 15th.
    HWND measuringScale = ChildOf(dialog, L"Edit", {}, 0);
    HWND scale = ChildOf(dialog, L"Edit", {}, 1);
    HWND timeLimit = ChildOf(dialog, L"Edit", {}, 14);
    EXPECT_EQ(TextOf(scale), "500");
    EXPECT_EQ(TextOf(timeLimit), "3000");
    // A comma-grouped "1,000" is accepted and stored as 1000.
    SendMessageW(measuringScale, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1,000"));
    Screenshot("5-settings");
    // A box the user leaves with a text it cannot use says so at once and
    // shows the value in force again.
    const auto clickInto = [](HWND box) {
        PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        Sleep(300);
    };
    clickInto(timeLimit);
    SendMessageW(timeLimit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-5"));
    // Clicking into the scale box makes the time-limit box lose the focus, which runs its check on
    // "-5".
    clickInto(scale);
    EXPECT_TRUE(WaitFor([&] { return TextOf(timeLimit) == "3000"; }, 10000)) << TextOf(timeLimit);
    // The dialog names the box, the refused text and the value kept in one Static.
    EXPECT_TRUE(WaitFor([&] { return ChildOf(dialog, L"Static", "計算制限値 の「-5」は使えません。0 以上の整数（ミリ秒）を入れてください（3000 のままにします）") != nullptr; }, 10000));
    // Boxes never left are checked when the dialog closes, and every one is named.
    SendMessageW(timeLimit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-5"));
    SendMessageW(scale, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"0"));
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    const std::string told = ConfirmMessage(zelkan);
    EXPECT_NE(told.find("設定縮尺 の「0」は使えません。"), std::string::npos) << told;
    EXPECT_NE(told.find("計算制限値 の「-5」は使えません。"), std::string::npos) << told;
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(dialog); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(zelkan.window) != FALSE; }, 10000));
    const std::string ini = Cp932ToUtf8(ReadFileBytes(iniFile));
    // The measuring scale from "1,000" is written as 1000 in both of its keys.
    EXPECT_NE(ini.find("[計測縮尺]\r\n分母c=1000\r\n分母=1000\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("計算制限値=3000\r\n"), std::string::npos) << ini;  // -5 is not taken
    // 設定縮尺 stays 500 because 0 was refused.
    EXPECT_NE(ini.find("[縮尺]\r\n分母c=500\r\n分母=500\r\n"), std::string::npos) << ini;
}

TEST_F(EndToEnd, SettingsChangedInTheDialogTakeEffectAndItsCommandsWork) {
    WriteSettings("[面積]\r\n検索=0\r\n");
    // The parcel, where the table goes, the parcel again.
    StandInProcess cad(folder, "cad", std::string(kTwoPicks) + "pick = -33990,-11990\n",
                       test::FixturePath("cad/two_parcels_on_a_block.dxf"));
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND run = zelkan.RunButton();
    Click(run);
    ASSERT_TRUE(zelkan.WaitCaption(run, "面積表"));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));

    Click(zelkan.SettingsButton());
    HWND dialog = WaitWindow(zelkan.processId(), "三斜条件設定", 10000);
    ASSERT_NE(dialog, nullptr);
    // Edit 1 is 設定縮尺 and Edit 5 the text layer name, changed to 2 and 文字層.
    SendMessageW(ChildOf(dialog, L"Edit", {}, 1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"2"));     // 設定縮尺
    SendMessageW(ChildOf(dialog, L"Edit", {}, 5), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"文字層"));  // 画層 文字
    // The first 切り捨て button of the dialog, the one for lengths, which the settings file records as
    // 切り捨て=1 under [長さ].
    Click(ChildOf(dialog, L"Button", "切り捨て", 0));  // 長さ
    Click(ChildOf(dialog, L"Button", "最大値+1"));
    // 画層作成: with the layer names from before the dialog was opened.
    Click(ChildOf(dialog, L"Button", "画層作成"));
    // The result drawing brought the label, side and height layers; the table's is made.
    EXPECT_TRUE(WaitFor([&] { return Contains(cad.Received(), "-LAYER N S_HYO"); }, 20000));
    EXPECT_TRUE(Contains(cad.Received(), "-LAYER ? *"));
    // 文字層 is not yet in force when 画層作成 runs, so it is never sent to the CAD.
    EXPECT_FALSE(Contains(cad.Received(), "文字層"));

    // ログ保存 through the save dialog.
    ASSERT_TRUE(IsWindowEnabled(ChildOf(dialog, L"Button", "ログ保存", 1)) != FALSE);
    Click(ChildOf(dialog, L"Button", "ログ保存", 1));
    HWND save = WaitWindow(zelkan.processId(), "三斜切りログ保存", 10000);
    ASSERT_NE(save, nullptr);
    std::string saved = folder.File("saved-logs");
    // Forward slashes become backslashes before the name is typed into the save dialog.
    for (char& c : saved)
        if (c == '/') c = '\\';  // as a user types a path
    // 0x47c is the id of the file name combo box in the common save dialog; when that combo holds
    // an Edit, the text goes into the Edit.
    HWND name = GetDlgItem(save, 0x47c);  // the file name box, an edit inside a combo box
    ASSERT_NE(name, nullptr);
    if (HWND edit = ChildOf(name, L"Edit")) name = edit;
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf8ToWide(saved).c_str()));
    Click(GetDlgItem(save, IDOK));
    // The .trs file is waited for up to 20 s; the five other logs are then expected beside it
    // under the same name.
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(PathFromUtf8(saved + ".trs")); }, 20000));
    for (const char* ext : {".xy", ".can", ".mem", ".tri", ".trw"})
        EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(saved + ext))) << ext;

    // 履歴削除: asked first, naming the folder; いいえ keeps it.
    const std::string keptFile = workFolder + "kept.txt";
    WriteFileAtomically(keptFile, "x");
    // EXPECT rather than ASSERT inside the lambda, because gtest's ASSERT macros work only in
    // functions returning void.
    const auto askDeletion = [&] {
        Click(ChildOf(dialog, L"Button", "履歴削除"));
        HWND question = WaitWindow(zelkan.processId(), kApplicationTitle, 20000);
        EXPECT_NE(question, nullptr);
        if (question != nullptr) {
            EXPECT_NE(TextOf(ChildOf(question, L"Static", {}, 1)).find("よろしいですか"), std::string::npos);
        }
        return question;
    };
    HWND question = askDeletion();
    ASSERT_NE(question, nullptr);
    PostMessageW(question, WM_COMMAND, IDNO, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(question) || !IsWindowVisible(question); }, 10000));
    // Half a second for a deletion to have happened if いいえ were not honoured.
    Sleep(500);
    EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(keptFile)));
    // はい: the message confirmed, the work folder made again.
    question = askDeletion();
    ASSERT_NE(question, nullptr);
    PostMessageW(question, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(question) || !IsWindowVisible(question); }, 10000));
    HWND message = WaitWindow(zelkan.processId(), kApplicationTitle, 20000);
    ASSERT_NE(message, nullptr);
    EXPECT_NE(TextOf(ChildOf(message, L"Static", {}, 1)).find("をゴミ箱に移しました"), std::string::npos);
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(message) || !IsWindowVisible(message); }, 10000));
    // After the move to the recycle bin the work folder exists again.
    EXPECT_TRUE(std::filesystem::is_directory(PathFromUtf8(workFolder)));

    PostMessageW(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(dialog); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(PathFromUtf8(iniFile)); }, 10000));
    const std::string ini = Cp932ToUtf8(ReadFileBytes(iniFile));
    EXPECT_NE(ini.find("[縮尺]\r\n分母c=2\r\n分母=2\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("文字=文字層\r\n"), std::string::npos) << ini;
    // The 切り捨て choice for lengths is stored with 四捨五入=0 beside it.
    EXPECT_NE(ini.find("[長さ]\r\n小数点以下c=2\r\n小数点以下=2\r\n切り捨て=1\r\n四捨五入=0\r\n"), std::string::npos) << ini;
    // 最大値+1 is stored as 増加 Mode 1.
    EXPECT_NE(ini.find("[No増加]\r\nMode=1\r\n"), std::string::npos) << ini;

    // The area table of the first run, then a second run with the new settings.
    Click(run);
    ASSERT_TRUE(zelkan.WaitCaption(run, "三斜自動", 30000));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    Sleep(1000);  // the table is placed
    Click(run);
    ASSERT_TRUE(zelkan.WaitCaption(run, "面積表"));
    std::string second;
    // The last logged line naming res.dxf belongs to the second run, since the log is in the order
    // sent.
    for (const std::string& line : cad.Received())
        if (line.find("res.dxf") != std::string::npos) second = line;
    const std::string drawing = InsertedFile({second}, "res.dxf");
    ASSERT_FALSE(drawing.empty());
    const std::string bytes = ReadFileBytes(drawing);
    EXPECT_NE(bytes.find(Utf8ToCp932("\r\n文字層\r\n")), std::string::npos);  // the labels' layer
    EXPECT_NE(bytes.find("\r\n 40\r\n6.0"), std::string::npos);                // 3 x 2 high
    // The number box ends at 4: it started from 1 and the parcel's three triangles were drawn.
    EXPECT_EQ(TextOf(ChildOf(zelkan.window, L"Edit")), "4");                   // 1 + three triangles
}


// The 40-corner sample with the default settings: far too many divisions to
// store, yet 評 has hundreds to offer in each ordering, and its header says
// how they were found. How long the click-to-insert takes is printed for the
// record: from the click (the stand-in answers the point command after its
// pick delay) to the result's insertion, and from 計算中 to the first
// command of the insertion.
TEST_F(EndToEnd, TheFortyCornerSampleOffersDivisionsInBothOrderings) {
    // The CAD holds its answer to the point prompt this long; the printed times subtract it so
    // they count only the programs' own work.
    constexpr int kPickDelayMs = 300;
    StandInProcess cad(folder, "cad", "pick.delay = 300\npick = -12248.79,-34348.79\n",
                       test::FixturePath("../../samples/curved_lot.dxf"));
    ASSERT_TRUE(cad.started());
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND run = zelkan.RunButton();
    Click(run);
    using Clock = std::chrono::steady_clock;
    // Each stage's time is the first poll at which it was seen in the log or in the run button's
    // caption.
    std::optional<Clock::time_point> asked, picked, erased, computing, computed, inserted;
    const auto until = Clock::now() + std::chrono::seconds(120);
    // Polls every 5 ms for up to 120 s; the loop ends as soon as the result's insertion is logged.
    while (!inserted && Clock::now() < until) {
        const std::vector<std::string> log = cad.Received();
        const std::string caption = TextOf(run);
        const auto now = Clock::now();
        if (!asked && Contains(log, "\\003ID ")) asked = now;
        if (!picked && Contains(log, "'SETVAR LASTPOINT")) picked = now;
        if (!erased && Contains(log, "ERASE\\nLAST")) erased = now;
        if (!computing && caption == "計算中") computing = now;
        // The first command after the computation prepares the insertion.
        if (computing && !computed && Contains(log, "\\003_filedia 0")) computed = now;
        if (!InsertedFile(log, "res.dxf").empty()) inserted = now;
        Sleep(5);
    }
    ASSERT_TRUE(asked && picked && erased && inserted);
    const auto ms = [](Clock::duration d) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    // Example: picked 450 ms after the ID prompt is printed as 150 ms to notice the click; the 計算中
    // time is -1 when either of its two ends was not seen.
    std::printf("[ timing ] click to insert %lld ms: click noticed %lld, boundary traced and exported %lld, "
                "erased to inserted %lld; 計算中 shown %lld ms\n",
                ms(*inserted - *asked) - kPickDelayMs, ms(*picked - *asked) - kPickDelayMs, ms(*erased - *picked),
                ms(*inserted - *erased), computing && computed ? ms(*computed - *computing) : -1LL);
    ASSERT_TRUE(zelkan.WaitCaption(run, "面積表"));

    HWND evaluate = zelkan.Button("評");
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(evaluate) != FALSE; }, 10000));
    Click(evaluate);
    HWND thumbnails = WaitWindow(zelkan.processId(), "三斜候補リストサムネイル", 10000);
    ASSERT_NE(thumbnails, nullptr);
    // The first Static of the thumbnails window is the count; it must start with 総候補数: and the
    // number after it must be at least 400.
    const std::string count = TextOf(ChildOf(thumbnails, L"Static", {}, 0));
    ASSERT_EQ(count.rfind("総候補数:", 0), 0u) << count;
    EXPECT_GE(std::stoi(count.substr(std::string("総候補数:").size())), 400) << count;
    // Static 8 is the header that says how the shown divisions were found.
    EXPECT_NE(TextOf(ChildOf(thumbnails, L"Static", {}, 8)).find("面積差の上位"), std::string::npos);
    PostMessageW(thumbnails, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(thumbnails); }, 10000));
}

TEST_F(EndToEnd, ReEvaluationThroughTheThumbnailsAndTheList) {
    WriteSettings("[面積]\r\n検索=0\r\n");
    // A decagon: 1 430 divisions. The parcel, then where the table goes.
    const std::string drawing = folder.Write("decagon.dxf", PolygonDrawing(10, 50));
    StandInProcess cad(folder, "cad", "pick = 1,1\npick = 80,80\n", drawing);
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND number = ChildOf(zelkan.window, L"Edit");
    // Starting at 30, the decagon's eight triangles (10 - 2) are numbered 30 to 37.
    SendMessageW(number, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"30"));  // triangles 30 to 37
    HWND run = zelkan.RunButton();
    Click(run);
    ASSERT_TRUE(zelkan.WaitCaption(run, "面積表"));
    HWND evaluate = zelkan.Button("評");
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(evaluate) != FALSE; }, 10000));
    // The log's length after the run, so later steps can tell what was sent after this point.
    const size_t sent = cad.Received().size();

    // Cancelled in the thumbnails, then in the list: nothing is sent.
    Click(evaluate);
    HWND thumbnails = WaitWindow(zelkan.processId(), "三斜候補リストサムネイル", 10000);
    ASSERT_NE(thumbnails, nullptr);
    PostMessageW(thumbnails, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(thumbnails); }, 10000));
    RECT client{};
    GetClientRect(thumbnails, &client);
    // Positions are laid out for a client width of 740 and scaled: the second slot's centre is
    // (188, 100) at that width, (235, 125) when the window is 925 wide.
    const double scale = client.right / 740.0;
    const LPARAM secondSlot = MAKELPARAM(static_cast<int>((8 + 120 + 60) * scale), static_cast<int>((40 + 60) * scale));
    Click(evaluate);
    ASSERT_NE(WaitWindow(zelkan.processId(), "三斜候補リストサムネイル", 10000), nullptr);
    // The double click goes to the handle from the first opening; the thumbnails window is shown
    // again under the same handle.
    PostMessageW(thumbnails, WM_LBUTTONDBLCLK, MK_LBUTTON, secondSlot);
    HWND list = WaitWindow(zelkan.processId(), "三斜候補", 10000);
    ASSERT_NE(list, nullptr);
    PostMessageW(list, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(list); }, 10000));
    Sleep(500);
    // The count of logged commands is unchanged after both windows were closed without a choice.
    EXPECT_EQ(cad.Received().size(), sent);

    // Paged forward and back, the other ordering, a double click, a filter,
    // a line, and 選択三斜置き換え.
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    Click(evaluate);
    ASSERT_NE(WaitWindow(zelkan.processId(), "三斜候補リストサムネイル", 10000), nullptr);
    HWND back = ChildOf(thumbnails, L"Button", "<");
    HWND forward = ChildOf(thumbnails, L"Button", ">");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(forward, nullptr);
    // The arrow that leads nowhere is greyed.
    EXPECT_FALSE(IsWindowEnabled(back));
    EXPECT_TRUE(IsWindowEnabled(forward));
    Click(forward);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(back) != FALSE; }, 10000));
    Click(back);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(back) == FALSE; }, 10000));
    // 面積差 switches the thumbnails to the other ordering before the list is opened from the second
    // slot.
    Click(ChildOf(thumbnails, L"Button", "面積差"));
    Sleep(300);
    Screenshot("6-thumbnails");
    PostMessageW(thumbnails, WM_LBUTTONDBLCLK, MK_LBUTTON, secondSlot);
    ASSERT_NE(WaitWindow(zelkan.processId(), "三斜候補", 10000), nullptr);
    HWND lines = ChildOf(list, L"ListBox");
    ASSERT_NE(lines, nullptr);
    // The list shows every division of the decagon, one line each.
    EXPECT_EQ(SendMessageW(lines, LB_GETCOUNT, 0, 0), 1430);
    HWND firstFilter = ChildOf(list, L"Edit", {}, 0);
    HWND filter = ChildOf(list, L"Button", "フィルター");
    HWND replace = ChildOf(list, L"Button", "選択三斜置き換え");
    const auto filterBy = [&](const wchar_t* text) {
        SendMessageW(firstFilter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        Click(filter);
    };
    const auto listed = [&](LRESULT count) {
        return WaitFor([&] { return SendMessageW(lines, LB_GETCOUNT, 0, 0) == count; }, 10000);
    };
    // A filter that matches nothing leaves nothing to replace the drawing with;
    // empty boxes list every division again.
    filterBy(L"1,2,99");
    // 99 is no corner of the decagon, so no division matches and the replace button stays greyed.
    EXPECT_TRUE(listed(0));
    EXPECT_FALSE(IsWindowEnabled(replace));
    filterBy(L"");
    EXPECT_TRUE(listed(1430));
    // The divisions with the corner triangle 1, 2, 3 (those of the other eight
    // corners), its corners typed in any order.
    filterBy(L"3, 2,1");
    // Divisions with the ear triangle 1, 2, 3 are the triangulations of the other nine corners, C7
    // = 429; the filter reads the corners in any order and with spaces.
    EXPECT_TRUE(listed(429));
    EXPECT_FALSE(IsWindowEnabled(replace));  // until a line is chosen
    // A press and release near the top left of the list box chooses its first line, whose mismatch
    // rate then appears in Static 4.
    PostMessageW(lines, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    PostMessageW(lines, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
    EXPECT_TRUE(WaitFor([&] { return TextOf(ChildOf(list, L"Static", {}, 4)).rfind("不一致率:", 0) == 0; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(replace) != FALSE; }, 10000));
    Screenshot("7-list");
    Click(replace);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(list); }, 10000));
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<std::string> log = cad.Received();
        // The last object exported and found to be the result drawn, then erased.
        return log.size() >= sent + 7 && log[sent + 1].find(".scr") != std::string::npos &&
               log[sent + 3] == "\\003ERASE\\nLAST\\n\\n" &&
               log[sent + 5].find("res.dxf\"\\rS \\rR \\r0,0\\r") != std::string::npos;
    }, 20000)) << cad.Received().size();
    std::string replaced;
    for (const std::string& line : cad.Received())
        if (line.find("res.dxf") != std::string::npos) replaced = line;
    const std::string newResult = InsertedFile({replaced}, "res.dxf");
    ASSERT_FALSE(newResult.empty());

    // The area table follows: the table of the new division, numbered 30 to 37.
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    Click(run);
    ASSERT_TRUE(zelkan.WaitCaption(run, "三斜自動", 30000));
    std::string table;
    ASSERT_TRUE(WaitFor([&] { return !(table = InsertedFile(cad.Received(), "seki.dxf")).empty(); }, 10000));
    const std::string tableBytes = ReadFileBytes(table);
    // The new table numbers its triangles 30 to 37, so 37 appears and 38 does not.
    EXPECT_NE(tableBytes.find("\r\n37\r\n"), std::string::npos);
    EXPECT_EQ(tableBytes.find("\r\n38\r\n"), std::string::npos);

    // 最大: the drawing is numbered up to 37.
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    Sleep(1000);  // the table is placed
    Click(zelkan.Button("最大"));
    // 最大 sets the number box one past the highest number in the drawing, 38.
    EXPECT_TRUE(WaitFor([&] { return TextOf(number) == "38"; }, 30000)) << TextOf(number);
}

// Through 評 to the list's 選択三斜置き換え on the second slot's division,
// its first line.
void ReplaceThroughTheViewers(const ZelkanProcess& zelkan) {
    // Opens the thumbnails with 評, double-clicks the second slot at (188, 100) scaled from a
    // client width of 740, chooses the list's first line and presses 選択三斜置き換え; any ASSERT failure
    // returns from here, not from the calling test.
    Click(zelkan.Button("評"));
    HWND thumbnails = WaitWindow(zelkan.processId(), "三斜候補リストサムネイル", 10000);
    ASSERT_NE(thumbnails, nullptr);
    RECT client{};
    GetClientRect(thumbnails, &client);
    const double scale = client.right / 740.0;
    PostMessageW(thumbnails, WM_LBUTTONDBLCLK, MK_LBUTTON,
                 MAKELPARAM(static_cast<int>((8 + 120 + 60) * scale), static_cast<int>((40 + 60) * scale)));
    HWND list = WaitWindow(zelkan.processId(), "三斜候補", 10000);
    ASSERT_NE(list, nullptr);
    HWND lines = ChildOf(list, L"ListBox");
    PostMessageW(lines, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    PostMessageW(lines, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
    HWND replace = ChildOf(list, L"Button", "選択三斜置き換え");
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(replace) != FALSE; }, 10000));
    Click(replace);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(list); }, 10000));
}

TEST_F(EndToEnd, WhatTheUserDrewAfterTheResultIsNeverErased) {
    WriteSettings("[面積]\r\n検索=0\r\n");
    const std::string drawing = folder.Write("decagon.dxf", PolygonDrawing(10, 50));
    StandInProcess cad(folder, "cad", "pick = 1,1\n", drawing);
    ZelkanProcess zelkan;
    ASSERT_NE(zelkan.window, nullptr);
    HWND run = zelkan.RunButton();
    Click(run);
    ASSERT_TRUE(zelkan.WaitCaption(run, "面積表"));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(zelkan.Button("評")) != FALSE; }, 10000));

    // The user draws a line in the CAD after the result.
    {
        Win32CadLink user;
        // The CAD is driven as a user would, outside the program: a LINE from (0, 0) to (10, 10)
        // becomes the drawing's last object.
        ASSERT_TRUE(user.Activate());
        user.SendText("LINE\n0,0\n10,10\n\n");
        ASSERT_TRUE(user.WaitPrompt());
    }
    // The baseline after the user's line, so that only the replacement's commands are checked.
    const size_t sent = cad.Received().size();
    ReplaceThroughTheViewers(zelkan);
    HWND message = WaitWindow(zelkan.processId(), kApplicationTitle, 20000);
    ASSERT_NE(message, nullptr);
    // The last object is no longer the result, so the program reports 置き換えませんでした instead of
    // erasing it.
    EXPECT_NE(TextOf(ChildOf(message, L"Static", {}, 1)).find("置き換えませんでした"), std::string::npos);
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(message) || !IsWindowVisible(message); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 10000));
    const std::vector<std::string> log = cad.Received();
    for (size_t n = sent; n < log.size(); ++n) {
        // Nothing after the baseline may erase or insert.
        EXPECT_EQ(log[n].find("ERASE"), std::string::npos) << log[n];
        EXPECT_EQ(log[n].find("-INSERT"), std::string::npos) << log[n];
    }
}

// The screen's DPI for the programs started from now on, as a user sets it;
// 96 again when it goes.
class ScreenDpi {
public:
    // Writes LogPixels under HKCU; only programs started afterwards use it, and the destructor
    // sets 96, not whatever value was there before.
    explicit ScreenDpi(DWORD dpi) { Set(dpi); }
    ~ScreenDpi() { Set(96); }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

private:
    static void Set(DWORD dpi) {
        RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi, sizeof dpi);
    }
};

// The font the program draws its controls with at that DPI, made the same
// way here (a font handle of another process cannot be read).
class ProgramFonts {
public:
    // Built with the same call and size the program uses, CreateUiFont at 12 scaled to the given
    // DPI, regular and bold; both handles are deleted with the object.
    explicit ProgramFonts(int dpi)
        : regular_(win32::CreateUiFont(12, false, static_cast<UINT>(dpi))),
          bold_(win32::CreateUiFont(12, true, static_cast<UINT>(dpi))) {}
    ~ProgramFonts() {
        DeleteObject(regular_);
        DeleteObject(bold_);
    }
    ProgramFonts(const ProgramFonts&) = delete;
    ProgramFonts& operator=(const ProgramFonts&) = delete;
    HFONT regular() const { return regular_; }
    HFONT bold() const { return bold_; }

private:
    HFONT regular_;
    HFONT bold_;
};

SIZE TextSize(HFONT font, const std::wstring& text, int wrapWidth = 0) {
    // Measures on the screen DC with the font selected and puts the DC's previous font back
    // afterwards.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, wrapWidth, 0};
    // DT_CALCRECT only measures: with a wrap width the text breaks at words and the height counts
    // its lines; otherwise it is measured as one line.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Every text of a window's controls that is wider than the room its
// control gives it (taller, for a label that wraps), described.
std::vector<std::string> ClippedTexts(HWND window, int dpi) {
    // Every descendant window is collected first, then measured one by one.
    std::vector<HWND> children;
    EnumChildWindows(
        window, [](HWND w, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    // px scales a 96-DPI margin with rounding: 12 gives 15 at 120 and 18 at 144.
    const auto px = [dpi](int at96) { return MulDiv(at96, dpi, 96); };
    const ProgramFonts fonts(dpi);
    std::vector<std::string> clipped;
    for (HWND child : children) {
        if (!IsWindowVisible(child)) continue;
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        const std::wstring className = name;
        const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        RECT client{};
        GetClientRect(child, &client);
        // Push buttons may turn bold: measured so.
        const bool pushButton = _wcsicmp(name, L"Button") == 0 && (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
        HFONT font = pushButton ? fonts.bold() : fonts.regular();
        const auto check = [&](const std::wstring& text, int room) {
            if (text.empty()) return;
            const int width = TextSize(font, text).cx;
            if (width > room)
                clipped.push_back(WideToUtf8(className) + " \"" + WideToUtf8(text) + "\": " + std::to_string(width) +
                                  " px in " + std::to_string(room));
        };
        const std::wstring text = Utf8ToWide(TextOf(child));
        if (_wcsicmp(name, L"Static") == 0) {
            // SS_LEFT labels wrap, so their text is measured wrapped to the client width and must
            // fit the client height instead.
            if ((style & SS_TYPEMASK) == SS_LEFT) {  // wraps: every line must show
                const SIZE wrapped = TextSize(font, text, client.right);
                if (!text.empty() && wrapped.cy > client.bottom)
                    clipped.push_back("Static \"" + WideToUtf8(text) + "\": " + std::to_string(wrapped.cy) +
                                      " px high in " + std::to_string(client.bottom));
            } else {
                check(text, client.right);
            }
        } else if (_wcsicmp(name, L"Button") == 0) {
            const DWORD type = style & BS_TYPEMASK;
            // Room for the text after the control's own parts: 12 px at 96 DPI in a group box, 16
            // beside a radio or check box, 6 elsewhere in a button, 4 in an edit.
            if (type == BS_GROUPBOX) check(text, client.right - px(12));
            else if (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON || type == BS_AUTOCHECKBOX || type == BS_CHECKBOX)
                check(text, client.right - px(16));
            else check(text, client.right - px(6));
        } else if (_wcsicmp(name, L"Edit") == 0) {
            check(text, client.right - px(4));
        } else if (_wcsicmp(name, L"ComboBox") == 0) {
            const LRESULT count = SendMessageW(child, CB_GETCOUNT, 0, 0);
            const auto dropped = static_cast<int>(SendMessageW(child, CB_GETDROPPEDWIDTH, 0, 0));
            for (LRESULT n = 0; n < count; ++n) {
                wchar_t item[256] = {};
                // Items of 256 characters or more would not fit the buffer and are skipped.
                if (SendMessageW(child, CB_GETLBTEXTLEN, n, 0) >= 256) continue;
                SendMessageW(child, CB_GETLBTEXT, n, reinterpret_cast<LPARAM>(item));
                // Each item must fit both the drop list, as wide as the combo or its dropped
                // width, and the closed box beside its arrow.
                check(item, std::max(dropped, static_cast<int>(client.right)) - px(4));  // in the drop list
                check(item, client.right - GetSystemMetrics(SM_CXVSCROLL) - px(4));        // when chosen
            }
        }
    }
    return clipped;
}

// Sets a control's text in another process; WM_SETTEXT with a pointer is marshalled across
// processes by Windows, as WM_GETTEXT is.
void SetTextOf(HWND control, const wchar_t* text) { SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

TEST_F(EndToEnd, NoTextIsCutOffAtAnyDpi) {
    for (const int dpi : {96, 120, 144}) {
        SCOPED_TRACE("DPI " + std::to_string(dpi));
        // A new program process for each DPI, because LogPixels is read only by programs started
        // after it is set.
        ScreenDpi screen(static_cast<DWORD>(dpi));
        ZelkanProcess zelkan;
        ASSERT_NE(zelkan.window, nullptr);
        // The longest values the panel shows: a seven-digit area, seven-digit
        // counts, the search position, the longest status text.
        SetTextOf(zelkan.Static(0), L"9999999.999");
        SetTextOf(zelkan.Static(1), L"9999999");
        SetTextOf(zelkan.Static(3), L"99:9999:99:99999");
        SetTextOf(zelkan.Static(4), Utf8ToWide(kMemoryFullMessage).c_str());
        SetTextOf(ChildOf(zelkan.window, L"Edit"), L"10,000");
        for (const std::string& c : ClippedTexts(zelkan.window, dpi)) ADD_FAILURE() << "main window: " << c;
        // The divisions and position labels are measured again in their other forms, a negative
        // evaluation value and a shorter position with longer parts.
        SetTextOf(zelkan.Static(1), L"-9999.99");
        SetTextOf(zelkan.Static(3), L"99999:9999999");
        for (const std::string& c : ClippedTexts(zelkan.window, dpi)) ADD_FAILURE() << "main window: " << c;

        Click(zelkan.SettingsButton());
        HWND dialog = WaitWindow(zelkan.processId(), "三斜条件設定", 10000);
        ASSERT_NE(dialog, nullptr);
        // The dialog's widest entries: both scales and the time limit.
        SetTextOf(ChildOf(dialog, L"Edit", {}, 0), L"10,000");
        SetTextOf(ChildOf(dialog, L"Edit", {}, 1), L"10,000");
        SetTextOf(ChildOf(dialog, L"Edit", {}, 14), L"999999");
        for (const std::string& c : ClippedTexts(dialog, dpi)) ADD_FAILURE() << "settings dialog: " << c;
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(dialog); }, 10000));
    }
}

TEST_F(EndToEnd, NoTextOfTheViewersOrTheNoticeIsCutOffAtAnyDpi) {
    // Written once and shared by the three DPI passes.
    const std::string decagon = folder.Write("decagon.dxf", PolygonDrawing(10, 50));
    for (const int dpi : {96, 120, 144}) {
        SCOPED_TRACE("DPI " + std::to_string(dpi));
        ScreenDpi screen(static_cast<DWORD>(dpi));
        {
            WriteSettings("[面積]\r\n検索=0\r\n");
            // A CAD name for each DPI so that each pass's CAD is separate from the others.
            StandInProcess cad(folder, "cad" + std::to_string(dpi), "pick = 1,1\n", decagon);
            ZelkanProcess zelkan;
            ASSERT_NE(zelkan.window, nullptr);
            Click(zelkan.RunButton());
            ASSERT_TRUE(zelkan.WaitCaption(zelkan.RunButton(), "面積表"));
            HWND evaluate = zelkan.Button("評");
            ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(evaluate) != FALSE; }, 10000));
            Click(evaluate);
            HWND thumbnails = WaitWindow(zelkan.processId(), "三斜候補リストサムネイル", 10000);
            ASSERT_NE(thumbnails, nullptr);
            // The longest values: seven-digit counts and areas.
            SetTextOf(ChildOf(thumbnails, L"Static", {}, 0), L"総候補数:9999999");
            SetTextOf(ChildOf(thumbnails, L"Static", {}, 1), L"座標面計値:9999999.999");
            SetTextOf(ChildOf(thumbnails, L"Static", {}, 2), L"面積最大値:9999999.999999");
            SetTextOf(ChildOf(thumbnails, L"Static", {}, 3), L"面積最小値:9999999.999999");
            SetTextOf(ChildOf(thumbnails, L"Static", {}, 7), L"ページ 99999 / 99999");
            for (const std::string& c : ClippedTexts(thumbnails, dpi)) ADD_FAILURE() << "thumbnails: " << c;
            RECT client{};
            GetClientRect(thumbnails, &client);
            const double scale = client.right / 740.0;
            PostMessageW(thumbnails, WM_LBUTTONDBLCLK, MK_LBUTTON,
                         MAKELPARAM(static_cast<int>(60 * scale), static_cast<int>(100 * dpi / 96)));
            HWND list = WaitWindow(zelkan.processId(), "三斜候補", 10000);
            ASSERT_NE(list, nullptr);
            SetTextOf(ChildOf(list, L"Static", {}, 0), L"総候補数:9999999");
            SetTextOf(ChildOf(list, L"Static", {}, 1), L"面積最大値:9999999.999999");
            SetTextOf(ChildOf(list, L"Static", {}, 2), L"面積最小値:9999999.999999");
            SetTextOf(ChildOf(list, L"Static", {}, 3), L"座標面計値:9999999.999999");
            SetTextOf(ChildOf(list, L"Static", {}, 4), L"不一致率:-9999.9999");
            SetTextOf(ChildOf(list, L"Static", {}, 5), L"999.99");
            for (int n = 0; n < 3; ++n) SetTextOf(ChildOf(list, L"Edit", {}, n), L"99,99,99");
            for (const std::string& c : ClippedTexts(list, dpi)) ADD_FAILURE() << "list: " << c;
            // Both windows inside the screen.
            for (HWND w : {thumbnails, list}) {
                RECT r{};
                GetWindowRect(w, &r);
                EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= GetSystemMetrics(SM_CXSCREEN) &&
                            r.bottom <= GetSystemMetrics(SM_CYSCREEN))
                    << r.left << "," << r.top << " " << r.right << "," << r.bottom;
            }
            PostMessageW(list, WM_CLOSE, 0, 0);
            ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(list); }, 10000));
        }
        {
            // The notice, with the longest message it shows.
            WriteSettings("[面積]\r\n検索=2\r\n");
            StandInProcess cad(folder, "notice" + std::to_string(dpi), kTwoPicks,
                               test::FixturePath("cad/two_parcels_on_a_block.dxf"));
            ZelkanProcess zelkan;
            ASSERT_NE(zelkan.window, nullptr);
            Click(zelkan.RunButton());
            HWND notice = WaitWindow(zelkan.processId(), "三斜自動", 120000);
            ASSERT_NE(notice, nullptr);
            for (const std::string& c : ClippedTexts(notice, dpi)) ADD_FAILURE() << "notice: " << c;
            Click(ChildOf(notice, L"Button", "確　認"));
            ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(notice); }, 10000));
        }
    }
}

}  // namespace
}  // namespace zelkan
