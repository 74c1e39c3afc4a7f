// The settings dialog's logic with a dialog that records what is done to it.
#include "app/settings_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_interpreter.h"
#include "geometry/cp932.h"
#include "geometry/file_io.h"
#include "geometry/text_helpers.h"
#include "in_process_cad.h"
#include "settings/ini_file.h"
#include "support/parcels.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

using C = SetControl;

// Thousands separators as the spinners show them.
std::string Grouped(int32_t value) {
    // Grouped inserts a comma wherever the digits left to copy are a multiple of three. For 1000
    // the digits are "1000", and at n = 1 the remaining count (4 - 1) is 3, giving "1,000".
    std::string digits = std::to_string(value), out;
    for (size_t n = 0; n < digits.size(); ++n) {
        if (n > 0 && (digits.size() - n) % 3 == 0) out += ',';
        out += digits[n];
    }
    return out;
}

// RecordingDialog keeps every control's state in maps, so tests can set what the user did and read
// what the dialog did. A control never set reads as empty text, spinner 0, unchecked, or choice
// -1.
class RecordingDialog : public SettingsDialogView {
public:
    void SetText(C c, const std::string& text) override { texts[c] = text; }
    std::string Text(C c) const override {
        const auto it = texts.find(c);
        return it == texts.end() ? std::string() : it->second;
    }
    // SetSpinner also writes the grouped text the box would show, so after position 1000 the
    // control's Text reads "1,000".
    void SetSpinner(C c, int32_t position) override {
        spinners[c] = position;
        texts[c] = Grouped(position);
    }
    int32_t Spinner(C c) const override {
        const auto it = spinners.find(c);
        return it == spinners.end() ? 0 : it->second;
    }
    void SetChecked(C c, bool on) override { checked[c] = on; }
    bool Checked(C c) const override {
        const auto it = checked.find(c);
        return it != checked.end() && it->second;
    }
    void SetEnabled(C c, bool on) override { enabled[c] = on; }
    void SetChoice(C c, int32_t index) override { choices[c] = index; }
    int32_t Choice(C c) const override {
        const auto it = choices.find(c);
        return it == choices.end() ? -1 : it->second;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowStatus(const std::string& text) override { status = text; }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return answerYes;
    }
    std::optional<std::string> AskSaveName(const std::string& title) override {
        titles.push_back(title);
        return saveName;
    }
    // The user types into a spinner's box: the spinner follows what it can read.
    void Type(C c, const std::string& text) {
        // Type keeps the typed text even when it can't be read. The spinner moves only when
        // IsCountText accepts the text with commas removed, so otherwise text and spinner
        // disagree.
        texts[c] = text;
        const std::string digits = WithoutCommas(text);
        if (IsCountText(digits)) spinners[c] = std::stoi(digits);
    }
    // Choosing one radio button of a group clears the others.
    void Choose(std::initializer_list<C> group, C chosen) {
        // Choose gives every control in the group the result of comparing it with chosen, so only
        // the chosen one ends up checked.
        for (C c : group) checked[c] = c == chosen;
    }

    std::map<C, std::string> texts;
    std::map<C, int32_t> spinners;
    std::vector<std::string> questions;
    std::string status;
    // AskYesNo returns this after recording the question. Setting it to false plays the user
    // answering no.
    bool answerYes = true;
    std::map<C, bool> checked;
    std::map<C, bool> enabled;
    std::map<C, int32_t> choices;
    std::vector<std::string> messages;
    std::vector<std::string> titles;
    // AskSaveName returns this value. Left empty, it acts as a cancelled save dialog.
    std::optional<std::string> saveName;
};

// Each test gets a new scratch folder that is the dialog's work folder and holds its ini file.
// Members are built in declaration order, so folder, view and recycled exist before dialog is
// built from them.
class SettingsDialog : public testing::Test {
protected:
    // Ini converts the file from CP932 to UTF-8, so tests can search it with UTF-8 literals.
    std::string Ini() const { return Cp932ToUtf8(ReadFileBytes(folder.File("zelkan.Ini"))); }
    // Reloaded loads a fresh SanshaSettings from the file, so a check sees what was written rather
    // than what the dialog holds.
    SanshaSettings Reloaded() const {
        SanshaSettings s;
        LoadSettings(IniFile(folder.File("zelkan.Ini")), s);
        return s;
    }

