// The measurement archive: what counts as the same run or record, files it
// refuses and leaves alone, the step from the first schema, a program killed
// in the middle of an import, and two programs importing into one
// PostgreSQL server at once (a real server, started here).
#include "archive/archive.h"
#include "archive/archivequeue.h"
#include "files/measurementfile.h"
#include "files/measurementreader.h"
#include "files/recordexport.h"
#include "files/xlswriter.h"
#include "files/xlsxwriter.h"
#include "measurement/instrumentclock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <limits>

#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(VANTREL_BINARY_DIR "/vantrel-cli");

LoggerRunData makeRun(int number, const QDateTime &start, int interval, int samples, float base)
{
    LoggerRunData run;
    run.number = number;
    run.start = start;
    run.hasStartBytes = start.isValid();
    run.intervalSeconds = interval;
    for (int i = 0; i < samples; ++i)
        run.samples << base + 0.1f * float(i % 50);
    return run;
}

const QDateTime kDay = InstrumentClock::at(QDate(2026, 3, 2), QTime(9, 0));

// Three runs of the Logger with serial 24030117.
LoggerData threeRuns()
{
    LoggerData d;
    d.instrument.model = QStringLiteral("QX101");
    d.instrument.serialNumber = 24030117;
    for (int i = 0; i < 3; ++i)
        d.runs << makeRun(i + 1, kDay.addDays(i), 10, 606, 100.0f * float(i + 1));
    return d;
}

MeterData twoRecords();

// What an instrument's memory may hold in its floats (the page shows it).
MeterData oddRecords()
{
    MeterData d = twoRecords();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    d.records[0] = MeterReading{nan, inf, -inf, nan, 0.0f, -1.0f};
    d.records[1].energy = nan;
    return d;
}

MeterData twoRecords()
{
    MeterData d;
    d.instrument.model = QStringLiteral("QX102");
    d.instrument.serialNumber = 23110042;
    d.unit = 1;
    d.decimals = 2;
    d.records << MeterReading{1.5f, 2.5f, 0.5f, 1.25f, 30.0f, 20.0f}
              << MeterReading{3.5f, 4.5f, 2.5f, 3.25f, 60.0f, 20.0f};
    d.numbers << 1 << 2;
    return d;
}

Measurement ofLogger(const LoggerData &d)
{
    Measurement m;
    m.family = Measurement::Family::Logger;
    m.logger = d;
    return m;
}

// The runs as a file of this format holds them, read back.
Measurement readBack(const LoggerData &d, const QByteArray &format)
{
    QString why;
    const QByteArray bytes = format == "csv"    ? LoggerFiles::csv(d)
                             : format == "json" ? LoggerFiles::json(d)
                             : format == "xls"
                                 ? XlsWriter::toBytes(LoggerFiles::workbook(d))
                                 : XlsxWriter::toBytes(LoggerFiles::workbook(d, true), &why);
    Measurement m;
    if (!MeasurementReader::readBytes(bytes, MeasurementReader::kindOf(bytes, "a." + format), &m,
                                      &why))
        qWarning() << why;
    return m;
}

Measurement ofMeter(const MeterData &d)
{
    Measurement m;
    m.family = Measurement::Family::Meter;
    m.meter = d;
    return m;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first value of a query on the file, read by a connection of its own.
QVariant value(const QString &path, const QString &sql)
{
    const QString name = QStringLiteral("count");
    QVariant v;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                v = q.value(0);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return v;
}

int count(const QString &path, const QString &sql)
{
    const QVariant v = value(path, sql);
    return v.isValid() ? v.toInt() : -1;
}

QString text(const QString &path, const QString &sql)
{
    return value(path, sql).toString();
}

bool exec(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("raw");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &s : statements) {
            if (ok && !q.exec(s)) {
                qWarning() << s << q.lastError().text();
                ok = false;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool writeMeasurement(const QString &path, const LoggerData &data)
{
    QFile f(path);
    const QByteArray json = MeasurementFile::toJson(data);
    return f.open(QIODevice::WriteOnly) && f.write(json) == json.size();
}

// A PostgreSQL server of its own in a temporary folder, on a Unix socket in
// that folder only. The server refuses to run as root: then it runs as
// nobody, in a folder nobody owns.
class PgServer
{
public:
    ~PgServer() { stop(); }

    // False with the reason when the server cannot be had; missing says
    // whether that is because its programs are not installed.
    bool start(QString *why, bool *missing)
    {
        *missing = false;
        const QStringList versions =
            QDir(QStringLiteral("/usr/lib/postgresql"))
                .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
        for (const QString &v : versions) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
            if (QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable()) {
                m_bin = bin;
                break;
            }
        }
        if (m_bin.isEmpty()) {
            *missing = true;
            *why = QStringLiteral("the PostgreSQL server is not installed (/usr/lib/postgresql/*/"
                                  "bin; scripts/setup.sh installs it)");
            return false;
        }
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
            *missing = true;
            *why = QStringLiteral("Qt's PostgreSQL driver is not installed (libqt5sql5-psql)");
            return false;
        }
        if (!m_dir.isValid() ||
            !QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner |
                                                     QFileDevice::ReadOther |
                                                     QFileDevice::ExeOther)) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        m_data = m_dir.filePath(QStringLiteral("data"));
        m_socket = m_dir.filePath(QStringLiteral("socket"));
        QDir().mkpath(m_data);
        QDir().mkpath(m_socket);
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(qPrintable(m_data), nobody->pw_uid, nobody->pw_gid) != 0 ||
                ::chown(qPrintable(m_socket), nobody->pw_uid, nobody->pw_gid) != 0 ||
                ::chown(qPrintable(m_dir.path()), nobody->pw_uid, nobody->pw_gid) != 0) {
                *why = QStringLiteral("the server's folder cannot be given to nobody");
                return false;
            }
            m_asUser = true;
        }
        if (!run(QStringLiteral("initdb"),
                 {"-D", m_data, "-A", "trust", "-U", "vantrel", "--no-sync", "-E", "UTF8",
                  "--locale=C"},
                 why))
            return false;
        return resume(why);
    }

    // Starts the server again after stop(), on the same data.
    bool resume(QString *why)
    {
        if (!run(QStringLiteral("pg_ctl"),
                 {"-D", m_data, "-l", m_dir.filePath(QStringLiteral("log")), "-w", "-t", "120",
                  "-o", QStringLiteral("-k %1 -c listen_addresses= -p 54329 -F").arg(m_socket),
                  "start"},
                 why)) {
            *why += QString::fromUtf8(fileBytes(m_dir.filePath(QStringLiteral("log"))));
            return false;
        }
        m_running = true;
        return true;
    }

    void stop()
    {
        if (!m_running)
            return;
        QString ignored;
        run(QStringLiteral("pg_ctl"), {"-D", m_data, "-m", "immediate", "-w", "stop"}, &ignored);
        m_running = false;
    }

    QString connection() const
    {
        return QStringLiteral("host=%1 port=54329 user=vantrel dbname=postgres").arg(m_socket);
    }

