// The error box of the general error handler.
#include "gui/events/ErrorHandler.h"

#include <QMessageBox>

namespace vornlet {

void ShowErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vornlet"), message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

}  // namespace vornlet
