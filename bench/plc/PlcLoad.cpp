// vornlet-plc under load, on 127.0.0.1 only: a client that pipelines 400,000 reads, one that
// floods requests without reading its answers for 8 seconds, one that trickles a program a
// byte a second, and a monitor that reads D000 (counting one a scan) every half second. Then
// a Send while ten idle peers and a trickler hold the program port, and the controller at its
// descriptor limit. Prints the figures; every client stops by itself.
//
//   vornlet_plc_load PATH_TO_VORNLET_PLC
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Both the scan time handed to the controller and the divisor that turns elapsed time into scans
// due, so the two cannot drift apart: 8000 ms make 800 scans.
constexpr int kScanMs = 10;
constexpr int kPipelined = 400000;
constexpr int kFloodMs = 8000;
constexpr int kMonitorEveryMs = 500;

// Waits by running an event loop instead of sleeping, so socket, timer and process signals are
// still delivered meanwhile. The clients here depend on that to make progress.
void Run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The condition is tested before the clock, so one that already holds returns at once without
// running the event loop. Conditions that depend on signals change only inside Run.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        Run(5);
    }
    return true;
}

// A Modbus TCP request, high bytes first: transaction, protocol 0, length 6 (the bytes that follow
// it), unit 1, function 3 (read holding registers), address, and a count of 1. Transaction 7 at
// address 0 gives 00 07 00 00 00 06 01 03 00 00 00 01.
QByteArray ReadRegisterRequest(quint16 transaction, int address) {
    const char frame[] = {static_cast<char>(transaction >> 8),
                          static_cast<char>(transaction & 0xFF),
                          0,
                          0,
                          0,
                          6,
                          1,
                          3,
                          static_cast<char>(address >> 8),
                          static_cast<char>(address & 0xFF),
                          0,
                          1};
    return QByteArray(frame, sizeof frame);
}

// The controller as a child process, its log gathered.
struct Controller {
    QProcess process;
    QString log;
    quint16 programPort = 0;
    quint16 modbusPort = 0;

    bool Start(const QString& path, int descriptorLimit = 0) {
        // The handler holds this object's address, so a Controller has to stay where it was built
        // while its process lives.
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this] { log += QString::fromLatin1(process.readAllStandardOutput()); });
        if (descriptorLimit > 0) {
            // Runs in the child between fork and exec, so the limit binds the controller and not
            // this program, which needs descriptors for its own clients.
            process.setChildProcessModifier([descriptorLimit] {
                const rlimit limit{static_cast<rlim_t>(descriptorLimit),
                                   static_cast<rlim_t>(descriptorLimit)};
                setrlimit(RLIMIT_NOFILE, &limit);
            });
        }
        // Port 0 lets the system pick free ports; the numbers it picked are then read from the
        // log.
        process.start(
            path, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--modbus-port"),
                   QStringLiteral("0"), QStringLiteral("--scan-ms"), QString::number(kScanMs)});
        const QRegularExpression ready(
            QStringLiteral("port (\\d+) for programs, Modbus TCP on port (\\d+)"));
        // The whole log gathered so far is matched each time, since the line may arrive in pieces.
        if (!WaitFor([&] { return ready.match(log).hasMatch(); }, 10000))
            return false;
        const auto match = ready.match(log);
        programPort = match.captured(1).toUShort();
        modbusPort = match.captured(2).toUShort();
        return true;
    }

    // Waits in the destructor's body, while log still exists: output that arrives during the wait
    // goes to the handler that appends to it.
    ~Controller() {
        process.kill();
        process.waitForFinished(5000);
    }

    // The field is given with its colon, as "VmRSS:". A line "VmRSS:   5120 kB" is cut to "5120
    // kB" and gives 5120. The result is -1 when the file cannot be opened or has no such line,
    // which leaves a running maximum as it was.
    long long StatusKb(const char* field) const {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(static_cast<int>(qstrlen(field)))
                    .trimmed()
                    .split(' ')[0]
                    .toLongLong();
        }
        return -1;
    }

    // User and system time so far, in clock ticks.
    long long CpuTicks() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = stat.readAll();
        // The process name stands in parentheses and may itself hold blanks or parentheses, so the
        // split begins after the last one. The list then starts at the third field of stat, which
        // puts user time (field 14) at index 11 and system time (field 15) at index 12.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }
};

// Uses blocking waits and reports no result; callers learn from the controller's log whether the
// program was taken.
void SendProgram(quint16 port, const QByteArray& text) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    socket.waitForConnected(3000);
    socket.write(text);
    socket.waitForBytesWritten(3000);
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(3000);
}

// A peer of the program port that sends a byte a second, and connects again when dropped.
class Trickler : public QObject {
public:
    explicit Trickler(quint16 port) : port_(port) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            // The first connection is made here too, on the first tick, one second after
            // construction. A socket still connecting is not replaced, and the byte written below
            // waits in its buffer.
            if (!socket_ || socket_->state() == QAbstractSocket::UnconnectedState) {
                socket_ = std::make_unique<QTcpSocket>();
                socket_->connectToHost(QStringLiteral("127.0.0.1"), port_);
                ++connections_;
            }
            socket_->write(" ", 1);
        });
        timer_.start(1000);
    }
    int Connections() const { return connections_; }