private:
    bool run(const QString &tool, const QStringList &arguments, QString *why)
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString program = m_bin + QLatin1Char('/') + tool;
        if (m_asUser)
            p.start(QStringLiteral("runuser"),
                    QStringList{"-u", "nobody", "--", program} + arguments);
        else
            p.start(program, arguments);
        if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            *why = QStringLiteral("%1 failed: %2").arg(tool, QString::fromUtf8(p.readAll()));
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_data;
    QString m_socket;
    bool m_asUser = false;
    bool m_running = false;
};

} // namespace

Q_DECLARE_METATYPE(Measurement)

class ArchiveTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanupTestCase()
    {
        for (const QString &mount : qAsConst(m_mounts))
            ::umount2(QFile::encodeName(mount).constData(), MNT_DETACH);
        QFile::setPermissions(path(QStringLiteral("share")), QFileDevice::ReadOwner |
                                                                 QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner);
    }
    void imports_data();
    void imports();
    void refused_data();
    void refused();
    void connections_data();
    void connections();
    void privateFiles_data();
    void privateFiles();
    void migratesFromTheFirstSchema();
    void killedImportLosesNothingCommitted();
    void twoProgramsIntoOneServer();
    void queueWaitsForTheArchive_data();
    void queueWaitsForTheArchive();
    void killedSyncKeepsTheQueue();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QStringList m_mounts;
};

// Each row archives `first`, then `second`, and counts what the second added.
void ArchiveTest::imports_data()
{
    QTest::addColumn<Measurement>("first");
    QTest::addColumn<Measurement>("second");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("known");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("failure"); // of the second, on a disk that is full

    const LoggerData three = threeRuns();
    QTest::newRow("new runs of another instrument are added") << ofLogger(three) << ofLogger([&] {
        LoggerData d = three;
        d.instrument.serialNumber = 24030118;
        return d;
    }()) << 3 << 0 << 6 << QString();
    QTest::newRow("the same memory downloaded again adds nothing")
        << ofLogger(three) << ofLogger(three) << 0 << 3 << 3 << QString();
    QTest::newRow("the same runs renumbered after more were taken are known")
        << ofLogger(three) << ofLogger([&] {
               LoggerData d = three;
               d.runs.prepend(makeRun(1, kDay.addDays(-5), 10, 606, 42.0f));
               for (int i = 1; i < d.runs.size(); ++i)
                   d.runs[i].number = i + 1;
               return d;
           }())
        << 1 << 3 << 4 << QString();
    QTest::newRow("an edited sample makes a new run") << ofLogger(three) << ofLogger([&] {
        LoggerData d = three;
        d.runs[1].samples[300] += 0.5f;
        return d;
    }()) << 1 << 2 << 4 << QString();
    QTest::newRow("the same samples at another start are another run")
        << ofLogger(three) << ofLogger([&] {
               LoggerData d = three;
               d.runs[2].start = d.runs[2].start.addSecs(60);
               return d;
           }())
        << 1 << 2 << 4 << QString();
    QTest::newRow("the same samples at another interval are another run")
        << ofLogger(three) << ofLogger([&] {
               LoggerData d = three;
               d.runs[0].intervalSeconds = 60;
               return d;
           }())
        << 1 << 2 << 4 << QString();
    const LoggerData unnamed = [&] {
        LoggerData d = three;
        d.instrument = InstrumentIdentity(); // a CSV or workbook names none
        return d;
    }();
    // Every file names the instrument: the runs of a download saved in any
    // format and imported are the download's, whichever came first, also
    // from an .xls that kept their samples with one decimal.
    const LoggerData fine = [&] {
        LoggerData d = three;
        for (LoggerRunData &run : d.runs) {
            for (float &v : run.samples)
                v += 0.0123f;
        }
        return d;
    }();
    for (const char *format : {"csv", "json", "xls", "xlsx"}) {
        QTest::addRow("a download, then its %s", format)
            << ofLogger(fine) << readBack(fine, format) << 0 << 3 << 3 << QString();
    }
    QTest::newRow("an .xls, then the download it was saved from")
        << readBack(fine, "xls") << ofLogger(fine) << 0 << 3 << 3 << QString();
    QTest::newRow("runs of a file that names no instrument, twice")
        << ofLogger(unnamed) << ofLogger(unnamed) << 0 << 3 << 3 << QString();
    QTest::newRow("the same Meter records again add nothing")
        << ofMeter(twoRecords()) << ofMeter(twoRecords()) << 0 << 2 << 2 << QString();
    QTest::newRow("a Meter record overwritten with new values is added")
        << ofMeter(twoRecords()) << ofMeter([] {
               MeterData d = twoRecords();
               d.records[1].powerMax = 9.0f;
               return d;
           }())
        << 1 << 1 << 3 << QString();
    QTest::newRow("a Meter record differing only in its duration is another record")
        << ofMeter(twoRecords()) << ofMeter([] {
               MeterData d = twoRecords();
               d.records[1].duration = 25.0f;
               return d;
           }())
        << 1 << 1 << 3 << QString();
    QTest::newRow("Meter records holding NaN and infinity are kept, once")
        << ofMeter(oddRecords()) << ofMeter(oddRecords()) << 0 << 2 << 2 << QString();
    QTest::newRow("a disk full in the middle of an import: none of it, the earlier one whole")
        << ofLogger(three) << ofLogger([&] {
               LoggerData d = three;
               d.instrument.serialNumber = 24030119;
               for (int i = 0; i < 9; ++i)
                   d.runs << makeRun(i + 4, kDay.addDays(i + 3), 10, 606, 5.0f * float(i + 1));
               return d;
           }())
        << 0 << 0 << 3 << "database or disk is full";
}

