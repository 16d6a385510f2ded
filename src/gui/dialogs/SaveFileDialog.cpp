// The export file dialog and the extension rule.
#include "gui/dialogs/SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace vornlet {

// The static pattern is compiled once, on the first call, and takes the first "*." that letters or
// digits follow. "PNG image (*.png *.PNG)" gives "png", while "All files (*)" and "*.*" match
// nothing and give an empty string.
QString FilterExtension(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString WithFilterExtension(const QString& name, const QString& filter) {
    const QString extension = FilterExtension(filter);
    // QFileInfo's suffix is what follows the last dot, so "plot.v2" counts as having an extension
    // and stays as typed, while "plot" with a PNG filter becomes "plot.png".
    if (name.isEmpty() || extension.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + u'.' + extension;
}

QString AskSavePath(QWidget* parent, const QString& caption, const QStringList& filters,
                    const QString& directory) {
    QFileDialog dialog(parent, caption, directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // filterSelected reports only a later choice, so the suffix of the filter shown at the start
    // is set here.
    if (!filters.isEmpty())
        dialog.setDefaultSuffix(FilterExtension(filters.constFirst()));
    // The dialog adds its default suffix itself; it follows the type chosen.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterExtension(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return WithFilterExtension(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter());
}

}  // namespace vornlet
