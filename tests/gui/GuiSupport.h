// The main window on the Qt face, shown on the offscreen platform, with its program
// folder in a private temporary folder. Modal dialogs never block: the face's hook
// records each one and answers it (open dialogs from a queue, an empty queue cancels).
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/qt/QtFace.h"
#include "support/TestSupport.h"
#include "ui/U_Zelkan2.h"

// One modal dialog as the face put it up.
struct TDialogSeen {
    enum TKind { Message, Open } Kind = Message;
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QFont Font;  // the box's own and its text's
    QFont LabelFont;
    QStringList Filters;
    QString SelectedFilter;
    QString Folder;
    bool DetailsHidden = false;
    QFileDialog::AcceptMode Accept = QFileDialog::AcceptOpen;
};

inline std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

class TGuiTest : public ::testing::Test {
protected:
    TTempDir Home;
    std::unique_ptr<TForm1> Form;  // outlives its face
    std::unique_ptr<TQtFace> Face;
    std::vector<TDialogSeen> Dialogs;
    std::deque<std::optional<std::string>> OpenAnswers;
    std::vector<QUrl> Opened;
    bool OpenSucceeds = true;  // what the desktop answers to an open action

    void TearDown() override {
        Face.reset();
        Form.reset();
        ApplicationExeName().clear();
    }

    // The window as the program starts it, with the default case beside the program or not.
    void Start(bool WithDefaultCase = true) {
        if (WithDefaultCase)
            Home.Write("vazo1.txt", ReadFile(std::string(ZELKAN_CASES_DIR) + "/vazo1.txt"));
        else
            std::filesystem::remove(Home.Path / "vazo1.txt");
        ApplicationExeName() = Home.Dir() + "zelkan";
        Form = std::make_unique<TForm1>();
        Face = std::make_unique<TQtFace>(*Form);
        Face->Hooks.RunModal = [this](QDialog& D) { return Answer(D); };
        Face->Hooks.OpenUrl = [this](const QUrl& U) {
            Opened.push_back(U);
            return OpenSucceeds;
        };
        Face->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Face->Window()));
        Settle();
    }

    // Lets queued painting and appends happen.
    static void Settle() {
        for (int I = 0; I < 3; ++I) QCoreApplication::processEvents();
    }

    QWidget* W(const TControl& C) const { return Face->WidgetOf(C); }
    QWidget* Grid() const { return W(Form->BoardGrid); }
    QPlainTextEdit* Memo() const { return qobject_cast<QPlainTextEdit*>(W(Form->Memo2)); }

    QImage GrabGrid() const {
        Settle();
        return Grid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QPoint CellCentre(int C, int R) const {
        const TRect Rect = Form->BoardGrid.CellRect(C, R);
        return QPoint((Rect.Left + Rect.Right) / 2, (Rect.Top + Rect.Bottom) / 2);
    }

private:
    int Answer(QDialog& D) {
        TDialogSeen Seen;
        if (auto* Box = qobject_cast<QMessageBox*>(&D)) {
            Seen.Kind = TDialogSeen::Message;
            Seen.Text = Box->text();
            Seen.Format = Box->textFormat();
            Seen.Icon = Box->icon();
            Seen.Buttons = Box->standardButtons();
            Seen.Font = Box->font();
            if (auto* Label = Box->findChild<QLabel*>("qt_msgbox_label")) Seen.LabelFont = Label->font();
            Dialogs.push_back(Seen);
            return QMessageBox::Ok;
        }
        auto* Files = qobject_cast<QFileDialog*>(&D);
        EXPECT_NE(Files, nullptr);
        if (!Files) return QDialog::Rejected;
        Seen.Kind = TDialogSeen::Open;
        Seen.Filters = Files->nameFilters();
        Seen.SelectedFilter = Files->selectedNameFilter();
        Seen.Folder = Files->directory().absolutePath();
        Seen.DetailsHidden = Files->testOption(QFileDialog::HideNameFilterDetails);
        Seen.Accept = Files->acceptMode();
        Dialogs.push_back(Seen);
        if (OpenAnswers.empty()) return QDialog::Rejected;
        std::optional<std::string> A = OpenAnswers.front();
        OpenAnswers.pop_front();
        if (!A) return QDialog::Rejected;
        Files->selectFile(QString::fromStdString(*A));
        return QDialog::Accepted;
    }
};

inline bool IsRed(QRgb P) { return qRed(P) > 200 && qGreen(P) < 60 && qBlue(P) < 60; }
inline bool IsWhite(QRgb P) { return P == qRgb(255, 255, 255); }
inline bool IsMoneyGreen(QRgb P) { return P == qRgb(192, 220, 192); }

// Pixels of ink (text) in a rectangle of the image: neither the fills nor the red pen.
inline int InkIn(const QImage& Img, const QRect& Area) {
    int N = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X) {
            const QRgb P = Img.pixel(X, Y);
            if (!IsWhite(P) && !IsMoneyGreen(P) && !IsRed(P) && qGray(P) < 160) ++N;
        }
    return N;
}