    test::ScratchFolder folder;
    RecordingDialog view;
    std::vector<std::string> recycled;
    // The recycle callback records the folder it is given and deletes it from disk. The test can
    // then check both the path passed and that the dialog makes the folder again.
    TZelkanSet dialog{view, folder.File(""), [this](const std::string& f) {
                          recycled.push_back(f);
                          std::filesystem::remove_all(PathFromUtf8(f));
                      }};
    SanshaSettings settings;
};

// Every key, in the order the dialog writes them, with the defaults (the
// step shown by its spinner at position 3).
const char* const kDefaultsWritten =
    "[縮尺]\r\n分母c=1\r\n分母=1\r\n"
    "[画層]\r\n文字=S_TEXT\r\n辺の線分=S_HEN\r\n高さ線分=S_TAKASA\r\n"
    "[辺高さ]\r\n文字高=3\r\n番号文字高=4\r\n番号半径=5\r\n"
    "[長さ]\r\n小数点以下c=2\r\n小数点以下=2\r\n切り捨て=0\r\n四捨五入=1\r\n切り上げ=0\r\n五捨五入=0\r\n"
    "[面積]\r\n小数点以下c=4\r\n小数点以下=4\r\n切り捨て=0\r\n四捨五入=1\r\n切り上げ=0\r\n五捨五入=0\r\nヘロン=1\r\n"
    "[結果]\r\n小数点以下c=2\r\n小数点以下=2\r\n切り捨て=0\r\n四捨五入=1\r\n切り上げ=0\r\n五捨五入=0\r\nログ保存=0\r\n"
    "[求積表]\r\n文字高=4\r\n行高=8\r\n画層名=S_HYO\r\n"
    "[計算]\r\n計算制限値=0\r\n"
    "[計測縮尺]\r\n分母c=1\r\n分母=1\r\n"
    "[No増加]\r\nMode=0\r\n増加量=3\r\n増加c=3\r\n"
    "[表三斜]\r\nNo=3\r\n底辺=10\r\n高さ=10\r\n面積=14\r\n"
    "[表ヘロン]\r\nNo=3\r\na=8\r\nb=8\r\nc=8\r\n面積=14\r\n"
    "[座標求積]\r\n座標小数点以下=3\r\n差小数点以下=3\r\n倍面積小数点以下=6\r\n面積小数点以下=7\r\n"
    "地目=0\r\n精度区分=0\r\nCSV=0\r\n面積表=0\r\n";

// This test runs with no ini in the folder.
TEST_F(SettingsDialog, OpenedAndClosedWithoutAFileWritesEveryKeyWithTheDefaults) {
    // The second argument is the count of stored divisions. Zero leaves the log-saving button
    // disabled.
    dialog.FormActivate(settings, 0);
    EXPECT_EQ(view.Text(C::EScale), "1");
    EXPECT_EQ(view.Text(C::NumberStepBox), "3");
    EXPECT_TRUE(view.Checked(C::HeronRadio));
    EXPECT_FALSE(view.Checked(C::SanshaRadio));
    EXPECT_TRUE(view.Checked(C::RKetaNaga2));
    EXPECT_TRUE(view.Checked(C::FixedNumberRadio));
    // at() throws when the control was never set, so this also requires that the dialog set the
    // button's state.
    EXPECT_FALSE(view.enabled.at(C::SaveLogButton));  // no division stored
    // FormDeactivate returns one message per refused box, so an empty list means every value was
    // taken.
    EXPECT_TRUE(dialog.FormDeactivate(settings).empty());
    // The comparison is on CP932 bytes, so key order, CRLF line ends and encoding all count.
    EXPECT_EQ(ReadFileBytes(folder.File("zelkan.Ini")), Utf8ToCp932(kDefaultsWritten));
    EXPECT_EQ(settings.noStep, 3);
    EXPECT_EQ(view.status, "");

    // Opening and closing again rewrites the same bytes.
    const SanshaSettings reloaded = Reloaded();
    // A count of 5 enables the log button. The second save must still match the defaults byte for
    // byte, so loading and saving round-trip.
    dialog.FormActivate(reloaded, 5);
    EXPECT_TRUE(view.enabled.at(C::SaveLogButton));
    SanshaSettings again = reloaded;
    dialog.FormDeactivate(again);
    EXPECT_EQ(ReadFileBytes(folder.File("zelkan.Ini")), Utf8ToCp932(kDefaultsWritten));
}

