// The stall timer restarts with every byte; the deadline runs from the connect and does not,
// so a peer that trickles a byte at a time is dropped at the deadline all the same.
#include "net/plc/ProgramConnection.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace vornlet {

namespace {

// What the socket holds before the bytes are looked at and counted against the limits.
constexpr qint64 kReadBufferBytes = 64 * 1024;

QString DurationText(int ms) {
    if (ms == 1000)
        return QStringLiteral("1 second");
    return ms % 1000 == 0 ? QStringLiteral("%1 seconds").arg(ms / 1000)
                          : QStringLiteral("%1 ms").arg(ms);
}

// The peer's address as the system gives it; empty when it was gone before it was accepted.
QString PeerName(const QTcpSocket& socket) {
    if (socket.peerAddress().isNull())
        return {};
    return socket.peerAddress().toString() + QStringLiteral(" port ") +
           QString::number(socket.peerPort());
}

}  // namespace

ProgramConnection::ProgramConnection(QTcpSocket* socket, const ProgramPortLimits& limits,
                                     QObject* parent)
    : QObject(parent), socket_(socket), peer_(PeerName(*socket)) {
    socket_->setParent(this);
    socket_->setReadBufferSize(kReadBufferBytes);
    stall_.setSingleShot(true);
    stall_.setInterval(limits.stallMs);
    deadline_.setSingleShot(true);
    deadline_.setInterval(limits.deadlineMs);
    connect(&stall_, &QTimer::timeout, this, [this, limits] {
        Drop(QStringLiteral("it sent nothing for %1").arg(DurationText(limits.stallMs)));
    });
    connect(&deadline_, &QTimer::timeout, this, [this, limits] {
        Drop(QStringLiteral("it did not send a whole program within %1")
                 .arg(DurationText(limits.deadlineMs)));
    });
    connect(socket_, &QTcpSocket::readyRead, this, &ProgramConnection::Read);
    connect(socket_, &QTcpSocket::disconnected, this, &ProgramConnection::Finish);
}

void ProgramConnection::Start() {
    stall_.start();
    deadline_.start();
    Read();
    if (!ended_ && socket_->state() != QAbstractSocket::ConnectedState)
        Finish();
}

void ProgramConnection::Read() {
    if (ended_)
        return;
    const QByteArray chunk = socket_->readAll();
    if (chunk.isEmpty())
        return;
    stall_.start();
    if (received_.size() + chunk.size() > ProgramListener::kMaxProgramBytes) {
        Drop(QStringLiteral("it sent more than a program can hold"));
        return;
    }
    for (const char ch : chunk) {
        if (ch == '\r' || ch == '\n') {
            // CR LF ends one line; CR, LF and CR LF are each one break.
            if (!(ch == '\n' && !received_.isEmpty() && received_.back() == '\r' &&
                  lineBytes_ == 0))
                ++lines_;
            lineBytes_ = 0;
        } else if (++lineBytes_ > ProgramListener::kMaxLineBytes) {
            Drop(QStringLiteral("line %1 is longer than %2 bytes")
                     .arg(lines_)
                     .arg(ProgramListener::kMaxLineBytes));
            return;
        }
        received_.append(ch);
    }
}

void ProgramConnection::Finish() {
    if (ended_)
        return;
    Read();
    if (ended_)
        return;
    End();
    emit finished(received_, peer_);
}

void ProgramConnection::Drop(const QString& reason) {
    if (ended_)
        return;
    End();
    socket_->abort();
    // A peer gone before it was accepted has no address to tell: it is not logged.
    if (!peer_.isEmpty())
        emit dropped(peer_, reason);
}

void ProgramConnection::End() {
    ended_ = true;
    stall_.stop();
    deadline_.stop();
    socket_->disconnect(this);
    deleteLater();
}

}  // namespace vornlet
