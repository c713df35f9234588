/*
 * Builds the main window in code: the constructor lays out the controls, fills the memo with help
 * text and binds the events to the form's methods. The first activation then reflows that text,
 * works out the program's folder and loads a starting case if its file exists. The folder is kept
 * in CaseFolder, which the click on the bottom line later uses to find the help page.
 */
#include <string>

#include "U_Zelkan2.h"
#include "platform/Services.h"

#ifndef ZELKAN_CREDIT_TEXT
// A build can define this and the two macros below itself; these values are the fallback.
#define ZELKAN_CREDIT_TEXT "Zelkan 2.1"
#endif
#ifndef ZELKAN_HELP_URL
// Becomes HelpUrl, which takes precedence over the help pages on disk when it is not empty.
#define ZELKAN_HELP_URL ""
#endif
#ifndef ZELKAN_INSTALLED_HELP
// Has to be an absolute path, since StaticText1Click skips a page that does not start with a
// slash.
#define ZELKAN_INSTALLED_HELP "/usr/lib/zelkan/help.html"
#endif

namespace {

// The included file supplies the array's elements, so it must hold comma-separated string
// literals.
const char* const HelpLines[] = {
#include "HelpText.inc"
};

void Place(TControl& C, const char* Name, int L, int T, int W, int H) {
    C.Name = Name;
    C.SetBounds(L, T, W, H);
}

void SetFont(TControl& C, int PixelHeight) {
    C.Font.Name = "Arial";
    C.Font.SetHeight(PixelHeight);
}

// Replaces every occurrence of From in S, going through S once from left to right.
std::string ReplaceAll(const std::string& S, const std::string& From, const std::string& To) {
    std::string Out;
    Out.reserve(S.size());
    size_t I = 0;
    for (;;) {
        size_t At = S.find(From, I);
        if (At == std::string::npos) break;
        Out.append(S, I, At - I);
        Out += To;
        // Continues behind the match in S, so text put in from To is not searched again.
        I = At + From.size();
    }
    // Copies the rest after the last match, or the whole of S if there was none.
    Out.append(S, I, std::string::npos);
    return Out;
}

}  // namespace

TForm1::TForm1()
    : StaticText1(this),
      Panel1(this),
      BoardGrid(&Panel1),
      Memo2(&Panel1),
      LoadBtn(&Panel1),
      CheckBtn(&Panel1),
      SolveBtn(&Panel1),
      Label1(&Panel1),
      Verbosebox(&Panel1),
      ErrLbl(&Panel1),
      HelpUrl(ZELKAN_HELP_URL) {
    Name = "Form1";
    Caption = "Zelkan Puzzle Version 2.1";
    ClientWidth = 1118;
    ClientHeight = 725;
    SetBounds(0, 0, ClientWidth, ClientHeight);
    ScreenCenter = true;
    Color = clBtnFace;
    SetFont(*this, 14);

    // The strip starts at 700 and is 25 high, which fills the client height of 725; Panel1 gets
    // the 700 above it.
    Place(StaticText1, "StaticText1", 0, 700, 1118, 25);
    StaticText1.Align = alBottom;
    StaticText1.Alignment = TStaticText::taCenter;
    StaticText1.Cursor = TCursor::crHandPoint;
    SetFont(StaticText1, 18);
    StaticText1.Font.Bold = true;
    StaticText1.Font.Underline = true;
    StaticText1.Font.Color = clBlue;
    StaticText1.SetCaption(ZELKAN_CREDIT_TEXT);

    Place(Panel1, "Panel1", 0, 0, 1118, 700);
    Panel1.Align = alClient;
    SetFont(Panel1, 14);

    Place(Label1, "Label1", 592, 23, 267, 21);
    SetFont(Label1, 18);
    Label1.SetCaption("Current puzzle:  No puzzle loaded");

    Place(ErrLbl, "ErrLbl", 600, 360, 231, 32);
    SetFont(ErrLbl, 27);
    ErrLbl.Font.Bold = true;
    ErrLbl.Font.Color = clRed;
    ErrLbl.SetCaption("ERRORS FOUND!");
    ErrLbl.SetVisible(false);

    Place(BoardGrid, "BoardGrid", 592, 63, 264, 265);
    SetFont(BoardGrid, 14);
    BoardGrid.DefaultColWidth = 48;
    BoardGrid.DefaultRowHeight = 48;
    BoardGrid.FixedRows = 0;
    BoardGrid.FixedCols = 0;
    BoardGrid.GridLineWidth = 1;
    // The cells are painted by BoardGridDrawCell, bound to OnDrawCell below.
    BoardGrid.DefaultDrawing = false;
    BoardGrid.SetRowCount(4);
    BoardGrid.SetColCount(4);
    BoardGrid.TabStop = true;

    Place(Memo2, "Memo2", 24, 23, 544, 529);
    SetFont(Memo2, 17);
    Memo2.Color = 14548991;
    Memo2.VerticalScrollBar = true;
    Memo2.WordWrap = true;
    Memo2.TabStop = true;
    {
        // The lines go in as they are stored; ReformatMemo joins them into paragraphs at the first
        // activation.
        std::vector<std::string> Initial(std::begin(HelpLines), std::end(HelpLines));
        Memo2.Lines.AddStrings(std::move(Initial));
    }

    Place(LoadBtn, "LoadBtn", 23, 576, 161, 24);
    LoadBtn.SetCaption("Load case");
    Place(CheckBtn, "CheckBtn", 223, 576, 160, 24);
    CheckBtn.SetCaption("Check");
    Place(SolveBtn, "SolveBtn", 23, 624, 168, 24);
    SolveBtn.SetCaption("Solve it");
    Place(Verbosebox, "Verbosebox", 229, 626, 270, 15);
    Verbosebox.SetCaption("Show recursive search steps");
    // The casts give the braced list one element type, which the loop needs to deduce it from
    // different control classes.
    for (TControl* C : {static_cast<TControl*>(&LoadBtn), static_cast<TControl*>(&CheckBtn),
                        static_cast<TControl*>(&SolveBtn), static_cast<TControl*>(&Verbosebox)}) {
        SetFont(*C, 17);
        C->TabStop = true;
    }

    OpenDialog1.DefaultExt = "txt";
    OpenDialog1.Filter = "Zelkan Cases (*.txt)|*.txt|All files (*.*)|*.*";
    OpenDialog1.FilterIndex = 1;

    // Holds the controls given a TabStop above, while AllControls also has the labels and the
    // panel. A new control has to be entered here by hand.
    TabList = {&BoardGrid, &Memo2, &LoadBtn, &CheckBtn, &SolveBtn, &Verbosebox};
    AllControls = {&StaticText1, &Panel1,   &BoardGrid, &Memo2,      &LoadBtn,
                   &CheckBtn,    &SolveBtn, &Label1,    &Verbosebox, &ErrLbl};

    // The handlers capture this, and the lists above hold addresses of members, so the form must
    // stay where it was constructed.
    OnActivate = [this](TObject* S) { FormActivate(S); };
    LoadBtn.OnClick = [this](TObject* S) { LoadBtnClick(S); };
    CheckBtn.OnClick = [this](TObject* S) { CheckBtnClick(S); };
    SolveBtn.OnClick = [this](TObject* S) { SolveBtnClick(S); };
    StaticText1.OnClick = [this](TObject* S) { StaticText1Click(S); };
    BoardGrid.OnDrawCell = [this](TObject* S, int C, int R, TRect Rect, TGridDrawState St) {
        BoardGridDrawCell(S, C, R, Rect, St);
    };
    BoardGrid.OnKeyPress = [this](TObject* S, char& Key) { BoardGridKeyPress(S, Key); };
}