void ArchiveTest::imports()
{
    QFETCH(Measurement, first);
    QFETCH(Measurement, second);
    QFETCH(int, added);
    QFETCH(int, known);
    QFETCH(int, total);
    QFETCH(QString, failure);

    const QString file = path(QStringLiteral("imports-%1.sqlite").arg(QTest::currentDataTag()));
    Archive archive;
    QString error;
    QVERIFY2(archive.open(file, &error), qPrintable(error));
    Archive::Added a;
    QVERIFY2(archive.importMeasurement(first, QStringLiteral("first"), &a, &error),
             qPrintable(error));
    if (!failure.isEmpty()) {
        // The disk fills: the archive can grow no more.
        qputenv(Archive::MaxPagesSeamVariable, "1");
        const bool reopened = archive.open(file, &error);
        qunsetenv(Archive::MaxPagesSeamVariable);
        QVERIFY2(reopened, qPrintable(error));
    }
    Archive::Added b;
    const bool imported = archive.importMeasurement(second, QStringLiteral("second"), &b, &error);
    QVERIFY2(imported == failure.isEmpty(), qPrintable(error));
    if (!imported) {
        QVERIFY2(error.contains(failure), qPrintable(error));
        QCOMPARE(text(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // Not even its instrument, as this program sees it.
        QList<Archive::Instrument> instruments;
        QVERIFY2(archive.listInstruments(&instruments, &error), qPrintable(error));
        QCOMPARE(instruments.size(), 1);
    }
    const bool logger = first.family == Measurement::Family::Logger;
    QCOMPARE(logger ? b.runsAdded : b.recordsAdded, added);
    QCOMPARE(logger ? b.runsKnown : b.recordsKnown, known);

    QList<Archive::RunEntry> runs;
    QList<Archive::RecordEntry> records;
    QVERIFY(archive.listRuns({}, &runs, &error));
    QVERIFY(archive.listRecords({}, &records, &error));
    QCOMPARE(logger ? runs.size() : records.size(), total);
    if (logger) {
        // What is kept is what came: the samples bit for bit, the figures.
        const Archive::RunEntry &e = runs.first();
        LoggerData back;
        QVERIFY2(archive.loadRun(e.id, &back, &error), qPrintable(error));
        const LoggerRunData &run = back.runs.first();
        const QList<LoggerRunData> all = first.logger.runs + second.logger.runs;
        const auto same = std::find_if(all.begin(), all.end(), [&](const LoggerRunData &r) {
            return r.start == run.start && r.samples == run.samples &&
                   r.intervalSeconds == run.intervalSeconds;
        });
        QVERIFY(same != all.end());
        QCOMPARE(back.instrument.serialNumber, e.serial);
        QCOMPARE(e.samples, run.samples.size());
        QCOMPARE(e.durationSeconds, run.durationSeconds());
        QCOMPARE(e.peak, double(*std::max_element(run.samples.begin(), run.samples.end())));
    } else {
        // Every value as it came, NaN and infinities included.
        const auto values = [](const MeterReading &r) {
            return QVector<float>{r.powerRt, r.powerMax, r.powerMin, r.powerAvg, r.energy,
                                  r.duration};
        };
        for (int i = 0; i < qMin(records.size(), first.meter.records.size()); ++i) {
            const QVector<float> got = values(records.at(i).reading);
            const QVector<float> sent = values(first.meter.records.at(i));
            for (int k = 0; k < sent.size(); ++k)
                QVERIFY2(std::memcmp(&got[k], &sent[k], sizeof(float)) == 0 ||
                             (qIsNaN(got[k]) && qIsNaN(sent[k])),
                         qPrintable(QStringLiteral("record %1 value %2: %3").arg(i).arg(k).arg(got[k])));
        }
    }
}

// A file the archive will not take, and the file as it was after the try.
void ArchiveTest::refused_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("lists"); // opened to be read, refusing imports

    // A sound archive with some pages to damage.
    auto archiveAt = [this](const QString &name) {
        const QString file = path(name);
        Archive a;
        QString error;
        Archive::Added added;
        a.open(file, &error);
        a.importLogger(threeRuns(), QString(), &added, &error);
        return file;
    };
    const QString newer = archiveAt(QStringLiteral("newer.sqlite"));
    exec(newer, {QStringLiteral("UPDATE schema_version SET version = 3")});
    QTest::newRow("an archive of a newer program") << newer << "newer version" << false;

    const QString damaged = archiveAt(QStringLiteral("damaged.sqlite"));
    {
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 4 * 4096);
        f.seek(2 * 4096);
        f.write(QByteArray(4096, '\xAA'));
    }
    QTest::newRow("damaged pages") << damaged << "damaged" << false;

    const QString notes = path(QStringLiteral("notes.sqlite"));
    {
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("run 1 looked fine\n").repeated(300));
    }
    QTest::newRow("a file that is no database") << notes << "not an SQLite database" << false;

    const QString foreign = path(QStringLiteral("foreign.sqlite"));
    exec(foreign, {QStringLiteral("CREATE TABLE notes (text TEXT)"),
                   QStringLiteral("INSERT INTO notes VALUES ('lamp 2')")});
    QTest::newRow("another program's database") << foreign << "another program" << false;

    QTest::newRow("a server that is not running")
        << QStringLiteral("host=%1 port=1 dbname=vantrel").arg(path(QStringLiteral("nowhere")))
        << "Cannot connect to the archive server" << false;
    QTest::newRow("a password in the connection")
        << QStringLiteral("host=db.lab dbname=vantrel password=secret") << "password file" << false;

    // A copy on a read-only share: a file system mounted read-only, or,
    // where nothing can be mounted (not root), a file and folder without
    // write permission.
    const QString share = path(QStringLiteral("share"));
    QVERIFY(QDir().mkpath(share));
    const bool mounted =
        ::mount("tmpfs", QFile::encodeName(share).constData(), "tmpfs", 0, "size=1m") == 0;
    if (mounted)
        m_mounts << share;
    const QString copy = archiveAt(QStringLiteral("share/archive.sqlite"));
    if (mounted) {
        QVERIFY(::mount("tmpfs", QFile::encodeName(share).constData(), "tmpfs",
                        MS_REMOUNT | MS_RDONLY, "size=1m") == 0);
    } else {
        QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner));
        QVERIFY(QFile::setPermissions(share, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    QTest::newRow("a copy on a read-only share: listed, no import")
        << copy << "read-only: it can be listed" << true;
}

void ArchiveTest::refused()
{
    QFETCH(QString, connection);
    QFETCH(QString, message);
    QFETCH(bool, lists);

    const bool file = Archive::parse(connection).kind == Archive::Connection::Kind::File;
    const QByteArray before = file ? fileBytes(connection) : QByteArray();
    QVERIFY(!file || !before.isEmpty());
    Archive archive;
    QString error;
    const bool opened = archive.open(connection, &error);
    QVERIFY2(opened == lists, qPrintable(error));
    if (opened) {
        QList<Archive::RunEntry> runs;
        QVERIFY2(archive.listRuns({}, &runs, &error), qPrintable(error));
        QCOMPARE(runs.size(), 3);
        LoggerData back;
        QVERIFY2(archive.loadRun(runs.last().id, &back, &error), qPrintable(error));
        QCOMPARE(back.runs.first().samples, threeRuns().runs.last().samples);
        QVERIFY(!archive.importLogger(threeRuns(), QString(), nullptr, &error));
        archive.close();
    }
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(!archive.isOpen());
    if (file) {
        QCOMPARE(fileBytes(connection), before);
        QVERIFY(!QFile::exists(connection + QStringLiteral("-wal")) ||
                fileBytes(connection + QStringLiteral("-wal")).isEmpty());
    }
}

// What a connection names: nothing meant for a server becomes a file, and a
// password is refused without ever being repeated or kept.
void ArchiveTest::connections_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("kind");  // file, server, refused
    QTest::addColumn<QString>("names"); // the file, the server's words, or the refusal
    QTest::addColumn<QString>("kept");  // what a settings file may keep

    const QString address = QStringLiteral("postgresql://ana@db.lab:5433/vantrel?sslmode=require");
    QTest::newRow("a postgresql:// address is a server")
        << address << "server" << "user=ana host=db.lab port=5433 dbname=vantrel sslmode=require"
        << "user=ana host=db.lab port=5433 dbname=vantrel sslmode=require";
    QTest::newRow("postgres:// in capitals, a socket folder encoded")
        << "POSTGRES://%2Frun%2Fpg/vantrel" << "server" << "host=/run/pg dbname=vantrel"
        << "host=/run/pg dbname=vantrel";
    QTest::newRow("keywords in capitals are a server's")
        << "HOST=db.lab DbName = 'lab one'" << "server" << "host=db.lab dbname='lab one'"
        << "host=db.lab dbname='lab one'";
    QTest::newRow("a password in an address: refused, kept without it")
        << "postgresql://ana:secret@db.lab/vantrel" << "refused" << "~/.pgpass"
        << "user=ana host=db.lab dbname=vantrel";
    QTest::newRow("a password in capitals: refused, kept without it")
        << "host=db.lab PASSWORD='secret word'" << "refused" << "~/.pgpass" << "host=db.lab";
    QTest::newRow("a password among an address's parameters")
        << "postgresql://db.lab/vantrel?password=secret" << "refused" << "~/.pgpass"
        << "host=db.lab dbname=vantrel";
    QTest::newRow("an absolute path") << "/srv/lab/archive" << "file" << "/srv/lab/archive"
                                      << "/srv/lab/archive";
    QTest::newRow("a path from here") << "./lab=1" << "file" << "./lab=1" << "./lab=1";
    QTest::newRow("a name ending .db") << "lab.DB" << "file" << "lab.DB" << "lab.DB";
    QTest::newRow("a path in the home folder")
        << "~/lab.sqlite" << "file" << QDir::home().filePath(QStringLiteral("lab.sqlite"))
        << "~/lab.sqlite";
    QTest::newRow("an address a slash short")
        << "postgresql:/ana:secret@db.lab/vantrel" << "refused" << "a name ending in .sqlite"
        << "";
    QTest::newRow("a bare word") << "lab" << "refused" << "key=value words" << "";
    QTest::newRow("a quote that never closes")
        << "host='db.lab password=secret" << "refused" << "a quote is not closed" << "";
}

