// Writes the two help guides of the program folder: FastStart.pdf from its Markdown text and
// CommandList.pdf from the command table, so the list always matches the commands built in.
//
//   helpdocs <FastStart.md> <output folder>

#include "commands/CommandTable.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

// Lays out doc on A4 pages and writes it to path, changing the default font of the caller's
// document on the way. QTextDocument::print reports no result, so success is judged from the disk:
// the file must exist and hold at least one byte.
bool writePdf(QTextDocument &doc, const QString &path, const QString &title)
{
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tessaline"));
    // Page size, margins and resolution must be set before print, which takes its page from the
    // writer. Margins of 18 mm leave 174 by 261 mm of an A4 sheet for the text.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                     QPageLayout::Millimeter));
    writer.setResolution(300);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.print(&writer);
    return QFile::exists(path) && QFile(path).size() > 0;
}

// Keeps text from the command table from being read as markup: "A<B" becomes "A&lt;B" and prints
// as it was written.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Joins a fixed introduction to one table for each command group. The introduction is already
// HTML, with its own entities, so it must not go through escaped().
QString commandListHtml()
{
    QString html;
    html += QStringLiteral(
        "<h1>Tessaline Command List</h1>"
        "<p>Every menu item, toolbar button and die-view action of Tessaline is also one command line. "
        "Tessaline shows each line it runs in the history box, appends it to the run log "
        "(<tt>RunLog...vud</tt> in the program folder) and can run it again from the command box, "
        "from a function key (F2 to F12) or from a script file (<i>Tools &gt; Run .vud File ...</i>).</p>"
        "<p>A logged line has the form <tt>CODE&gt;LongName=value</tt>. Only the code before the "
        "<tt>&gt;</tt> and the value after the <tt>=</tt> are read when the line runs; the long name only "
        "makes the line readable. You may type just the code and its value, for example "
        "<tt>ZA</tt> or <tt>OP=0.00</tt>. Letter case does not matter in the code. In a script file a line "
        "that starts with <tt>*</tt> is a comment; it is copied to the run log.</p>"
        "<p>Values are written as the run log writes them: a point as <tt>(x:y)</tt> with no blanks "
        "inside the brackets, several values of one group joined by <tt>:</tt>, groups separated by one "
        "blank, yes or no as <tt>Yes</tt> or <tt>No</tt>, and coordinates in the project's precision "
        "(Options &gt; Precision). Everything after the first <tt>=</tt> is the value, further "
        "<tt>=</tt> signs included. The quickest way to learn a command's value is to do the action "
        "once and read its line in the history box.</p>"
        "<p>The commands below are listed by the part of the program they work on. A command that names a "
        "file takes the file from its value and shows no file dialog; without a value it asks as the menu "
        "item does.</p>");
    // The whole command table is scanned once for each group, so rows keep the order of
    // CommandTable::all(). A command is listed only if its group is among groups(), and a group
    // without commands still gets its heading and header row.
    for (tess::CommandGroup group : tess::CommandTable::groups()) {
        html += QStringLiteral("<h2>%1</h2>").arg(escaped(tess::CommandTable::groupTitle(group)));
        // The percent signs stay as they are because arg() is not called on this piece.
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
                               "<tr><th align=\"left\" width=\"25%\">Code</th>"
                               "<th align=\"left\">Long name of the logged line</th></tr>");
        for (const tess::CommandInfo &info : tess::CommandTable::all()) {
            if (info.group != group)
                continue;
            const QString longNames = QString::fromLatin1(info.longNames);
            // Both values go in through a single arg() call, so a "%2" inside a code would not be
            // taken for a placeholder.
            html += QStringLiteral("<tr><td><tt>%1</tt></td><td>%2</td></tr>")
                        .arg(escaped(QString::fromLatin1(info.code)),
                             longNames.isEmpty() ? QStringLiteral("(not logged under a name)")
                                                 : escaped(longNames));
        }
        html += QStringLiteral("</table>");
    }
    return html;
}

} // namespace

// Returns 0 when both guides are written, 1 when a file cannot be read or written, and 2 for a
// wrong number of arguments.
int main(int argc, char **argv)
{
    // Qt picks its platform when the application object is made, so this has to come first. It
    // lets the tool run without a display, and a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application is made, because Qt removes its own options, such as
    // -platform, from argc and argv.
    if (argc != 3) {
        std::fprintf(stderr, "usage: helpdocs <FastStart.md> <output folder>\n");
        return 2;
    }
    const QString markdownPath = QString::fromLocal8Bit(argv[1]);
    const QString outFolder = QString::fromLocal8Bit(argv[2]);

    QFile markdown(markdownPath);
    if (!markdown.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "helpdocs: cannot read %s\n", qPrintable(markdownPath));
        return 1;
    }
    QTextDocument fastStart;
    fastStart.setMarkdown(QString::fromUtf8(markdown.readAll()));
    // The folder is not created here, so it must already exist.
    if (!writePdf(fastStart, outFolder + QStringLiteral("/FastStart.pdf"), QStringLiteral("Tessaline Fast Start"))) {
        std::fprintf(stderr, "helpdocs: cannot write FastStart.pdf\n");
        return 1;
    }

    QTextDocument commands;
    commands.setHtml(commandListHtml());
    // If this one fails, the FastStart.pdf written before it stays in the folder.
    if (!writePdf(commands, outFolder + QStringLiteral("/CommandList.pdf"),
                  QStringLiteral("Tessaline Command List"))) {
        std::fprintf(stderr, "helpdocs: cannot write CommandList.pdf\n");
        return 1;
    }
    return 0;
}
