#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace tess {

struct ProgramState;

// What the KLD writer takes from outside the design: the name of the file being written,
// the moment of writing and the dates of the input files named in the header.
struct KldWriteInfo {
    QString outputName;  // file name without folder, for the header
    QDateTime now = QDateTime::currentDateTime();
    // Last-modified time of a file; an invalid time = the file is missing.
    std::function<QDateTime(const QString &path)> fileTime;
};

// Why the design cannot be written as a KLD file (no die scale, a pad on a tier that does
// not exist); empty when it can.
QString KldExportProblem(const ProgramState &state);

// The KLD file of the design, line by line, in the order of Pads as it stands. Sets
// TierHasSplit. No lines when there are no pads. The caller checks KldExportProblem first.
QStringList KldLines(ProgramState &state, const KldWriteInfo &info);

// The header's date and time texts ("mm/dd/yy hh:mm AM").
QString KldDateText(const QDateTime &when);

// Orders the pads edge by edge (GetEdges), checks the design and writes the KLD file whole
// through a save file, so a failure leaves the old file as it was. With no pads nothing is
// written unless `emptyFileWhenNoPads` (a caller that promised a file gets an empty one).
// False with the reason when nothing was written for a failure.
bool WriteKldFile(ProgramState &state, const QString &path, bool emptyFileWhenNoPads, QString *errorText,
                  const QDateTime &now = QDateTime::currentDateTime());

} // namespace tess
