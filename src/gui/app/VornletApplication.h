// The application object: the one place where an error from any event handler is shown,
// and key preview for the windows that ask for it.
#pragma once

#include <QApplication>

#include "gui/events/ErrorHandler.h"
#include "gui/events/KeyPreview.h"

namespace vornlet {

class VornletApplication : public QApplication {
    Q_OBJECT

public:
    VornletApplication(int& argc, char** argv);

    // Delivers every event; an exception from the handler ends that handler, its message is
    // shown in an error box, and the program goes on.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    const QEvent* keyInDelivery_ = nullptr;
};

}  // namespace vornlet