void TForm1::FormActivate(TObject*) {
    // The desktop raises activation each time the window regains the focus; a second
    // run would reload the default case over the user's board.
    if (Activated) return;
    // Set before the work below, so that an activation raised while the case loads returns at
    // once.
    Activated = true;
    ReformatMemo(Memo2);
    // The folder must keep its trailing separator, because file names are appended to it directly.
    CaseFolder = ExtractFilePath(ApplicationExeName());
    OpenDialog1.InitialDir = CaseFolder;
    // Stands as the name if no starting case is found.
    CaseFileName = "No puzzle loaded";
    // A StartCase that is set wins over the default file beside the program; if the chosen file is
    // missing, nothing is loaded.
    const std::string First = StartCase.empty() ? CaseFolder + "vazo1.txt" : StartCase;
    if (FileExists(First)) LoadCaseFile(First);
}

// Turns single line breaks into spaces and keeps blank lines as paragraph breaks, so the memo can
// wrap the text to its own width. It expects "\r\n" line ends: "a\r\nb\r\n\r\nc" becomes "a
// b\r\n\r\nc".
void TForm1::ReformatMemo(TMemo& Memo) {
    std::string S = Memo.Text();
    // Paragraph breaks are parked as "\r\r" first; otherwise the next step would turn them into
    // two spaces.
    S = ReplaceAll(S, "\r\n\r\n", "\r\r");
    S = ReplaceAll(S, "\r\n", " ");
    S = ReplaceAll(S, "\r\r", "\r\n\r\n");
    Memo.SetText(S);
    Memo.SetWordWrap(true);
}

void TForm1::LoadBtnClick(TObject*) {
    if (OpenDialog1.Execute()) LoadCaseFile(OpenDialog1.FileName);
}

void TForm1::StaticText1Click(TObject*) {
    if (!HelpUrl.empty()) {
        ShellOpen(HelpUrl);
        return;
    }
    // Filled by FormActivate, so it is empty until the window has first been activated.
    if (!CaseFolder.empty()) {
        ShellOpen("file://" + CaseFolder + "help.html");
        return;
    }
    // Before the first activation the case folder is not known; the help page lies
    // beside the program all the same, or where the install put it (zelkan-cli lies
    // elsewhere). Without one there is nothing to open, and "file://help.html" would be
    // no address at all.
    const std::string Folder = ExtractFilePath(ApplicationExeName());
    // The page beside the program is tried before the installed one; an unknown folder gives an
    // empty entry, which the loop skips.
    for (const std::string& Page :
         {Folder.empty() ? std::string() : Folder + "help.html", std::string(ZELKAN_INSTALLED_HELP)})
        if (!Page.empty() && Page[0] == '/' && FileExists(Page)) {
            ShellOpen("file://" + Page);
            return;
        }
    ShowMessage("No help page is installed");
}