TEST_F(SettingsDialog, TheCoordinateTableEntriesChooseTheLandClassAndThePrecisionClass) {
    EXPECT_EQ(LandClassItems(), (std::vector<std::string>{"宅地・鉱泉地", "その他"}));
    EXPECT_EQ(PrecisionClassItems(), (std::vector<std::string>{"なし", "甲一", "甲二", "甲三", "乙一", "乙二", "乙三"}));
    // The precision list has seven entries, so 9 lies outside it and the list shows entry 0.
    settings.seidoKubun = 9;  // hand-edited beyond the list: none
    dialog.FormActivate(settings, 0);
    EXPECT_EQ(view.Choice(C::CChimoku), 0);
    EXPECT_EQ(view.Choice(C::CSeidoKubun), 0);
    EXPECT_EQ(view.Text(C::EZahyoMen), "7");
    view.SetChoice(C::CChimoku, 1);
    view.SetChoice(C::CSeidoKubun, 4);
    view.SetChecked(C::CZahyoCsv, true);
    view.SetChecked(C::CZahyoHyo, true);
    view.SetText(C::EZahyoXY, "2");
    EXPECT_TRUE(dialog.FormDeactivate(settings).empty());
    // Searching for the whole section at once checks the key order as well as the values. On
    // failure the file is printed.
    EXPECT_NE(Ini().find("[座標求積]\r\n座標小数点以下=2\r\n差小数点以下=3\r\n倍面積小数点以下=6\r\n"
                         "面積小数点以下=7\r\n地目=1\r\n精度区分=4\r\nCSV=1\r\n面積表=1\r\n"),
              std::string::npos)
        << Ini();
    const SanshaSettings back = Reloaded();
    EXPECT_EQ(back.chimoku, 1);
    EXPECT_EQ(back.seidoKubun, 4);
    EXPECT_TRUE(back.zahyoCsv);
    EXPECT_TRUE(back.zahyoHyo);
    EXPECT_EQ(back.zahyoKetaXY, 2);
    // A list left without a choice keeps what it showed.
    view.choices.erase(C::CSeidoKubun);
    dialog.FormActivate(back, 0);
    // FormActivate set a choice again, so erasing it here makes Choice return -1 as for an
    // unpicked list. The stored 4 must survive that.
    view.choices.erase(C::CSeidoKubun);
    SanshaSettings again = back;
    dialog.FormDeactivate(again);
    EXPECT_EQ(Reloaded().seidoKubun, 4);
}

