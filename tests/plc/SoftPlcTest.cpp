// vornlet-plc end to end: the real program on ports the system picks, programs sent by the
// real vornletc and by raw sockets, its devices driven and read by a real Modbus TCP client.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QModbusReply>
#include <QModbusTcpClient>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "EventWait.h"
#include "SheetBuilder.h"
#include "TempFolder.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

// Starts a fresh controller process for each test, reads from its output which ports it got, and
// keeps one Modbus client connected to it. Programs go in through SendLadder or SendRaw; their
// fate is judged by text in log_, their effect by coils and registers read through Request.
// Sending and logging are not synchronous, so tests wait for the log line before they drive
// inputs. log_ grows only while Qt handles the process's signals, which is why conditions are
// polled with WaitFor. Derived fixtures change just the time limits.
class SoftPlcTest : public ::testing::Test {
protected:
    // The controller's options besides its ports and its scan.
    virtual QStringList Limits() const { return {}; }

    // Limits() is called here rather than in a constructor, so a derived fixture's override takes
    // effect. A failed ASSERT in here skips the test body, but TearDown still runs.
    void SetUp() override {
        QObject::connect(&plc_, &QProcess::readyReadStandardOutput,
                         [this] { log_ += QString::fromLatin1(plc_.readAllStandardOutput()); });
        // Standard error passes straight to the test's own, so log_ holds standard output alone.
        plc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        plc_.start(QStringLiteral(VORNLET_PLC_PATH),
                   QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                               QStringLiteral("--modbus-port"), QStringLiteral("0"),
                               QStringLiteral("--scan-ms"), QStringLiteral("20")} +
                       Limits());
        // Port 0 lets the system choose, so the real numbers are known only from this line. The
        // search covers the whole log because output can arrive in pieces.
        const QRegularExpression ready(
            QStringLiteral("port (\\d+) for programs, Modbus TCP on port (\\d+)"));
        ASSERT_TRUE(WaitFor([&] { return ready.match(log_).hasMatch(); })) << Log();
        const auto match = ready.match(log_);
        // Kept as text because vornletc takes it as an argument; SendRaw converts it.
        programPort_ = match.captured(1);
        modbusPort_ = match.captured(2).toUShort();
        modbus_.setConnectionParameter(QModbusDevice::NetworkAddressParameter,
                                       QStringLiteral("127.0.0.1"));
        modbus_.setConnectionParameter(QModbusDevice::NetworkPortParameter,
                                       match.captured(2).toInt());
        modbus_.setTimeout(kWaitMs);
        // A true result means only that connecting has begun; the state has to be awaited
        // separately.
        ASSERT_TRUE(modbus_.connectDevice());
        ASSERT_TRUE(WaitFor([&] { return modbus_.state() == QModbusDevice::ConnectedState; }));
    }

    // The process must be over before the members go: they are destroyed in reverse order, log_
    // before plc_, and the output handler still writes to log_.
    void TearDown() override {
        modbus_.disconnectDevice();
        plc_.kill();
        plc_.waitForFinished(kWaitMs);
    }

    std::string Log() const { return log_.toStdString(); }
    // Counts over the whole log since the start, so a second program taken is awaited as 2, not as
    // 1.
    int LogCount(const QString& text) const { return static_cast<int>(log_.count(text)); }

    // vornletc send of a ladder file with these rows; its exit status.
    int SendLadder(const std::vector<std::string>& rows) {
        WriteBytes(folder_ / "prog.txt", LadderFileBytes(testing::BuildRows(rows)));
        QProcess send;
        send.start(QStringLiteral(VORNLETC_PATH),
                   {QStringLiteral("send"), QString::fromStdString(folder_ / "prog.txt"),
                    QStringLiteral("--port"), programPort_});
        // This wait runs no event loop, so the controller's output reaches log_ only at the
        // caller's next WaitFor. A program that fails to start or to end in time gives -1, which
        // no test takes for success.
        if (!send.waitForFinished(kWaitMs))
            return -1;
        return send.exitCode();
    }

    // Lines written by a raw peer; closed unless held open.
    std::unique_ptr<QTcpSocket> SendRaw(const QByteArray& bytes, bool close = true) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), programPort_.toUShort());
        EXPECT_TRUE(socket->waitForConnected(kWaitMs));
        // With nothing to write, waitForBytesWritten would return false and fail the test; an
        // empty array therefore just opens the connection.
        if (!bytes.isEmpty()) {
            socket->write(bytes);
            EXPECT_TRUE(socket->waitForBytesWritten(kWaitMs));
        }
        // The wait above may end when only part of a long text is out; disconnectFromHost still
        // writes the rest before it closes. With close false, the connection lasts as long as the
        // caller keeps the returned pointer.
        if (close) {
            socket->disconnectFromHost();
            WaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; });
        }
        return socket;
    }

    // Runs one Modbus request to its end; the reply's error and, for reads, the first value.
    QModbusDevice::Error Request(QModbusReply* reply, quint16* value = nullptr) {
        // The client gives null when it could not send the request. exception_ then keeps its
        // earlier value.
        if (!reply)
            return QModbusDevice::UnknownError;
        WaitFor([&] { return reply->isFinished(); });
        if (value && reply->error() == QModbusDevice::NoError)
            *value = reply->result().value(0);
        // Error and exception code are copied before the reply is given up for deletion, which the
        // caller of a Modbus request has to see to. The code has a meaning only after a
        // ProtocolError.
        const QModbusDevice::Error error = reply->error();
        exception_ = reply->rawResult().exceptionCode();
        reply->deleteLater();
        return error;
    }

    bool WriteInput(int input, bool on) {
        return Request(modbus_.sendWriteRequest(
                   QModbusDataUnit(QModbusDataUnit::Coils, input,
                                   QList<quint16>{static_cast<quint16>(on ? 1 : 0)}),
                   1)) == QModbusDevice::NoError;
    }

    // The coil's value, or -1 when it cannot be read.
    int Coil(int address) {
        // A coil or register value fits 0 to 65535, so -1 cannot be mistaken for one.
        quint16 value = 0;
        const auto error =
            Request(modbus_.sendReadRequest(QModbusDataUnit(QModbusDataUnit::Coils, address, 1), 1),
                    &value);
        return error == QModbusDevice::NoError ? value : -1;
    }

    // The holding register's value, or -1 when it cannot be read.
    int Register(int address) {
        quint16 value = 0;
        const auto error =
            Request(modbus_.sendReadRequest(
                        QModbusDataUnit(QModbusDataUnit::HoldingRegisters, address, 1), 1),
                    &value);
        return error == QModbusDevice::NoError ? value : -1;
    }

    // Each poll is a complete Modbus read with its own wait inside. An unreadable coil gives -1,
    // which matches neither 0 nor 1, so polling goes on until the time runs out.
    bool CoilBecomes(int address, int value) {
        return WaitFor([&] { return Coil(address) == value; });
    }

    TempFolder folder_;
    QProcess plc_;
    QString log_;
    QString programPort_;
    quint16 modbusPort_ = 0;
    QModbusTcpClient modbus_;
    QModbusExceptionResponse::ExceptionCode exception_{};
};

