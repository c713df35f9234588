// The player's shell against what a hostile or unlucky home folder holds: a settings file
// that is a pipe, a device behind a link, a huge file, a list of 100,000 recent cases, a
// window position at the end of int; and the files the shell writes (Save case as onto the
// case itself through a linked folder, Export PDF onto a pipe or a link). Nothing may block
// the start, overflow, or write through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>

#include "platform/qt/QtFace.h"
#include "shell/GameShell.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Standard error of the calls made in its lifetime, read back at the end.
class TCapturedErr {
public:
    TCapturedErr() : File(std::tmpfile()), Saved(::dup(2)) {
        std::fflush(stderr);
        ::dup2(::fileno(File), 2);
    }
    std::string Take() {
        std::fflush(stderr);
        ::dup2(Saved, 2);
        std::string Text;
        std::rewind(File);
        char Buf[4096];
        for (size_t N; (N = std::fread(Buf, 1, sizeof Buf, File)) > 0;) Text.append(Buf, N);
        return Text;
    }
    ~TCapturedErr() {
        ::dup2(Saved, 2);
        ::close(Saved);
        std::fclose(File);
    }

private:
    std::FILE* File;
    int Saved;
};

// A home of its own, whose settings file the row plants.
struct THome {
    TTempDir Dir;
    std::string Config = Dir.Dir() + "config/";
    std::string File = Config + "zelkan.ini";
    THome() {
        fs::create_directories(Config);
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(Config));
    }
};

struct TSettingsRow {
    const char* Name;
    std::function<void(const THome&)> Plant;
    bool Said;  // one line on standard error
    std::function<void(const THome&)> Afterwards;
    friend void PrintTo(const TSettingsRow& R, std::ostream* Os) { *Os << R.Name; }
};

class SettingsFiles : public ::testing::TestWithParam<TSettingsRow> {};

// Read at the start, then a change saved, as a session of the window does.
TEST_P(SettingsFiles, LeaveTheDefaultsOrTheirValuesAndAreNeverWrittenThrough) {
    const TSettingsRow& R = GetParam();
    THome H;
    R.Plant(H);
    TCapturedErr Err;
    EXPECT_EQ(zkshell::SettingsFile().toStdString(), H.File);
    const bool Timer = zkshell::Flag(QStringLiteral("view/timer"), true);
    EXPECT_LE(zkshell::RecentCases().size(), zkshell::MaxRecentCases);
    zkshell::SetFlag(QStringLiteral("view/markErrors"), true);
    zkshell::AddRecentCase(QStringLiteral("/cases/new.txt"));
    EXPECT_TRUE(zkshell::Flag(QStringLiteral("view/markErrors"), false)) << "kept for this run at least";
    const std::string Said = Err.Take();
    if (R.Said) {
        EXPECT_TRUE(Timer) << "the default";
        EXPECT_EQ(std::count(Said.begin(), Said.end(), '\n'), 1) << Said;
        EXPECT_NE(Said.find("starting with the defaults"), std::string::npos) << Said;
    } else {
        EXPECT_EQ(Said, "");
    }
    R.Afterwards(H);
}

bool IsA(const std::string& Path, unsigned Kind) {
    struct stat St {};
    return ::lstat(Path.c_str(), &St) == 0 && (St.st_mode & S_IFMT) == Kind;
}