TEST_F(SettingsDialog, SpinnersShowThousandsAndTheFileHoldsTheNumbers) {
    dialog.FormActivate(settings, 1);
    view.SetSpinner(C::EScale, 1000);
    EXPECT_EQ(view.Text(C::EScale), "1,000");
    // Typing "1,000" moves the step spinner to 1000, so both 増加量 and 増加c come out as 1000.
    view.Type(C::NumberStepBox, "1,000");
    view.Type(C::ELengScale, "2,500");
    // StepNumberRadio is written as Mode=2 and read back as NumberingMode::Step.
    view.Choose({C::FixedNumberRadio, C::AfterLastNumberRadio, C::StepNumberRadio}, C::StepNumberRadio);
    view.Choose({C::HeronRadio, C::SanshaRadio}, C::SanshaRadio);
    // The fourth area rounding button turns on menGoshagonyu and leaves menShishagonyu off.
    view.Choose({C::RKetaMen1, C::RKetaMen2, C::RKetaMen3, C::RKetaMen4}, C::RKetaMen4);
    view.SetText(C::EText, "文字層");
    dialog.FormDeactivate(settings);
    const std::string ini = Ini();
    EXPECT_NE(ini.find("[縮尺]\r\n分母c=1000\r\n分母=1000\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[計測縮尺]\r\n分母c=2500\r\n分母=2500\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[No増加]\r\nMode=2\r\n増加量=1000\r\n増加c=1000\r\n"), std::string::npos);
    EXPECT_EQ(settings.noMode, NumberingMode::Step);
    EXPECT_EQ(settings.noStep, 1000);
    EXPECT_EQ(settings.noStepPos, 1000);
    const SanshaSettings back = Reloaded();
    EXPECT_EQ(back.scaleDenom, 1000);
    EXPECT_EQ(back.measureScaleDenom, 2500);
    EXPECT_FALSE(back.useHeron);
    EXPECT_TRUE(back.menGoshagonyu);
    EXPECT_FALSE(back.menShishagonyu);
    EXPECT_EQ(back.layerText, "文字層");
}

// The survey drawing's items (作成者, 測量年月日, 座標系) are edited in the
// file alone: every save of the dialog keeps them, and whatever else it does
// not show, as they were.
TEST_F(SettingsDialog, ItsSavesKeepTheKeysItDoesNotShow) {
    // The file opens with a comment line and holds sections the dialog never shows. Both must come
    // through the saves untouched.
    const std::string kept = "[測量図]\r\n作成者=土地家屋調査士　山田 太郎\r\n測量年月日=令和8年12月1日\r\n座標系=9\r\n"
                             "[事務所]\r\n電話=03-0000-0000\r\n";
    folder.Write("zelkan.Ini", Utf8ToCp932("; 事務所の設定\r\n[縮尺]\r\n分母c=500\r\n分母=500\r\n" + kept));
    settings = Reloaded();
    // The second round saves a file that the dialog itself wrote, so keeping the keys can't depend
    // on the hand-made layout.
    for (int save = 0; save < 2; ++save) {
        dialog.FormActivate(settings, 0);
        view.SetText(C::EText, "文字層");
        EXPECT_TRUE(dialog.FormDeactivate(settings).empty());
        settings = Reloaded();
    }
    const std::string ini = Ini();
    EXPECT_TRUE(ini.starts_with("; 事務所の設定\r\n[縮尺]\r\n分母c=500\r\n分母=500\r\n")) << ini;
    EXPECT_NE(ini.find(kept), std::string::npos) << ini;
    EXPECT_EQ(settings.surveyor, "土地家屋調査士　山田 太郎");
    EXPECT_EQ(settings.surveyDate, "令和8年12月1日");
    EXPECT_EQ(settings.zone, "9");
    EXPECT_EQ(settings.scaleDenom, 500);
    EXPECT_EQ(settings.layerText, "文字層");
}

