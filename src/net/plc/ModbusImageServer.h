// The controller's device image over Modbus TCP, laid out as plc/ModbusMap.h says: coils
// 0-255 are the inputs X (writable), 256-1535 the bits Y, M, S, T and C contacts; discrete
// inputs mirror the coils; holding registers 0-255 are D (writable), 256-511 the T values and
// 512-767 the C values; input registers 0-3 tell the program it runs (plc/ModbusMap.h). Clients
// are served on the event loop within the bounds of plc/ModbusLimits.h.
#pragma once

#include <QObject>
#include <QString>
#include <span>

#include "core/plc/ModbusFunctions.h"
#include "core/plc/ModbusMap.h"
#include "net/plc/ModbusLimits.h"

class QTcpSocket;

namespace vornlet {

class ModbusImageServer : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = kModbusDefaultPort;
    // Coils and holding registers below these addresses are writable.
    static constexpr int kWritableCoils = kModbusWritableCoils;
    static constexpr int kWritableRegisters = kModbusWritableRegisters;

    explicit ModbusImageServer(QObject* parent = nullptr, const ModbusLimits& limits = {});

    // Listens on host:port (port 0: one the system picks); false with the reason when not.
    bool Listen(const QString& host, quint16 port, QString& error);
    quint16 Port() const;
    int ConnectionCount() const { return connections_; }

    // Shows the image after a scan; the coils of the inputs show what clients wrote.
    void Publish(const DeviceImage& image);
    // Shows values in the input registers from first on; false when they lie outside them.
    bool PublishInputRegisters(int first, std::span<const uint16_t> values);
    // Shows which program runs (input registers 0-3), from the moment it is swapped in.
    void PublishProgram(const ProgramStamp& program);

signals:
    void inputWritten(int input, bool on);
    void registerWritten(int number, qint16 value);
    // A connection the server ended, and why.
    void connectionClosed(const QString& peer, const QString& reason);

private:
    void Accept(QTcpSocket* socket);
    void Written(const ModbusWrite& write);

    ModbusLimits limits_;
    class TcpAcceptor* listener_;
    ModbusTables tables_;
    int connections_ = 0;
};

}  // namespace vornlet