private:
    quint16 port_;
    QTimer timer_;
    std::unique_ptr<QTcpSocket> socket_;
    int connections_ = 0;
};

// Floods read requests on a socket with a small receive buffer that it never reads; when the
// controller closes it, it connects again.
class Flooder {
public:
    // One burst is 1000 requests of 12 bytes, 12,000 bytes in all, built once and reused by every
    // Push.
    explicit Flooder(quint16 port) : port_(port) {
        for (int k = 0; k < 1000; ++k)
            burst_ += ReadRegisterRequest(static_cast<quint16>(k), 0);
    }
    ~Flooder() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    void Push() {
        if (fd_ < 0 && !Connect())
            return;
        // MSG_DONTWAIT keeps a full send buffer from stalling the event loop that serves the other
        // clients. Without MSG_NOSIGNAL, sending on a connection the peer has closed would end
        // this program with SIGPIPE.
        const ssize_t sent = ::send(fd_, burst_.constData(), static_cast<size_t>(burst_.size()),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            // Counts what the local kernel accepted, which may be less than a burst and is not
            // proof that the controller read it.
            bytes_ += sent;
        } else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            ::close(fd_);
            fd_ = -1;
            ++closed_;
        }
    }
    int Closed() const { return closed_; }
    long long Bytes() const { return bytes_; }

private:
    bool Connect() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        // Set before connecting, because the window offered to the peer is settled from it during
        // the handshake.
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        return true;
    }

    quint16 port_;
    QByteArray burst_;
    // Is -1 whenever no connection is open; Push connects again on that value and the destructor
    // skips its close.
    int fd_ = -1;
    int closed_ = 0;
    long long bytes_ = 0;
};

// D000 read every half second on a connection of its own.
class Monitor : public QObject {
public:
    explicit Monitor(quint16 port) {
        socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
        socket_.waitForConnected(3000);
        connect(&socket_, &QTcpSocket::readyRead, this, [this] {
            buffer_ += socket_.readAll();
            // An answer for one register is 11 bytes: 7 of header, the function, a byte count, and
            // the value with its high byte first. One read may bring several answers or part of
            // one, so 25 bytes give two samples and leave 3 for later. Bytes 01 2C read as 300.
            while (buffer_.size() >= 11) {
                const int value =
                    (static_cast<quint8>(buffer_[9]) << 8) | static_cast<quint8>(buffer_[10]);
                buffer_.remove(0, 11);
                samples_.push_back({clock_.elapsed(), value});
            }
        });
        connect(&timer_, &QTimer::timeout, this,
                [this] { socket_.write(ReadRegisterRequest(7, 0)); });
        clock_.start();
        timer_.start(kMonitorEveryMs);
    }
    struct Sample {
        qint64 ms;
        int value;
    };
    const std::vector<Sample>& Samples() const { return samples_; }

private:
    QTcpSocket socket_;
    QTimer timer_;
    QElapsedTimer clock_;
    QByteArray buffer_;
    std::vector<Sample> samples_;
};

