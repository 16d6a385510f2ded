// One Send as an object: a connection driven by its socket's signals and its own timers,
// the listing's lines handed over, counted as sent once the peer has acknowledged them, and
// a signal when it is over. Nothing waits in a loop of its own.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/transfer/NetworkDefaults.h"
#include "core/transfer/SendResult.h"

namespace vornlet {

// Why host and port cannot be a Send's target ("Not a port number or service name", ...); no
// value when they can. Looks nothing up but the service names of /etc/services.
std::optional<std::string> SendTargetProblem(const std::string& host, const std::string& port);
// Each half of it: "Not a host name or address", "Not a port number or service name".
std::optional<std::string> SendHostProblem(const std::string& host);
std::optional<std::string> SendPortProblem(const std::string& port);

// How long a Send waits for its peer; a test gives short ones.
struct SendLimits {
    int connectMs = kSendConnectMs;
    int stallMs = kSendStallMs;
};

class ListingSendJob : public QObject {
    Q_OBJECT

public:
    // The addresses of a host name, looked up on a thread of its own so that a lookup that
    // hangs holds neither the Send nor the program's end; none when it has none.
    using HostLookup = std::function<std::vector<QHostAddress>(const std::string& host)>;

    ListingSendJob(std::vector<std::string> lines, std::string host, std::string port,
                   QObject* parent = nullptr);
    ~ListingSendJob() override;

    // Replaces the system's name lookup (before Start).
    void SetHostLookup(HostLookup lookup);
    // Replaces the default limits (before Start).
    void SetLimits(SendLimits limits);

    // Starts the Send; finished() follows, at the latest after the time-outs. A target that
    // SendTargetProblem refuses finishes at once, before Start returns.
    void Start();

    bool IsFinished() const { return finished_; }
    const SendResult& Result() const { return result_; }

signals:
    // Emitted once, when the connection is over; the job may then be deleted.
    void finished(const vornlet::SendResult& result);

private:
    struct PendingLookup;

    void StartLookup();
    void ConnectToNextAddress();
    void OnConnected();
    void OnBytesWritten(qint64 count);
    void OnSocketError();
    void OnDisconnected();
    void WriteMore();
    void CheckAcknowledged();
    void Finish(const std::string& failure);
    void CloseQueueFd();

    std::vector<std::string> lines_;
    std::vector<qint64> lineEnds_;  // byte offset after each line handed to the socket
    qint64 handedToKernel_ = 0;     // bytes the socket has written to the operating system
    qint64 acknowledged_ = 0;       // bytes the peer's TCP has acknowledged
    // A second descriptor of the connected socket, so that its send queue can still be read
    // after the socket reported an error and closed its own.
    int queueFd_ = -1;
    std::vector<QHostAddress> addresses_;
    quint16 portNumber_ = 0;
    SendResult result_;
    bool finished_ = false;
    HostLookup lookup_;
    SendLimits limits_;
    std::shared_ptr<PendingLookup> pendingLookup_;
    QTcpSocket socket_;
    QTimer connectTimer_;
    QTimer stallTimer_;
    QTimer acknowledgeTimer_;
};

}  // namespace vornlet