std::string ManyRecentCases() {
    std::string List = "[recent]\ncases=";
    for (int I = 0; I < 100000; ++I) List += (I ? ", /c/" : "/c/") + std::to_string(I);
    return List + "\n[view]\ntimer=false\n";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFiles,
    ::testing::Values(
        TSettingsRow{"None", [](const THome&) {}, false,
                     [](const THome& H) {
                         EXPECT_NE(FileBytes(H.File).find("markErrors=true"), std::string::npos);
                     }},
        TSettingsRow{"APipe", [](const THome& H) { ASSERT_EQ(::mkfifo(H.File.c_str(), 0600), 0); }, true,
                     [](const THome& H) { EXPECT_TRUE(IsA(H.File, S_IFIFO)) << "left as it is"; }},
        TSettingsRow{"ALinkToADevice", [](const THome& H) { fs::create_symlink("/dev/zero", H.File); }, true,
                     [](const THome& H) {
                         EXPECT_TRUE(IsA(H.File, S_IFLNK));
                         EXPECT_TRUE(IsA("/dev/zero", S_IFCHR));
                     }},
        TSettingsRow{"AGibibyteFile",
                     [](const THome& H) {
                         H.Dir.Write("config/zelkan.ini", "");
                         fs::resize_file(H.File, std::uintmax_t{1} << 30);
                     },
                     true, [](const THome& H) { EXPECT_EQ(fs::file_size(H.File), std::uintmax_t{1} << 30); }},
        TSettingsRow{"ALinkToAFile",
                     [](const THome& H) {
                         fs::create_symlink(H.Dir.Write("elsewhere.ini", "[view]\ntimer=false\n"), H.File);
                     },
                     false,
                     [](const THome& H) {
                         EXPECT_TRUE(IsA(H.File, S_IFREG)) << "the link is replaced";
                         EXPECT_EQ(FileBytes(H.Dir.Path / "elsewhere.ini"), "[view]\ntimer=false\n");
                         EXPECT_NE(FileBytes(H.File).find("timer=false"), std::string::npos) << "read through it";
                     }},
        TSettingsRow{"AHundredThousandRecentCases", [](const THome& H) { H.Dir.Write("config/zelkan.ini",
                                                                                     ManyRecentCases()); },
                     false,
                     [](const THome&) {
                         EXPECT_EQ(zkshell::RecentCases().size(), zkshell::MaxRecentCases);
                         EXPECT_EQ(zkshell::RecentCases().front().toStdString(), "/cases/new.txt");
                         EXPECT_FALSE(zkshell::Flag(QStringLiteral("view/timer"), true)) << "the rest is read";
                     }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SettingsFaults, AWindowPositionAtTheEndOfIntComesOntoAScreen) {
    THome H;
    H.Dir.Write("config/zelkan.ini", "[window]\nposition=@Point(2147483647 2147483647)\n");
    const auto At = zkshell::WindowPosition();
    if (At) {
        bool OnOne = false;
        for (const QScreen* S : QGuiApplication::screens()) OnOne |= S->availableGeometry().contains(*At);
        EXPECT_TRUE(OnOne) << At->x() << "," << At->y();
    }
    const QList<QRect> Two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const struct {
        QPoint At;
        QPoint Onto;
    } Rows[] = {
        {{100, 50}, {100, 50}},                            // on the first, as it was
        {{2000, 20}, {2000, 20}},        // on the second, as it was
        {{INT_MAX, INT_MAX}, {802, 355}},  // on none: the first, as far right and down as it fits
        {{INT_MIN, INT_MIN}, {0, 0}},      // on none, off to the top left
        {{1900, 500}, {1920, 299}},      // mostly on the second: wholly on it
        {{-50, 2000}, {0, 355}},         // below the first
    };
    for (const auto& Row : Rows) {
        const auto Got = zkshell::WindowOnScreens(Row.At, QSize(1118, 725), Two);
        ASSERT_TRUE(Got.has_value());
        EXPECT_EQ(*Got, Row.Onto) << Row.At.x() << "," << Row.At.y();
    }
    EXPECT_FALSE(zkshell::WindowOnScreens(QPoint(0, 0), QSize(10, 10), {}).has_value());
}

// The game offered at the start comes only from what the window could have saved: its key
// becomes part of a file name in the data folder, its size a board's.
TEST(SettingsFaults, ALastGameTheWindowCouldNotHaveSavedIsNoneAndOthersAreReadBack) {
    const std::string Good = "[last]\ncase=/cases/a.txt\nkey=0123456789abcdef\nsize=6\ntitle=6x6 hard #12\n";
    const struct {
        const char* Name;
        std::string File;
        bool Offered;
        const char* Title;
    } Rows[] = {
        {"as the window saves it", Good, true, "6x6 hard #12"},
        {"a size past int", "[last]\ncase=/c\nkey=0123456789abcdef\nsize=2147483648\n", false, ""},
        {"a size of no board", "[last]\ncase=/c\nkey=0123456789abcdef\nsize=3\n", false, ""},
        {"a size of 10", "[last]\ncase=/c\nkey=0123456789abcdef\nsize=10\n", false, ""},
        {"a key that walks out of the folder", "[last]\ncase=/c\nkey=/../../../etc/x\nsize=4\n", false, ""},
        {"a key of capitals", "[last]\ncase=/c\nkey=0123456789ABCDEF\nsize=4\n", false, ""},
        {"a key one digit short", "[last]\ncase=/c\nkey=0123456789abcde\nsize=4\n", false, ""},
        {"no case", "[last]\nkey=0123456789abcdef\nsize=4\n", false, ""},
        {"a case longer than a path", "[last]\ncase=/" + std::string(PATH_MAX, 'c') + "\nkey=0123456789abcdef\nsize=4\n",
         false, ""},
        {"a title of a megabyte's sort",
         "[last]\ncase=/c\nkey=0123456789abcdef\nsize=4\ntitle=" + std::string(1000, 't') + "\n", true, ""},
    };
    for (const auto& Row : Rows) {
        THome H;
        H.Dir.Write("config/zelkan.ini", Row.File);
        const auto Last = zkshell::LastGame();
        ASSERT_EQ(Last.has_value(), Row.Offered) << Row.Name;
        if (Last) {
            EXPECT_EQ(Last->Title.toStdString(), Row.Title) << Row.Name;
        }
    }
    // Recent cases and folders that no path can be are left out, the rest kept in order.
    THome H;
    H.Dir.Write("config/zelkan.ini", "[recent]\ncases=/a.txt, /" + std::string(PATH_MAX, 'x') +
                                         ", /b.txt\n[dialog]\nfolder=/" + std::string(PATH_MAX, 'f') +
                                         "\npdfFolder=/pdfs\n");
    EXPECT_EQ(zkshell::RecentCases(), (QStringList{QStringLiteral("/a.txt"), QStringLiteral("/b.txt")}));
    EXPECT_EQ(zkshell::Folder(QStringLiteral("dialog/folder")), QString());
    EXPECT_EQ(zkshell::Folder(QStringLiteral("dialog/pdfFolder")), QStringLiteral("/pdfs"));
}

// The window with its shell, its dialogs answered from a queue and its messages kept.
struct TShellWindow {
    THome H;
    std::unique_ptr<TForm1> Form = std::make_unique<TForm1>();
    std::unique_ptr<TQtFace> Face = std::make_unique<TQtFace>(*Form);
    std::unique_ptr<TGameShell> Shell;
    std::deque<std::string> Files;  // the answers of the file dialogs, in order
    std::vector<std::string> Messages;
    TShellWindow() {
        Face->Hooks.RunModal = [this](QDialog& D) {
            if (auto* Box = qobject_cast<QMessageBox*>(&D)) {
                Messages.push_back(Box->text().toStdString());
                return int(QMessageBox::Ok);
            }
            // What goes on a printed page: the board as it opens.
            if (D.objectName() == QLatin1String("PrintChoiceDialog")) return int(QDialog::Accepted);
            auto* Chooser = qobject_cast<QFileDialog*>(&D);
            if (!Chooser || Files.empty()) return int(QDialog::Rejected);
            Chooser->selectFile(QString::fromStdString(Files.front()));
            Files.pop_front();
            return int(QDialog::Accepted);
        };
        Shell = std::make_unique<TGameShell>(*Form, *Face, TGameShellPlaces{QString::fromStdString(H.Dir.Dir() + "data")});
        Face->Show();
        Shell->Started();
    }
    ~TShellWindow() {
        Shell.reset();
        Face.reset();
        Form.reset();
    }
    // After the first activation, which loads the default case (none here).
    void Load(const std::string& Case) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(Face->Window()));
        for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
        Shell->Session().OpenCase(Case);
        for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
        Messages.clear();
    }
    void Trigger(const char* Action, const std::string& File) {
        Files.push_back(File);
        Shell->Action(QLatin1String(Action))->trigger();
    }
};