int Load(const QString& path) {
    Controller plc;
    if (!plc.Start(path)) {
        std::fprintf(stderr, "the controller did not start\n");
        return 1;
    }
    // No statement sets M000, so the inverted contact stays on and D000 goes up by one each scan.
    SendProgram(plc.programPort, " LDI M000\r\n INC D000\r\n END\r\n");
    if (!WaitFor([&] { return plc.log.contains(QStringLiteral("took a program")); }, 5000)) {
        std::fprintf(stderr, "the counting program was not taken\n");
        return 1;
    }

    // The pipeliner writes every request at once and reads the answers as they come.
    QTcpSocket pipeliner;
    pipeliner.connectToHost(QStringLiteral("127.0.0.1"), plc.modbusPort);
    pipeliner.waitForConnected(3000);
    long long answeredBytes = 0;
    QObject::connect(&pipeliner, &QTcpSocket::readyRead,
                     [&] { answeredBytes += pipeliner.readAll().size(); });
    const auto answered = [&] { return answeredBytes / 11; };
    QByteArray requests;
    for (int k = 0; k < kPipelined; ++k)
        requests += ReadRegisterRequest(static_cast<quint16>(k), 0);
    // These 4.8 MB are queued in the socket and leave only as the event loop runs.
    pipeliner.write(requests);

    Trickler trickler(plc.programPort);
    Flooder flooder(plc.modbusPort);
    Monitor monitor(plc.modbusPort);
    QElapsedTimer clock;
    clock.start();
    long long peakRssKb = 0;
    // The flooder has no signals of its own and is pushed by hand; Run(2) gives the Qt clients
    // their turn between pushes.
    while (clock.elapsed() < kFloodMs) {
        flooder.Push();
        peakRssKb = std::max(peakRssKb, plc.StatusKb("VmRSS:"));
        Run(2);
    }
    // The pipeliner and the trickler go on until the pipeliner has its answers or 60 s pass.
    WaitFor([&] { return answered() >= kPipelined; }, 60000);
    peakRssKb = std::max(peakRssKb, plc.StatusKb("VmRSS:"));
    const auto& samples = monitor.Samples();
    if (samples.size() < 2) {
        std::fprintf(stderr, "the monitor read nothing\n");
        return 1;
    }
    const double spanMs = static_cast<double>(samples.back().ms - samples.front().ms);
    // D000 has 16 bits and wraps: from 65530 to 20 is 20 - 65530 + 65536 = 26 scans. The
    // difference is unambiguous only below 65536 scans, about 655 s at 10 ms, far longer than this
    // load lasts.
    const int counted = (samples.back().value - samples.front().value + 65536) % 65536;
    const double due = spanMs / kScanMs;
    int worstStep = 0;
    for (size_t k = 1; k < samples.size(); ++k) {
        const int step = (samples[k].value - samples[k - 1].value + 65536) % 65536;
        const qint64 ms = samples[k].ms - samples[k - 1].ms;
        // Two samples 510 ms apart should show 51 scans; a step of 48 counts as 3 short. Starting
        // from 0, worstStep ignores intervals that ran ahead.
        worstStep = std::max(worstStep, static_cast<int>(ms / kScanMs) - step);
    }
    std::printf(
        "load: %lld of %d pipelined reads answered; flooder sent %lld bytes, closed %d "
        "times; trickler connected %d times\n",
        answered(), kPipelined, flooder.Bytes(), flooder.Closed(), trickler.Connections());
    std::printf(
        "scans: %d counted over %.0f ms where %.0f were due: %.1f%% (%zu monitor reads, "
        "at most %d scans short between two)\n",
        counted, spanMs, due, 100.0 * counted / due, samples.size(), worstStep);
    // VmHWM is the kernel's own high-water mark, so it also covers peaks between two samples of
    // VmRSS.
    std::printf("memory: peak resident %lld kB (VmHWM %lld kB)\n", peakRssKb,
                plc.StatusKb("VmHWM:"));
    return 0;
}

int SendWhileHeld(const QString& path) {
    Controller plc;
    if (!plc.Start(path))
        return 1;
    Trickler trickler(plc.programPort);
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int k = 0; k < 10; ++k) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QStringLiteral("127.0.0.1"), plc.programPort);
    }
    // Longer than the trickler's first tick at 1000 ms, so it too has begun its connection before
    // the program is sent.
    Run(1500);
    QElapsedTimer clock;
    clock.start();
    SendProgram(plc.programPort, " LD X000\r\n OUT Y000\r\n END\r\n");
    // LD, OUT and END are the 3 statements, so the wait is for this very program.
    const bool taken = WaitFor(
        [&] { return plc.log.contains(QStringLiteral("took a program of 3 statements")); }, 30000);
    std::printf(
        "send: %s %lld ms after it was sent, with 10 idle peers and a trickler holding "
        "the program port\n",
        taken ? "taken" : "NOT taken", clock.elapsed());
    return taken ? 0 : 1;
}

int AtTheDescriptorLimit(const QString& path) {
    Controller plc;
    if (!plc.Start(path, 40))
        return 1;
    std::vector<std::unique_ptr<QTcpSocket>> held;
    // The controller's standard streams and listening sockets count towards its 40 descriptors, so
    // it cannot hold all 40 clients at once.
    for (int k = 0; k < 40; ++k) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QStringLiteral("127.0.0.1"), plc.modbusPort);
    }
    Run(500);
    // Measured after the connections have settled, while the clients send nothing, so the ticks
    // show what the controller spends merely on being at its limit.
    const long long before = plc.CpuTicks();
    Run(2000);
    const long long busy = plc.CpuTicks() - before;
    // Destroying ten sockets closes them; the pause after it lets the controller notice and free
    // their descriptors.
    held.erase(held.begin(), held.begin() + 10);
    Run(300);
    QTcpSocket late;
    late.connectToHost(QStringLiteral("127.0.0.1"), plc.modbusPort);
    late.waitForConnected(3000);
    late.write(ReadRegisterRequest(1, 0));
    // Only a full answer counts as served, since the kernel can complete a connection that the
    // controller has not accepted.
    const bool served = WaitFor([&] { return late.bytesAvailable() >= 11; }, 3000);
    std::printf(
        "descriptor limit 40: %lld clock ticks of CPU in 2 s with 40 clients held; a "
        "client after 10 closed %s\n",
        busy, served ? "is served" : "is NOT served");
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vornlet_plc_load PATH_TO_VORNLET_PLC\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // The results are stored first so that a failing part does not keep the later ones from
    // running.
    const int load = Load(path);
    const int send = SendWhileHeld(path);
    const int limit = AtTheDescriptorLimit(path);
    return load || send || limit ? 1 : 0;
}
