// The controller's device image over Modbus TCP, laid out as plc/ModbusMap.h says: coils
// 0-255 are the inputs X (writable), 256-1535 the bits Y, M, S, T and C contacts; discrete
// inputs mirror the coils; holding registers 0-255 are D (writable), 256-511 the T values and
// 512-767 the C values; input registers 0-3 tell the program it runs.
#pragma once

#include <QModbusTcpServer>

#include "plc/ModbusMap.h"

namespace vornlet {

class ModbusImageServer : public QModbusTcpServer {
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = kModbusDefaultPort;
    // Coils and holding registers below these addresses are writable.
    static constexpr int kWritableCoils = kModbusWritableCoils;
    static constexpr int kWritableRegisters = kModbusWritableRegisters;

    explicit ModbusImageServer(QObject* parent = nullptr);

    // Listens on host:port (port 0: one the system picks); false with the reason when not.
    bool Listen(const QString& host, quint16 port, QString& error);
    quint16 Port() const;

    // Shows the image after a scan; the coils of the inputs show what clients wrote.
    void Publish(const DeviceImage& image);
    // Shows which program runs, from the moment it is swapped in.
    void PublishProgram(const ProgramStamp& program);

signals:
    void inputWritten(int input, bool on);
    void registerWritten(int number, qint16 value);

protected:
    QModbusResponse processRequest(const QModbusPdu& request) override;

private:
    void Written(QModbusDataUnit::RegisterType table, int address, int size);
};

}  // namespace vornlet