// Coil addresses of the outputs; the input X000 is coil 0.
constexpr int kY000 = 256;
constexpr int kY001 = 257;

TEST_F(SoftPlcTest, RunsASentProgramDrivenOverModbus) {
    ASSERT_EQ(SendLadder({"X000 ~~ (Y000)"}), 0);
    // The one rung makes three lines: LD X000, OUT Y000 and END.
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("took a program of 3")) == 1; }))
        << Log();
    EXPECT_EQ(Coil(kY000), 0);
    ASSERT_TRUE(WriteInput(0, true));
    EXPECT_TRUE(CoilBecomes(kY000, 1));
    // Switching off again shows that the output follows the input and did not merely latch.
    ASSERT_TRUE(WriteInput(0, false));
    EXPECT_TRUE(CoilBecomes(kY000, 0));
}

TEST_F(SoftPlcTest, WritesBeyondTheInputsAreIllegalAddresses) {
    // Qt reports an exception answer as ProtocolError, so this also shows that the controller
    // replied rather than let the request time out.
    EXPECT_EQ(Request(modbus_.sendWriteRequest(
                  QModbusDataUnit(QModbusDataUnit::Coils, kY000, QList<quint16>{1}), 1)),
              QModbusDevice::ProtocolError);
    EXPECT_EQ(exception_, QModbusExceptionResponse::IllegalDataAddress);
    EXPECT_EQ(Request(modbus_.sendWriteRequest(
                  QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 256, QList<quint16>{5}), 1)),
              QModbusDevice::ProtocolError);
    EXPECT_EQ(exception_, QModbusExceptionResponse::IllegalDataAddress);
    EXPECT_EQ(Coil(kY000), 0);
}