// Each case starts from known settings, saves them once as good values, and then types the bad
// text. The second save must refuse it in one message, keep the key's earlier value in the file,
// and put that value back in the box.
TEST_F(SettingsDialog, ANumberThatCannotBeUsedIsPointedOutAndItsKeyKeepsTheLastGoodValue) {
    const std::string longLayer(kMaxLayerNameLength + 1, 'L');
    // The name one over kMaxLayerNameLength is refused, while a name exactly at the limit is
    // stored, as the end of this test checks.
    const std::string longestLayer(kMaxLayerNameLength, 'L');
    const struct {
        C field;
        std::string typed;
        const char* stored;  // in the file after the bad text
        const char* shown;   // in the box after the warning: the value in force
        const char* named;   // the box, as the dialog labels it
    } cases[] = {
        {C::EScale, "abc", "[縮尺]\r\n分母c=500\r\n分母=500\r\n", "500", "設定縮尺"},
        {C::EScale, "0", "分母=500\r\n[画層]", "500", "設定縮尺"},
        {C::ELengScale, "-3", "[計測縮尺]\r\n分母c=500\r\n分母=500\r\n", "500", "計測縮尺"},
        {C::ELimTime, "-5", "計算制限値=3000\r\n", "3000", "計算制限値"},
        {C::ELimTime, "3 秒", "計算制限値=3000\r\n", "3000", "計算制限値"},
        {C::EMojiDaka, "abc", "[辺高さ]\r\n文字高=2.5\r\n", "2.5", "辺、高さ 文字高"},
        {C::EBCirR, "0", "番号半径=5\r\n", "5", "辺、高さ 番号半径"},
        {C::EKetaMen, "99", "[面積]\r\n小数点以下c=4\r\n小数点以下=4\r\n", "4", "面積 桁"},
        {C::EKyuGyoDaka, "", "行高=8\r\n", "8", "求積表 行高"},
        {C::ES2, "0", "底辺=10\r\n", "10", "三斜表 底辺"},
        {C::EH5, "x", "[表ヘロン]\r\nNo=3\r\na=8\r\nb=8\r\nc=8\r\n面積=14\r\n", "14", "ヘロン 面積"},
        {C::NumberStepBox, "many", "増加量=100\r\n", "100", "計測後のNo値 増加量"},
        {C::EText, longLayer, "[画層]\r\n文字=S_TEXT\r\n", "S_TEXT", "画層 文字"},
        {C::EKyuLayer, longLayer, "画層名=S_HYO\r\n", "S_HYO", "求積表 画層"},
        {C::EZahyoXY, "7", "[座標求積]\r\n座標小数点以下=3\r\n", "3", "座標求積 座標"},
        {C::EZahyoSeki, "-1", "倍面積小数点以下=6\r\n", "6", "座標求積 倍面積"},
        {C::EZahyoMen, "14", "面積小数点以下=7\r\n", "7", "座標求積 面積"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        settings = SanshaSettings{};
        settings.scaleDenom = settings.scaleDenomPos = 500;
        settings.measureScaleDenom = settings.measureScaleDenomPos = 500;
        settings.calcTimeLimit = 3000;
        settings.mojiDaka = "2.5";
        // A fresh view per case means no control keeps text from the case before. FormActivate
        // then fills every control again.
        view = RecordingDialog{};
        dialog.FormActivate(settings, 0);
        // Storing a step of 100 first makes 100 the value the refusal must keep and show, instead
        // of the default 3.
        if (c.field == C::NumberStepBox) view.SetText(C::NumberStepBox, "100");  // a step of 100 was stored before
        EXPECT_TRUE(dialog.FormDeactivate(settings).empty());
        view.SetText(c.field, c.typed);
        const std::vector<std::string> refused = dialog.FormDeactivate(settings);
        ASSERT_EQ(refused.size(), 1u);
        // The position must be 0, so the message has to begin with the box's label and the quoted
        // text. The rest of the wording is checked in EveryBoxThatWasResetIsNamed.
        EXPECT_EQ(refused[0].find(std::string(c.named) + " の「" + c.typed + "」は使えません。"), 0u) << refused[0];
        EXPECT_EQ(view.status, refused[0]);
        EXPECT_NE(Ini().find(c.stored), std::string::npos) << Ini();
        EXPECT_EQ(view.Text(c.field), c.shown);
    }
    // Good values are stored as typed.
    view.SetText(C::EMojiDaka, " 1.25");
    // Zero is accepted here, since the rule for this box is an integer of 0 or more.
    view.SetText(C::ELimTime, "0");
    view.SetText(C::NumberStepBox, "100");
    view.SetText(C::EText, longestLayer);
    EXPECT_TRUE(dialog.FormDeactivate(settings).empty());
    EXPECT_NE(Ini().find("文字=" + longestLayer + "\r\n"), std::string::npos);
    EXPECT_NE(Ini().find("文字高= 1.25\r\n"), std::string::npos);
    EXPECT_EQ(Reloaded().mojiDaka, "1.25");
}

// Three bad boxes in one save give one message each, in this order, and the status line joins them
// with newlines. Each box then shows its value in force: 1 and 3 by default, and 3000 as set here.
TEST_F(SettingsDialog, EveryBoxThatWasResetIsNamed) {
    settings.calcTimeLimit = 3000;
    dialog.FormActivate(settings, 0);
    view.SetText(C::EScale, "0");
    view.SetText(C::ELimTime, "-5");
    view.SetText(C::ES1, "x");
    const std::vector<std::string> refused = dialog.FormDeactivate(settings);
    EXPECT_EQ(refused, (std::vector<std::string>{
                           "設定縮尺 の「0」は使えません。1 以上の整数を入れてください（1 のままにします）",
                           "計算制限値 の「-5」は使えません。0 以上の整数（ミリ秒）を入れてください（3000 のままにします）",
                           "三斜表 No の「x」は使えません。1 以上の整数を入れてください（3 のままにします）"}));
    EXPECT_EQ(view.status, refused[0] + "\n" + refused[1] + "\n" + refused[2]);
    EXPECT_EQ(view.Text(C::EScale), "1");
    EXPECT_EQ(view.Text(C::ELimTime), "3000");
    EXPECT_EQ(view.Text(C::ES1), "3");
}

// FieldLeft checks one box as the user leaves it. Every case must be named in the status and the
// box's earlier text restored. The blank name, the name containing '/', and the 256-character name
// are all refused.
TEST_F(SettingsDialog, TheCoordinateTableDecimalsAndTheLayerNamesAreCheckedAsTheUserLeavesThem) {
    dialog.FormActivate(settings, 0);
    const struct {
        C control;
        std::string typed;
        const char* name;
    } cases[] = {
        {C::EZahyoXY, "abc", "座標求積 座標"},
        {C::EZahyoSa, "-1", "座標求積 差"},
        {C::EZahyoSeki, "99", "座標求積 倍面積"},
        {C::EZahyoMen, "14", "座標求積 面積"},
        {C::EKyuLayer, "", "求積表 画層"},
        {C::EText, "   ", "画層 文字"},
        {C::EHen, "辺/線", "画層 辺の線分"},
        {C::ETakasa, std::string(256, 'L'), "画層 高さ線分"},
    };
    for (const auto& c : cases) {
        const std::string shown = view.Text(c.control);
        view.status.clear();
        view.SetText(c.control, c.typed);
        dialog.FieldLeft(c.control);
        // rfind with position 0 is a starts-with test.
        EXPECT_EQ(view.status.rfind(std::string(c.name) + " の「" + c.typed + "」は使えません。", 0), 0u) << view.status;
        EXPECT_EQ(view.Text(c.control), shown) << c.name;  // the value in force again
    }
    // An emptied layer name is never written: the next table keeps its layer.
    view.SetText(C::EKyuLayer, "");
    EXPECT_EQ(dialog.FormDeactivate(settings).size(), 1u);
    EXPECT_FALSE(settings.kyuLayer.empty());
    EXPECT_NE(Ini().find("画層名=" + settings.kyuLayer + "\r\n"), std::string::npos) << Ini();
    EXPECT_TRUE(IsLayerText("求積表"));
    // A 255-character name passes IsLayerText, while 256 characters were refused above.
    EXPECT_TRUE(IsLayerText(std::string(255, 'L')));
}

TEST_F(SettingsDialog, ABoxIsCheckedWhenTheUserLeavesIt) {
    settings.calcTimeLimit = 3000;
    dialog.FormActivate(settings, 0);
    // Left with a text it cannot use: told at once, the value in force shown.
    view.SetText(C::ELimTime, "-5");
    dialog.FieldLeft(C::ELimTime);
    EXPECT_EQ(view.status, "計算制限値 の「-5」は使えません。0 以上の整数（ミリ秒）を入れてください（3000 のままにします）");
    EXPECT_EQ(view.Text(C::ELimTime), "3000");
    // A good text is taken as it is; a later bad one goes back to it.
    view.status.clear();
    view.SetText(C::ELimTime, "500");
    dialog.FieldLeft(C::ELimTime);
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(view.Text(C::ELimTime), "500");
    view.SetText(C::ELimTime, "abc");
    dialog.FieldLeft(C::ELimTime);
    EXPECT_EQ(view.Text(C::ELimTime), "500");
    // Spinner boxes with their thousands separators, and boxes that are no numbers.
    view.SetText(C::EScale, "1,000");
    dialog.FieldLeft(C::EScale);
    EXPECT_EQ(view.Text(C::EScale), "1,000");
    view.status.clear();
    // Leaving controls that hold no number must not touch the status.
    dialog.FieldLeft(C::HeronRadio);
    dialog.FieldLeft(C::CLogOK);
    EXPECT_EQ(view.status, "");
    // Nothing is left to refuse when the dialog goes.
    EXPECT_TRUE(dialog.FormDeactivate(settings).empty());
    EXPECT_NE(Ini().find("計算制限値=500\r\n"), std::string::npos);
    EXPECT_NE(Ini().find("[縮尺]\r\n分母c=1\r\n分母=1000\r\n"), std::string::npos) << Ini();
}

TEST_F(SettingsDialog, SaveLogsAsWritesTheSixLogsUnderTheChosenName) {
    MeasurementState state;
    // A triangle as the only division.
    EngineTables& t = state.tables;
    // This is a 3-4-5 right triangle, whose area 4 * 3 / 2 = 6 matches menkei.
    sample::SetParcel(t, {{0, 0}, {4, 0}, {0, 3}});
    StoreDivision(t, sample::CandidatesOf(t, {{1, 2, 3}}));
    t.menkei = 6;
    state.rounding = RunRounding{KetaMode::HalfUp, 2, KetaMode::HalfUp, 4, KetaMode::HalfUp, 2};

    view.saveName.reset();
    // The cancel records the dialog's title and writes nothing, so the folder stays empty.
    dialog.SaveLogButtonClick(state, 1);  // cancelled
    EXPECT_EQ(view.titles, std::vector<std::string>{"三斜切りログ保存"});
    EXPECT_TRUE(std::filesystem::is_empty(PathFromUtf8(folder.File(""))));

    // The extension given is dropped. The six logs take the stem abc, and no abc.txt is made.
    view.saveName = folder.File("abc.txt");
    dialog.SaveLogButtonClick(state, 1);
    for (const char* ext : {".xy", ".can", ".mem", ".tri", ".trw", ".trs"})
        EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(folder.File(std::string("abc") + ext)))) << ext;
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(folder.File("abc.txt"))));
    EXPECT_TRUE(view.messages.empty());

    // A log that cannot be written: the message names it, the ones before stay.
    std::filesystem::create_directories(PathFromUtf8(folder.File("def.tri")));
    view.saveName = folder.File("def");
    dialog.SaveLogButtonClick(state, 1);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].find("def.tri"), std::string::npos) << view.messages[0];
    EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(folder.File("def.mem"))));
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(folder.File("def.trs"))));
}

