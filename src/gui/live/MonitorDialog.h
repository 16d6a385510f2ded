// The question of Run > Monitor controller...: the host and the Modbus TCP port of the
// controller to watch.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace vornlet {

class MonitorDialog : public QDialog {
    Q_OBJECT

public:
    MonitorDialog(const QString& host, quint16 port, QWidget* parent);

    QString Host() const;
    quint16 Port() const;

    // Named "MonitorHost" and "MonitorPort".
    QLineEdit* const HostEdit;
    QSpinBox* const PortBox;

    // Accepts only a host that can be connected to; otherwise says why and stays open.
    void accept() override;

private:
    QLabel* problem_;
};

}  // namespace vornlet
