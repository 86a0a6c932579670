#pragma once

#include <QString>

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
QString CopyToProgramFolder(const QString &source, const QString &folder, QString *why = nullptr);

} // namespace tess
