// Writes beyond the writable tables are answered with "illegal data address" before Qt's
// server would store them; every other request is Qt's own.
#include "plc/ModbusImageServer.h"

#include <QTcpServer>
#include <QUrl>

namespace vornlet {

namespace {

constexpr int kCoilCount = kModbusCoilCount;
constexpr int kRegisterCount = kModbusRegisterCount;

quint16 Word(const QByteArray& data, int at) {
    return static_cast<quint16>((static_cast<quint8>(data[at]) << 8) |
                                static_cast<quint8>(data[at + 1]));
}

// The first address and the count a write request names, or false for other requests.
bool WriteRange(const QModbusPdu& request, bool& coils, int& first, int& count) {
    const QByteArray data = request.data();
    if (data.size() < 4)
        return false;
    first = Word(data, 0);
    switch (request.functionCode()) {
        case QModbusPdu::WriteSingleCoil:
            coils = true;
            count = 1;
            return true;
        case QModbusPdu::WriteMultipleCoils:
            coils = true;
            count = Word(data, 2);
            return true;
        case QModbusPdu::WriteSingleRegister:
            coils = false;
            count = 1;
            return true;
        case QModbusPdu::WriteMultipleRegisters:
            coils = false;
            count = Word(data, 2);
            return true;
        default:
            return false;
    }
}

}  // namespace

ModbusImageServer::ModbusImageServer(QObject* parent) : QModbusTcpServer(parent) {
    QModbusDataUnitMap map;
    map.insert(QModbusDataUnit::Coils, {QModbusDataUnit::Coils, 0, kCoilCount});
    map.insert(QModbusDataUnit::DiscreteInputs, {QModbusDataUnit::DiscreteInputs, 0, kCoilCount});
    map.insert(QModbusDataUnit::HoldingRegisters,
               {QModbusDataUnit::HoldingRegisters, 0, kRegisterCount});
    map.insert(
        QModbusDataUnit::InputRegisters,
        {QModbusDataUnit::InputRegisters, kModbusProgramRegister, kModbusProgramRegisterCount});
    setMap(map);
    setServerAddress(1);
    connect(this, &QModbusServer::dataWritten, this, &ModbusImageServer::Written);
}

bool ModbusImageServer::Listen(const QString& host, quint16 port, QString& error) {
    setConnectionParameter(QModbusDevice::NetworkAddressParameter, host);
    setConnectionParameter(QModbusDevice::NetworkPortParameter, port);
    if (!connectDevice() || state() != QModbusDevice::ConnectedState) {
        error = errorString();
        return false;
    }
    return true;
}

quint16 ModbusImageServer::Port() const {
    // The server's own listener knows the port the system picked for port 0.
    if (const auto* listener = findChild<QTcpServer*>())
        return listener->serverPort();
    return static_cast<quint16>(connectionParameter(QModbusDevice::NetworkPortParameter).toUInt());
}

QModbusResponse ModbusImageServer::processRequest(const QModbusPdu& request) {
    bool coils = false;
    int first = 0;
    int count = 0;
    if (WriteRange(request, coils, first, count) &&
        first + count > (coils ? kWritableCoils : kWritableRegisters) &&
        first < (coils ? kCoilCount : kRegisterCount)) {
        return QModbusExceptionResponse(request.functionCode(),
                                        QModbusExceptionResponse::IllegalDataAddress);
    }
    return QModbusTcpServer::processRequest(request);
}

void ModbusImageServer::Written(QModbusDataUnit::RegisterType table, int address, int size) {
    for (int a = address; a < address + size; ++a) {
        quint16 value = 0;
        if (!data(table, static_cast<quint16>(a), &value))
            continue;
        if (table == QModbusDataUnit::Coils && a < kWritableCoils) {
            setData(QModbusDataUnit::DiscreteInputs, static_cast<quint16>(a), value);
            emit inputWritten(a, value != 0);
        } else if (table == QModbusDataUnit::HoldingRegisters && a < kWritableRegisters) {
            emit registerWritten(a, static_cast<qint16>(value));
        }
    }
}

void ModbusImageServer::Publish(const DeviceImage& image) {
    QModbusDataUnit coils(QModbusDataUnit::Coils, kWritableCoils, kCoilCount - kWritableCoils);
    for (int i = kWritableCoils; i < kCoilCount; ++i)
        coils.setValue(i - kWritableCoils, image.bits[static_cast<size_t>(i)]);
    QModbusDataUnit inputs = coils;
    inputs.setRegisterType(QModbusDataUnit::DiscreteInputs);
    QModbusDataUnit registers(QModbusDataUnit::HoldingRegisters, 0, kRegisterCount);
    for (int i = 0; i < kRegisterCount; ++i)
        registers.setValue(i, static_cast<quint16>(image.words[static_cast<size_t>(i)]));
    // Publishing is not a client's write: no dataWritten for these.
    const QSignalBlocker quiet(this);
    setData(coils);
    setData(inputs);
    setData(registers);
}

void ModbusImageServer::PublishProgram(const ProgramStamp& program) {
    const auto words = ProgramRegisters(program);
    const QSignalBlocker quiet(this);
    setData(QModbusDataUnit(QModbusDataUnit::InputRegisters, kModbusProgramRegister,
                            QList<quint16>(words.begin(), words.end())));
}

}  // namespace vornlet
