#pragma once

// The DXF drawing of the design: a copy of a DXF template without its ENTITIES section,
// then a new ENTITIES section with the groups the options ask for (die attach pad, rings and
// guides, die outline, die pads, wire bond pads, wires, labels), then "EOF". Handles of new
// entities start 1000 above the highest handle of the template.

#include "dxf/DxfEntities.h"

#include <QByteArray>
#include <QString>

namespace tess {

struct ProgramState;

// True for a non-empty text made of the letters A to Z alone (either case).
bool IsLettersOnly(const QString &text);

struct DxfTemplateCopy {
    QByteArray text;          // the template without its ENTITIES section, CR-LF lines
    quint64 highestHandle = 0; // the highest handle the template holds (0 for none)
    bool complete = true;     // false when the template ended where a line had to follow
};
// The template as the drawing starts with it. Every handle value of the template counts
// (group 5 and 105 values), so no new handle repeats one of them.
DxfTemplateCopy CopyDxfTemplate(const QByteArray &templateBytes);

// The template file of a version in the program folder: "R12.dxf" or "R2007.dxf"; empty for
// any other version.
QString DxfTemplatePath(const QString &programFolder, const QString &version);

// The groups, each appending its entities.
void WriteDXFAttachPad(const ProgramState &state, DxfEntities &out);
void WriteDXFRings(const ProgramState &state, DxfEntities &out);
void WriteDXFDieOutline(const ProgramState &state, DxfEntities &out);
void WriteDXFDiePads(const ProgramState &state, DxfEntities &out);
// False when a tiered pad's tier is none of the four tiers.
bool WriteDXFWireBondPads(const ProgramState &state, DxfEntities &out);
bool WriteDXFWires(const ProgramState &state, DxfEntities &out);
void WriteDXFLabels(const ProgramState &state, DxfEntities &out);

// Why the design cannot be written as a DXF drawing (no saved project, no die scale, a pad
// on a tier that does not exist); empty when it can.
QString DxfExportProblem(const ProgramState &state);

// The whole drawing from a template's bytes, with the options of the last OK. Empty with the
// reason (naming the template by templateName where it is at fault) when it cannot be made:
// also when the template's handles leave no room for the drawing's.
QByteArray DxfDrawing(const ProgramState &state, const QByteArray &templateBytes, const QString &templateName,
                      QString *error);

// Writes the drawing to a file through a save file: the template of DXFVersion from the
// program folder, nothing written on any failure (the reason in errorText).
bool WriteDxfFile(const ProgramState &state, const QString &programFolder, const QString &path,
                  QString *errorText);

} // namespace tess
