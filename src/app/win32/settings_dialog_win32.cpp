/*
 * Builds and runs the Win32 window of the settings dialog and is the SettingsDialogView that
 * TZelkanSet drives. DesignOfDialog lays out every control at 96 DPI. CreateControls makes the
 * controls, fills the two lists and binds the spinners, and Layout scales the design by
 * FittedScale so that every number and caption shows whole. ShowModal hands the settings to the
 * logic through FormActivate and runs the window modally. Each loss of activation, and the
 * closing, writes every key through WriteSettings, while leaving a box and clicking the command
 * buttons are passed on to the logic only while state_ is set.
 */
#include "app/win32/settings_dialog_win32.h"

#include <commctrl.h>
#include <commdlg.h>

#include <vector>

#include "app/win32/dpi_win32.h"
#include "app/win32/text_fit_win32.h"
#include "app/win32/window_common_win32.h"
#include "app/win32/ui_font_win32.h"
#include "app/application_title.h"
#include "geometry/errors.h"
#include "geometry/wide_text.h"
#include "records/evaluation_log.h"

namespace zelkan::win32 {

namespace {

using C = SetControl;

constexpr wchar_t kClassName[] = L"TZelkanSet";
// A captioned popup with a close box and a dialog frame. Layout passes these same styles to
// OuterSizeOfClient, so the client area comes out at the scaled design size.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
// The widest rows start at x 8 and are 282 wide, ending at 290, which leaves 8 to the right: 298
// in all.
constexpr int kClientWidth = 298;
constexpr int kClientHeight = 624;  // the design's 495, the coordinate-method table's group and the status line
// Outside the control ids, which are 200 to 253, and outside the labels and group boxes, which are
// numbered from 400 up.
constexpr int kStatusId = 399;

// ELengScale gets 200 and CZahyoHyo gets 253. Handle subtracts the same base to turn a
// notification's id back into a SetControl.
int Id(C control) { return 200 + static_cast<int>(control); }

// Every box starts its own tab group and scrolls its text instead of wrapping it. Number boxes are
// right-aligned, and FittedScale reads ES_RIGHT to tell them from the layer-name boxes.
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD kNumber = kEdit | ES_RIGHT;
// No WS_GROUP here: R adds it to the first radio of each set, so the arrow keys move within one
// set only.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kGroup = BS_GROUPBOX;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;

// The items of the two drop-down lists, in the order of their numbers.
const std::vector<std::wstring>& ItemsOf(C list) {
    // Turns the UTF-8 items into the wide strings that CB_ADDSTRING takes.
    const auto wide = [](const std::vector<std::string>& items) {
        std::vector<std::wstring> w;
        for (const std::string& item : items) w.push_back(Utf8ToWide(item));
        return w;
    };
    // Built on first use and kept from then on. Any list other than CChimoku gets the 精度区分 items.
    static const std::vector<std::wstring> landClasses = wide(LandClassItems());
    static const std::vector<std::wstring> precisionClasses = wide(PrecisionClassItems());
    return list == C::CChimoku ? landClasses : precisionClasses;
}

// The design at 96 DPI, in creation (tab) order. A control of the dialog's
// logic has its id from SetControl; labels and group boxes have their own.
using Design = ControlDesign;

// Each call builds the whole design again and counts label ids from 400. CreateControls, Layout
// and FittedScale therefore agree on every id only because the pushes come in the same order each
// time.
std::vector<Design> DesignOfDialog() {
    int label = 400;
    // A one-line label 14 high. Each label takes the next id.
    const auto L = [&label](const wchar_t* text, int x, int y, int width) {
        return Design{label++, L"STATIC", text, kLabel, x, y, width, 14, nullptr};
    };
    // A group box; it takes a label id because nothing asks for its state.
    const auto G = [&label](const wchar_t* text, int x, int y, int width, int height) {
        return Design{label++, L"BUTTON", text, kGroup, x, y, width, height, nullptr};
    };
    // An edit box 20 high, with its id taken from its SetControl.
    const auto E = [](C c, DWORD style, int x, int y, int width, const wchar_t* hint = nullptr) {
        return Design{Id(c), L"EDIT", L"", style, x, y, width, 20, hint};
    };
    // A radio 17 high. first marks the start of a set with WS_GROUP.
    const auto R = [](C c, const wchar_t* text, bool first, int x, int y, int width) {
        return Design{Id(c), L"BUTTON", text, kRadio | (first ? WS_GROUP : 0), x, y, width, 17, nullptr};
    };
    // Every push button is 59 by 25 and starts a tab group.
    const auto B = [](C c, const wchar_t* text, int x, int y, const wchar_t* hint = nullptr) {
        return Design{Id(c), L"BUTTON", text, kButton, x, y, 59, 25, hint};
    };
    // The top of the dialog: the two scales, the method radios, the log check box, and the 辺、高さ
    // and 画層 groups side by side.
    std::vector<Design> d = {
        L(L"計測縮尺　1/", 8, 11, 78),
        E(C::ELengScale, kNumber, 88, 8, 57, L"計測距離に影響します"),
        L(L"設定縮尺　1/", 8, 35, 78),
        E(C::EScale, kNumber, 88, 32, 57, L"以下の設定値に作用します"),
        R(C::SanshaRadio, L"三斜", true, 168, 4, 58),
        R(C::HeronRadio, L"ヘロン", false, 232, 4, 60),
        Design{Id(C::CLogOK), L"BUTTON", L"ログ保存", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 192, 34, 96, 17,
               L"計測中のログを保存します"},
        G(L"辺、高さ", 8, 56, 112, 94),
        L(L"文字高", 16, 76, 54), E(C::EMojiDaka, kNumber, 72, 72, 40),
        L(L"番号字高", 16, 100, 54), E(C::EBTextHi, kNumber, 72, 96, 40),
        L(L"番号半径", 16, 124, 54), E(C::EBCirR, kNumber, 72, 120, 40),
        G(L"画層", 128, 56, 162, 94),
        L(L"文字", 136, 76, 58), E(C::EText, kEdit, 196, 72, 86),
        L(L"辺の線分", 136, 100, 58), E(C::EHen, kEdit, 196, 96, 86),
        L(L"高さ線分", 136, 124, 58), E(C::ETakasa, kEdit, 196, 120, 86),
    };
    // The rounding groups side by side, titled by their settings sections.
    static const std::vector<std::wstring> titles = {Utf8ToWide(kRoundingGroups[0].section),
                                                     Utf8ToWide(kRoundingGroups[1].section),
                                                     Utf8ToWide(kRoundingGroups[2].section)};
    // Kept static so that the c_str pointers pushed into the design stay valid after
    // DesignOfDialog returns, for the titles and the rule names alike.
    static const std::vector<std::wstring> ways = {Utf8ToWide(kRoundingKeys[0]), Utf8ToWide(kRoundingKeys[1]),
                                                   Utf8ToWide(kRoundingKeys[2]), Utf8ToWide(kRoundingKeys[3])};
    // Group g starts at x 8, 104 and 200. Each group is 90 wide, so the third ends at 290, like
    // the rows below it.
    for (size_t g = 0; g < std::size(kRoundingGroups); ++g) {
        const int x = 8 + 96 * static_cast<int>(g);
        d.push_back(G(titles[g].c_str(), x, 160, 90, 114));
        d.push_back(E(kRoundingGroups[g].edit, kNumber, x + 8, 178, 40));
        d.push_back(L(L"桁", x + 68, 181, 16));
        // The four radios sit 18 apart from y 202. The fourth is at 256 and ends at 273, inside a
        // group that ends at 274. Only the first radio gets WS_GROUP.
        for (size_t n = 0; n < 4; ++n)
            d.push_back(R(kRoundingGroups[g].radios[n], ways[n].c_str(), n == 0, x + 8, 202 + 18 * static_cast<int>(n), 78));
    }
    // The rest in tab order: the 求積表 group, the three command buttons with 計算制限値 between them, the
    // 計測後のNo値 set, and the two 横文字数 group boxes, which come before the boxes placed inside them
    // below.
    const std::vector<Design> rest = {
        G(L"求積表", 8, 280, 214, 76),
        L(L"文字高", 16, 300, 44), E(C::EKyuMojiDaka, kNumber, 64, 296, 40),
        L(L"行高", 114, 300, 30), E(C::EKyuGyoDaka, kNumber, 148, 296, 40),
        L(L"画層", 16, 326, 44), E(C::EKyuLayer, kEdit, 64, 322, 124),
        B(C::BGaso, L"画層作成", 232, 288),
        B(C::SaveLogButton, L"ログ保存", 232, 328, L"前の計測ログを別名で保存します"),
        L(L"計算制限値", 232, 360, 62), E(C::ELimTime, kNumber, 232, 376, 57),
        B(C::ClearHistoryButton, L"履歴削除", 232, 400, L"溜まった履歴をゴミ箱へ移します"),
        G(L"計測後のNo値", 8, 360, 214, 68),
        R(C::FixedNumberRadio, L"1　に固定", true, 16, 378, 92),
        R(C::AfterLastNumberRadio, L"最大値+1", false, 16, 400, 92),
        R(C::StepNumberRadio, L"定量値で増加", false, 112, 378, 104),
        E(C::NumberStepBox, kNumber, 112, 400, 56),
        G(L"三斜表(横文字数)", 8, 432, 112, 58),
        G(L"ヘロン(横文字数)", 128, 432, 162, 58),
    };
    d.insert(d.end(), rest.begin(), rest.end());
    const wchar_t* const sansha[] = {L"No", L"底辺", L"高さ", L"面積"};
    const C sanshaEdits[] = {C::ES1, C::ES2, C::ES3, C::ES4};
    // Four label and box pairs 26 apart from x 16. The fourth box ends at 16+78+24=118, inside the
    // group that ends at 120.
    for (int n = 0; n < 4; ++n) {
        d.push_back(L(sansha[n], 16 + 26 * n, 448, 26));
        d.push_back(E(sanshaEdits[n], kNumber, 16 + 26 * n, 464, 24));
    }
    const wchar_t* const heron[] = {L"No", L"a", L"b", L"c", L"面積"};
    const C heronEdits[] = {C::EH1, C::EH2, C::EH3, C::EH4, C::EH5};
    // Five pairs 30 apart from x 136. The last box ends at 136+120+28=284, inside the group that
    // ends at 290.
    for (int n = 0; n < 5; ++n) {
        d.push_back(L(heron[n], 136 + 30 * n, 448, 30));
        d.push_back(E(heronEdits[n], kNumber, 136 + 30 * n, 464, 28));
    }
    // The coordinate-method table: the decimals of its columns, the 地目
    // class of the 地積, the 精度区分 of the tolerance, its CSV, and whether
    // 面積表 places it beside the area table. A list's design text is its
    // longest item, for the width it needs.
    d.push_back(G(L"座標求積表", 8, 494, 282, 94));
    const wchar_t* const decimals[] = {L"座標", L"差", L"倍面積", L"面積"};
    const C decimalEdits[] = {C::EZahyoXY, C::EZahyoSa, C::EZahyoSeki, C::EZahyoMen};
    // Each box sits 2 right of its label: 座標 at 16+30+2=48, 差 at 102, 倍面積 at 180 and 面積 at 248.
    // The last box ends at 276.
    const int decimalX[] = {16, 84, 140, 216};
    const int labelWidth[] = {30, 16, 38, 30};
    for (int n = 0; n < 4; ++n) {
        d.push_back(L(decimals[n], decimalX[n], 514, labelWidth[n]));
        d.push_back(E(decimalEdits[n], kNumber, decimalX[n] + labelWidth[n] + 2, 510, 28));
    }
    d.push_back(L(L"地目", 16, 540, 30));
    // The height of 120 includes the dropped-down part. FittedScale measures the design text, and
    // CreateControls clears it from the window once the control exists.
    d.push_back(Design{Id(C::CChimoku), L"COMBOBOX", L"宅地・鉱泉地", kList, 48, 536, 98, 120, nullptr});
    d.push_back(L(L"精度区分", 156, 540, 52));
    d.push_back(Design{Id(C::CSeidoKubun), L"COMBOBOX", L"なし", kList, 210, 536, 72, 160, nullptr});
    d.push_back(Design{Id(C::CZahyoCsv), L"BUTTON", L"CSV", kCheck, 16, 564, 60, 17, L"座標求積表の CSV を書きます"});
    d.push_back(Design{Id(C::CZahyoHyo), L"BUTTON", L"面積表の横に並べる", kCheck, 84, 564, 180, 17,
                       L"面積表で三斜の表の横に座標求積表も置きます"});
    // What a box that was left with a text it cannot use held, and why it
    // shows the value in force again.
    d.push_back(Design{kStatusId, L"STATIC", L"", kLabel, 8, 592, 282, 28, nullptr});
    // The status line is pushed last and is the only control that DesignOfDialog gives a fixed id
    // other than a SetControl.
    return d;
}

// The spinners: the box each is bound to, its range and step.
struct SpinnerDesign {
    C edit;
    int low, high, step;
};
// The scales run from 1 to 10000 and move 50 a press. The three rounding decimals run from 0 to
// 15. The step of 計測後のNo値 runs from 1 to 1000 and moves 100 a press.
const SpinnerDesign kSpinners[] = {
    {C::ELengScale, 1, 10000, 50}, {C::EScale, 1, 10000, 50},  {C::EKetaNaga, 0, 15, 1},
    {C::EKetaMen, 0, 15, 1},       {C::EKetaKeka, 0, 15, 1},   {C::NumberStepBox, 1, 1000, 100},
};

// The longest number a box of the dialog takes.
std::wstring LongestNumberOf(int id) {
    // Samples for FittedScale, which measures a number box by the widest value it takes, not by
    // its empty design text. Spinner boxes show thousands separators, so 10,000 is measured
    // instead of 10000.
    if (id == Id(C::ELengScale) || id == Id(C::EScale)) return L"10,000";
    if (id == Id(C::NumberStepBox)) return L"1,000";
    // ELimTime has no spinner, so its sample has no separator.
    if (id == Id(C::ELimTime)) return L"999999";
    for (C table : {C::ES1, C::ES2, C::ES3, C::ES4, C::EH1, C::EH2, C::EH3, C::EH4, C::EH5, C::EKetaNaga, C::EKetaMen,
                    C::EKetaKeka, C::EZahyoXY, C::EZahyoSa, C::EZahyoSeki, C::EZahyoMen})
        if (id == Id(table)) return L"99";
    // The 求積表 text and line heights also fall here.
    return L"99.99";  // text heights and radii
}

}  // namespace

// The logic takes this window as its view and the platform's RecycleFolder as its way to recycle a
// folder.
SettingsDialog::SettingsDialog(HINSTANCE instance, std::string workFolder)
    : instance_(instance), logic_(*this, std::move(workFolder), [](const std::string& folder) { RecycleFolder(folder); }) {}

SettingsDialog::~SettingsDialog() = default;

// Creates the window at a first size, then the controls. Layout then replaces that size with the
// size of the scaled design. Returns false, with no control made, when the window cannot be
// created.
bool SettingsDialog::Create(HWND owner) {
    Register(instance_, kClassName);
    owner_ = owner;
    CreateFor(kExStyle, kClassName, Utf8ToWide(kSettingsDialogCaption).c_str(), kStyle, 326, 136, 320, 540, owner,
              instance_);
    if (window_ == nullptr) return false;
    CreateControls();
    Layout();
    return true;
}

// The lists lose their design text and get their items in number order, so a choice index equals
// the item's number in the settings file.
void SettingsDialog::CreateControls() {
    controls_ = MakeControls(window_, instance_, DesignOfDialog());
    for (C list : {C::CChimoku, C::CSeidoKubun}) {
        SetWindowTextW(controls_.at(Id(list)), L"");
        for (const std::wstring& item : ItemsOf(list))
            SendMessageW(controls_.at(Id(list)), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    for (const SpinnerDesign& s : kSpinners) {
        // Made with no size. UDM_SETBUDDY moves the spinner into its box, and UDS_SETBUDDYINT
        // makes its position show as the box's text.
        HWND spinner = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                       WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_ALIGNRIGHT, 0, 0, 0,
                                       0, window_, nullptr, instance_, nullptr);
        SendMessageW(spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(controls_.at(Id(s.edit))), 0);
        SendMessageW(spinner, UDM_SETRANGE32, static_cast<WPARAM>(s.low), s.high);
        // A single acceleration entry from 0 seconds: every press moves by the full step at once,
        // for example 50 on the scales.
        UDACCEL accel{0, static_cast<UINT>(s.step)};
        SendMessageW(spinner, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
        // Keyed by the box's id, which SetSpinner, Spinner, FittedScale and Layout look up.
        spinners_[Id(s.edit)] = spinner;
    }
}

// Font and scale follow the window's current DPI, and the window is resized so that the widened
// design exactly fills its client area.
void SettingsDialog::Layout() {
    dpi_ = WindowDpi(window_);
    font_.Reset(CreateUiFont(12, false, dpi_));
    const DesignScale scale = FittedScale();
    const SIZE outer = OuterSizeOfClient(scale.X(kClientWidth), scale.Y(kClientHeight), kStyle, kExStyle, dpi_);
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceControls(DesignOfDialog(), controls_, scale, font_);
    // Each spinner keeps its place inside the box it is bound to.
    for (const auto& [id, spinner] : spinners_)
        SendMessageW(spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(controls_.at(id)), 0);
    // Runs last, once the window has its final size.
    KeepInWorkArea(window_);
}

// The design widened until every caption and the longest number each box
// takes show whole in the font in use. Layer names scroll in their boxes.
DesignScale SettingsDialog::FittedScale() const {
    // Each need pairs the width a text takes in the current font with the width its control was
    // given at this DPI. WideningFactor turns all of them into one factor for the whole design.
    std::vector<WidthNeed> needs;
    for (const Design& d : DesignOfDialog()) {
        TextFrame frame = FrameOf(d.className, d.style);
        std::wstring text = d.text;
        // An edit box is measured by its longest number. A box with a spinner is framed as
        // SpinEdit, so the arrows' width is counted as well.
        if (frame == TextFrame::EditBox) {
            // Left-aligned boxes hold layer names, which scroll, so they add no need.
            if ((d.style & ES_RIGHT) == 0) continue;  // a layer name
            text = LongestNumberOf(d.id);
            if (spinners_.count(d.id) != 0) frame = TextFrame::SpinEdit;
        }
        needs.push_back({NeededWidth(frame, font_, text, dpi_), Scaled(d.width, dpi_)});
    }
    // The client area must also be wide enough for the window's caption.
    needs.push_back({CaptionClientWidth(Utf8ToWide(kSettingsDialogCaption), 1), Scaled(kClientWidth, dpi_)});
    return DesignScale{dpi_, WideningFactor(needs)};
}

// Returns nullptr when the id has no control.
HWND SettingsDialog::Control(C control) const {
    const auto it = controls_.find(Id(control));
    return it == controls_.end() ? nullptr : it->second;
}

// The state and CAD pointers are kept only while the dialog runs. WriteSettings and the command
// handlers do nothing while state_ is null.
void SettingsDialog::ShowModal(const SanshaSettings& settings, MeasurementState& state, CadChannel& cad) {
    // settings_ is the copy that FormDeactivate updates. The caller's settings are not touched.
    settings_ = settings;
    state_ = &state;
    cad_ = &cad;
    // The controls take the settings once for each showing: a return from
    // the save dialog must not undo what the user typed.
    logic_.FormActivate(settings_, state.tables.trisets.trisetnum());
    // Clears whatever the last showing left in the status line.
    SetWindowTextW(controls_[kStatusId], L"");
    open_ = true;
    // Returns once open_ is false. In this window only Close sets it.
    RunModal(window_, owner_, open_);
    state_ = nullptr;
    cad_ = nullptr;
}

// Closing is the last loss of activation: every key is written before the
// dialog goes and the main window reads the file again.
void SettingsDialog::Close() {
    // The status line goes with the dialog: what was not taken is told before.
    const std::vector<std::string> refusals = WriteSettings();
    // The refusals become one message box, one line for each box that was not taken.
    if (!refusals.empty()) {
        std::string text;
        for (const std::string& line : refusals) text += line + "\n";
        ShowMessage(text);
    }
    // Ends RunModal's loop. The window stays, ready for the next showing.
    open_ = false;
}

std::vector<std::string> SettingsDialog::WriteSettings() {
    // A message box raised during a write takes activation and sends WM_ACTIVATE back here.
    // writing_ turns that nested call into nothing, and a null state_ means the dialog is not
    // shown.
    if (writing_ || state_ == nullptr) return {};  // only while shown
    writing_ = true;
    std::vector<std::string> refusals;
    try {
        refusals = logic_.FormDeactivate(settings_);
    } catch (const InputOutputError& e) {
        ShowMessage(e.what());
    }
    writing_ = false;
    return refusals;
}

// The view speaks UTF-8, while the window speaks UTF-16.
void SettingsDialog::SetText(C control, const std::string& text) { SetWindowTextW(Control(control), Utf8ToWide(text).c_str()); }

std::string SettingsDialog::Text(C control) const { return WindowTextOf(Control(control)); }

// A box without a spinner is ignored. For a box with one, the new position appears as the box's
// text through UDS_SETBUDDYINT.
void SettingsDialog::SetSpinner(C edit, int32_t position) {
    const auto it = spinners_.find(Id(edit));
    if (it != spinners_.end()) SendMessageW(it->second, UDM_SETPOS32, 0, position);
}

// Returns 0 for a box without a spinner.
int32_t SettingsDialog::Spinner(C edit) const {
    const auto it = spinners_.find(Id(edit));
    if (it == spinners_.end()) return 0;
    const LRESULT position = SendMessageW(it->second, UDM_GETPOS32, 0, 0);
    return static_cast<int32_t>(position);
}

void SettingsDialog::SetChecked(C control, bool checked) {
    SendMessageW(Control(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool SettingsDialog::Checked(C control) const { return SendMessageW(Control(control), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SettingsDialog::SetEnabled(C control, bool enabled) { EnableWindow(Control(control), enabled ? TRUE : FALSE); }

// An index of -1 clears the choice, which matches Choice's none.
void SettingsDialog::SetChoice(C control, int32_t index) {
    SendMessageW(Control(control), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// CB_ERR, which comes back when nothing is chosen, becomes -1.
int32_t SettingsDialog::Choice(C control) const {
    const LRESULT index = SendMessageW(Control(control), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int32_t>(index);
}

// Owned by the dialog and titled with the application's name.
void SettingsDialog::ShowMessage(const std::string& text) {
    MessageBoxW(window_, Utf8ToWide(text).c_str(), Utf8ToWide(kApplicationTitle).c_str(), MB_OK);
}

void SettingsDialog::ShowStatus(const std::string& text) {
    SetWindowTextW(controls_[kStatusId], Utf8ToWide(text).c_str());
}

// MB_DEFBUTTON2 makes いいえ the default button, so Enter answers no.
bool SettingsDialog::AskYesNo(const std::string& text) {
    return MessageBoxW(window_, Utf8ToWide(text).c_str(), Utf8ToWide(kApplicationTitle).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// The buffer holds MAX_PATH*4 wide characters. OFN_NOCHANGEDIR leaves the process's current folder
// as it was, and OFN_OVERWRITEPROMPT asks before an existing file is chosen.
std::optional<std::string> SettingsDialog::AskSaveName(const std::string& title) {
    wchar_t file[MAX_PATH * 4] = {};
    const std::wstring caption = Utf8ToWide(title);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFile = file;
    dialog.nMaxFile = static_cast<DWORD>(std::size(file));
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT;
    // Cancelling and a failure both give none.
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    return WideToUtf8(file);
}

LRESULT SettingsDialog::Handle(UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
        case WM_ACTIVATE:
            // Each loss of activation while the dialog is open writes every key, whether
            // activation goes to the main window or to a message box.
            if (LOWORD(wp) == WA_INACTIVE && open_) WriteSettings();
            break;
        case WM_COMMAND:
            // A box is checked as the user leaves it, not only when the dialog does.
            if (HIWORD(wp) == EN_KILLFOCUS && state_ != nullptr && !writing_ && open_) {
                // Only ids 200 to 253 map back to a SetControl. Any other id is returned without a
                // check.
                const int id = LOWORD(wp);
                // Every box: the logic knows which it checks.
                if (id >= Id(C::ELengScale) && id < Id(C::ELengScale) + kSetControlCount)
                    logic_.FieldLeft(static_cast<C>(id - Id(C::ELengScale)));
                return 0;
            }
            // The command buttons act only while the dialog is shown, which is when state_ and
            // cad_ point somewhere.
            if (HIWORD(wp) == BN_CLICKED && state_ != nullptr) {
                const int id = LOWORD(wp);
                if (id == Id(C::BGaso)) logic_.bGasoClick(*cad_, settings_);
                if (id == Id(C::SaveLogButton)) logic_.SaveLogButtonClick(*state_, settings_.measureScaleDenom);
                if (id == Id(C::ClearHistoryButton)) logic_.ClearHistoryButtonClick();
                // IDCANCEL closes the dialog like the close box, writing every key first.
                if (id == IDCANCEL) Close();
                return 0;
            }
            break;
        case WM_CLOSE:
            // Returning 0 keeps the default handling from destroying the window, so the same
            // window serves the next showing.
            Close();
            return 0;
        default:
            break;
    }
    return Default(message, wp, lp);
}

}  // namespace zelkan::win32