void ArchiveTest::connections()
{
    QFETCH(QString, connection);
    QFETCH(QString, kind);
    QFETCH(QString, names);
    QFETCH(QString, kept);

    const Archive::Connection c = Archive::parse(connection);
    using Kind = Archive::Connection::Kind;
    QCOMPARE(c.kind, kind == QLatin1String("file")     ? Kind::File
                     : kind == QLatin1String("server") ? Kind::Server
                                                       : Kind::Refused);
    QCOMPARE(Archive::isServer(connection), c.kind == Kind::Server);
    if (c.kind == Kind::File)
        QCOMPARE(c.path, names);
    else if (c.kind == Kind::Server)
        QCOMPARE(c.options, names);
    else
        QVERIFY2(c.refusal.contains(names), qPrintable(c.refusal));
    QCOMPARE(Archive::keepable(connection), kept);
    // A password is never repeated: not in a message, not in the words
    // handed to the server's library, not in what is kept.
    for (const QString &said : {c.refusal, c.options, Archive::describe(connection), kept})
        QVERIFY2(!said.contains(QLatin1String("secret")), qPrintable(said));
    // A refused connection opens nothing, and makes no file or folder of it.
    if (c.kind == Kind::Refused) {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QStringList entries = QDir(m_dir.path()).entryList();
        Archive archive;
        QString error;
        QVERIFY(!archive.open(connection, &error));
        QCOMPARE(error, c.refusal);
        QCOMPARE(QDir(m_dir.path()).entryList(), entries);
        QDir::setCurrent(before);
    }
}

