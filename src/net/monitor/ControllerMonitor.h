// A running controller watched over Modbus TCP: its device image and the program it says it
// runs polled on a clock, one poll in flight at a time, its inputs and registers written from
// the desk, and a lost controller reconnected on a clock of its own. Nothing waits: every step
// runs on a reply's or a timer's signal, so the window that shows the images stays live.
#pragma once

#include <QModbusTcpClient>
#include <QObject>
#include <QTimer>
#include <bitset>
#include <map>
#include <optional>

#include "core/live/LiveSource.h"
#include "core/plc/ModbusMap.h"
#include "core/transfer/NetworkDefaults.h"

namespace vornlet {

class ControllerMonitor : public QObject, public LiveSource {
    Q_OBJECT

public:
    enum class Link { Connecting, Monitoring, Lost };

    static constexpr int kReplyTimeoutMs = kMonitorReplyMs;
    static constexpr int kConnectTimeoutMs = kMonitorConnectMs;
    static constexpr int kReconnectMs = kMonitorReconnectMs;
    // The unit identifier vornlet-plc answers to.
    static constexpr int kUnit = 1;

    // listing, rows and rungs: the diagram as compiled, whose power flow the images show;
    // pollMs: the time from one poll's start to the next.
    ControllerMonitor(const std::vector<std::string>& listing, std::vector<std::string> rows,
                      std::vector<RungRows> rungs, QString host, quint16 port, int pollMs,
                      QObject* parent = nullptr);
    ~ControllerMonitor() override;

    // Connects and polls from now on; linkChanged and imageTaken tell what happens.
    void Start();

    Link State() const { return link_; }
    // Why the controller was lost last.
    const QString& Reason() const { return reason_; }
    const QString& Host() const { return host_; }
    // The program the controller said it runs in the last poll; nothing while it is lost or
    // before the first poll.
    const std::optional<ProgramStamp>& Program() const { return program_; }
    quint16 Port() const { return port_; }

    LiveImages& Images() override { return images_; }
    // The input as the controller's coil holds it, or as written since the last poll asked.
    bool InputOn(int n) const override { return inputs_.test(static_cast<size_t>(n)); }
    // Writes the input's coil; the next poll shows what the controller made of it.
    void SetInput(int n, bool on) override;
    // Writes the register's holding register.
    void SetRegister(int n, int16_t value) override;

signals:
    // A poll is complete: the images and Program show it.
    void imageTaken();
    // Connecting, monitoring or lost.
    void linkChanged();
    // A write from the desk did not reach the controller, and why.
    void writeFailed(const QString& why);

private:
    void Poll();
    void Ask();
    void Answered(QModbusReply* reply, quint64 poll);
    void Finish(const DeviceImage& image);
    void Lose(const QString& why);
    void Reconnect();
    void StateChanged(QModbusDevice::State state);
    void Write(const QModbusDataUnit& unit, const QString& what);
    void SetLink(Link link);

    LiveImages images_;
    QString host_;
    quint16 port_;
    QModbusTcpClient client_;
    QTimer pollClock_;
    QTimer reconnectClock_;
    QTimer connectTimer_;
    std::optional<ImagePoll> poll_;  // the poll in flight
    quint64 pollSerial_ = 0;         // replies of an abandoned poll are ignored
    std::bitset<kDeviceCount> inputs_;
    // Inputs written after the poll in flight asked for the coils: its answer predates them.
    std::map<int, bool> writtenSinceAsked_;
    std::optional<ProgramStamp> program_;
    Link link_ = Link::Connecting;
    QString reason_;
};

}  // namespace vornlet
