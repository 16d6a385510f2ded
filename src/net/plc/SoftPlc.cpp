// Everything runs on one thread: a program arrives in its own event, so it always lands
// between two scans, and a Modbus write lands before the next scan reads the inputs.
#include "plc/SoftPlc.h"

namespace vornlet {

SoftPlc::SoftPlc(const SoftPlcSettings& settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      listener_(new ProgramListener(this)),
      modbus_(new ModbusImageServer(this)),
      runtime_(std::make_unique<PlcRuntime>(LoadProgram({"END"}), settings.scanMs)) {
    clock_.setTimerType(Qt::PreciseTimer);
    clock_.setInterval(settings.scanMs);
    connect(&clock_, &QTimer::timeout, this, &SoftPlc::Scan);
    connect(listener_, &ProgramListener::programReceived, this, &SoftPlc::Take);
    connect(
        listener_, &ProgramListener::peerDropped, this,
        [this](const QString& peer, const QString& reason) {
            emit logLine(
                QStringLiteral("dropped %1: %2; the running program goes on").arg(peer, reason));
        });
    connect(modbus_, &ModbusImageServer::inputWritten, this,
            [this](int input, bool on) { runtime_->SetInput(input, on); });
    connect(modbus_, &ModbusImageServer::registerWritten, this,
            [this](int number, qint16 value) { runtime_->SetRegister(number, value); });
}

bool SoftPlc::Start(QString& error) {
    if (!listener_->Listen(settings_.host, settings_.port, error))
        return false;
    if (!modbus_->Listen(settings_.host, settings_.modbusPort, error)) {
        error = QStringLiteral("Modbus TCP: ") + error;
        return false;
    }
    modbus_->Publish(runtime_->Image());
    modbus_->PublishProgram(ProgramStamp{});
    clock_.start();
    return true;
}

void SoftPlc::Take(const std::vector<std::string>& lines, const QString& peer) {
    PlcProgram program;
    try {
        program = LoadProgram(lines);
    } catch (const ProgramError& e) {
        emit logLine(QStringLiteral("refused the program from %1: %2; the running program goes on")
                         .arg(peer, QString::fromLatin1(e.what())));
        return;
    }
    const size_t statements = program.code.size();
    auto next = std::make_unique<PlcRuntime>(std::move(program), settings_.scanMs);
    // The inputs are the outside world's: they stay as they were written.
    for (int n = 0; n < kDeviceCount; ++n)
        next->SetInput(n, runtime_->Input(n));
    runtime_ = std::move(next);
    modbus_->PublishProgram(StampOfLines(lines));
    faulting_.clear();
    emit logLine(
        QStringLiteral("took a program of %1 statements from %2").arg(statements).arg(peer));
}

void SoftPlc::Scan() {
    std::set<int> faulting;
    for (const RunFault& fault : runtime_->Scan()) {
        faulting.insert(fault.statement);
        // A fault that repeats scan after scan is told once, when it starts.
        if (!faulting_.count(fault.statement)) {
            emit logLine(QStringLiteral("fault at statement %1: %2")
                             .arg(fault.statement)
                             .arg(QString::fromLatin1(fault.reason)));
        }
    }
    faulting_ = std::move(faulting);
    modbus_->Publish(runtime_->Image());
}

}  // namespace vornlet