// A new archive and the folders made for it are their owner's alone,
// whatever the umask: a permissive one would open them to everyone, a
// strict one would leave the owner unable to write.
void ArchiveTest::privateFiles_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 022, as most desktops") << 022;
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 277, the owner's write taken") << 0277;
}

void ArchiveTest::privateFiles()
{
    QFETCH(int, mask);
    const QString top = path(QStringLiteral("private-%1").arg(mask, 0, 8));
    const QString file = top + QStringLiteral("/lab/archive.sqlite");
    const mode_t before = ::umask(mode_t(mask));
    Archive archive;
    QString error;
    Archive::Added added;
    const bool opened = archive.open(file, &error);
    const bool imported = opened && archive.importMeter(twoRecords(), QString(), &added, &error);
    ::umask(before);
    QVERIFY2(opened && imported, qPrintable(error));
    QCOMPARE(added.recordsAdded, 2);
    auto mode = [](const QString &name) {
        struct stat st;
        return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? int(st.st_mode & 07777)
                                                                    : -1;
    };
    QCOMPARE(mode(top), 0700);
    QCOMPARE(mode(top + QStringLiteral("/lab")), 0700);
    QCOMPARE(mode(file), 0600);
    QCOMPARE(mode(file + QStringLiteral("-wal")), 0600);
}

