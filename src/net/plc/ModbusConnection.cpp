// A request is taken from the socket only when it is whole, at most requestsPerTurn of them
// before the event loop turns to the others; the socket's own buffer holds no more than that
// many requests, so a client that sends faster than it is answered waits in the system. A
// header whose protocol identifier is not 0 or whose length no request can have, and a
// request whose length its own fields deny, end the connection: what follows cannot be
// trusted to start where a request starts.
#include "net/plc/ModbusConnection.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace vornlet {

namespace {

constexpr qint64 kHeaderBytes = 7;  // transaction, protocol, length, unit
// The length counts the unit identifier and the PDU, which holds 253 bytes at most.
constexpr int kMinLength = 2;
constexpr int kMaxLength = 254;

quint16 Word(const char* at) {
    return static_cast<quint16>((static_cast<quint8>(at[0]) << 8) | static_cast<quint8>(at[1]));
}

QString DurationText(int ms) {
    return ms % 1000 == 0 ? QStringLiteral("%1 seconds").arg(ms / 1000)
                          : QStringLiteral("%1 ms").arg(ms);
}

}  // namespace

ModbusConnection::ModbusConnection(QTcpSocket* socket, ModbusTables& tables,
                                   const ModbusLimits& limits, QObject* parent)
    : QObject(parent), socket_(socket), tables_(tables), limits_(limits) {
    socket_->setParent(this);
    socket_->setReadBufferSize((kHeaderBytes - 1 + kMaxLength) * limits_.requestsPerTurn);
    peer_ = socket_->peerAddress().toString() + QStringLiteral(" port ") +
            QString::number(socket_->peerPort());
    idle_.setSingleShot(true);
    idle_.setInterval(limits_.idleMs);
    connect(&idle_, &QTimer::timeout, this, [this] {
        Close(QStringLiteral("it sent no request for %1").arg(DurationText(limits_.idleMs)));
    });
    connect(socket_, &QTcpSocket::readyRead, this, &ModbusConnection::Serve);
    connect(socket_, &QTcpSocket::disconnected, this, [this] { Close({}); });
}

void ModbusConnection::Start() {
    idle_.start();
    Serve();
}

void ModbusConnection::Serve() {
    if (closed_)
        return;
    for (int n = 0; n < limits_.requestsPerTurn; ++n) {
        if (socket_->bytesToWrite() > limits_.maxUnsentBytes) {
            Close(QStringLiteral("it does not read its answers"));
            return;
        }
        const Step step = AnswerNext();
        if (step == Step::Close)
            return;
        if (step == Step::Incomplete) {
            if (socket_->state() != QAbstractSocket::ConnectedState)
                Close({});
            return;
        }
    }
    // More may be waiting: the other connections and the program port have their turn first.
    if (!resumePosted_) {
        resumePosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                resumePosted_ = false;
                Serve();
            },
            Qt::QueuedConnection);
    }
}

ModbusConnection::Step ModbusConnection::AnswerNext() {
    char header[kHeaderBytes];
    if (socket_->peek(header, kHeaderBytes) < kHeaderBytes)
        return Step::Incomplete;
    const quint16 protocol = Word(header + 2);
    const int length = Word(header + 4);
    if (protocol != 0 || length < kMinLength || length > kMaxLength) {
        Close(protocol != 0 ? QStringLiteral("it sent protocol identifier %1").arg(protocol)
                            : QStringLiteral("it sent an MBAP length of %1").arg(length));
        return Step::Close;
    }
    if (socket_->bytesAvailable() < kHeaderBytes - 1 + length)
        return Step::Incomplete;
    const QByteArray frame = socket_->read(kHeaderBytes - 1 + length);
    idle_.start();
    const auto unit = static_cast<quint8>(frame[6]);
    // A request to another unit is not this controller's to answer.
    if (unit != kModbusUnit)
        return Step::Answered;
    const auto* pdu = reinterpret_cast<const uint8_t*>(frame.constData()) + kHeaderBytes;
    const ModbusAnswer answer = AnswerRequest({pdu, static_cast<size_t>(length - 1)}, tables_);
    if (!answer.framed) {
        Close(QStringLiteral("its MBAP length of %1 does not fit its request").arg(length));
        return Step::Close;
    }
    for (const ModbusWrite& write : answer.writes)
        emit written(write);
    QByteArray reply = frame.left(4);
    const auto replyLength = static_cast<quint16>(answer.response.size() + 1);
    reply.append(static_cast<char>(replyLength >> 8));
    reply.append(static_cast<char>(replyLength & 0xFF));
    reply.append(static_cast<char>(unit));
    reply.append(reinterpret_cast<const char*>(answer.response.data()),
                 static_cast<qsizetype>(answer.response.size()));
    socket_->write(reply);
    return Step::Answered;
}

void ModbusConnection::Close(const QString& reason) {
    if (closed_)
        return;
    closed_ = true;
    idle_.stop();
    socket_->disconnect(this);
    socket_->abort();
    emit closed(reason);
    deleteLater();
}

}  // namespace vornlet
