// vornlet-plc: the soft controller. Takes the programs that Send transmits on its program
// port, runs them scan by scan, and serves its devices over Modbus TCP.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "plc/SoftPlc.h"

namespace {

void Print(FILE* stream, const QString& line) {
    std::fprintf(stream, "vornlet-plc: %s\n", line.toLatin1().constData());
    std::fflush(stream);
}

bool ParsePort(const QString& text, quint16& port) {
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    port = static_cast<quint16>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vornlet-plc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORNLET_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The Vornlet soft controller: runs the statement lists that Send transmits and serves "
        "its devices over Modbus TCP. Port 0 lets the system pick a free port."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("Address to listen on (127.0.0.1)."),
                                  QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Program port (5001)."),
                                  QStringLiteral("PORT"), QStringLiteral("5001"));
    const QCommandLineOption modbusPort(QStringLiteral("modbus-port"),
                                        QStringLiteral("Modbus TCP port (1502)."),
                                        QStringLiteral("PORT"), QStringLiteral("1502"));
    const QCommandLineOption scanMs(QStringLiteral("scan-ms"),
                                    QStringLiteral("Length of one scan in milliseconds (100)."),
                                    QStringLiteral("MS"), QStringLiteral("100"));
    parser.addOptions({host, port, modbusPort, scanMs});
    // Limits in milliseconds, for tests that cannot wait the real ones out.
    const QCommandLineOption modbusIdleMs(QStringLiteral("modbus-idle-ms"), QString(),
                                          QStringLiteral("MS"));
    const QCommandLineOption programStallMs(QStringLiteral("program-stall-ms"), QString(),
                                            QStringLiteral("MS"));
    const QCommandLineOption programDeadlineMs(QStringLiteral("program-deadline-ms"), QString(),
                                               QStringLiteral("MS"));
    const QCommandLineOption statisticsMs(QStringLiteral("statistics-ms"), QString(),
                                          QStringLiteral("MS"));
    for (QCommandLineOption option :
         {modbusIdleMs, programStallMs, programDeadlineMs, statisticsMs}) {
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.process(application);

    vornlet::SoftPlcSettings settings;
    settings.host = parser.value(host);
    bool scanOk = false;
    settings.scanMs = parser.value(scanMs).toInt(&scanOk);
    if (!ParsePort(parser.value(port), settings.port) ||
        !ParsePort(parser.value(modbusPort), settings.modbusPort) || !scanOk ||
        settings.scanMs < 1) {
        Print(stderr, QStringLiteral("bad option value (see vornlet-plc --help)"));
        return 2;
    }
    const auto limit = [&parser](const QCommandLineOption& option, int& value) {
        if (!parser.isSet(option))
            return true;
        bool ok = false;
        const int given = parser.value(option).toInt(&ok);
        if (!ok || given < 1)
            return false;
        value = given;
        return true;
    };
    if (!limit(modbusIdleMs, settings.modbus.idleMs) ||
        !limit(programStallMs, settings.programPort.stallMs) ||
        !limit(programDeadlineMs, settings.programPort.deadlineMs) ||
        !limit(statisticsMs, settings.statisticsMs)) {
        Print(stderr, QStringLiteral("bad option value (see vornlet-plc --help)"));
        return 2;
    }
    vornlet::SoftPlc plc(settings);
    QObject::connect(&plc, &vornlet::SoftPlc::logLine,
                     [](const QString& line) { Print(stdout, line); });
    QString error;
    if (!plc.Start(error)) {
        Print(stderr, error);
        return 1;
    }
    Print(stdout, QStringLiteral("listening on %1 port %2 for programs, Modbus TCP on port %3, "
                                 "scans of %4 ms")
                      .arg(settings.host)
                      .arg(plc.ProgramPort())
                      .arg(plc.ModbusPort())
                      .arg(settings.scanMs));
    return QCoreApplication::exec();
}