TEST_F(SettingsDialog, DeletingTheHistoryRecyclesTheWorkFolderAndMakesItAgain) {
    folder.Write("zelkan.Ini", "[縮尺]\r\n分母=500\r\n");
    // This is some file in the work folder, to show that the whole folder is recycled.
    folder.Write("170412093005res.dxf", "");
    // Asked first, naming the folder: いいえ leaves everything.
    view.answerYes = false;
    // Answering no must leave the callback uncalled and every file in place.
    dialog.ClearHistoryButtonClick();
    ASSERT_EQ(view.questions.size(), 1u);
    EXPECT_NE(view.questions[0].find(folder.File("")), std::string::npos) << view.questions[0];
    EXPECT_TRUE(recycled.empty());
    EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(folder.File("170412093005res.dxf"))));
    EXPECT_TRUE(view.messages.empty());
    view.answerYes = true;
    // After yes, the folder passed to the callback is made again, empty, and the message names it.
    dialog.ClearHistoryButtonClick();
    EXPECT_EQ(recycled, std::vector<std::string>{folder.File("")});
    EXPECT_TRUE(std::filesystem::is_directory(PathFromUtf8(folder.File(""))));
    EXPECT_TRUE(std::filesystem::is_empty(PathFromUtf8(folder.File(""))));
    EXPECT_EQ(view.messages, std::vector<std::string>{folder.File("") + "をゴミ箱に移しました"});
    // The settings come back when the dialog loses activation.
    dialog.FormActivate(settings, 0);
    dialog.FormDeactivate(settings);
    EXPECT_EQ(ReadFileBytes(folder.File("zelkan.Ini")), Utf8ToCp932(kDefaultsWritten));
}