TEST_F(SoftPlcTest, ABadProgramIsRefusedAndTheOldOneRunsOn) {
    ASSERT_EQ(SendLadder({"X000 ~~ (Y000)"}), 0);
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("took a program")) == 1; }));
    SendRaw(" LD X000   \r\n OUT X001   \r\n END    \r\n");
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("refused the program")) == 1; }));
    EXPECT_NE(log_.indexOf(QStringLiteral("line 2: OUT cannot write X001 (an input); the running "
                                          "program goes on")),
              -1)
        << Log();
    ASSERT_TRUE(WriteInput(0, true));
    EXPECT_TRUE(CoilBecomes(kY000, 1));
}

// A client that sends requests and never reads the answers is closed once its unread answers
// pass the bound; the scan counts on in D000 all the while.
TEST_F(SoftPlcTest, AClientThatNeverReadsIsClosedAndTheScanGoesOn) {
    // Nothing sets M000, so the inverted contact stays closed and D000 goes up by one each scan,
    // about 50 a second at 20 ms.
    SendRaw(" LDI M000\r\n INC D000\r\n END\r\n");
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("took a program")) == 1; })) << Log();
    const int before = Register(0);
    // A failed read would give -1, and the final comparison would then hold even for a counter
    // that stands still.
    ASSERT_GE(before, 0);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Set before connecting, so that the small window applies from the start and unread answers
    // soon back up into the controller.
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(modbusPort_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The local port identifies this connection in the log; it must be asked for while the socket
    // is open.
    sockaddr_in local{};
    socklen_t size = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    QByteArray burst;
    for (int k = 0; k < 1000; ++k)
        burst += QByteArray::fromHex("000100000006010300000001");
    bool closed = false;
    EXPECT_TRUE(WaitFor([&] {
        // MSG_DONTWAIT keeps a full buffer from blocking the test, and MSG_NOSIGNAL turns a write
        // to a closed connection into an error instead of a fatal SIGPIPE.
        const ssize_t sent = ::send(fd, burst.constData(), static_cast<size_t>(burst.size()),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        // EAGAIN means only that the buffer is full for now; another error shows that the
        // connection is gone.
        closed = sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
        return closed;
    }));
    ::close(fd);
    EXPECT_TRUE(WaitFor([&] {
        return log_.contains(QStringLiteral("closed the Modbus connection of 127.0.0.1 port %1: "
                                            "it does not read its answers")
                                 .arg(ntohs(local.sin_port)));
    })) << Log();
    EXPECT_TRUE(WaitFor([&] { return Register(0) > before; }));
}

// Limits short enough for a test, and a stall long enough that no Send can outlast it.
class SoftPlcLimitsTest : public SoftPlcTest {
protected:
    QStringList Limits() const override {
        // The 1500 here is repeated in the log texts the tests expect and sets the pace of the
        // trickling peer; change them together.
        return {QStringLiteral("--program-stall-ms"),    QString::number(kWaitMs),
                QStringLiteral("--program-deadline-ms"), QStringLiteral("1500"),
                QStringLiteral("--modbus-idle-ms"),      QString::number(kWaitMs)};
    }
};

// A deadline no Send can outlast, however loaded the machine.
class SoftPlcHeldPortTest : public SoftPlcTest {
protected:
    QStringList Limits() const override {
        return {QStringLiteral("--program-stall-ms"), QString::number(kWaitMs),
                QStringLiteral("--program-deadline-ms"), QString::number(kWaitMs)};
    }
};

TEST_F(SoftPlcHeldPortTest, PeersThatHoldTheProgramPortDelayNoSend) {
    ASSERT_EQ(SendLadder({"X000 ~~ (Y000)"}), 0);
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("took a program")) == 1; }));
    // Owns the sockets, so the connections stay open until the test ends.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int k = 0; k < 10; ++k)
        idle.push_back(SendRaw(k == 0 ? " LD X000   \r\n" : "", false));
    // Sent while the idle peers hold the port: taken at once, while they are still held.
    ASSERT_EQ(SendLadder({"X000 ~~ (Y001)"}), 0);
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("took a program")) == 2; })) << Log();
    // No peer dropped so far means the second program was taken while all ten were still
    // connected.
    EXPECT_EQ(LogCount(QStringLiteral("dropped")), 0) << Log();
    ASSERT_TRUE(WriteInput(0, true));
    EXPECT_TRUE(CoilBecomes(kY001, 1));
    // Y000 stays off although X000 is on: the second program replaced the first rather than
    // joining it.
    EXPECT_EQ(Coil(kY000), 0);
}

