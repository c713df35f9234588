/*
 * Tests a path step by step, from its existence to a readable file, a clean reading and cages that
 * cover the board, and gives a sentence for the first step that fails.
 */
#include "CaseCheck.h"

#include <QFile>
#include <QFileInfo>

#include "model/CaseReader.h"
#include "model/Coverage.h"

QString ProblemWithCase(const QString& Path) {
    const QFileInfo Info(Path);
    const QString Name = QStringLiteral("\"%1\"").arg(Path);
    if (!Info.exists()) return QStringLiteral("The case file %1 does not exist.").arg(Name);
    if (Info.isDir()) return QStringLiteral("%1 is a folder, not a case file.").arg(Name);
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return QStringLiteral("The case file %1 cannot be read: %2.").arg(Name, File.errorString());
    if (File.size() > static_cast<qint64>(CaseFileLimit))
        return QStringLiteral("The case file %1 is too large to be a case.").arg(Name);
    // The read has its own bound, as the file may have grown since the size test; the extra byte
    // keeps an overlong file from looking as if it ended at the limit.
    const QByteArray Bytes = File.read(static_cast<qint64>(CaseFileLimit) + 1);
    if (File.error() != QFileDevice::NoError)
        return QStringLiteral("The case file %1 cannot be read: %2.").arg(Name, File.errorString());
    const TCaseReading Reading = ReadCase(std::string_view(Bytes.constData(), static_cast<size_t>(Bytes.size())));
    // Coverage is asked only of a puzzle read cleanly; otherwise the fault stays empty and the
    // reader's first message, if there is one, gives the reason.
    const TCoverageFault Fault = Reading.Clean() ? FirstCoverageFault(Reading.Puzzle) : TCoverageFault();
    if (!Reading.Clean() || Fault) {
        QString Why;
        if (!Reading.Messages.empty())
            Why = QString::fromLocal8Bit(Reading.Messages[0].data(), static_cast<qsizetype>(Reading.Messages[0].size()));
        else if (Fault.Kind == TCoverageFault::cfTwice)
            Why = QStringLiteral("the cell (%1,%2) is in two cages").arg(Fault.Col + 1).arg(Fault.Row + 1);
        else if (Fault.Kind == TCoverageFault::cfNoCage)
            Why = QStringLiteral("the cell (%1,%2) is in no cage").arg(Fault.Col + 1).arg(Fault.Row + 1);
        else
            Why = QString::fromLatin1(CaseCountMessage.data(), static_cast<qsizetype>(CaseCountMessage.size()));
        return QStringLiteral("The case file %1 is not a puzzle that can be played: %2.").arg(Name, Why.trimmed());
    }
    return {};
}
