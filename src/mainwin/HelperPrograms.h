#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tess {

// Finds a program by its file name; an empty text when there is none.
class ProgramLocator {
public:
    virtual ~ProgramLocator() = default;
    virtual QString find(const QString &programName) const = 0;
};

// Looks in the given folders, or on the PATH when none are given.
class PathProgramLocator : public ProgramLocator {
public:
    PathProgramLocator() = default;
    explicit PathProgramLocator(QStringList folders) : folders_(std::move(folders)) {}
    QString find(const QString &programName) const override;

private:
    QStringList folders_;
};

// The desktop programs that can stand in for one helper path, most wanted first.
struct HelperCandidates {
    const char *pathName; // "AdobePath", "ExcelPath", ...
    QStringList programs;
};

// In search order: PDF reader, spreadsheet, word processor, browser, picture editor,
// presentation viewer. The DXF viewer is never searched for.
const std::vector<HelperCandidates> &helperCandidates();

// The full path of the first candidate found for that helper path, or "NONE".
QString findHelperProgram(const QString &pathName, const ProgramLocator &locator);

// The first-run question.
QString firstRunQuestionText();
inline constexpr const char *kFirstRunTitle = "Support File Check";

// A helper path counts as set when it is neither empty nor "NONE".
inline bool helperPathSet(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String("NONE");
}

} // namespace tess
