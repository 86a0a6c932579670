#pragma once

#include <QString>

namespace tess {

// The folder of the executable, or the one named by TESSALINE_HOME; ends without "/".
QString programFolder();
// programFolder() + "/" + name
QString programFile(const QString &name);

} // namespace tess
