#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tess {

// The folder of the executable, or the one named by TESSALINE_HOME; ends without "/".
QString programFolder();
// programFolder() + "/" + name
QString programFile(const QString &name);

// A program of the suite that another one starts ("vantrel", "zeph"): beside the running
// executable, else in the program folder, which TESSALINE_HOME may put elsewhere. Where
// neither holds it, the place beside the executable, for the message that names it.
QString suiteProgramFile(const QString &name);
QString suiteProgramFile(const QString &name, const QString &executableFolder, const QString &programFolder);

// A pin list given on the command line is loaded as its copy in the program folder `folder`:
// copied under its own name, saved whole (a file there keeps its bytes when the copy cannot be
// written). Gives the copy's path, or `source` itself where it is that file already (never
// copied onto itself); empty when it cannot be read or written, `why` saying why.
// `save` writes the copy in place of the save path: a command's own save path (into its set of
// files), so that a load that fails leaves the program folder as it found it.
using FileSaver = std::function<bool(const QString &path, const QByteArray &bytes, QString *why)>;
QString CopyToProgramFolder(const QString &source, const QString &folder, QString *why = nullptr,
                            const FileSaver &save = {});

} // namespace tess
