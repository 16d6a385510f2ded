// The monitor question: the host is checked as Send checks its own before the dialog closes.
#include "gui/live/MonitorDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "net/transfer/ListingSendJob.h"

namespace vornlet {

// The dialog opens with the host and port given. The port box, the host field and the problem
// label are children of the dialog, which deletes them.
MonitorDialog::MonitorDialog(const QString& host, quint16 port, QWidget* parent)
    : QDialog(parent), HostEdit(new QLineEdit(host, this)), PortBox(new QSpinBox(this)) {
    setObjectName(QStringLiteral("MonitorDialog"));
    setWindowTitle(QStringLiteral("Monitor controller"));
    HostEdit->setObjectName(QStringLiteral("MonitorHost"));
    HostEdit->setMaxLength(253);
    PortBox->setObjectName(QStringLiteral("MonitorPort"));
    // Set before the value, as a spin box clamps to its range, at first 0 to 99: 1502 set earlier
    // would become 99. The range also lets Port() cast to quint16 without loss.
    PortBox->setRange(1, 65535);
    PortBox->setValue(port);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Host"), HostEdit);
    form->addRow(QStringLiteral("Modbus TCP port"), PortBox);
    layout->addLayout(form);
    problem_ = new QLabel(this);
    // Takes no room until accept() refuses a host.
    problem_->hide();
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &MonitorDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MonitorDialog::reject);
    layout->addWidget(buttons);
}

QString MonitorDialog::Host() const {
    return HostEdit->text().trimmed();
}

quint16 MonitorDialog::Port() const {
    return static_cast<quint16>(PortBox->value());
}

// The OK button lands here rather than in QDialog::accept(), so a refused target leaves the dialog
// open with its text as typed. The check gets the trimmed host that Host() returns.
void MonitorDialog::accept() {
    if (const auto problem =
            SendTargetProblem(Host().toLatin1().toStdString(), std::to_string(Port()))) {
        problem_->setText(QString::fromLatin1(*problem));
        problem_->show();
        return;
    }
    QDialog::accept();
}

}  // namespace vornlet
