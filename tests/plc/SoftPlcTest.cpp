// vornlet-plc end to end: the real program on ports the system picks, programs sent by the
// real vornletc and by raw sockets, its devices driven and read by a real Modbus TCP client.
#include <gtest/gtest.h>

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
#include "sheet/LadderFile.h"

namespace vornlet {
namespace {

class SoftPlcTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&plc_, &QProcess::readyReadStandardOutput,
                         [this] { log_ += QString::fromLatin1(plc_.readAllStandardOutput()); });
        plc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        plc_.start(QStringLiteral(VORNLET_PLC_PATH),
                   {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--modbus-port"),
                    QStringLiteral("0"), QStringLiteral("--scan-ms"), QStringLiteral("20")});
        const QRegularExpression ready(
            QStringLiteral("port (\\d+) for programs, Modbus TCP on port (\\d+)"));
        ASSERT_TRUE(WaitFor([&] { return ready.match(log_).hasMatch(); })) << Log();
        const auto match = ready.match(log_);
        programPort_ = match.captured(1);
        modbus_.setConnectionParameter(QModbusDevice::NetworkAddressParameter,
                                       QStringLiteral("127.0.0.1"));
        modbus_.setConnectionParameter(QModbusDevice::NetworkPortParameter,
                                       match.captured(2).toInt());
        modbus_.setTimeout(kWaitMs);
        ASSERT_TRUE(modbus_.connectDevice());
        ASSERT_TRUE(WaitFor([&] { return modbus_.state() == QModbusDevice::ConnectedState; }));
    }

    void TearDown() override {
        modbus_.disconnectDevice();
        plc_.kill();
        plc_.waitForFinished(kWaitMs);
    }

    std::string Log() const { return log_.toStdString(); }
    int LogCount(const QString& text) const { return static_cast<int>(log_.count(text)); }

    // vornletc send of a ladder file with these rows; its exit status.
    int SendLadder(const std::vector<std::string>& rows) {
        WriteBytes(folder_ / "prog.txt", LadderFileBytes(testing::BuildRows(rows)));
        QProcess send;
        send.start(QStringLiteral(VORNLETC_PATH),
                   {QStringLiteral("send"), QString::fromStdString(folder_ / "prog.txt"),
                    QStringLiteral("--port"), programPort_});
        if (!send.waitForFinished(kWaitMs))
            return -1;
        return send.exitCode();
    }

    // Lines written by a raw peer; closed unless held open.
    std::unique_ptr<QTcpSocket> SendRaw(const QByteArray& bytes, bool close = true) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), programPort_.toUShort());
        EXPECT_TRUE(socket->waitForConnected(kWaitMs));
        socket->write(bytes);
        EXPECT_TRUE(socket->waitForBytesWritten(kWaitMs));
        if (close) {
            socket->disconnectFromHost();
            WaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; });
        }
        return socket;
    }

    // Runs one Modbus request to its end; the reply's error and, for reads, the first value.
    QModbusDevice::Error Request(QModbusReply* reply, quint16* value = nullptr) {
        if (!reply)
            return QModbusDevice::UnknownError;
        WaitFor([&] { return reply->isFinished(); });
        if (value && reply->error() == QModbusDevice::NoError)
            *value = reply->result().value(0);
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
        quint16 value = 0;
        const auto error =
            Request(modbus_.sendReadRequest(QModbusDataUnit(QModbusDataUnit::Coils, address, 1), 1),
                    &value);
        return error == QModbusDevice::NoError ? value : -1;
    }

    bool CoilBecomes(int address, int value) {
        return WaitFor([&] { return Coil(address) == value; });
    }

    TempFolder folder_;
    QProcess plc_;
    QString log_;
    QString programPort_;
    QModbusTcpClient modbus_;
    QModbusExceptionResponse::ExceptionCode exception_{};
};

constexpr int kY000 = 256;
constexpr int kY001 = 257;

TEST_F(SoftPlcTest, RunsASentProgramDrivenOverModbus) {
    ASSERT_EQ(SendLadder({"X000 ~~ (Y000)"}), 0);
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("took a program of 3")) == 1; }))
        << Log();
    EXPECT_EQ(Coil(kY000), 0);
    ASSERT_TRUE(WriteInput(0, true));
    EXPECT_TRUE(CoilBecomes(kY000, 1));
    ASSERT_TRUE(WriteInput(0, false));
    EXPECT_TRUE(CoilBecomes(kY000, 0));
}

TEST_F(SoftPlcTest, WritesBeyondTheInputsAreIllegalAddresses) {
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

TEST_F(SoftPlcTest, AStalledPeerIsDroppedAndTheNextOneWaitsItsTurn) {
    ASSERT_EQ(SendLadder({"X000 ~~ (Y000)"}), 0);
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("took a program")) == 1; }));
    const auto stalled = SendRaw(" LD X000   \r\n", false);
    // Sent while the stalled peer holds the port: it waits, then is taken.
    ASSERT_EQ(SendLadder({"X000 ~~ (Y001)"}), 0);
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("dropped")) == 1; })) << Log();
    EXPECT_NE(log_.indexOf(QStringLiteral("it sent nothing for 5 seconds; the running program "
                                          "goes on")),
              -1)
        << Log();
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("took a program")) == 2; })) << Log();
    ASSERT_TRUE(WriteInput(0, true));
    EXPECT_TRUE(CoilBecomes(kY001, 1));
    EXPECT_EQ(Coil(kY000), 0);
}

// Input registers 0-3 as a Modbus client reads them: the count of the lines taken and their
// CRC-32 over the lines ended by LF (here of " LD X000   \n OUT Y000   \n END    \n"), high
// words first; all zero before any program, and unchanged by a program refused.
TEST_F(SoftPlcTest, InputRegistersTellTheProgramTaken) {
    const auto read = [this] {
        QModbusReply* reply =
            modbus_.sendReadRequest(QModbusDataUnit(QModbusDataUnit::InputRegisters, 0, 4), 1);
        std::vector<int> words;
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
    const std::vector<int> taken{0, 3, 0x608f, 0xc59c};
    EXPECT_EQ(read(), taken);
    SendRaw(" LD X000   \r\n OUT X001   \r\n END    \r\n");
    ASSERT_TRUE(WaitFor([&] { return LogCount(QStringLiteral("refused the program")) == 1; }));
    EXPECT_EQ(read(), taken);
}

}  // namespace
}  // namespace vornlet

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
