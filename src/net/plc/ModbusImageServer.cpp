// The tables live here, on the event loop; every connection answers over them, and a write
// is told to the owner of the image as it lands.
#include "net/plc/ModbusImageServer.h"

#include <QTcpSocket>

#include "net/plc/ModbusConnection.h"
#include "net/plc/TcpAcceptor.h"

namespace vornlet {

ModbusImageServer::ModbusImageServer(QObject* parent, const ModbusLimits& limits)
    : QObject(parent), limits_(limits), listener_(new TcpAcceptor(this)) {
    connect(listener_, &TcpAcceptor::accepted, this, &ModbusImageServer::Accept);
}

bool ModbusImageServer::Listen(const QString& host, quint16 port, QString& error) {
    return listener_->Listen(host, port, error);
}

quint16 ModbusImageServer::Port() const {
    return listener_->Port();
}

void ModbusImageServer::Accept(QTcpSocket* socket) {
    // At the limit the newcomer is dropped without a signal, and the connections already served go
    // on.
    if (connections_ >= limits_.maxConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++connections_;
    auto* connection = new ModbusConnection(socket, tables_, limits_, this);
    connect(connection, &ModbusConnection::written, this, &ModbusImageServer::Written);
    // Connected before Start, which may serve requests or close the connection before it returns.
    // ModbusConnection emits closed once, so the count stays balanced, and it deletes itself
    // later, so Peer can still be read here.
    connect(connection, &ModbusConnection::closed, this, [this, connection](const QString& reason) {
        --connections_;
        if (!reason.isEmpty())
            emit connectionClosed(connection->Peer(), reason);
    });
    connection->Start();
}

void ModbusImageServer::Written(const ModbusWrite& write) {
    if (write.coil)
        emit inputWritten(write.address, write.value != 0);
    else
        emit registerWritten(write.address, static_cast<qint16>(write.value));
}

// The input coils are skipped, so a scan does not overwrite what clients wrote there. The holding
// registers are copied whole, D included: a client's D value stays only if the owner has put it
// into the image by then.
void ModbusImageServer::Publish(const DeviceImage& image) {
    std::copy(image.bits.begin() + kWritableCoils, image.bits.end(),
              tables_.coils.begin() + kWritableCoils);
    for (int i = 0; i < kModbusRegisterCount; ++i)
        tables_.holding[static_cast<size_t>(i)] =
            static_cast<uint16_t>(image.words[static_cast<size_t>(i)]);
}

bool ModbusImageServer::PublishInputRegisters(int first, std::span<const uint16_t> values) {
    // The sign is tested before the cast: -1 with one value would wrap round to 0 and pass. A
    // range that does not fit writes nothing at all.
    if (first < 0 || static_cast<size_t>(first) + values.size() > tables_.input.size())
        return false;
    std::copy(values.begin(), values.end(), tables_.input.begin() + first);
    return true;
}

void ModbusImageServer::PublishProgram(const ProgramStamp& program) {
    PublishInputRegisters(kModbusProgramRegister, ProgramRegisters(program));
}

}  // namespace vornlet
