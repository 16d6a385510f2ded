// The controller's Modbus TCP server against raw peers on 127.0.0.1: every request answered as
// the Modbus application protocol says, headers that lie closing the connection, and the
// bounds on connections and silence.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <memory>

#include "EventWait.h"
#include "net/plc/ModbusImageServer.h"

namespace vornlet {
namespace {

// Takes ints so that values above 127, such as 0xAB, need no cast at the call. Each int becomes
// one byte, its low eight bits, so wider fields must be split first.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// An MBAP header of transaction 0x1234 for unit 1 whose length fits the PDU.
QByteArray Frame(const QByteArray& pdu, int unit = 1) {
    // The MBAP length counts the unit byte as well as the PDU: a 5-byte read request gives 6.
    const int length = static_cast<int>(pdu.size()) + 1;
    return Bytes({0x12, 0x34, 0, 0, length >> 8, length & 0xFF, unit}) + pdu;
}

// Each test gets a fresh server from SetUp, so what one case writes is not there for the next.
class ModbusServerTest : public ::testing::Test {
protected:
    void SetUp() override { Listen({}); }

    // Calling it again replaces the server and its port. A test that wants its own limits must do
    // so before it connects sockets or signals, which would otherwise belong to the destroyed
    // server. Port 0 lets the system pick a free one.
    void Listen(const ModbusLimits& limits) {
        server_ = std::make_unique<ModbusImageServer>(nullptr, limits);
        QString error;
        ASSERT_TRUE(server_->Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();
    }

    std::unique_ptr<QTcpSocket> Connect() {
        auto socket = std::make_unique<QTcpSocket>();
        bool connected = false;
        QObject::connect(socket.get(), &QTcpSocket::connected, [&] { connected = true; });
        socket->connectToHost(QStringLiteral("127.0.0.1"), server_->Port());
        EXPECT_TRUE(WaitFor([&] { return connected; }));
        // Drops the signal handlers, not the connection: the lambda above refers to a local that
        // ends with this function.
        socket->disconnect();
        return socket;
    }

    // The PDU of the answer to one request on a connection of its own; "closed" when the
    // server closed the connection instead.
    QByteArray Ask(const QByteArray& frame) {
        const auto socket = Connect();
        return AskOn(*socket, frame);
    }

    // Collects bytes over as many turns of the event loop as the answer needs. The socket stays
    // usable, so a test can send several requests in order on one connection.
    static QByteArray AskOn(QTcpSocket& socket, const QByteArray& frame) {
        socket.write(frame);
        QByteArray answer;
        const bool done = WaitFor([&] {
            // Reading comes before the state check, so bytes that arrived just ahead of a close
            // are kept.
            answer += socket.readAll();
            if (socket.state() != QAbstractSocket::ConnectedState)
                return true;
            // The length field sits in bytes 4 and 5 and counts from byte 6. The PDU 3, 2, 0, 77
            // has length 5, so the answer is whole at 11 bytes. Without the unsigned casts a
            // length byte above 127 would turn negative.
            return answer.size() >= 6 &&
                   answer.size() >=
                       6 + ((static_cast<quint8>(answer[4]) << 8) | static_cast<quint8>(answer[5]));
        });
        if (!done)
            return "timeout";
        // A close counts as "closed" only when not one byte came before it.
        if (answer.isEmpty())
            return "closed";
        EXPECT_EQ(answer.left(4), Bytes({0x12, 0x34, 0, 0}));
        EXPECT_EQ(static_cast<quint8>(answer[6]), 1);
        // The header is seven bytes, the unit being the last, so the PDU starts at index 7.
        return answer.mid(7);
    }

    std::unique_ptr<ModbusImageServer> server_;
};

// Holds accepted requests as well as refused ones. A refusal is the function code plus 0x80, then
// the exception code: 9 comes back as 0x89, 1. The name becomes part of the test's name, so it
// must be unique and alphanumeric.
struct ExceptionCase {
    const char* name;
    QByteArray request;
    QByteArray answer;
    friend void PrintTo(const ExceptionCase& c, std::ostream* os) { *os << c.name; }
};

class ModbusAnswers : public ModbusServerTest,
                      public ::testing::WithParamInterface<ExceptionCase> {};

TEST_P(ModbusAnswers, AsTheProtocolSays) {
    // Compared as hex text so that a failure prints readable bytes.
    EXPECT_EQ(Ask(Frame(GetParam().request)).toHex().toStdString(),
              GetParam().answer.toHex().toStdString());
}

// Counts are tried just past the protocol's limits: 0x07D1 is 2001 coils where 2000 may be read.
// Wrong counts here still carry a byte count that matches the bytes sent, so they earn exception 3
// and not a closed connection. Ranges that start well and end badly are refused whole: 8 coils
// from 250 reach 257, past the first output at 256. ReadWrite shows the write done before the
// read: register 5 is set to 0xABCD and comes back in the same answer.
INSTANTIATE_TEST_SUITE_P(
    Requests, ModbusAnswers,
    ::testing::Values(
        ExceptionCase{"UnknownCode", Bytes({9, 0, 0, 0, 1}), Bytes({0x89, 1})},
        ExceptionCase{"Diagnostics", Bytes({8, 0, 0, 0x12, 0x34}), Bytes({0x88, 1})},
        ExceptionCase{"DeviceIdentification", Bytes({0x2B, 0x0E, 1, 0}), Bytes({0xAB, 1})},
        ExceptionCase{"CodeZero", Bytes({0}), Bytes({0x80, 1})},
        ExceptionCase{"ReadCoils", Bytes({1, 0x01, 0x00, 0, 10}), Bytes({1, 2, 0, 0})},
        ExceptionCase{"ReadCoilsNone", Bytes({1, 0, 0, 0, 0}), Bytes({0x81, 3})},
        ExceptionCase{"ReadCoils2001", Bytes({1, 0, 0, 0x07, 0xD1}), Bytes({0x81, 3})},
        ExceptionCase{"ReadCoilsPastTheMap", Bytes({1, 0x05, 0xFF, 0, 2}), Bytes({0x81, 2})},
        ExceptionCase{"ReadDiscreteInputs2001", Bytes({2, 0, 0, 0x07, 0xD1}), Bytes({0x82, 3})},
        ExceptionCase{"ReadRegisters126", Bytes({3, 0, 0, 0, 126}), Bytes({0x83, 3})},
        ExceptionCase{"ReadRegistersPastTheMap", Bytes({3, 0x02, 0xFF, 0, 2}), Bytes({0x83, 2})},
        ExceptionCase{"ReadInputRegisters", Bytes({4, 0, 0, 0, 4}),
                      Bytes({4, 8, 0, 0, 0, 0, 0, 0, 0, 0})},
        ExceptionCase{"ReadInputRegistersPastTheMap", Bytes({4, 0, 3, 0, 2}), Bytes({0x84, 2})},
        ExceptionCase{"WriteCoilBadValue", Bytes({5, 0, 0, 0x12, 0x34}), Bytes({0x85, 3})},
        ExceptionCase{"WriteCoilOfAnOutput", Bytes({5, 0x01, 0x00, 0xFF, 0}), Bytes({0x85, 2})},
        ExceptionCase{"WriteCoil", Bytes({5, 0, 7, 0xFF, 0}), Bytes({5, 0, 7, 0xFF, 0})},
        ExceptionCase{"WriteRegisterOfATimer", Bytes({6, 0x01, 0x00, 0, 5}), Bytes({0x86, 2})},
        ExceptionCase{"WriteCoils1969", Bytes({15, 0, 0, 0x07, 0xB1, 247}) + QByteArray(247, 0),
                      Bytes({0x8F, 3})},
        ExceptionCase{"WriteCoilsWrongByteCount", Bytes({15, 0, 0, 0, 8, 2, 0, 0}),
                      Bytes({0x8F, 3})},
        ExceptionCase{"WriteCoilsIntoTheOutputs", Bytes({15, 0, 250, 0, 8, 1, 0xFF}),
                      Bytes({0x8F, 2})},
        ExceptionCase{"WriteRegisters300", Bytes({16, 0, 0, 0x01, 0x2C, 0}), Bytes({0x90, 3})},
        ExceptionCase{"WriteRegisters124", Bytes({16, 0, 0, 0, 124, 0}), Bytes({0x90, 3})},
        ExceptionCase{"WriteRegistersIntoTheTimers", Bytes({16, 0, 255, 0, 2, 4, 0, 1, 0, 2}),
                      Bytes({0x90, 2})},
        ExceptionCase{"MaskWriteATimer", Bytes({22, 0x01, 0x00, 0, 0, 0, 1}), Bytes({0x96, 2})},
        ExceptionCase{"MaskWrite", Bytes({22, 0, 3, 0xFF, 0x00, 0x00, 0x12}),
                      Bytes({22, 0, 3, 0xFF, 0x00, 0x00, 0x12})},
        ExceptionCase{"ReadWriteATimer", Bytes({23, 0, 0, 0, 1, 0x01, 0x00, 0, 1, 2, 0, 1}),
                      Bytes({0x97, 2})},
        ExceptionCase{"ReadWrite122", Bytes({23, 0, 0, 0, 1, 0, 0, 0, 122, 0}), Bytes({0x97, 3})},
        ExceptionCase{"ReadWriteRead126", Bytes({23, 0, 0, 0, 126, 0, 0, 0, 1, 2, 0, 1}),
                      Bytes({0x97, 3})},
        ExceptionCase{"ReadWrite", Bytes({23, 0, 4, 0, 2, 0, 5, 0, 1, 2, 0xAB, 0xCD}),
                      Bytes({23, 4, 0, 0, 0xAB, 0xCD})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModbusServerTest, ARefusedWriteChangesNothingAndAWriteIsTold) {
    std::vector<std::pair<int, int>> registers;
    QObject::connect(server_.get(), &ModbusImageServer::registerWritten,
                     [&](int n, qint16 value) { registers.emplace_back(n, value); });
    DeviceImage image;
    image.words[256] = 77;  // T000's value
    server_->Publish(image);
    const auto socket = Connect();
    EXPECT_EQ(AskOn(*socket, Frame(Bytes({22, 0x01, 0x00, 0, 0, 0, 1}))), Bytes({0x96, 2}));
    // Reading register 256 is allowed, as the next request shows; it is the write half that gets
    // this refused.
    EXPECT_EQ(AskOn(*socket, Frame(Bytes({23, 0x01, 0, 0, 1, 0x01, 0, 0, 1, 2, 0, 1}))),
              Bytes({0x97, 2}));
    EXPECT_EQ(AskOn(*socket, Frame(Bytes({3, 0x01, 0x00, 0, 1}))), Bytes({3, 2, 0, 77}));
    // Must stand before the accepted write below, which does emit the signal.
    EXPECT_TRUE(registers.empty());
    // An AND mask of 0 clears the old value and the OR mask sets 5, so the result is 5 whatever
    // the register held.
    EXPECT_EQ(AskOn(*socket, Frame(Bytes({22, 0, 9, 0, 0, 0, 5}))), Bytes({22, 0, 9, 0, 0, 0, 5}));
    EXPECT_EQ(registers, (std::vector<std::pair<int, int>>{{9, 5}}));
}

// Headers whose protocol identifier is not 0 or whose length no request has, and lengths that
// deny the request's own fields, close the connection unanswered.
TEST_F(ModbusServerTest, AHeaderThatLiesClosesTheConnection) {
    const QByteArray read = Bytes({3, 0, 0, 0, 1});
    // For the 5-byte read the right length is 6, the one value the loop below leaves out.
    const auto header = [](int protocol, int length) {
        return Bytes({0, 1, protocol >> 8, protocol & 0xFF, length >> 8, length & 0xFF, 1});
    };
    // Each length needs a connection of its own, since the server closes it. The last two claim
    // more than the 14 bytes that follow the length field.
    for (const int length : {0, 1, 3, 5, 7, 255, 65535})
        EXPECT_EQ(Ask(header(0, length) + read + QByteArray(8, 0)), "closed") << length;
    EXPECT_EQ(Ask(header(1, 6) + read), "closed");
    EXPECT_EQ(Ask(header(0xFFFF, 6) + read), "closed");
    // A byte count that is not the rest of the request.
    EXPECT_EQ(Ask(Frame(Bytes({16, 0, 0, 0, 1, 4, 0, 1}))), "closed");
}

TEST_F(ModbusServerTest, OtherUnitsAreNotAnsweredAndTheStreamStaysInStep) {
    const auto socket = Connect();
    // Function 3 here and function 1 below: a reply to either of these would arrive first and fail
    // the comparison, though the transaction number is the same.
    socket->write(Frame(Bytes({3, 0, 0, 0, 1}), 2) + Frame(Bytes({3, 0, 0, 0, 1}), 0));
    EXPECT_EQ(AskOn(*socket, Frame(Bytes({1, 0, 0, 0, 1}))), Bytes({1, 1, 0}));
}

TEST_F(ModbusServerTest, ASilentConnectionIsClosedAfterTheIdleTime) {
    ModbusLimits limits;
    limits.idleMs = 200;
    Listen(limits);
    QStringList reasons;
    // Connected after Listen, which has just replaced the server made in SetUp.
    QObject::connect(server_.get(), &ModbusImageServer::connectionClosed,
                     [&](const QString&, const QString& reason) { reasons << reason; });
    const auto socket = Connect();
    // One byte of a header is not a request, so it does not save the connection from the idle
    // limit.
    socket->write(Bytes({0x12}));
    EXPECT_TRUE(WaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(reasons, QStringList{QStringLiteral("it sent no request for 200 ms")});
    EXPECT_EQ(server_->ConnectionCount(), 0);
}

TEST_F(ModbusServerTest, TheConnectionBeyondTheLimitIsClosedAtOnce) {
    ModbusLimits limits;
    limits.maxConnections = 2;
    Listen(limits);
    const auto first = Connect();
    const auto second = Connect();
    // A client can see itself connected before the server has taken the connection, so the count
    // is awaited before the third one tries.
    ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 2; }));
    const auto third = Connect();
    // The third connection is still established by the system; the refusal shows only as a close
    // without an answer.
    EXPECT_EQ(AskOn(*third, Frame(Bytes({1, 0, 0, 0, 1}))), "closed");
    EXPECT_EQ(AskOn(*first, Frame(Bytes({1, 0, 0, 0, 1}))), Bytes({1, 1, 0}));
    second->disconnectFromHost();
    // The place is free only once the server has noticed the second client leave; a fourth
    // connection made earlier could be turned away.
    ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 1; }));
    const auto fourth = Connect();
    EXPECT_EQ(AskOn(*fourth, Frame(Bytes({1, 0, 0, 0, 1}))), Bytes({1, 1, 0}));
}

}  // namespace
}  // namespace vornlet
