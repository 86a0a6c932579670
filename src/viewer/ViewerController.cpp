#include "viewer/ViewerController.h"

#include "core/FileSetReading.h"
#include "core/ProgramFolder.h"
#include "viewer/ViewerText.h"
#include "viewer/ViewerVersion.h"

namespace vantrel {

namespace {
const QString Title = QStringLiteral("Vantrel");

QString readFailure(ReadResult r)
{
    switch (r) {
    case ReadResult::Missing: return QStringLiteral("The KLD file is missing: ");
    case ReadResult::Empty: return QStringLiteral("The KLD file is empty: ");
    case ReadResult::NoPackage: return QStringLiteral("The KLD file holds no package (no die, no pads): ");
    case ReadResult::Unusable: return QStringLiteral("The KLD file holds no pad row that can be read: ");
    case ReadResult::Unreadable:
    case ReadResult::Ok: break;
    }
    return QStringLiteral("The KLD file cannot be read: ");
}
} // namespace

ViewerController::ViewerController(tess::Prompter &prompter)
    : setup(model, KLDPath, prompter), wireList(model), prompter_(prompter)
{
    setup.zephProgram = tess::suiteProgramFile(QStringLiteral("zeph"));
    setup.rebuildScene = [this] {
        if (sceneChanged)
            sceneChanged();
    };
    wireList.rebuildScene = setup.rebuildScene;
}

QString ViewerController::navHelpPath() { return tess::programFile(QStringLiteral("NavHelp.rtf")); }
QString ViewerController::viewHelpPath() { return tess::programFile(QStringLiteral("VantrelHelp.rtf")); }

void ViewerController::takeCommandLine(const QStringList &arguments)
{
    if (!KLDPath.isEmpty())
        return;
    KLDPath = tess::programFile(QStringLiteral("AAAc.kld"));
    if (!arguments.isEmpty()) {
        QString arg = arguments.first();
        // A caller that quoted the path through a shell-less start passes the quotes along.
        if (arg.size() >= 2 && arg.startsWith(QLatin1Char('"')) && arg.endsWith(QLatin1Char('"')))
            arg = arg.mid(1, arg.size() - 2);
        KLDPath = arg;
    }
}

ReadResult ViewerController::Form_Load()
{
    DoNavHelpEnabled = FileExists(navHelpPath());
    DoViewHelpEnabled = FileExists(viewHelpPath());
    // The file and its pad-type list are never read half in place: what a command cut short
    // left is finished or undone first, and a set being put in place waited for. They are read
    // as one set: both opened, and opened again where another program put its set in place
    // between the two.
    const QStringList read = KLDPath.isEmpty() ? QStringList() : QStringList{KLDPath, KLDPath + QStringLiteral(".vu")};
    tess::SetRead files;
    const auto openBoth = [&](tess::SetRead &set) {
        for (const QString &file : read)
            set.open(prompter_, file);
        return true;
    };
    if (!tess::ReadyToRead(prompter_, read) || !tess::ReadAsOneSet(prompter_, files, openBoth) || files.anyRefused()) {
        lastFailure_.clear();
        return ReadResult::Unreadable;
    }
    tess::SkippedRows skipped;
    const ReadResult r = ReadKLDFile(KLDPath, model, &skipped, read.isEmpty() ? nullptr : &files);
    if (r != ReadResult::Ok) {
        QString text = readFailure(r) + KLDPath;
        if (r == ReadResult::Unusable)
            text += QLatin1Char('\n') + tess::SkippedRowsMessage(skipped, KLDPath);
        if (text != lastFailure_)
            prompter_.message(text, Title, tess::MsgIcon::Warning);
        lastFailure_ = text;
        return r;
    }
    // The rows that drew nothing are named once, not at every reading of the same file.
    const QString unread = skipped.skipped > 0 ? tess::SkippedRowsMessage(skipped, KLDPath) : QString();
    if (!unread.isEmpty() && unread != lastFailure_)
        prompter_.message(unread, Title, tess::MsgIcon::Warning);
    lastFailure_ = unread;
    Caption = viewerCaption(KLDPath);
    setup.viewedKld = KLDPath;
    // Every reading returns the set-up to the die heights just read.
    if (!setupLoaded_) {
        setup.Form_Load();
        setupLoaded_ = true;
    }
    setup.Cmd_Click(3);
    setup.UpdatePic();
    nav.reset();
    if (sceneChanged)
        sceneChanged();
    return r;
}

ReadResult ViewerController::loadFile(const QString &path)
{
    wireList.visible = false;
    const QString previous = KLDPath;
    KLDPath = path;
    const ReadResult r = Form_Load();
    if (r != ReadResult::Ok)
        KLDPath = previous;
    return r;
}

void ViewerController::DoLoadKLD()
{
    wireList.visible = false;
    const QString path = prompter_.openFile(QStringLiteral("Load KLD File"), PathOnly(KLDPath),
                                            QStringLiteral("KLD files (*.kld);;All files (*)"));
    if (path.isEmpty())
        return;
    lastFailure_.clear(); // a chosen file that cannot be read is always reported
    loadFile(path);
}

void ViewerController::DoBlack()
{
    DarkBackground = true;
    if (sceneChanged)
        sceneChanged();
}

void ViewerController::DoWhite()
{
    DarkBackground = false;
    if (sceneChanged)
        sceneChanged();
}

QString ViewerController::fatalErrorText(const QString &message) { return QStringLiteral("Fatal Error: ") + message; }

void ViewerController::FatalError(const QString &message)
{
    prompter_.message(fatalErrorText(message), QStringLiteral("Fatal Error In ") + Title, tess::MsgIcon::Critical);
}

void ViewerController::buildScene(SceneSink &sink)
{
    SceneOptions o;
    o.darkBackground = DarkBackground;
    if (wireList.visible) {
        const QSet<QString> marked = wireList.markedNames();
        o.wireShown = [marked](const QString &name) { return marked.contains(name); };
    }
    BuildScene(model, o, sink);
}

QRectF printPlacement(double w, double h, double left, double top, double pw, double ph, bool fit)
{
    if (!fit)
        return {(pw - w) / 2, (ph - h) / 2, w, h};
    if (w <= 0 || h <= 0)
        return {left, top, 0, 0};
    const double a = h / w;
    if (float(ph / pw) > a) {
        const double H = pw * a;
        return {left, (ph - H) / 2, pw, H};
    }
    const double W = ph / a;
    return {(pw - W) / 2, top, W, ph};
}

} // namespace vantrel
