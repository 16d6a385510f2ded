// The TCP client of a Send, driven by the socket's signals inside a local event loop.
#include "transfer/ListingSender.h"

#include <netdb.h>

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "compiler/Compiler.h"
#include "compiler/ListingGrid.h"
#include "transfer/ListingWire.h"

namespace vornlet {

namespace {

// Bytes kept queued in the socket ahead of what the operating system has taken: enough to
// keep the connection busy, little enough that a huge listing is not copied into the
// socket's buffer as a whole.
constexpr qint64 kWriteAhead = 64 * 1024;
// Whatever a peer sends is read and thrown away as it comes, in pieces of at most this size:
// bytes left unread make the final close a reset, which can drop the listing's last lines on
// their way to the peer.
constexpr qint64 kReadBufferSize = 64 * 1024;

std::string Seconds(int milliseconds) {
    return std::to_string(milliseconds / 1000) + " seconds";
}

std::optional<quint16> PortNumber(const std::string& port) {
    if (!port.empty() &&
        std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (port.size() > 5)
            return std::nullopt;
        const int number = std::stoi(port);
        if (number < 1 || number > 65535)
            return std::nullopt;
        return static_cast<quint16>(number);
    }
    if (const servent* service = getservbyname(port.c_str(), "tcp")) {
        return static_cast<quint16>(ntohs(static_cast<uint16_t>(service->s_port)));
    }
    return std::nullopt;
}

// One connection's life. Every wait runs the local loop until a socket signal or the timer
// ends it; the flags are checked before each wait, so a signal that came early is not lost.
class SendSession {
public:
    explicit SendSession(SendResult& result) : result_(result) {
        timer_.setSingleShot(true);
        // A coarse timer may fire 5 % early, and the result names the time waited.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &loop_, [this] {
            timedOut_ = true;
            loop_.quit();
        });
        socket_.setReadBufferSize(kReadBufferSize);
        QObject::connect(&socket_, &QAbstractSocket::connected, &loop_, &QEventLoop::quit);
        QObject::connect(&socket_, &QAbstractSocket::disconnected, &loop_, &QEventLoop::quit);
        QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &loop_, [this] {
            failed_ = true;
            loop_.quit();
        });
        QObject::connect(&socket_, &QIODevice::readyRead, &loop_, [this] { socket_.readAll(); });
        QObject::connect(&socket_, &QIODevice::bytesWritten, &loop_, [this](qint64 count) {
            written_ += count;
            timer_.start(ListingSender::kStallTimeoutMs);
            loop_.quit();
        });
    }

    ~SendSession() { socket_.abort(); }

    bool Connect(quint16 port) {
        socket_.connectToHost(QString::fromLatin1(result_.host), port);
        timer_.start(ListingSender::kConnectTimeoutMs);
        while (socket_.state() != QAbstractSocket::ConnectedState && !failed_ && !timedOut_) {
            loop_.exec();
        }
        timer_.stop();
        if (socket_.state() == QAbstractSocket::ConnectedState)
            return true;
        result_.failure =
            failed_ ? Latin1(socket_.errorString())
                    : "Connecting timed out after " + Seconds(ListingSender::kConnectTimeoutMs);
        return false;
    }

    void Transmit(const std::vector<std::string>& lines) {
        std::vector<qint64> lineEnds;
        lineEnds.reserve(lines.size());
        qint64 queued = 0;
        timer_.start(ListingSender::kStallTimeoutMs);
        while (!failed_ && !timedOut_ && socket_.state() == QAbstractSocket::ConnectedState) {
            while (lineEnds.size() < lines.size() && socket_.bytesToWrite() < kWriteAhead) {
                const std::string& line = lines[lineEnds.size()];
                if (socket_.write(line.data(), static_cast<qint64>(line.size())) < 0) {
                    failed_ = true;
                    break;
                }
                queued += static_cast<qint64>(line.size());
                lineEnds.push_back(queued);
            }
            if (failed_ || (lineEnds.size() == lines.size() && socket_.bytesToWrite() == 0))
                break;
            loop_.exec();
        }
        timer_.stop();
        result_.linesSent = static_cast<int>(
            std::upper_bound(lineEnds.begin(), lineEnds.end(), written_) - lineEnds.begin());
        if (result_.linesSent == result_.lineCount)
            return;
        if (failed_) {
            result_.failure = Latin1(socket_.errorString());
        } else if (timedOut_) {
            result_.failure =
                "The peer took no data for " + Seconds(ListingSender::kStallTimeoutMs);
        } else {
            result_.failure = "The connection was closed";
        }
    }

    void Disconnect() {
        // With nothing left to write this closes at once; after a failure the rest is
        // thrown away.
        if (socket_.state() == QAbstractSocket::ConnectedState && socket_.bytesToWrite() == 0) {
            socket_.disconnectFromHost();
        }
        socket_.abort();
    }

private:
    static std::string Latin1(const QString& text) { return text.toLatin1().toStdString(); }

    SendResult& result_;
    bool failed_ = false;
    bool timedOut_ = false;
    qint64 written_ = 0;
    QEventLoop loop_;
    QTimer timer_;
    QTcpSocket socket_;
};

}  // namespace

SendResult ListingSender::SendLines(const std::vector<std::string>& lines) const {
    SendResult result;
    result.host = remoteHost;
    result.port = remotePort;
    result.lineCount = static_cast<int>(lines.size());
    const std::optional<quint16> port = PortNumber(remotePort);
    if (!port) {
        result.failure = "Not a port number or service name";
        return result;
    }
    SendSession session(result);
    result.connected = session.Connect(*port);
    if (result.connected)
        session.Transmit(lines);
    session.Disconnect();
    return result;
}

SendResult ListingSender::SendListing() const {
    return SendLines(ListingLines(StatementGrid(), ListingRowCount));
}

}  // namespace vornlet
