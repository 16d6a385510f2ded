// The scan runs on its own thread (plc/ScanLoop.h); the ports run on the event loop. A
// program is loaded on the event loop and handed to the scan, which takes it between two
// scans; a Modbus write is handed to the scan as it lands and taken as the next scan starts.
// What the scan has to tell, its image and its faults, it posts to the event loop.
#include "net/plc/SoftPlc.h"

namespace vornlet {

SoftPlc::SoftPlc(const SoftPlcSettings& settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      listener_(new ProgramListener(this, settings.programPort)),
      modbus_(new ModbusImageServer(this, settings.modbus)) {
    ScanLoop::Hooks hooks;
    hooks.published = [this] {
        // One post at a time: a busy event loop is given the latest image, not a backlog.
        if (!publishPosted_.exchange(true))
            QMetaObject::invokeMethod(this, &SoftPlc::Publish, Qt::QueuedConnection);
    };
    hooks.faultStarted = [this](const RunFault& fault) {
        const QString line = QStringLiteral("fault at statement %1: %2")
                                 .arg(fault.statement)
                                 .arg(QString::fromLatin1(fault.reason));
        QMetaObject::invokeMethod(
            this, [this, line] { emit logLine(line); }, Qt::QueuedConnection);
    };
    scan_ = std::make_unique<ScanLoop>(
        std::make_unique<PlcRuntime>(LoadProgram({std::string(MnemonicOf(Op::End))}),
                                     settings.scanMs),
        std::move(hooks));
    statistics_.setInterval(settings.statisticsMs);
    connect(&statistics_, &QTimer::timeout, this, &SoftPlc::TellStatistics);
    connect(listener_, &ProgramListener::programReceived, this, &SoftPlc::Take);
    connect(
        listener_, &ProgramListener::peerDropped, this,
        [this](const QString& peer, const QString& reason) {
            emit logLine(
                QStringLiteral("dropped %1: %2; the running program goes on").arg(peer, reason));
        });
    connect(modbus_, &ModbusImageServer::connectionClosed, this,
            [this](const QString& peer, const QString& reason) {
                emit logLine(
                    QStringLiteral("closed the Modbus connection of %1: %2").arg(peer, reason));
            });
    connect(modbus_, &ModbusImageServer::inputWritten, this,
            [this](int input, bool on) { scan_->SetInput(input, on); });
    connect(modbus_, &ModbusImageServer::registerWritten, this,
            [this](int number, qint16 value) { scan_->SetRegister(number, value); });
}

SoftPlc::~SoftPlc() {
    scan_.reset();
}

std::optional<Problem> SoftPlc::Start() {
    QString error;
    if (!listener_->Listen(settings_.host, settings_.port, error))
        return Problem{error.toLatin1().toStdString(), {}, Failure::Unavailable};
    if (!modbus_->Listen(settings_.host, settings_.modbusPort, error))
        return Problem{"Modbus TCP: " + error.toLatin1().toStdString(), {}, Failure::Unavailable};
    modbus_->Publish(scan_->Image());
    modbus_->PublishProgram(ProgramStamp{});
    statistics_.start();
    scan_->Start();
    return std::nullopt;
}

void SoftPlc::Take(const QByteArray& text, const QString& peer) {
    // A peer gone before it was accepted sent nothing there is to tell.
    if (peer.isEmpty() && text.isEmpty())
        return;
    const QString from = peer.isEmpty() ? QStringLiteral("an unknown peer") : peer;
    std::unique_ptr<PlcRuntime> next;
    try {
        next = std::make_unique<PlcRuntime>(
            LoadProgramText(std::string_view(text.constData(), static_cast<size_t>(text.size()))),
            settings_.scanMs);
    } catch (const ProgramError& e) {
        emit logLine(QStringLiteral("refused the program from %1: %2; the running program goes on")
                         .arg(from, QString::fromLatin1(e.what())));
        return;
    }
    const size_t statements = next->StatementCount();
    scan_->Swap(std::move(next));
    // Told from now on: a client that reads it may find the image of one scan before the swap.
    modbus_->PublishProgram(
        StampOfText(std::string_view(text.constData(), static_cast<size_t>(text.size()))));
    emit logLine(
        QStringLiteral("took a program of %1 statements from %2").arg(statements).arg(from));
}

void SoftPlc::Publish() {
    publishPosted_ = false;
    modbus_->Publish(scan_->Image());
}

void SoftPlc::TellStatistics() {
    const ScanStatistics s = scan_->TakeStatistics();
    if (s.Quiet())
        return;
    emit logLine(QStringLiteral("the scan clock in the last %1 s: %2 scans, %3 started late, %4 "
                                "missed, the latest %5 ms after it was due")
                     .arg(settings_.statisticsMs / 1000)
                     .arg(s.scans)
                     .arg(s.late)
                     .arg(s.missed)
                     .arg(static_cast<double>(s.latestMicroseconds) / 1000.0, 0, 'f', 1));
}

}  // namespace vornlet
