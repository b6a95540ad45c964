/*
 * Builds NMEA test logs and runs gpsfake, with the gpsd it starts, on a loopback port of its own
 * for one test; it also holds two scope guards, one that sets an environment variable and one that
 * captures stderr. NmeaLog produces the bytes that Start writes into the object's temporary folder
 * before it picks a free port, launches gpsfake in a session of its own and polls the port until
 * gpsd accepts a connection. The destructor signals that session's process group, so gpsd ends
 * with gpsfake. Address and Output mean something only after Start: until then the port is 0 and
 * there is no process.
 */
#include "CGpsFake.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// The checksum is the XOR of every byte between '$' and '*', as two uppercase hex digits; a sum of
// 0x0A becomes "0A" through rightJustified.
QByteArray Sentence(const QByteArray& body) {
    unsigned char sum = 0;
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// "4807.0100,N" from 48.11683333.
QByteArray Angle(double value, int degreeDigits, char positive, char negative) {
    // The sign is carried only by the hemisphere letter. For 48.11683333: degrees 48, minutes
    // 0.11683333 × 60 = 7.0100, padded to "07.0100", giving "4807.0100,N".
    const double magnitude = std::fabs(value);
    const int degrees = int(magnitude);
    const double minutes = (magnitude - degrees) * 60.0;
    return QByteArray::number(degrees).rightJustified(degreeDigits, '0') +
           QByteArray::number(minutes, 'f', 4).rightJustified(7, '0') + ',' +
           (value < 0 ? negative : positive);
}

// These folders are searched when a program is not on the search path, and they are also appended
// to gpsfake's PATH in Start.
const char* const kSbin[] = {"/usr/sbin", "/usr/local/sbin", "/sbin"};

// Returns the search path hit first, then one of the system folders, or an empty string when
// neither has the program.
QString FindProgram(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
        QStringList folders;
        for (const char* folder : kSbin) {
            folders << QString::fromLatin1(folder);
        }
        path = QStandardPaths::findExecutable(name, folders);
    }
    return path;
}

} // namespace

// Each fix makes one cycle stamped 12:00:SS, with the seconds counting from 0. A cycle without a
// fix has GGA quality 0 with no position, GSA mode 1 and RMC status V; with a fix they are quality
// 1, mode 3 and status A. The three GSV sentences are the same in every cycle.
QByteArray NmeaLog(const std::vector<CNmeaFix>& fixes) {
    QByteArray log;
    int second = 0;
    for (const CNmeaFix& f : fixes) {
        // For the sixth fix, second is 5, giving "120005.00".
        const QByteArray time = "1200" + QByteArray::number(second).rightJustified(2, '0') + ".00";
        ++second;
        const QByteArray lat = Angle(f.lat, 2, 'N', 'S');
        const QByteArray lon = Angle(f.lon, 3, 'E', 'W');
        if (f.fix) {
            log += Sentence("GPGGA," + time + ',' + lat + ',' + lon + ",1,08,0.9,545.4,M,46.9,M,,");
            log += Sentence("GPGSA,A,3,04,05,09,12,17,24,25,29,,,,,1.8,0.9,1.5");
        } else {
            log += Sentence("GPGGA," + time + ",,,,,0,00,,,M,,M,,");
            log += Sentence("GPGSA,A,1,,,,,,,,,,,,,,,");
        }
        log += Sentence("GPGSV,3,1,09,04,45,120,40,05,30,060,38,09,60,200,42,12,20,300,35");
        log += Sentence("GPGSV,3,2,09,17,50,010,41,24,15,250,30,25,70,150,44,29,10,330,28");
        log += Sentence("GPGSV,3,3,09,31,05,100,");
        if (f.fix) {
            log += Sentence("GPRMC," + time + ",A," + lat + ',' + lon + ",0.0,0.0,010124,,");
        } else {
            log += Sentence("GPRMC," + time + ",V,,,,,,,010124,,");
        }
    }
    return log;
}

CGpsFake::CGpsFake() = default;

