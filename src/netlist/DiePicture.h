#pragma once

#include <QImage>
#include <QString>

namespace tess {

struct ProgramState;

// Takes a die picture that was read (not null) into the design: DiePicture, its size in twips
// (15 per pixel) as DiePicWidth and DiePicHeight, the picture's place in the view and the
// overview. With `asNewDie` the picture is the die itself: BMPwidth, BMPheight and BMPratio
// are its size and the die outline covers the whole picture at zoom 1; without it (a project
// read) those values stay as the project gave them.
void TakeDiePicture(ProgramState &state, const QImage &picture, const QString &path, bool asNewDie);

} // namespace tess
