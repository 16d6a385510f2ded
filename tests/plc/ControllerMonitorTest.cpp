// The editor's monitor against real peers on ports the system picks: the controller's own
// Modbus server with a published image, and a peer that takes the connection and never answers.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "EventWait.h"
#include "net/monitor/ControllerMonitor.h"
#include "net/plc/ModbusImageServer.h"

namespace vornlet {
namespace {

using Link = ControllerMonitor::Link;

void SetBit(DeviceImage& image, DeviceType type, int n) {
    image.bits[static_cast<size_t>(BitIndex({type, n}))] = 1;
}

void SetWord(DeviceImage& image, DeviceType type, int n, int16_t value) {
    image.words[static_cast<size_t>(WordIndex({type, n}))] = value;
}

TEST(ControllerMonitorTest, ReadsTheWholeImageAndWritesInputsAndRegisters) {
    ModbusImageServer server;
    QString error;
    ASSERT_TRUE(server.Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();
    DeviceImage published;
    SetBit(published, DeviceType::Y, 0);
    SetBit(published, DeviceType::M, 10);
    SetBit(published, DeviceType::S, 255);
    SetBit(published, DeviceType::T, 4);
    SetBit(published, DeviceType::C, 255);
    SetWord(published, DeviceType::D, 0, -7);
    SetWord(published, DeviceType::D, 200, 1234);
    SetWord(published, DeviceType::T, 5, 77);
    SetWord(published, DeviceType::C, 3, -5);
    SetWord(published, DeviceType::C, 255, 32767);
    server.Publish(published);
    std::vector<std::pair<int, bool>> inputs;
    std::vector<std::pair<int, int>> registers;
    QObject::connect(&server, &ModbusImageServer::inputWritten,
                     [&](int n, bool on) { inputs.emplace_back(n, on); });
    QObject::connect(&server, &ModbusImageServer::registerWritten,
                     [&](int n, qint16 value) { registers.emplace_back(n, value); });

    auto owned = std::make_unique<ControllerMonitor>(
        std::vector<std::string>{"END"}, std::vector<std::string>{}, std::vector<RungRows>{},
        QStringLiteral("127.0.0.1"), server.Port(), 20);
    ControllerMonitor& monitor = *owned;
    int taken = 0;
    QObject::connect(&monitor, &ControllerMonitor::imageTaken, [&] { ++taken; });
    EXPECT_EQ(monitor.State(), Link::Connecting);
    monitor.Start();
    ASSERT_TRUE(WaitFor([&] { return taken >= 1; }));
    EXPECT_EQ(monitor.State(), Link::Monitoring);
    const DeviceImage& shown = monitor.Images().Image();
    EXPECT_EQ(shown.bits, published.bits);  // the inputs too: none written yet
    EXPECT_EQ(shown.words, published.words);

    monitor.SetInput(3, true);
    EXPECT_TRUE(monitor.InputOn(3));  // before any poll shows it
    EXPECT_TRUE(monitor.Images().Forced(3));
    ASSERT_TRUE(WaitFor([&] { return !inputs.empty(); }));
    EXPECT_EQ(inputs, (std::vector<std::pair<int, bool>>{{3, true}}));
    EXPECT_TRUE(WaitFor([&] { return monitor.Images().Image().Bit(DeviceType::X, 3); }));

    monitor.SetRegister(7, -2);
    ASSERT_TRUE(WaitFor([&] { return !registers.empty(); }));
    EXPECT_EQ(registers, (std::vector<std::pair<int, int>>{{7, -2}}));
    EXPECT_TRUE(WaitFor([&] { return monitor.Images().Image().Word(DeviceType::D, 7) == -2; }));

    // The server frees a client's buffer when it hears the client leave.
    owned.reset();
    EXPECT_TRUE(WaitFor([&] { return server.findChildren<QTcpSocket*>().isEmpty(); }));
}

// The program registers are read with every poll: what the server publishes shows in the
// next poll, with no new connection.
TEST(ControllerMonitorTest, EveryPollReadsTheProgramTheControllerRuns) {
    ModbusImageServer server;
    QString error;
    ASSERT_TRUE(server.Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();
    auto owned = std::make_unique<ControllerMonitor>(
        std::vector<std::string>{"END"}, std::vector<std::string>{}, std::vector<RungRows>{},
        QStringLiteral("127.0.0.1"), server.Port(), 20);
    ControllerMonitor& monitor = *owned;
    EXPECT_EQ(monitor.Program(), std::nullopt);
    monitor.Start();
    ASSERT_TRUE(WaitFor([&] { return monitor.Program().has_value(); }));
    EXPECT_EQ(*monitor.Program(), ProgramStamp{});
    const ProgramStamp stamps[] = {{3, 0x608fc59cu}, {70000, 0xcbf43926u}, {}};
    for (const ProgramStamp& stamp : stamps) {
        server.PublishProgram(stamp);
        EXPECT_TRUE(WaitFor([&] { return monitor.Program() == stamp; })) << stamp.lines;
    }
    EXPECT_EQ(monitor.State(), Link::Monitoring);

    owned.reset();
    EXPECT_TRUE(WaitFor([&] { return server.findChildren<QTcpSocket*>().isEmpty(); }));
}

// A controller that takes the connection and then says nothing is lost once its reply is
// late, and the monitor connects again on its own.
TEST(ControllerMonitorTest, APeerThatStopsAnsweringIsLostAndTriedAgain) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* peer = silent.nextPendingConnection()) {
            peer->setParent(&silent);
            ++connections;
        }
    });
    ControllerMonitor monitor({"END"}, {}, {}, QStringLiteral("127.0.0.1"), silent.serverPort(),
                              20);
    int taken = 0;
    int changes = 0;
    QObject::connect(&monitor, &ControllerMonitor::imageTaken, [&] { ++taken; });
    QObject::connect(&monitor, &ControllerMonitor::linkChanged, [&] { ++changes; });
    monitor.Start();
    ASSERT_TRUE(WaitFor([&] { return connections == 1; }));
    ASSERT_TRUE(WaitFor([&] { return monitor.State() == Link::Lost; }));
    EXPECT_EQ(changes, 1);  // from connecting straight to lost: no poll was ever answered
    EXPECT_TRUE(WaitFor([&] { return connections == 2; }));
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(monitor.Program(), std::nullopt);
}

}  // namespace
}  // namespace vornlet