TEST_F(SoftPlcLimitsTest, IdlePeersAreDroppedOnceEachAtTheDeadline) {
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int k = 0; k < 10; ++k)
        idle.push_back(SendRaw(k == 0 ? " LD X000   \r\n" : "", false));
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("dropped")) == 10; })) << Log();
    for (const auto& peer : idle)
        EXPECT_TRUE(WaitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    // Ten drops in all and ten with this reason: each peer is reported once, the silent ones and
    // the one that sent a line alike.
    EXPECT_EQ(LogCount(QStringLiteral("it did not send a whole program within 1500 ms; the "
                                      "running program goes on")),
              10)
        << Log();
    EXPECT_EQ(LogCount(QStringLiteral(" port 0")), 0) << Log();
}

TEST_F(SoftPlcLimitsTest, APeerThatTricklesIsDroppedAtTheDeadline) {
    auto trickler = SendRaw(" LD", false);
    // Read now, because Qt resets the port to 0 once the socket is disconnected.
    const quint16 port = trickler->localPort();
    // 20 bytes at 100 ms each need 2000 ms; at 1500 ms the first line is through but END is not.
    const QByteArray rest = " X000   \r\n END    \r\n";
    // A byte every 100 ms: never a stall, and never a whole program within 1.5 seconds.
    int sent = 0;
    // Declared after the socket and the counter its handler refers to, so it is destroyed before
    // them.
    QTimer drip;
    QObject::connect(&drip, &QTimer::timeout, [&] {
        if (sent < rest.size())
            trickler->write(rest.mid(sent++, 1));
    });
    drip.start(100);
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("dropped")) == 1; })) << Log();
    EXPECT_NE(log_.indexOf(QStringLiteral("dropped 127.0.0.1 port %1: it did not send a whole "
                                          "program within 1500 ms; the running program goes on")
                               .arg(port)),
              -1)
        << Log();
    EXPECT_EQ(LogCount(QStringLiteral("took a program")), 0) << Log();
}

TEST_F(SoftPlcTest, ALineLongerThanAStatementIsDroppedUnquoted) {
    SendRaw(" LD X000\r\n OUT " + QByteArray(100000, 'Y') + "\r\n END\r\n");
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("dropped")) == 1; })) << Log();
    EXPECT_NE(log_.indexOf(QStringLiteral(": line 2 is longer than 80 bytes; the running program "
                                          "goes on")),
              -1)
        << Log();
    // Even a short run of the long line's text must not show up in the log.
    EXPECT_EQ(log_.indexOf(QStringLiteral("YYY")), -1);
}

// Input registers 0-3 as a Modbus client reads them: the count of the lines taken and their
// CRC-32 over the lines ended by LF (here of " LD X000   \n OUT Y000   \n END    \n"), high
// words first; all zero before any program, and unchanged by a program refused.
TEST_F(SoftPlcTest, InputRegistersTellTheProgramTaken) {
    const auto read = [this] {
        QModbusReply* reply =
            modbus_.sendReadRequest(QModbusDataUnit(QModbusDataUnit::InputRegisters, 0, 4), 1);
        std::vector<int> words;
        // A request that fails gives an empty list, which equals none of the expected ones, not
        // even the four zeros.
        if (reply == nullptr)
            return words;
        WaitFor([&] { return reply->isFinished(); });
        if (reply->error() == QModbusDevice::NoError) {
            for (const quint16 word : reply->result().values())
                words.push_back(word);
        }
        reply->deleteLater();
        return words;
    };
    EXPECT_EQ(read(), (std::vector<int>{0, 0, 0, 0}));
    SendRaw(" LD X000   \r\n OUT Y000   \r\n END    \r\n");
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("took a program")) == 1; })) << Log();
    // Count 0 * 65536 + 3 = 3 lines, then CRC 0x608fc59c. The text was sent with CR LF, yet the
    // sum is over LF endings.
    const std::vector<int> taken{0, 3, 0x608f, 0xc59c};
    EXPECT_EQ(read(), taken);
    SendRaw(" LD X000   \r\n OUT X001   \r\n END    \r\n");
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("refused the program")) == 1; }));
    EXPECT_EQ(read(), taken);
}

}  // namespace
}  // namespace vornlet

int main(int argc, char** argv) {
    // Processes, sockets and timers need the application object for their events, so it has to
    // exist before the first test and outlive the last.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