TEST_F(SettingsDialog, MakingTheLayersUsesTheNamesFromBeforeTheDialogOpened) {
    // The CommandInterpreter starts from an empty scenario and drawing, and InProcessCad connects
    // the dialog to it.
    standin::CommandInterpreter cad(standin::ParseScenario(""), standin::Drawing{});
    standin::InProcessCad link(cad);
    settings.layerText = "文字層";
    dialog.FormActivate(settings, 0);
    // The name typed in the box must not be used, because bGasoClick takes its names from
    // settings.
    view.SetText(C::EText, "まだ保存していない名前");
    // No CAD running: told in the status line, nothing made.
    link.SetRunning(false);
    dialog.bGasoClick(link, settings);
    EXPECT_EQ(view.status, "CAD が見つかりません");
    EXPECT_FALSE(cad.drawing().HasLayer("文字層"));
    link.SetRunning(true);
    dialog.bGasoClick(link, settings);
    // Said when done: the layers made, then, made again, that none was missing.
    EXPECT_EQ(view.status, std::string(kLayersMadeStatus) + "文字層、" + settings.layerHen + "、" + settings.layerTakasa + "、" +
                               settings.kyuLayer);
    EXPECT_TRUE(cad.drawing().HasLayer("文字層"));
    EXPECT_FALSE(cad.drawing().HasLayer("まだ保存していない名前"));
    EXPECT_TRUE(cad.drawing().HasLayer("S_HYO"));
    // A second click finds all four layers already present and makes nothing.
    dialog.bGasoClick(link, settings);
    EXPECT_EQ(view.status, kLayersPresentStatus);
}

