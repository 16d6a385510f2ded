// vornlet-plc's controller: the runtime scanning on its own clock, programs from the program
// port swapped in between two scans, and the device image served over Modbus TCP.
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <set>

#include "plc/ModbusImageServer.h"
#include "plc/PlcRuntime.h"
#include "plc/ProgramListener.h"

namespace vornlet {

struct SoftPlcSettings {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 5001;
    quint16 modbusPort = ModbusImageServer::kDefaultPort;
    int scanMs = PlcRuntime::kDefaultScanMs;
};

class SoftPlc : public QObject {
    Q_OBJECT

public:
    explicit SoftPlc(const SoftPlcSettings& settings, QObject* parent = nullptr);

    // Opens both ports and starts scanning; false with the reason when a port cannot be had.
    bool Start(QString& error);
    quint16 ProgramPort() const { return listener_->Port(); }
    quint16 ModbusPort() const { return modbus_->Port(); }

signals:
    void logLine(const QString& line);

private:
    void Take(const std::vector<std::string>& lines, const QString& peer);
    void Scan();

    SoftPlcSettings settings_;
    ProgramListener* listener_;
    ModbusImageServer* modbus_;
    QTimer clock_;
    std::unique_ptr<PlcRuntime> runtime_;
    std::set<int> faulting_;  // statements that faulted in the last scan
};

}  // namespace vornlet