// A database as the first version of the program wrote it, written here by
// hand, is brought up to date with its runs kept.
void ArchiveTest::migratesFromTheFirstSchema()
{
    const QString file = path(QStringLiteral("version1.sqlite"));
    const LoggerRunData run = makeRun(4, kDay, 10, 606, 80.0f);
    const QByteArray samples = Archive::sampleBytes(run.samples);
    QVERIFY(exec(
        file,
        {QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
         QStringLiteral("INSERT INTO schema_version (version) VALUES (1)"),
         QStringLiteral("CREATE TABLE instruments (id INTEGER PRIMARY KEY, family TEXT NOT NULL, "
                        "model TEXT NOT NULL, serial BIGINT NOT NULL, UNIQUE (family, model, "
                        "serial))"),
         QStringLiteral(
             "CREATE TABLE logger_runs (id INTEGER PRIMARY KEY, instrument_id BIGINT NOT NULL "
             "REFERENCES instruments (id), start TEXT NOT NULL, interval_s INTEGER NOT NULL, "
             "content_hash TEXT NOT NULL, run_number INTEGER NOT NULL, samples_count INTEGER NOT "
             "NULL, duration_s BIGINT NOT NULL, dose_uj_cm2 DOUBLE PRECISION NOT NULL, "
             "peak_uw_cm2 DOUBLE PRECISION NOT NULL, samples BLOB NOT NULL, imported_at TEXT NOT "
             "NULL, UNIQUE (instrument_id, start, interval_s, content_hash))"),
         QStringLiteral(
             "CREATE TABLE meter_records (id INTEGER PRIMARY KEY, instrument_id BIGINT NOT NULL "
             "REFERENCES instruments (id), record_number INTEGER NOT NULL, content_hash TEXT NOT "
             "NULL, unit INTEGER NOT NULL, decimals INTEGER NOT NULL, power_rt DOUBLE PRECISION "
             "NOT NULL, power_max DOUBLE PRECISION NOT NULL, power_min DOUBLE PRECISION NOT NULL, "
             "power_avg DOUBLE PRECISION NOT NULL, energy DOUBLE PRECISION NOT NULL, duration_s "
             "DOUBLE PRECISION NOT NULL, imported_at TEXT NOT NULL, UNIQUE (instrument_id, "
             "record_number, content_hash))"),
         QStringLiteral("INSERT INTO instruments VALUES (1, 'logger', 'QX101', 24030117)"),
         QStringLiteral("INSERT INTO logger_runs VALUES (1, 1, '2026-03-02T09:00:00', 10, '%1', "
                        "4, 606, 6060, 1, 84.9, x'%2', '2026-03-03T10:00:00')")
             .arg(Archive::contentHash(samples), QString::fromLatin1(samples.toHex()))}));

    Archive archive;
    QString error;
    QVERIFY2(archive.open(file, &error), qPrintable(error));
    QCOMPARE(count(file, QStringLiteral("SELECT version FROM schema_version")),
             Archive::SchemaVersion);
    // The run of version 1 is the same run when it comes again.
    LoggerData again = threeRuns();
    again.runs << run;
    Archive::Added added;
    QVERIFY2(archive.importLogger(again, QStringLiteral("again.json"), &added, &error),
             qPrintable(error));
    QCOMPARE(added.runsAdded, 3);
    QCOMPARE(added.runsKnown, 1);
    QList<Archive::RunEntry> runs;
    QVERIFY2(archive.listRuns({}, &runs, &error), qPrintable(error));
    QCOMPARE(runs.size(), 4);
    QCOMPARE(runs.first().source, QString());
    QCOMPARE(runs.last().source, QStringLiteral("again.json"));
    LoggerData back;
    QVERIFY(archive.loadRun(1, &back, &error));
    QCOMPARE(back.runs.first().samples, run.samples);
}

// vantrel-cli kills itself (the archive's test seam) inside the transaction
// of its second file, after the first file went in: what it said before the
// kill names the first file.
void ArchiveTest::killedImportLosesNothingCommitted()
{
    QVERIFY2(QFileInfo(kProgram).isExecutable(), qPrintable(kProgram));
    const QString file = path(QStringLiteral("killed.sqlite"));
    const QString a = path(QStringLiteral("a.json"));
    const QString b = path(QStringLiteral("b.json"));
    QVERIFY(writeMeasurement(a, threeRuns()));
    LoggerData other = threeRuns();
    other.instrument.serialNumber = 24030999;
    other.runs << makeRun(4, kDay.addDays(9), 1, 606, 7.0f);
    QVERIFY(writeMeasurement(b, other));

    QByteArray said;
    auto import = [&](const QStringList &measurements, const QString &killAfter) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!killAfter.isEmpty())
            env.insert(QLatin1String(Archive::KillSeamVariable), killAfter);
        p.setProcessEnvironment(env);
        p.start(kProgram, QStringList{"archive", "import", "--database", file} + measurements);
        p.waitForFinished(60000);
        said = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode();
    };
    QCOMPARE(import({a}, QString()), 0);
    // a's three runs again (known, three rows) go in; b's four are killed at
    // the fourth.
    QCOMPARE(import({a, b}, QStringLiteral("4")), -1);
    QCOMPARE(said, (a + QStringLiteral(": 0 runs added, 3 already archived\n")).toUtf8());

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("k"));
    db.setDatabaseName(file);
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM logger_runs")) && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM instruments")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("k"));
    // And the archive goes on: the killed import done again is whole.
    QCOMPARE(import({b}, QString()), 0);
    QCOMPARE(count(file, QStringLiteral("SELECT COUNT(*) FROM logger_runs")), 7);
}