CGpsFake::~CGpsFake() {
    // Only a process that was started and is still running is signalled; the negative id addresses
    // the whole group that setsid created in Start.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // gpsfake runs in a process group of its own with the gpsd it started; end both.
        const pid_t group = pid_t(m_process->processId());
        ::kill(-group, SIGTERM);
        // SIGTERM gets up to 10 s; after that the group is killed and waited on for another 5 s.
        if (!m_process->waitForFinished(10000)) {
            ::kill(-group, SIGKILL);
            m_process->waitForFinished(5000);
        }
    }
}

bool CGpsFake::Available() {
    return !FindProgram(QStringLiteral("gpsfake")).isEmpty() &&
           !FindProgram(QStringLiteral("gpsd")).isEmpty();
}

// Port 0 lets the system choose a port. The listener closes when server goes out of scope, so the
// port is only free at that moment. A result of 0 means listen failed, and Start treats it as
// failure.
int CGpsFake::FreePort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return server.serverPort();
}

bool CGpsFake::Start(const QByteArray& nmea) {
    const QString log = m_dir.filePath(QStringLiteral("receiver.nmea"));
    QFile file(log);
    // A short write counts as failure, so gpsfake never replays a truncated log.
    if (!file.open(QIODevice::WriteOnly) || file.write(nmea) != nmea.size()) {
        return false;
    }
    file.close();
    m_port = FreePort();
    if (m_port == 0) {
        return false;
    }
    m_process = std::make_unique<QProcess>();
    // Merged channels let Output return gpsfake's and gpsd's diagnostics together.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // gpsfake looks for gpsd on the search path, which may lack the system folders.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString path = env.value(QStringLiteral("PATH"));
    for (const char* folder : kSbin) {
        path += u':' + QString::fromLatin1(folder);
    }
    env.insert(QStringLiteral("PATH"), path);
    m_process->setProcessEnvironment(env);
    // setsid runs in the child before exec, making its process id its group id, which the
    // destructor relies on when it signals -group.
    m_process->setChildProcessModifier([] { ::setsid(); });
    // A sentence every 20 ms: a receiver cycle of six sentences about eight times a second.
    m_process->start(FindProgram(QStringLiteral("gpsfake")),
                     {QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("0.02"),
                      QStringLiteral("-P"), QString::number(m_port), log});
    if (!m_process->waitForStarted(10000)) {
        return false;
    }
    // gpsfake starts gpsd and replays the log once the first client is there.
    QDeadlineTimer deadline(30000);
    // Each probe waits up to 1 s, with a 100 ms pause between probes. The loop gives up early if
    // gpsfake exits, and after 30 s in all.
    while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(1000)) {
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

QString CGpsFake::Address() const {
    // Before Start, or after a failed FreePort, this gives port 0.
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString CGpsFake::Output() const {
    // readAll consumes what it reads, so each call returns only the output produced since the
    // previous call.
    return m_process ? QString::fromLocal8Bit(m_process->readAll()) : QString();
}

// Only the pointer to name is kept, so the string must outlive the object.
CScopedEnv::CScopedEnv(const char* name, const QByteArray& value)
    : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    qputenv(name, value);
}

CScopedEnv::~CScopedEnv() {
    // A variable that was not set before is unset again rather than left holding an empty value.
    if (m_had) {
        qputenv(m_name, m_old);
    } else {
        qunsetenv(m_name);
    }
}

CStderrText::CStderrText() : m_path(m_dir.filePath(QStringLiteral("stderr.txt"))) {
    // Flushing first sends output buffered before the redirect to the real stderr.
    std::fflush(stderr);
    const int file =
        ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file >= 0) {
        // The original descriptor 2 is saved. After dup2 the file is reachable through descriptor
        // 2, so its own descriptor can be closed. If open fails, nothing is redirected and m_saved
        // stays -1.
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
}

CStderrText::~CStderrText() {
    // Restores stderr even if Text was never called.
    Text();
}

QString CStderrText::Text() {
    // Only the first call restores stderr; later calls just read the file again. The flush puts
    // buffered text into the file before descriptor 2 is switched back.
    if (m_saved >= 0) {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QFile file(m_path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
