// vornlet-plc's controller: the runtime scanning on a thread of its own, programs from the
// program port swapped in between two scans, and the device image served over Modbus TCP.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

#include "core/base/Errors.h"
#include "core/plc/PlcRuntime.h"
#include "core/plc/ScanLoop.h"
#include "core/transfer/NetworkDefaults.h"
#include "net/plc/ModbusImageServer.h"
#include "net/plc/ProgramListener.h"

namespace vornlet {

struct SoftPlcSettings {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = kProgramPort;
    quint16 modbusPort = ModbusImageServer::kDefaultPort;
    int scanMs = PlcRuntime::kDefaultScanMs;
    ModbusLimits modbus;
    ProgramPortLimits programPort;
    // Late and missed scans are told at most this often, and only when there were some.
    int statisticsMs = 60000;
};

class SoftPlc : public QObject {
    Q_OBJECT

public:
    explicit SoftPlc(const SoftPlcSettings& settings, QObject* parent = nullptr);
    ~SoftPlc() override;

    // Opens both ports and starts scanning; the problem (Failure::Unavailable) when a port
    // cannot be had.
    std::optional<Problem> Start();
    quint16 ProgramPort() const { return listener_->Port(); }
    quint16 ModbusPort() const { return modbus_->Port(); }

signals:
    void logLine(const QString& line);

private:
    void Take(const QByteArray& text, const QString& peer);
    void Publish();
    void TellStatistics();

    SoftPlcSettings settings_;
    ProgramListener* listener_;
    ModbusImageServer* modbus_;
    QTimer statistics_;
    std::atomic<bool> publishPosted_{false};
    std::unique_ptr<ScanLoop> scan_;  // last: its thread stops before the rest goes
};

}  // namespace vornlet
