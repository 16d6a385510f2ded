// One peer of the program port: its bytes gathered until it closes, within the port's limits
// of time, size and line length.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include "net/plc/ProgramListener.h"

class QTcpSocket;

namespace vornlet {

class ProgramConnection : public QObject {
    Q_OBJECT

public:
    // Takes the socket as its child.
    ProgramConnection(QTcpSocket* socket, const ProgramPortLimits& limits, QObject* parent);

    // Reads what has come already; a peer that closed before it was accepted ends here.
    void Start();

signals:
    void finished(const QByteArray& text, const QString& peer);
    void dropped(const QString& peer, const QString& reason);

private:
    void Read();
    void Finish();
    void Drop(const QString& reason);
    void End();

    QTcpSocket* socket_;
    QString peer_;
    QByteArray received_;
    qsizetype lineBytes_ = 0;  // of the line not yet ended
    int lines_ = 1;            // the number of the line not yet ended
    QTimer stall_;
    QTimer deadline_;
    bool ended_ = false;
};

}  // namespace vornlet
