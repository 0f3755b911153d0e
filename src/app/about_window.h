#pragma once

#include <QIcon>
#include <QString>

class QMessageBox;
class QWidget;

namespace wrenloft {

// The application's version, as the build names it ("0.1.0").
QString applicationVersion();

// The application's icon at the usual sizes: a feather on the accent, drawn from the SVG the
// desktop's icon theme is given, built into the program so every window and the About box have
// it wherever the program runs.
QIcon applicationIcon();

// The About box: the icon, the name and the version. Not yet shown; deletes itself on close.
QMessageBox* makeAboutBox(QWidget* parent);

}  // namespace wrenloft
