#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tess {

struct ProgramState;

// The extended net list of the design: every base-die pad a node of U1, every pad with a
// tier also a node of U2 (its substrate bond pad), stacked-die pads nodes of U3.
struct ExtractedNetList {
    bool ok = true;
    QString error;                 // why it could not be built
    QStringList lines;             // the file's lines
    std::vector<QString> padNets;  // the derived net of every pad (for the update)
    bool substrate = false;        // a U2 node was made
    bool stacked = false;          // a U3 node was made
    QString designName;            // the project file's name without its extension
};

QString StitchPartner(const ProgramState &state, const QString &padName);
QString StitchedNet(const ProgramState &state, const QString &padName);

// Builds the nodes, groups them into nets and makes the file's text. Nothing is changed.
// With `update` each node's net counts as its pad's net for the nodes made after it, as the
// update leaves the pads; a stitched stacked-die pad then reads its base pad's derived net.
ExtractedNetList BuildExtractedNetList(const ProgramState &state, bool update = false);

} // namespace tess
