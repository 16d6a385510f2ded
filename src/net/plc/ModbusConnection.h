// One Modbus TCP client of the controller: its requests cut from the stream by their MBAP
// headers and answered over the server's tables, within the limits of plc/ModbusLimits.h.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include "core/plc/ModbusFunctions.h"
#include "net/plc/ModbusLimits.h"

class QTcpSocket;

namespace vornlet {

class ModbusConnection : public QObject {
    Q_OBJECT

public:
    // Takes the socket as its child.
    ModbusConnection(QTcpSocket* socket, ModbusTables& tables, const ModbusLimits& limits,
                     QObject* parent);

    const QString& Peer() const { return peer_; }
    // Answers what has come already; a client gone before it was accepted ends here.
    void Start();

signals:
    void written(const ModbusWrite& write);
    // The connection has ended; reason is empty when the client closed it.
    void closed(const QString& reason);

private:
    enum class Step { Answered, Incomplete, Close };

    void Serve();
    Step AnswerNext();
    void Close(const QString& reason);

    QTcpSocket* socket_;
    ModbusTables& tables_;
    ModbusLimits limits_;
    QString peer_;
    QTimer idle_;
    bool resumePosted_ = false;
    bool closed_ = false;
};

}  // namespace vornlet