// 1430 is the number of ways to cut a convex decagon into triangles by its diagonals, the Catalan
// number C8.
TEST_F(SettingsDialog, SaveLogsAsAfterARunWritesEveryDivisionFound) {
    // A regular decagon as the CAD exports it: 1 430 divisions.
    std::string dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOLYLINE\r\n 70\r\n1\r\n";
    // The ten vertices lie on a circle of radius 100, spaced 2π/10 apart and turned by 0.1
    // radians.
    for (int k = 0; k < 10; ++k)
        dxf += "  0\r\nVERTEX\r\n 10\r\n" + std::to_string(100 * std::cos(0.1 + k * 0.6283185307179586)) +
               "\r\n 20\r\n" + std::to_string(100 * std::sin(0.1 + k * 0.6283185307179586)) + "\r\n";
    dxf += "  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    MeasurementState state;
    RunRequest request;
    request.boundaryDxf = folder.Write("decagon.dxf", dxf);
    request.runScript = folder.File("run.scr");
    SilentSearchControl control;
    SteadyMillisecondClock clock;
    // The run must end with the drawing made and with every division kept in the tables.
    ASSERT_EQ(MeasureParcel(state, settings, request, control, clock).outcome, RunOutcome::Drawn);
    ASSERT_EQ(state.tables.trisets.trisetnum(), 1430);

    dialog.FormActivate(settings, state.tables.trisets.trisetnum());
    EXPECT_TRUE(view.enabled.at(C::SaveLogButton));
    view.saveName = folder.File("decagon-logs");
    dialog.SaveLogButtonClick(state, settings.measureScaleDenom);
    const std::string trs = ReadFileBytes(folder.File("decagon-logs.trs"));
    size_t summaries = 0;
    // Each line starting with "0," counts as one division's summary. The search starts again one
    // character past each hit, so no match is counted twice.
    for (size_t at = trs.find("\r\n0,"); at != std::string::npos; at = trs.find("\r\n0,", at + 1)) ++summaries;
    EXPECT_EQ(summaries, 1430u);
}

}  // namespace
}  // namespace zelkan