// Two programs import overlapping files into one server at the same time,
// the second in the reverse order, into a database neither has prepared.
void ArchiveTest::twoProgramsIntoOneServer()
{
    PgServer server;
    QString why;
    bool missing = false;
    if (!server.start(&why, &missing)) {
        if (missing && qgetenv("CI") != "true")
            QSKIP(qPrintable(why));
        QFAIL(qPrintable(why));
    }
    // Eight files of five runs each; neighbours share two runs.
    QStringList files;
    QList<LoggerRunData> pool;
    for (int i = 0; i < 26; ++i)
        pool << makeRun(i + 1, kDay.addSecs(3600 * i), 10, 606, float(i));
    for (int f = 0; f < 8; ++f) {
        LoggerData d = threeRuns();
        d.runs = pool.mid(3 * f, 5);
        files << path(QStringLiteral("server-%1.json").arg(f));
        QVERIFY(writeMeasurement(files.last(), d));
    }
    QStringList reversed = files;
    std::reverse(reversed.begin(), reversed.end());
    QProcess one;
    QProcess two;
    one.start(kProgram,
              QStringList{"archive", "import", "--database", server.connection()} + files);
    two.start(kProgram,
              QStringList{"archive", "import", "--database", server.connection()} + reversed);
    QVERIFY(one.waitForFinished(120000));
    QVERIFY(two.waitForFinished(120000));
    const QString outOne = QString::fromUtf8(one.readAllStandardOutput());
    const QString outTwo = QString::fromUtf8(two.readAllStandardOutput());
    QVERIFY2(one.exitCode() == 0, one.readAllStandardError().constData());
    QVERIFY2(two.exitCode() == 0, two.readAllStandardError().constData());

    // Every run once: what both said they added is the pool, once.
    const int poolUsed = 3 * 7 + 5;
    int added = 0;
    static const QRegularExpression addedText(QStringLiteral("(\\d+) runs added"));
    for (const QString &out : {outOne, outTwo}) {
        auto it = addedText.globalMatch(out);
        while (it.hasNext())
            added += it.next().captured(1).toInt();
    }
    QCOMPARE(added, poolUsed);
    Archive archive;
    QString error;
    QVERIFY2(archive.open(server.connection(), &error), qPrintable(error));
    QList<Archive::RunEntry> runs;
    QVERIFY2(archive.listRuns({}, &runs, &error), qPrintable(error));
    QCOMPARE(runs.size(), poolUsed);
    QList<Archive::Instrument> instruments;
    QVERIFY(archive.listInstruments(&instruments, &error));
    QCOMPARE(instruments.size(), 1);
    // The samples come back from the server bit for bit.
    LoggerData back;
    QVERIFY2(archive.loadRun(runs.at(7).id, &back, &error), qPrintable(error));
    QCOMPARE(back.runs.first().samples, pool.at(7).samples);
    // A filter by serial and start.
    Archive::Filter filter;
    filter.hasSerial = true;
    filter.serial = 24030117;
    filter.since = kDay.addSecs(3600 * 10);
    filter.until = kDay.addSecs(3600 * 12);
    QVERIFY(archive.listRuns(filter, &runs, &error));
    QCOMPARE(runs.size(), 3);
    filter.serial = 1;
    QVERIFY(archive.listRuns(filter, &runs, &error));
    QCOMPARE(runs.size(), 0);
}

// The same values bit for bit, NaN as NaN.
bool sameValues(const QVector<float> &a, const QVector<float> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0 && !(qIsNaN(a[i]) && qIsNaN(b[i])))
            return false;
    }
    return true;
}

QVector<float> valuesOf(const MeterReading &r)
{
    return {r.powerRt, r.powerMax, r.powerMin, r.powerAvg, r.energy, r.duration};
}

// An archive that cannot be written for a while: the download waits in the
// local queue, with its own message for the cause, and is sent once, when
// the archive can be written again.
void ArchiveTest::queueWaitsForTheArchive_data()
{
    QTest::addColumn<QString>("cause"); // locked, full, stopped
    QTest::addColumn<Measurement>("download");
    QTest::addColumn<int>("failure"); // Archive::Failure
    QTest::addColumn<QString>("message");

    QTest::newRow("an SQLite archive locked by another connection, NaN and infinities kept")
        << "locked" << ofMeter(oddRecords()) << int(Archive::Failure::Locked)
        << "is locked by another program";
    LoggerData twelve = threeRuns();
    for (int i = 0; i < 9; ++i)
        twelve.runs << makeRun(i + 4, kDay.addDays(i + 3), 10, 606, 5.0f * float(i + 1));
    QTest::newRow("a full disk") << "full" << ofLogger(twelve) << int(Archive::Failure::Full)
                                 << "is full";
    QTest::newRow("a PostgreSQL server stopped, then started again")
        << "stopped" << ofLogger(threeRuns()) << int(Archive::Failure::Unreachable)
        << "Cannot connect to the archive server";
}

