// The file dialog of every export: a name typed without an extension gets the one of the
// chosen file type.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vornlet {

// Asks where to save; empty when cancelled. filters are file types as a file dialog names them,
// "PNG image (*.png)", the first chosen at start.
QString AskSavePath(QWidget* parent, const QString& caption, const QStringList& filters,
                    const QString& directory = {});

// The extension a filter names first ("png" of "PNG image (*.png *.PNG)"); empty for none.
QString FilterExtension(const QString& filter);

// name, with the filter's extension added when it has none.
QString WithFilterExtension(const QString& name, const QString& filter);

}  // namespace vornlet
