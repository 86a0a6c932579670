#include "mainwin/HelperPrograms.h"

#include <QStandardPaths>

namespace tess {

QString PathProgramLocator::find(const QString &programName) const
{
    return QStandardPaths::findExecutable(programName, folders_);
}

const std::vector<HelperCandidates> &helperCandidates()
{
    // The spreadsheet and the word processor get the document as their one argument, so
    // the office suite's per-application launchers come first; the suite itself opens a
    // document in the right application too.
    static const std::vector<HelperCandidates> table = {
        {"AdobePath", {"evince", "okular", "atril", "xreader", "qpdfview", "zathura", "mupdf", "xdg-open"}},
        {"ExcelPath", {"localc", "libreoffice", "soffice", "gnumeric"}},
        {"WordPath", {"lowriter", "libreoffice", "soffice", "abiword"}},
        {"BrowserPath", {"firefox", "firefox-esr", "chromium", "chromium-browser", "google-chrome", "epiphany"}},
        {"PicturePath", {"gimp", "krita", "pinta", "kolourpaint", "mtpaint"}},
        {"PowerPointPath", {"loimpress", "libreoffice", "soffice"}},
    };
    return table;
}

QString findHelperProgram(const QString &pathName, const ProgramLocator &locator)
{
    for (const HelperCandidates &entry : helperCandidates()) {
        if (pathName != QLatin1String(entry.pathName))
            continue;
        for (const QString &program : entry.programs) {
            const QString found = locator.find(program);
            if (!found.isEmpty())
                return found;
        }
        break;
    }
    return QStringLiteral("NONE");
}

QString firstRunQuestionText()
{
    return QStringLiteral("First time installation.\r\n"
                          "Looking for installed components.\r\n"
                          "Please wait for the search to complete.\r\n"
                          "Do you wish to continue with the search?");
}

} // namespace tess