void ArchiveTest::queueWaitsForTheArchive()
{
    QFETCH(QString, cause);
    QFETCH(Measurement, download);
    QFETCH(int, failure);
    QFETCH(QString, message);

    PgServer server;
    QString connection = path(QStringLiteral("queued-%1.sqlite").arg(cause));
    if (cause == QLatin1String("stopped")) {
        QString why;
        bool missing = false;
        if (!server.start(&why, &missing)) {
            if (missing && qgetenv("CI") != "true")
                QSKIP(qPrintable(why));
            QFAIL(qPrintable(why));
        }
        connection = server.connection();
    }
    {
        Archive archive; // made, so that the fault finds it
        QString error;
        QVERIFY2(archive.open(connection, &error), qPrintable(error));
    }
    const bool logger = download.family == Measurement::Family::Logger;
    const int count = logger ? download.logger.runs.size() : download.meter.records.size();
    ArchiveQueue queue(connection);

    // The fault, armed on the archive itself.
    QSqlDatabase holder;
    if (cause == QLatin1String("locked")) {
        holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(connection);
        QVERIFY(holder.open());
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("BEGIN EXCLUSIVE")));
    } else if (cause == QLatin1String("full")) {
        qputenv(Archive::MaxPagesSeamVariable, "1");
    } else {
        server.stop();
    }
    ArchiveQueue::Outcome o = ArchiveQueue::deliver(connection, &download);
    QVERIFY2(!o.archived && o.queued, qPrintable(o.error));
    QCOMPARE(int(o.failure), failure);
    QVERIFY2(o.error.contains(message), qPrintable(o.error));
    QCOMPARE(logger ? o.waiting.runs : o.waiting.records, count);
    // Still out of reach: it stays, and nothing is doubled in the queue.
    o = ArchiveQueue::deliver(connection, nullptr);
    QCOMPARE(o.sent, 0);
    QCOMPARE(o.waiting.downloads, 1);

    // The queue is its owner's alone, and holds the values as they came.
    auto mode = [](const QString &name) {
        struct stat st;
        return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    QCOMPARE(mode(queue.folder()), 0700);
    const QList<ArchiveQueue::Entry> waiting = queue.entries();
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(mode(QDir(queue.folder()).filePath(waiting.first().file)), 0600);
    QCOMPARE(waiting.first().source, QStringLiteral("download"));
    if (!logger) {
        for (int i = 0; i < count; ++i)
            QVERIFY(sameValues(valuesOf(waiting.first().measurement.meter.records.at(i)),
                               valuesOf(download.meter.records.at(i))));
    }

    // The archive can be written again.
    if (cause == QLatin1String("locked")) {
        QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    } else if (cause == QLatin1String("full")) {
        qunsetenv(Archive::MaxPagesSeamVariable);
    } else {
        QString why;
        QVERIFY2(server.resume(&why), qPrintable(why));
    }
    o = ArchiveQueue::deliver(connection, nullptr);
    QVERIFY2(o.error.isEmpty(), qPrintable(o.error));
    QCOMPARE(o.sent, 1);
    QCOMPARE(logger ? o.added.runsAdded : o.added.recordsAdded, count);
    QCOMPARE(o.waiting.downloads, 0);
    QVERIFY(queue.entries().isEmpty());
    // Sent once: the same download again is known, nothing waits.
    o = ArchiveQueue::deliver(connection, &download);
    QVERIFY(o.archived);
    QCOMPARE(o.sent, 0);
    QCOMPARE(logger ? o.added.runsKnown : o.added.recordsKnown, count);

    Archive archive;
    QString error;
    QVERIFY2(archive.open(connection, &error), qPrintable(error));
    QList<Archive::RunEntry> runs;
    QList<Archive::RecordEntry> records;
    QVERIFY(archive.listRuns({}, &runs, &error) && archive.listRecords({}, &records, &error));
    QCOMPARE(logger ? runs.size() : records.size(), count);
    if (!logger) {
        for (int i = 0; i < count; ++i)
            QVERIFY(sameValues(valuesOf(records.at(i).reading),
                               valuesOf(download.meter.records.at(i))));
    }
}

// vantrel-cli killed inside the transaction that sends a queued download:
// the queued file is still there, whole, and the next sync sends it once.
void ArchiveTest::killedSyncKeepsTheQueue()
{
    const QString file = path(QStringLiteral("killed-sync.sqlite"));
    const QString notAnArchive = QStringLiteral("notes, not an archive\n");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(notAnArchive.toUtf8()) > 0);
    }
    const Measurement download = ofLogger(threeRuns());
    ArchiveQueue::Outcome o = ArchiveQueue::deliver(file, &download);
    QVERIFY2(o.queued && o.error.contains(QLatin1String("not an SQLite database")),
             qPrintable(o.error));
    QVERIFY(QFile::remove(file));
    ArchiveQueue queue(file);
    const QStringList before = QDir(queue.folder()).entryList(QDir::Files);
    const QByteArray queued =
        fileBytes(QDir(queue.folder()).filePath(queue.entries().value(0).file));
    QVERIFY(!queued.isEmpty());

    auto sync = [&](const QString &killAfter) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!killAfter.isEmpty())
            env.insert(QLatin1String(Archive::KillSeamVariable), killAfter);
        p.setProcessEnvironment(env);
        p.start(kProgram, {"archive", "sync", "--database", file});
        p.waitForFinished(60000);
        return p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode();
    };
    QCOMPARE(sync(QStringLiteral("2")), -1);
    QCOMPARE(count(file, QStringLiteral("SELECT COUNT(*) FROM logger_runs")), 0);
    QCOMPARE(QDir(queue.folder()).entryList(QDir::Files), before);
    QCOMPARE(QDir(queue.folder()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
             QStringList());
    QCOMPARE(fileBytes(QDir(queue.folder()).filePath(queue.entries().value(0).file)), queued);
    QCOMPARE(sync(QString()), 0);
    QCOMPARE(count(file, QStringLiteral("SELECT COUNT(*) FROM logger_runs")), 3);
    QVERIFY(queue.entries().isEmpty());
    QCOMPARE(sync(QString()), 0);
    QCOMPARE(count(file, QStringLiteral("SELECT COUNT(*) FROM logger_runs")), 3);
}

QTEST_GUILESS_MAIN(ArchiveTest)
#include "test_archive.moc"
