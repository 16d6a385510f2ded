// The monitor's poll: the blocks of ImagePoll asked one after the other, each on the answer
// to the one before; a failed or late answer, or a closed connection, loses the controller.
#include "net/monitor/ControllerMonitor.h"

#include <QModbusReply>
#include <QVariant>

namespace vornlet {

namespace {

// A table outside the three cases gives Invalid, which names no readable register type.
QModbusDataUnit::RegisterType TypeOf(ModbusTable table) {
    switch (table) {
        case ModbusTable::Coils:
            return QModbusDataUnit::Coils;
        case ModbusTable::HoldingRegisters:
            return QModbusDataUnit::HoldingRegisters;
        case ModbusTable::InputRegisters:
            return QModbusDataUnit::InputRegisters;
    }
    return QModbusDataUnit::Invalid;
}

}  // namespace

ControllerMonitor::ControllerMonitor(const std::vector<std::string>& listing,
                                     std::vector<std::string> rows, std::vector<RungRows> rungs,
                                     QString host, quint16 port, int pollMs, QObject* parent)
    : QObject(parent),
      images_(listing, std::move(rows), std::move(rungs)),
      host_(std::move(host)),
      port_(port) {
    client_.setConnectionParameter(QModbusDevice::NetworkAddressParameter, host_);
    client_.setConnectionParameter(QModbusDevice::NetworkPortParameter, static_cast<int>(port_));
    client_.setTimeout(kReplyTimeoutMs);
    // With no retries, one request unanswered for kReplyTimeoutMs already ends in an error, and so
    // in Lose.
    client_.setNumberOfRetries(0);
    pollClock_.setInterval(pollMs);
    reconnectClock_.setInterval(kReconnectMs);
    connectTimer_.setInterval(kConnectTimeoutMs);
    connectTimer_.setSingleShot(true);
    connect(&pollClock_, &QTimer::timeout, this, &ControllerMonitor::Poll);
    connect(&reconnectClock_, &QTimer::timeout, this, &ControllerMonitor::Reconnect);
    connect(&connectTimer_, &QTimer::timeout, this, [this] {
        if (client_.state() != QModbusDevice::ConnectedState) {
            // Lose comes before the disconnect: closing brings StateChanged and a second Lose,
            // which keeps the reason told first.
            Lose(QStringLiteral("no answer"));
            client_.disconnectDevice();
        }
    });
    connect(&client_, &QModbusDevice::stateChanged, this, &ControllerMonitor::StateChanged);
}

ControllerMonitor::~ControllerMonitor() {
    // The client goes after the clocks; nothing it says on its way out is heard.
    QObject::disconnect(&client_, nullptr, this, nullptr);
}

// The poll clock may tick before there is a connection, since Poll returns until then. The first
// attempt is made here at once instead of after kReconnectMs.
void ControllerMonitor::Start() {
    pollClock_.start();
    Reconnect();
}

void ControllerMonitor::Reconnect() {
    // An attempt under way, an open connection or one still closing is left alone; a later tick of
    // the reconnect clock tries again.
    if (client_.state() != QModbusDevice::UnconnectedState)
        return;
    connectTimer_.start();
    if (!client_.connectDevice())
        Lose(client_.errorString());
}

void ControllerMonitor::StateChanged(QModbusDevice::State state) {
    if (state == QModbusDevice::ConnectedState) {
        connectTimer_.stop();
        reconnectClock_.stop();
        // The first poll goes out on connecting, without waiting for the poll clock. The link
        // stays as it was until that poll is complete.
        Poll();
    } else if (state == QModbusDevice::UnconnectedState) {
        const QString why = client_.error() != QModbusDevice::NoError
                                ? client_.errorString()
                                : QStringLiteral("the connection closed");
        Lose(why);
    }
}

// Can run several times for one loss. Raising the serial makes replies still under way stale: one
// asked under serial 5 finds 6 and is dropped in Answered. The images and inputs_ keep their last
// values.
void ControllerMonitor::Lose(const QString& why) {
    poll_.reset();
    program_.reset();
    ++pollSerial_;
    connectTimer_.stop();
    // The first reason is the one to tell; the closing of the connection follows from it.
    if (link_ != Link::Lost)
        reason_ = why.isEmpty() ? QStringLiteral("the connection closed") : why;
    // A clock already running is not started again, so repeated losses do not push the next
    // attempt back.
    if (!reconnectClock_.isActive())
        reconnectClock_.start();
    SetLink(Link::Lost);
}

void ControllerMonitor::SetLink(Link link) {
    if (link == link_)
        return;
    link_ = link;
    emit linkChanged();
}

void ControllerMonitor::Poll() {
    // A tick during a poll is skipped, not queued: with pollMs 100 and a poll of 250 ms, the ticks
    // at 100 and 200 do nothing and the next poll starts at 300.
    if (poll_ || client_.state() != QModbusDevice::ConnectedState)
        return;
    poll_.emplace();
    ++pollSerial_;
    writtenSinceAsked_.clear();
    Ask();
}

void ControllerMonitor::Ask() {
    // Next is dereferenced unchecked because Ask runs only for a fresh poll or one that is not yet
    // Complete.
    const ModbusBlock& block = *poll_->Next();
    QModbusReply* reply = client_.sendReadRequest(
        QModbusDataUnit(TypeOf(block.table), block.first, static_cast<quint16>(block.count)),
        kUnit);
    if (reply == nullptr) {
        Lose(client_.errorString());
        return;
    }
    const quint64 serial = pollSerial_;
    // A reply that has finished already will not signal again, so it is taken here; otherwise the
    // poll would stay in flight and block every later tick.
    if (reply->isFinished()) {
        Answered(reply, serial);
        return;
    }
    connect(reply, &QModbusReply::finished, this,
            [this, reply, serial] { Answered(reply, serial); });
}

void ControllerMonitor::Answered(QModbusReply* reply, quint64 poll) {
    // Marked for deletion before the stale check, so dropped replies are freed too. The deletion
    // waits for the event loop, and the reply can still be read below.
    reply->deleteLater();
    if (poll != pollSerial_ || !poll_)
        return;
    if (reply->error() != QModbusDevice::NoError) {
        Lose(reply->errorString());
        // A controller that stopped answering gets a fresh connection; not from within the
        // client's own signal.
        QMetaObject::invokeMethod(&client_, &QModbusTcpClient::disconnectDevice,
                                  Qt::QueuedConnection);
        return;
    }
    const QList<quint16> values = reply->result().values();
    if (!poll_->Take(std::vector<uint16_t>(values.begin(), values.end()))) {
        Lose(QStringLiteral("an answer of the wrong size"));
        QMetaObject::invokeMethod(&client_, &QModbusTcpClient::disconnectDevice,
                                  Qt::QueuedConnection);
        return;
    }
    if (poll_->Complete()) {
        const DeviceImage image = poll_->Image();
        // The image and the program are taken out before the poll is reset. With poll_ empty
        // before Finish, an input written from a slot of imageTaken does not count as written
        // during this poll.
        program_ = poll_->Program();
        poll_.reset();
        Finish(image);
    } else {
        Ask();
    }
}

void ControllerMonitor::Finish(const DeviceImage& image) {
    for (int n = 0; n < kDeviceCount; ++n)
        inputs_.set(static_cast<size_t>(n), image.Bit(DeviceType::X, n));
    // Applied over the answer, so a fresh write does not flicker back: if X3 is set on while the
    // poll runs and the answer still says off, InputOn(3) stays on until a later poll tells.
    for (const auto& [n, on] : writtenSinceAsked_)
        inputs_.set(static_cast<size_t>(n), on);
    images_.Take(image);
    SetLink(Link::Monitoring);
    emit imageTaken();
}

// InputOn shows the new state at once, before the controller answers. n must lie in 0 to
// kDeviceCount - 1, as the bitset throws beyond it.
void ControllerMonitor::SetInput(int n, bool on) {
    images_.MarkForced(n);
    inputs_.set(static_cast<size_t>(n), on);
    if (poll_)
        writtenSinceAsked_[n] = on;
    Write(QModbusDataUnit(QModbusDataUnit::Coils, InputCoil(n),
                          QList<quint16>{static_cast<quint16>(on ? 1 : 0)}),
          QString::fromLatin1(OperandText({DeviceType::X, n})));
}

// The register carries the bit pattern, so -1 goes out as 65535. Nothing is noted locally; a later
// poll brings the value back.
void ControllerMonitor::SetRegister(int n, int16_t value) {
    Write(QModbusDataUnit(QModbusDataUnit::HoldingRegisters, DataRegister(n),
                          QList<quint16>{static_cast<quint16>(value)}),
          QString::fromLatin1(OperandText({DeviceType::D, n})));
}

// A failed write is only reported through writeFailed; it leaves the link and the poll in flight
// alone. Without a connection the signal comes before this call returns.
void ControllerMonitor::Write(const QModbusDataUnit& unit, const QString& what) {
    QModbusReply* reply = client_.state() == QModbusDevice::ConnectedState
                              ? client_.sendWriteRequest(unit, kUnit)
                              : nullptr;
    if (reply == nullptr) {
        emit writeFailed(QStringLiteral("%1 not written: the controller is lost").arg(what));
        return;
    }
    const auto done = [this, reply, what] {
        reply->deleteLater();
        if (reply->error() != QModbusDevice::NoError)
            emit writeFailed(QStringLiteral("%1 not written: %2").arg(what, reply->errorString()));
    };
    if (reply->isFinished()) {
        done();
    } else {
        connect(reply, &QModbusReply::finished, this, done);
    }
}

}  // namespace vornlet