// Onto the case itself by a linked folder: the old copy removed the case first, then
// found nothing to copy.
TEST(ShellWrites, SaveCaseAsOntoTheCaseItselfKeepsItAndSaysSo) {
    TShellWindow W;
    const std::string Text = FileBytes(FixturePath("example4.txt"));
    const std::string Case = W.H.Dir.Write("case.txt", Text);
    fs::create_directory_symlink(W.H.Dir.Path, W.H.Dir.Path / "linked");
    W.Load(Case);
    W.Trigger("actionSaveCaseAs", W.H.Dir.Dir() + "linked/case.txt");
    EXPECT_EQ(FileBytes(Case), Text);
    ASSERT_EQ(W.Messages.size(), 1u);
    EXPECT_EQ(W.Messages[0].rfind("The case is that file already", 0), 0u) << W.Messages[0];

    // Elsewhere it is a whole copy, and a link there is replaced, its target kept.
    const std::string Target = W.H.Dir.Write("precious.txt", "keep");
    fs::create_symlink(Target, W.H.Dir.Path / "copy.txt");
    W.Trigger("actionSaveCaseAs", W.H.Dir.Dir() + "copy.txt");
    EXPECT_EQ(FileBytes(W.H.Dir.Path / "copy.txt"), Text);
    EXPECT_EQ(FileBytes(Target), "keep");
    EXPECT_EQ(W.Messages.size(), 1u);
}

TEST(ShellWrites, ExportPdfOntoAPipeSaysSoAndOntoALinkReplacesIt) {
    TShellWindow W;
    W.Load(W.H.Dir.Write("case.txt", FileBytes(FixturePath("example4.txt"))));
    const std::string Pipe = W.H.Dir.Dir() + "pipe.pdf";
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    W.Trigger("actionExportPdf", Pipe);  // blocked for ever before
    ASSERT_EQ(W.Messages.size(), 1u);
    EXPECT_EQ(W.Messages[0], "The PDF could not be written to " + Pipe + ": a pipe, not a regular file");
    EXPECT_TRUE(IsA(Pipe, S_IFIFO));

    const std::string Target = W.H.Dir.Write("precious", "keep");
    const std::string Link = W.H.Dir.Dir() + "board.pdf";
    fs::create_symlink(Target, Link);
    W.Trigger("actionExportPdf", Link);
    EXPECT_EQ(W.Messages.size(), 1u);
    EXPECT_EQ(FileBytes(Link).substr(0, 5), "%PDF-");
    EXPECT_EQ(FileBytes(Target), "keep");
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
