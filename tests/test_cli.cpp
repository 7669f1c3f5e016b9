// vantrel-cli end to end: the real program against simulated instruments,
// and its files against what the pages save from the same instruments.
#include "archive/archive.h"
#include "cli/commandline.h"
#include "gui/uiseam.h"
#include "files/recordexport.h"
#include "files/xlsreader.h"
#include "files/xlsworkbook.h"
#include "gui/uiseam.h"
#include "logger/firstpageforlogger.h"
#include "loggersupport.h"
#include "metertestsupport.h"
#include "savefaults.h"
#include "simsetup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <memory>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(VANTREL_BINARY_DIR "/vantrel-cli");

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray outBytes;
};

// Where the program's standard output goes: read by the test, or a file, or
// a pipe that nobody reads any more.
struct StdoutTo
{
    QString file;
    int closedPipe = -1; // write end of a pipe whose read end is closed
};

class CliProcess : public QProcess
{
public:
    int closedPipe = -1;

protected:
    // In the child, before the program starts: with SIGPIPE ignored (as
    // many shells and services run programs) a write to the closed pipe
    // fails with EPIPE instead of ending the program.
    void setupChildProcess() override
    {
        if (closedPipe < 0)
            return;
        ::signal(SIGPIPE, SIG_IGN);
        ::dup2(closedPipe, STDOUT_FILENO);
    }
};

// Runs the program in dir under a locale whose decimal point is a comma.
CliResult runCli(const QStringList &arguments, const QString &dir, const StdoutTo &to = {})
{
    CliProcess process;
    if (!to.file.isEmpty())
        process.setStandardOutputFile(to.file);
    process.closedPipe = to.closedPipe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir);
    process.start(kProgram, arguments);
    CliResult r;
    // The longest case waits out the 10 s silence limit of a run.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.outBytes = process.readAllStandardOutput();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// Every cell of a workbook as a line: sheet name, row, column, value and
// whether it is centred.
QStringList cellLines(const QString &path)
{
    XlsWorkbook book;
    QString error;
    if (XlsReader::load(path, &book, &error) != XlsReader::Result::Ok)
        return {QStringLiteral("unreadable: ") + error};
    QStringList lines;
    for (const XlsSheet &sheet : qAsConst(book.sheets)) {
        lines << QStringLiteral("sheet ") + sheet.name;
        for (const XlsSheet::Entry &e : sheet.cells()) {
            lines << QStringLiteral("%1 %2,%3 %4 %5 %6")
                         .arg(sheet.name)
                         .arg(XlsSheet::rowOf(e.key))
                         .arg(XlsSheet::columnOf(e.key))
                         .arg(QLatin1String(e.cell.value.typeName()))
                         .arg(e.cell.value.toString())
                         .arg(e.cell.centred ? "centred" : "");
        }
    }
    return lines;
}

// The Logger of the simulator with its clock and settings fixed.
QByteArray loggerProfile(const QString &extra)
{
    return QStringLiteral("{\"family\": \"logger\"%1}").arg(extra).toUtf8();
}

} // namespace

class CliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void csvFields_data();
    void csvFields();
    void invocations_data();
    void invocations();
    void samplesKeepTheirValues();
    void windowRefusesAFifoProfile();
    void stdoutFailures_data();
    void stdoutFailures();
    void filesMatchThePages_data();
    void filesMatchThePages();
    void meterRecordFaults_data();
    void meterRecordFaults();

private:
    QTemporaryDir dir;
    DialogRecorder dialogs;
    QString path(const QString &name) const { return dir.filePath(name); }
};

void CliTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QFileInfo(kProgram).isExecutable(), qPrintable(kProgram));
    const QList<QPair<QString, QByteArray>> profiles = {
        {"unplug-meter.json",
         R"({"family": "meter", "faults": [{"kind": "unplug", "command": "0x42", "value": 50}]})"},
        {"unplug-logger.json", loggerProfile(R"(, "faults": [{"kind": "unplug", "command": "0x42",
                                               "address": "0xB00", "value": 200}])")},
        {"silent.json", loggerProfile(R"(, "faults": [{"kind": "noAnswer", "times": -1}])")},
        {"noend.json", loggerProfile(R"(, "faults": [{"kind": "missingEndPacket",
                                        "command": "0x42", "times": -1}])")},
        {"clock.json", loggerProfile(R"(, "clock": "2024-05-06T09:30:00",
                                        "block80": [1, 3, 0, 0])")},
        {"nonascii.json", loggerProfile(R"(, "usbSerial": "VT-测量-01")")},
        {"bad.json", "{\"family\": \"logger\", "},
        {"shape.json", R"({"family":["meter"],"records":"abc","runs":{},"faults":7})"},
        {"array.json", R"([{"family": "meter"}])"},
    };
    for (const auto &[name, json] : profiles)
        writeFile(path(name), json);
    // Profiles that are no regular file, or too large to be one: a FIFO no
    // one writes to (opening it to read would wait for a writer), and a
    // sparse file of 5 MiB.
    QVERIFY(::mkfifo(QFile::encodeName(path("fifo.json")).constData(), 0600) == 0);
    {
        QFile huge(path("huge.json"));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(5 << 20));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));

    // Archives for the archive commands: three runs of one Logger, and one
    // of a newer program.
    LoggerData runs;
    runs.instrument.model = QStringLiteral("QX101");
    runs.instrument.serialNumber = 24030117;
    for (int i = 0; i < 3; ++i) {
        LoggerRunData run;
        run.number = i + 1;
        run.start = QDateTime(QDate(2026, 3, 2 + i), QTime(9, 0));
        run.hasStartBytes = true;
        run.intervalSeconds = 10;
        run.samples = {850.0f, 900.5f + float(i), 12.25f};
        runs.runs << run;
    }
    writeFile(path("saved.json"), MeasurementFile::toJson(runs));
    // Samples that single precision cannot hold exactly (4.8 is 4.80000019).
    LoggerData noisy = runs;
    noisy.runs = {runs.runs.first()};
    noisy.runs.first().intervalSeconds = 1;
    noisy.runs.first().samples = {4.8f, 4.8f, 1.1f};
    writeFile(path("noisy.json"), MeasurementFile::toJson(noisy));
    for (const char *name : {"listed.sqlite", "newer.sqlite"}) {
        Archive archive;
        QString error;
        QVERIFY2(archive.open(path(name), &error), qPrintable(error));
        QVERIFY2(archive.importLogger(runs, QStringLiteral("saved.json"), nullptr, &error),
                 qPrintable(error));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "newer");
        db.setDatabaseName(path("newer.sqlite"));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE schema_version SET version = 99")));
    }
    QSqlDatabase::removeDatabase("newer");

    // The pages, for the comparison of saved files.
    FirstPageForLogger::setDataTemplatePath(QStringLiteral(VANTREL_BINARY_DIR "/Data.xls"));
    FirstPageForLogger::setFileOpener([](const QString &) {});
    MeterTest::startWindow(SimProfile::meter());
}

void CliTest::csvFields_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("row");

    QTest::newRow("plain fields, CRLF")
        << QStringList{"1", "12.6250", ""} << QByteArray("1,12.6250,\r\n");
    QTest::newRow("comma quoted") << QStringList{"a,b", "c"} << QByteArray("\"a,b\",c\r\n");
    QTest::newRow("quote doubled")
        << QStringList{"say \"hi\""} << QByteArray("\"say \"\"hi\"\"\"\r\n");
    QTest::newRow("line ends quoted")
        << QStringList{"a\nb", "c\rd"} << QByteArray("\"a\nb\",\"c\rd\"\r\n");
    QTest::newRow("UTF-8, not quoted")
        << QStringList{QString::fromUtf8("Power (μW/cm²)"), "测量"}
        << QByteArray("Power (\xce\xbcW/cm\xc2\xb2),\xe6\xb5\x8b\xe9\x87\x8f\r\n");
    QTest::newRow("blank kept bare") << QStringList{" x "} << QByteArray(" x \r\n");
}

void CliTest::csvFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, row);
    QCOMPARE(Csv::row(fields), row);
}

void CliTest::invocations_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("outHas");
    QTest::addColumn<QStringList>("errHas");
    QTest::addColumn<QString>("file");          // in out/; "" for none
    QTest::addColumn<QByteArray>("fileBefore"); // its content before the run; "" absent
    QTest::addColumn<QStringList>("fileHas");

    const QString D = dir.path();
    const QStringList two = {"--simulate", "meter", "--simulate", "logger"};
    const QStringList none;
    const QString utcSet =
        QDateTime(QDate(2031, 2, 3), QTime(4, 5, 6), Qt::UTC).toLocalTime().toString(Qt::ISODate);
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    row("list: both families") << two + QStringList{"list"} << 0
                               << QStringList{"VT23110042\tsim:0/0\tQX102\tMeter\t23110042\n",
                                              "VT24030117\tsim:1/0\tQX101\tLogger\t24030117\n"}
                               << none << "" << QByteArray() << none;
    row("two instruments need --serial")
        << two + QStringList{"info"} << 2 << none
        << QStringList{"(VT23110042, VT24030117); choose one with --serial"} << "" << QByteArray()
        << none;
    row("--serial picks the Logger")
        << two + QStringList{"--serial", "VT24030117", "info"} << 0
        << QStringList{"model: QX101\n", "family: Logger\n", "firmware version: 2.3\n"} << none
        << "" << QByteArray() << none;
    row("unknown serial") << two + QStringList{"--serial", "VT0", "info"} << 3 << none
                          << QStringList{"no instrument with the serial VT0"} << "" << QByteArray()
                          << none;
    row("no USB instrument") << QStringList{"info"} << 3 << none
                             << QStringList{"no instrument found"} << "" << QByteArray() << none;
    row("meter info") << QStringList{"--simulate", "meter", "info"} << 0
                      << QStringList{"serial number: 23110042\n", "production date: 2023-05-16\n",
                                     "calibration date: 2024-03-01\n", "firmware version: 2.1\n"}
                      << none << "" << QByteArray() << none;
    row("meter config get")
        << QStringList{"--simulate", "meter", "config", "get"} << 0
        << QStringList{"auto-off=on\nsmoothing=off\nunit=mW/cm²\nenergy-display=yes\n"} << none
        << "" << QByteArray() << none;
    row("logger config get json")
        << QStringList{"--simulate", "logger", "config", "get", "--format=json"} << 0
        << QStringList{"\"auto-off\": \"off\"", "\"auto-off-minutes\": 10", "\"interval\": \"10s\""}
        << none << "" << QByteArray() << none;
    row("meter config set, read back")
        << QStringList{"--simulate", "meter",     "config",           "set",
                       "--yes",      "unit=W/m2", "energy-display=no"}
        << 0 << QStringList{"auto-off=on\nsmoothing=off\nunit=W/m²\nenergy-display=no\n"} << none
        << "" << QByteArray() << none;
    row("config set without --yes")
        << QStringList{"--simulate", "meter", "config", "set", "unit=W/m2"} << 2 << none
        << QStringList{"clears the records", "--yes"} << "" << QByteArray() << none;
    row("key given twice") << QStringList{"--simulate", "meter",       "config",    "set",
                                          "--yes",      "unit=µW/cm²", "unit=W/cm2"}
                           << 2 << none << QStringList{"unit is given twice"} << "" << QByteArray()
                           << none;
    row("W/cm² not on a QX102") << QStringList{"--simulate", "meter", "config",
                                               "set",        "--yes", "unit=W/cm2"}
                                << 2 << none << QStringList{"the QX102 does not measure in W/cm²"}
                                << "" << QByteArray() << none;
    row("no smoothing on a QX102")
        << QStringList{"--simulate", "meter", "config", "set", "--yes", "smoothing=50hz"} << 2
        << none << QStringList{"the QX102 has no smoothing setting"} << "" << QByteArray() << none;
    row("unknown setting") << QStringList{"--simulate", "logger", "config",
                                          "set",        "--yes",  "volume=3"}
                           << 2 << none
                           << QStringList{"unknown setting \"volume\"; the Logger has auto-off, "
                                          "auto-off-minutes, interval"}
                           << "" << QByteArray() << none;
    row("minutes out of range")
        << QStringList{"--simulate",         "logger", "config", "set", "--yes", "auto-off=on",
                       "auto-off-minutes=11"}
        << 2 << none << QStringList{"from 1 to 10"} << "" << QByteArray() << none;
    row("interval only with auto-off off")
        << QStringList{"--simulate", "logger",      "config",      "set",
                       "--yes",      "auto-off=on", "interval=60s"}
        << 2 << none << QStringList{"interval can only be chosen with auto-off=off"} << ""
        << QByteArray() << none;
    row("logger minutes set")
        << QStringList{"--simulate",        "logger", "config", "set", "--yes", "auto-off=on",
                       "auto-off-minutes=4"}
        << 0 << QStringList{"auto-off=on\nauto-off-minutes=4\ninterval=10s\n"} << none << ""
        << QByteArray() << none;
    row("auto-off off puts 10 minutes back")
        << QStringList{"--simulate", D + "/clock.json", "config",      "set",
                       "--yes",      "auto-off=off",    "interval=60s"}
        << 0 << QStringList{"auto-off=off\nauto-off-minutes=10\ninterval=60s\n"} << none << ""
        << QByteArray() << none;
    row("clock get") << QStringList{"--simulate", D + "/clock.json", "clock", "get"} << 0
                     << QStringList{"2024-05-06T09:30:0"} << none << "" << QByteArray() << none;
    row("clock set, UTC to local")
        << QStringList{"--simulate", "logger", "clock", "set", "2031-02-03T04:05:06Z"} << 0
        << QStringList{utcSet + "\n"} << none << "" << QByteArray() << none;
    row("clock set needs a time") << QStringList{"--simulate", "logger", "clock", "set",
                                                 "yesterday"}
                                  << 2 << none << QStringList{"\"yesterday\" is not a time"} << ""
                                  << QByteArray() << none;
    row("Meters have no clock") << QStringList{"--simulate", "meter", "clock", "get"} << 2 << none
                                << QStringList{"Meters have no clock"} << "" << QByteArray()
                                << none;
    row("meter csv to stdout")
        << QStringList{"--simulate", "meter", "download"} << 0
        << QStringList{"NO,Energy mJ/cm²,Duration(S),Power(RT) mW/cm²,Power(MAX) mW/cm²,Power(MIN) "
                       "mW/cm²,"
                       "Power(AVG) mW/cm²,Model,Serial number,Firmware,Calibration date\r\n"
                       "1,137.0000,10.5,12.6250,20.0000,5.3750,11.0000,QX102,23110042,2.1,"
                       "2024-03-01\r\n",
                       "\r\n5,2.7000,6.0,0.4200,0.6100,0.3300,0.4500,QX102,"}
        << none << "" << QByteArray() << none;
    row("logger csv to a file")
        << QStringList{"--simulate", "logger", "download", "-o", D + "/out/runs.csv"} << 0 << none
        << none << "runs.csv" << QByteArray()
        << QStringList{
               "record,NO,StartTime,Duration(S),Power(REC) (μW/cm²),Power(MAX) (μW/cm²),Power(MIN) "
               "(μW/cm²),Power(AVG) (μW/cm²),Sample,Time,Elapsed(S),Power (μW/cm²),"
               "\"Dose (mJ/cm², sample-and-hold)\",Peak time (S),Window start (S),"
               "Window end (S),Window dose (mJ/cm²),Model,Serial number,Firmware,Calibration "
               "date\r\nrun,1,2024-05-06T09:30:00,1200,",
               ",,,,1058.304,710,0,1200,1058.304,QX101,24030117,2.3,2024-03-01\r\n",
               "\r\nsample,1,,,,,,,1,2024-05-06T09:30:00,0,850.0,,,,,,,,,\r\n",
               "\r\nsample,1,,,,,,,2,2024-05-06T09:30:10,10,863.8,,,,,,,,,\r\n",
               "\r\nrun,3,2024-05-07T08:02:45,6000,"};
    row("stats of a run: dose, window, time above")
        << QStringList{"--simulate", "logger", "stats", "--run", "1", "--threshold", "800"} << 0
        << QStringList{"\"dose\": 1058.304,", "\"dose_rule\": \"sample-and-hold\"",
                       "\"above_threshold_s\": 930,", "\"peak\": 1005.4,",
                       "\"window_end\": 1200,"}
        << none << "" << QByteArray() << none;
    row("report: limits that hold, PASS and the PDF")
        << QStringList{"--simulate", "logger", "report", "--run", "1", "--limits",
                       "dose-min=1000,peak-max=1100", "-o", D + "/out/pass.pdf"}
        << 0 << QStringList{"PASS\ndose-min\t1000\t1058.304\tpass\n"} << none << "pass.pdf"
        << QByteArray()
        << QStringList{"Verdict: PASS", "Dose (sample-and-hold)", "1058.304", "Irradiance"};
    row("report: a peak above its maximum, FAIL and the PDF all the same")
        << QStringList{"--simulate", "logger", "report", "--run", "1", "--limits",
                       "peak-max=1000", "-o", D + "/out/fail.pdf"}
        << int(Cli::VerdictFail) << QStringList{"FAIL\npeak-max\t1000\t1005.4\tfail\n"}
        << QStringList{"FAIL: the run is outside peak-max"} << "fail.pdf" << QByteArray()
        << QStringList{"Verdict: FAIL", "Peak maximum"};
    row("report: limits that are no numbers")
        << QStringList{"--simulate", "logger", "report", "--run", "1", "--limits", "dose-min=x",
                       "-o", D + "/out/bad.pdf"}
        << 2 << none << QStringList{"--limits: \"dose-min=x\" is no limit KEY=NUMBER."}
        << "bad.pdf" << QByteArray() << none;
    row("report of several runs needs --run")
        << QStringList{"--simulate", "logger", "report", "-o", D + "/out/which.pdf"} << 2 << none
        << QStringList{"there are runs 1, 2, 3: choose one with --run N"} << "which.pdf"
        << QByteArray() << none;
    row("plot: two runs against a third as reference, to SVG")
        << QStringList{"--simulate",
                       "logger",
                       "plot",
                       "--run",
                       "1",
                       "--run",
                       "3",
                       "--reference-run",
                       "2",
                       "--tolerance",
                       "10",
                       "-o",
                       D + "/out/runs.svg"}
        << 0 << QStringList{"run 1: ", "run 3: ", "inside the band"} << none << "runs.svg"
        << QByteArray()
        << QStringList{"<svg", "Time since the start (h:mm:ss)", "Run 3, 2024-05-07 08:02:45",
                       "Reference band ±10 %"};
    row("plot: a tolerance of 0")
        << QStringList{"--simulate",  "logger", "plot", "--reference-run",  "1",
                       "--tolerance", "0",      "-o",   D + "/out/runs.svg"}
        << 2 << none << QStringList{"--tolerance takes a percentage above 0"} << "runs.svg"
        << QByteArray("old plot") << none;
    row("download: --run only once")
        << QStringList{"--simulate", "logger", "download", "--run", "1", "--run", "2"} << 2 << none
        << QStringList{"--run is given twice"} << "" << QByteArray() << none;
    row("stats: figures without the samples' binary noise")
        << QStringList{"stats", D + "/noisy.json"} << 0
        << QStringList{"\"dose\": 0.0107,", "\"mean\": 3.566667,", "\"peak\": 4.8,"} << none
        << "" << QByteArray() << none;
    row("stats of a file that is no measurement")
        << QStringList{"stats", D + "/bad.json"} << 5 << none << QStringList{"no JSON file"} << ""
        << QByteArray() << none;
    row("stats of a Meter") << QStringList{"--simulate", "meter", "stats"} << 2 << none
                            << QStringList{"is a Meter; stats are figures of Logger runs"} << ""
                            << QByteArray() << none;
    row("stats: a window of 0 %")
        << QStringList{"stats", "--window-percent", "0", D + "/bad.json"} << 2 << none
        << QStringList{"--window-percent takes a share of the peak above 0"} << "" << QByteArray()
        << none;
    row("run out of range") << QStringList{"--simulate", "logger", "download", "--run", "4"} << 2
                            << none << QStringList{"the Logger holds runs 1 to 3, not 4"} << ""
                            << QByteArray() << none;
    row("xls needs a file") << QStringList{"--simulate", "logger", "download", "--format", "xls"}
                            << 2 << none << QStringList{"needs -o FILE"} << "" << QByteArray()
                            << none;
    row("missing folder") << QStringList{"--simulate", "logger", "download", "-o",
                                         D + "/nowhere/x.csv"}
                          << 5 << none << QStringList{"does not exist"} << "" << QByteArray()
                          << none;
    row("target is a folder") << QStringList{"--simulate", "logger", "download", "-o", D + "/out"}
                              << 5 << none << QStringList{"not a plain file"} << "" << QByteArray()
                              << none;
    row("meter unplugged: old file kept")
        << QStringList{"--simulate", D + "/unplug-meter.json", "download", "-o",
                       D + "/out/kept.csv"}
        << 4 << none << QStringList{"went away during the download"} << "kept.csv"
        << QByteArray("old\r\n") << none;
    row("logger unplugged: no file")
        << QStringList{"--simulate", D + "/unplug-logger.json", "download", "-o",
                       D + "/out/new.csv"}
        << 4 << none << QStringList{"went away during run 2"} << "new.csv" << QByteArray() << none;
    row("silent instrument") << QStringList{"--simulate", D + "/silent.json", "download"} << 4
                             << none << QStringList{"no answer from the instrument"} << ""
                             << QByteArray() << none;
    row("run never ends: time limit")
        << QStringList{"--simulate", D + "/noend.json",   "download", "--format", "xls",
                       "-o",         D + "/out/noend.xls"}
        << 4 << none << QStringList{"run 1 did not arrive whole"} << "noend.xls" << QByteArray()
        << none;
    row("malformed profile") << QStringList{"--simulate", D + "/bad.json", "list"} << 2 << none
                             << QStringList{"cannot simulate: profile"} << "" << QByteArray()
                             << none;
    row("missing profile") << QStringList{"--simulate", D + "/none.json", "list"} << 2 << none
                           << QStringList{"cannot read profile"} << "" << QByteArray() << none;
    row("non-ASCII serial listed") << QStringList{"--simulate", D + "/nonascii.json", "list"} << 0
                                   << QStringList{"VT-测量-01\tsim:0/0\tQX101\tLogger\t"} << none
                                   << "" << QByteArray() << none;
    row("non-ASCII serial and file name") << QStringList{"--simulate",
                                                         D + "/nonascii.json",
                                                         "--serial",
                                                         "VT-测量-01",
                                                         "download",
                                                         "--run",
                                                         "2",
                                                         "-o",
                                                         D + "/out/測定.csv"}
                                          << 0 << none << none << "測定.csv" << QByteArray()
                                          << QStringList{"\r\nrun,2,2024-05-06T13:15:20,3000,"};
    // What the instrument cannot hold, and command lines that say less
    // than they seem to, are refused before anything is sent.
    row("clock set: year past the instrument's byte")
        << QStringList{"--simulate", "logger", "clock", "set", "2256-01-01T00:00:00"} << 2 << none
        << QStringList{"the years 2000 to 2255"} << "" << QByteArray() << none;
    row("clock set: a fraction of a second")
        << QStringList{"--simulate", "logger", "clock", "set", "2024-01-01T00:00:00.999"} << 2
        << none << QStringList{"whole seconds; \"2024-01-01T00:00:00.999\""} << "" << QByteArray()
        << none;
    row("clock set: a year before the instrument's 2000")
        << QStringList{"--simulate", "logger", "clock", "set", "1999-12-31T23:59:59"} << 2 << none
        << QStringList{"the years 2000 to 2255"} << "" << QByteArray() << none;
    row("stats --run 0") << QStringList{"--simulate", "logger", "stats", "--run", "0"} << 2 << none
                         << QStringList{"--run takes a run number from 1"} << "" << QByteArray()
                         << none;
    row("download --run 0") << QStringList{"--simulate", "logger", "download", "--run", "0"} << 2
                            << none << QStringList{"--run takes a run number from 1"} << ""
                            << QByteArray() << none;
    row("--serial given twice") << two + QStringList{"--serial", "VT23110042", "--serial",
                                                     "VT24030117", "info"}
                                << 2 << none << QStringList{"--serial is given twice"} << ""
                                << QByteArray() << none;
    row("empty --serial") << QStringList{"--simulate", "meter", "--serial", "", "info"} << 2 << none
                          << QStringList{"--serial needs a value, not an empty text"} << ""
                          << QByteArray() << none;
    row("empty -o") << QStringList{"--simulate", "meter", "download", "-o", ""} << 2 << none
                    << QStringList{"-o needs a value, not an empty text"} << "" << QByteArray()
                    << none;
    row("one simulated instrument twice")
        << QStringList{"--simulate", "meter", "--simulate", "meter", "list"} << 2 << none
        << QStringList{"two simulated instruments have the USB serial VT23110042"} << ""
        << QByteArray() << none;
    row("--bom with JSON") << QStringList{"--simulate", "meter", "download",
                                          "--format",   "json",  "--bom"}
                           << 2 << none << QStringList{"--bom is for CSV, not json"} << ""
                           << QByteArray() << none;
    row("profile of the wrong shape")
        << QStringList{"--simulate", D + "/shape.json", "list"} << 2 << none
        << QStringList{"shape.json: \"family\" must be a text"} << "" << QByteArray() << none;
    row("profile that is an array")
        << QStringList{"--simulate", D + "/array.json", "list"} << 2 << none
        << QStringList{"a profile is one JSON object {...}, not an array"} << "" << QByteArray()
        << none;
    row("profile without end") << QStringList{"--simulate", "/dev/urandom", "list"} << 2 << none
                               << QStringList{"profile /dev/urandom is not a regular file"} << ""
                               << QByteArray() << none;
    row("profile that is a FIFO: refused at once")
        << QStringList{"--simulate", D + "/fifo.json", "list"} << 2 << none
        << QStringList{"fifo.json is not a regular file"} << "" << QByteArray() << none;
    row("profile larger than 4 MiB") << QStringList{"--simulate", D + "/huge.json", "list"} << 2
                                     << none << QStringList{"huge.json is larger than 4 MiB"}
                                     << "" << QByteArray() << none;
    const QString listed = D + "/listed.sqlite";
    row("archive: download --archive keeps the Logger's runs")
        << QStringList{"--simulate", "logger",     "download",
                       "--archive",  "--database", D + "/download.sqlite"}
        << 0 << QStringList{"archived: 3 runs added, 0 already archived\n"} << none << ""
        << QByteArray() << none;
    // A download the archive cannot take waits in its queue and is sent
    // once the archive can be written (the rows run in this order; the
    // row's file, out/later.sqlite, is first no archive, then none).
    const QString later = D + "/out/later.sqlite";
    row("archive: a download the archive refuses waits in its queue, exit 7")
        << QStringList{"--simulate", "logger", "download", "--archive", "--database", later}
        << int(Cli::ArchiveError) << none
        << QStringList{"3 runs queued for the archive", "not an SQLite database"} << "later.sqlite"
        << QByteArray("notes, not an archive\n") << none;
    row("archive: list --pending shows what waits, the archive left alone")
        << QStringList{"archive", "list", "--pending", "--database", later} << 0
        << QStringList{"\r\nrun,,", "\"download, queued 20"} << none << "" << QByteArray() << none;
    row("archive: sync while the archive still refuses: exit 7, still queued")
        << QStringList{"archive", "sync", "--database", later} << int(Cli::ArchiveError) << none
        << QStringList{"3 runs still queued for the archive (sent: 0 queued downloads)"} << ""
        << QByteArray() << none;
    row("archive: sync once the archive can be written sends it")
        << QStringList{"archive", "sync", "--database", later} << 0
        << QStringList{"sent: 1 queued download, 3 runs added, 0 already archived\n"} << none
        << "later.sqlite" << QByteArray() << none;
    row("archive: sync again: nothing waits, nothing is sent twice")
        << QStringList{"archive", "sync", "--database", later} << 0
        << QStringList{"sent: 0 queued downloads\n"} << none << "" << QByteArray() << none;
    row("archive: a saved file's runs again add nothing")
        << QStringList{"archive", "import", "--database", listed, D + "/saved.json"} << 0
        << QStringList{"saved.json: 0 runs added, 3 already archived\n"} << none << ""
        << QByteArray() << none;
    row("archive: list by serial number and day, CSV")
        << QStringList{"archive",    "list",    "--serial",   "24030117",   "--since",
                       "2026-03-03", "--until", "2026-03-03", "--database", listed}
        << 0
        << QStringList{"kind,id,model,serial,number,start,interval_s,samples,duration_s,"
                       "dose_mj_cm2,peak_uw_cm2,",
                       "\r\nrun,2,QX101,24030117,2,2026-03-03T09:00:00,10,3,30,17.6375,901.5,"
                       "μW/cm²,,,,,,"}
        << none << "" << QByteArray() << none;
    row("archive: list as JSON") << QStringList{"archive", "list",       "--format",
                                                "json",    "--database", listed}
                                 << 0
                                 << QStringList{"\"start\": \"2026-03-04T09:00:00\"",
                                                "\"serial\": 24030117", "\"records\": ["}
                                 << none << "" << QByteArray() << none;
    row("archive: export a run as JSON")
        << QStringList{"archive",    "export", "--run", "3", "-o", D + "/out/run3.json",
                       "--database", listed}
        << 0 << none << none << "run3.json" << QByteArray()
        << QStringList{"\"start\": \"2026-03-04T09:00:00\"", "902.5"};
    row("archive: a run the archive does not hold")
        << QStringList{"archive", "export", "--run", "9", "--database", listed} << int(Cli::ArchiveError) << none
        << QStringList{"The archive holds no run 9."} << "" << QByteArray() << none;
    row("archive: an archive of a newer program is refused")
        << QStringList{"archive", "list", "--database", D + "/newer.sqlite"} << int(Cli::ArchiveError) << none
        << QStringList{"written by a newer version of the program"} << "" << QByteArray() << none;
    row("archive: a file that is no measurement")
        << QStringList{"archive", "import", "--database", D + "/imported.sqlite", D + "/bad.json"}
        << 5 << none << QStringList{"bad.json: "} << "" << QByteArray() << none;
    row("archive: a server that is not running")
        << QStringList{"archive", "list", "--database", "host=" + D + " port=1 dbname=vantrel"} << int(Cli::ArchiveError)
        << none << QStringList{"Cannot connect to the archive server"} << "" << QByteArray()
        << none;
    row("archive: a postgresql:// address is the server's, never a file's")
        << QStringList{"archive", "import", "--database",
                       "postgresql://vantrel@/vantrel?host=" + D + "&port=1", D + "/saved.json"}
        << int(Cli::ArchiveError) << none << QStringList{"Cannot connect to the archive server"}
        << "" << QByteArray() << none;
    row("archive: keywords in capitals are the server's")
        << QStringList{"archive", "list", "--database", "HOST=" + D + " PORT=1 DBNAME=vantrel"}
        << int(Cli::ArchiveError) << none << QStringList{"Cannot connect to the archive server"}
        << "" << QByteArray() << none;
    row("archive: neither a server nor a file") << QStringList{"archive", "list", "--database",
                                                               "lab"}
                                                << 2 << none
                                                << QStringList{"key=value words", ".sqlite or .db"}
                                                << "" << QByteArray() << none;
    row("archive: a password refused before the instrument is asked")
        << QStringList{"--simulate", D + "/silent.json", "download", "--archive", "--database",
                       "postgresql://ana:secret@db.lab/vantrel"}
        << 2 << none << QStringList{"~/.pgpass"} << "" << QByteArray() << none;
    row("archive: without list, import, export or sync")
        << QStringList{"archive"} << 2 << none
        << QStringList{"archive needs list, import, export or sync"} << "" << QByteArray() << none;
    row("archive: --database without --archive")
        << QStringList{"--simulate", "logger", "download", "--database", D + "/x.sqlite"} << 2
        << none << QStringList{"--database chooses the archive of --archive"} << "" << QByteArray()
        << none;
    row("help of a command") << QStringList{"download", "--help"} << 0
                             << QStringList{"usage: vantrel-cli download"} << none << ""
                             << QByteArray() << none;
    row("unknown option") << QStringList{"download", "--frobnicate"} << 2 << none
                          << QStringList{"unknown option --frobnicate"} << "" << QByteArray()
                          << none;
    row("option of another command")
        << QStringList{"--simulate", "logger", "download", "--now"} << 2 << none
        << QStringList{"download does not take --now"} << "" << QByteArray() << none;
}

void CliTest::invocations()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, outHas);
    QFETCH(QStringList, errHas);
    QFETCH(QString, file);
    QFETCH(QByteArray, fileBefore);
    QFETCH(QStringList, fileHas);

    const QString target = file.isEmpty() ? QString() : path(QStringLiteral("out/") + file);
    if (!target.isEmpty()) {
        QFile::remove(target);
        if (!fileBefore.isEmpty())
            writeFile(target, fileBefore);
    }
    const QStringList outBefore = QDir(path("out")).entryList(QDir::Files | QDir::Hidden);

    const CliResult r = runCli(args, dir.path());
    QVERIFY2(r.exitCode == exitCode,
             qPrintable(QStringLiteral("exit %1, stderr: %2").arg(r.exitCode).arg(r.err)));
    for (const QString &needle : outHas)
        QVERIFY2(r.out.contains(needle), qPrintable(r.out.left(600)));
    for (const QString &needle : errHas)
        QVERIFY2(r.err.contains(needle), qPrintable(r.err));
    // Messages go to standard error and start with the program's name; a
    // failure puts nothing on standard output, a success nothing on error.
    // A report whose run fails its limits is written, with its verdict.
    const bool written = exitCode == 0 || exitCode == Cli::VerdictFail;
    if (exitCode == Cli::VerdictFail) {
        QVERIFY2(r.err.startsWith(QLatin1String("vantrel-cli: ")), qPrintable(r.err));
    } else if (exitCode != 0) {
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out.left(600)));
        QVERIFY2(r.err.startsWith(QLatin1String("vantrel-cli: ")), qPrintable(r.err));
    } else {
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    }

    if (!target.isEmpty()) {
        if (written && target.endsWith(QLatin1String(".pdf"))) {
            // A PDF: its text as pdftotext reads it, and no picture in it
            // (the curve is lines and text).
            QVERIFY(fileBytes(target).startsWith("%PDF-"));
            QProcess text;
            text.start("pdftotext", {"-layout", target, "-"});
            QVERIFY2(text.waitForFinished(60000) && text.exitCode() == 0,
                     "pdftotext (poppler-utils) is needed");
            const QString content = QString::fromUtf8(text.readAllStandardOutput());
            for (const QString &needle : fileHas)
                QVERIFY2(content.contains(needle), qPrintable(content));
            QProcess images;
            images.start("pdfimages", {"-list", target});
            QVERIFY(images.waitForFinished(60000) && images.exitCode() == 0);
            // A header of two lines, then a line per picture.
            QCOMPARE(QString::fromUtf8(images.readAllStandardOutput()).trimmed().count('\n'), 1);
        } else if (written) {
            const QString content = QString::fromUtf8(fileBytes(target));
            for (const QString &needle : fileHas)
                QVERIFY2(content.contains(needle), qPrintable(content.left(600)));
        } else {
            // A failed download leaves the target as it was and nothing else.
            QCOMPARE(QFile::exists(target), !fileBefore.isEmpty());
            QCOMPARE(fileBytes(target), fileBefore);
            QCOMPARE(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), outBefore);
        }
    }
}

void CliTest::samplesKeepTheirValues()
{
    // Samples that need every digit of single precision, at 60 s a sample.
    const QVector<float> values = {1234.5677f, 0.1f, 3.4028235e38f, 1e-7f, -2.5f};
    writeFile(path("precise.json"), loggerProfile(R"(, "block80": [0, 10, 2, 0], "runs": [
                  {"start": "2024-12-31T23:58:30", "samples": [1, 2]},
                  {"start": "2024-12-31T23:58:30",
                   "samples": [1234.5677, 0.1, 3.4028235e38, 1e-7, -2.5]}])"));
    const QStringList args = {"--simulate", path("precise.json"), "download", "--run", "2"};
    const CliResult csv = runCli(args, dir.path());
    const CliResult json = runCli(args + QStringList{"--format", "json"}, dir.path());
    QVERIFY2(csv.exitCode == 0, qPrintable(csv.err));
    QVERIFY2(json.exitCode == 0, qPrintable(json.err));

    QStringList lines = csv.out.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString()); // CRLF after the last row too
    QCOMPARE(lines.size(), 2 + values.size());
    QVERIFY2(lines.at(1).startsWith(QLatin1String("run,2,2024-12-31T23:58:30,300,-2.5,")),
             qPrintable(lines.at(1)));
    const QJsonObject run = QJsonDocument::fromJson(json.out.toUtf8())
                                .object()
                                .value("runs")
                                .toArray()
                                .at(0)
                                .toObject();
    QCOMPARE(run.value("number").toInt(), 2);
    QCOMPARE(run.value("intervalSeconds").toInt(), 60);
    QCOMPARE(run.value("start").toString(), QString("2024-12-31T23:58:30"));
    const QJsonArray samples = run.value("samples").toArray();
    QCOMPARE(samples.size(), values.size());
    const QDateTime start(QDate(2024, 12, 31), QTime(23, 58, 30));
    for (int i = 0; i < values.size(); ++i) {
        const QStringList f = lines.at(2 + i).split(QLatin1Char(','));
        QCOMPARE(f.mid(0, 2), (QStringList{"sample", "2"}));
        QCOMPARE(f.at(8).toInt(), i + 1);
        QCOMPARE(f.at(9), start.addSecs(60 * i).toString(Qt::ISODate));
        QCOMPARE(f.at(10).toInt(), 60 * i);
        // Nine digits tell every float apart (QCOMPARE of floats is fuzzy).
        auto exact = [](double v) { return QString::number(double(float(v)), 'g', 9); };
        QCOMPARE(exact(f.at(11).toDouble()), exact(values.at(i)));
        QCOMPARE(exact(samples.at(i).toDouble()), exact(values.at(i)));
    }
}

// The window takes its profile as vantrel-cli does: a FIFO is refused at
// once, before any window, with exit status 2.
void CliTest::windowRefusesAFifoProfile()
{
    QProcess window;
    window.setWorkingDirectory(dir.path());
    window.start(QStringLiteral(VANTREL_BINARY_DIR "/vantrel"),
                 {"--simulate", path("fifo.json")});
    QVERIFY2(window.waitForFinished(30000), "still waiting for a writer of the FIFO");
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 2);
    const QString err = QString::fromUtf8(window.readAllStandardError());
    QVERIFY2(err.contains(QLatin1String("fifo.json is not a regular file")), qPrintable(err));
}

void CliTest::stdoutFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("sink"); // a file, "closed pipe" or "nearly full disk"

    const QStringList meter = {"--simulate", "meter"};
    const QStringList logger = {"--simulate", "logger"};
    const QString full = QStringLiteral("/dev/full");
    QTest::newRow("list to /dev/full") << logger + QStringList{"list"} << full;
    QTest::newRow("info to /dev/full") << meter + QStringList{"info"} << full;
    QTest::newRow("config get to /dev/full") << meter + QStringList{"config", "get"} << full;
    QTest::newRow("config set to /dev/full")
        << logger + QStringList{"config", "set", "--yes", "interval=60s"} << full;
    QTest::newRow("clock get to /dev/full") << logger + QStringList{"clock", "get"} << full;
    QTest::newRow("clock set to /dev/full")
        << logger + QStringList{"clock", "set", "--now"} << full;
    QTest::newRow("download to /dev/full") << meter + QStringList{"download"} << full;
    QTest::newRow("help to /dev/full") << QStringList{"help", "download"} << full;
    QTest::newRow("download into a closed pipe, SIGPIPE ignored")
        << logger + QStringList{"download"} << "closed pipe";
    QTest::newRow("download json to a nearly full disk")
        << logger + QStringList{"download", "--format", "json"} << "nearly full disk";
}

// Output that does not arrive is a failure, whatever the command.
void CliTest::stdoutFailures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, sink);
    StdoutTo to;
    int pipeEnds[2] = {-1, -1};
    std::unique_ptr<SaveFaults::Injected> disk;
    if (sink == QLatin1String("closed pipe")) {
        QVERIFY(::pipe2(pipeEnds, O_CLOEXEC) == 0);
        ::close(pipeEnds[0]);
        to.closedPipe = pipeEnds[1];
    } else if (sink == QLatin1String("nearly full disk")) {
        disk = std::make_unique<SaveFaults::Injected>(SaveFaults::Fault::DiskFull);
        if (!disk->isAvailable()) {
            if (qgetenv("CI") == "true")
                QFAIL("no tmpfs can be mounted, and CI=true");
            QSKIP("no tmpfs can be mounted here");
        }
        // Room for a part of the Logger's 24 KB of JSON.
        QVERIFY(disk->fillLeaving(8192));
        to.file = disk->folder() + QStringLiteral("/runs.json");
    } else {
        to.file = sink;
    }
    const CliResult r = runCli(args, dir.path(), to);
    if (pipeEnds[1] >= 0)
        ::close(pipeEnds[1]);
    QVERIFY2(r.exitCode == 5,
             qPrintable(QStringLiteral("exit %1, stderr: %2").arg(r.exitCode).arg(r.err)));
    QVERIFY2(r.err.startsWith(QLatin1String("vantrel-cli: cannot write to standard output: ")),
             qPrintable(r.err));
}

void CliTest::filesMatchThePages_data()
{
    QTest::addColumn<QString>("profile");
    QTest::newRow("Meter QX112 in W/m²")
        << QStringLiteral(VANTREL_SOURCE_DIR "/sim/profiles/meter-qx112.json");
    QTest::newRow("Meter QX102 in mW/cm²") << QStringLiteral("meter");
    QTest::newRow("Logger QX101, three runs") << QStringLiteral("logger");
}

void CliTest::filesMatchThePages()
{
    QFETCH(QString, profile);
    SimProfile p;
    QString error;
    QVERIFY2(SimProfile::load(profile, &p, &error), qPrintable(error));
    const QString name = QFileInfo(profile).baseName();
    const QString guiFile = path(QStringLiteral("gui-%1.xls").arg(name));
    const QString cliFile = path(QStringLiteral("cli-%1.xls").arg(name));

    // The page: Get Data, then Save Data.
    QTableWidget *table = nullptr;
    dialogs.clear();
    dialogs.fileNames = QStringList{guiFile};
    if (p.family == SimProfile::Family::Meter) {
        MeterTest::replug(p);
        MeterTest::button("GetDataBtn")->click();
        QVERIFY(MeterTest::waitUntilIdle(11000));
        table = MeterTest::table();
        MeterTest::button("pushButton_saveData")->click();
    } else {
        SimSetup::replug(p);
        LoggerSupport::invoke("on_GetDataBtn_clicked");
        table = LoggerSupport::child<QTableWidget>("tbData");
        LoggerSupport::invoke("on_pushButton_saveData_clicked");
    }
    QCOMPARE(dialogs.texts(), QStringList{"Save file success!"});
    QVERIFY(table->rowCount() > 0);

    // The program: the same instrument, as workbook and as CSV.
    const CliResult xls = runCli({"--simulate", profile, "download", "-o", cliFile}, dir.path());
    QVERIFY2(xls.exitCode == 0, qPrintable(xls.err));
    QCOMPARE(cellLines(cliFile), cellLines(guiFile));

    const CliResult csv = runCli({"--simulate", profile, "download"}, dir.path());
    QCOMPARE(csv.exitCode, 0);
    QStringList tableRows;
    QStringList headers;
    for (int c = 0; c < 7; ++c)
        headers << table->horizontalHeaderItem(c)->text();
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << table->item(r, c)->text();
        // The Logger table's start time, in the ISO 8601 form of the CSV.
        if (p.family == SimProfile::Family::Logger)
            cells[1] = QDateTime::fromString(cells[1], QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                           .toString(Qt::ISODate);
        tableRows << cells.join(QLatin1Char(','));
    }
    QStringList csvRows;
    QStringList lines = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QString csvHeader = lines.takeFirst();
    if (p.family == SimProfile::Family::Logger) {
        csvHeader = csvHeader.section(QLatin1Char(','), 1, 7);
        for (const QString &line : qAsConst(lines)) {
            if (line.startsWith(QLatin1String("run,")))
                csvRows << line.section(QLatin1Char(','), 1, 7);
        }
    } else {
        // The table's columns; the instrument's follow them.
        csvHeader = csvHeader.section(QLatin1Char(','), 0, 6);
        for (const QString &line : qAsConst(lines))
            csvRows << line.section(QLatin1Char(','), 0, 6);
    }
    QCOMPARE(csvHeader, headers.join(QLatin1Char(',')));
    QCOMPARE(csvRows, tableRows);

    // "Save Data" to a .csv name writes the program's CSV, byte for byte,
    // after a UTF-8 byte order mark that the program writes with --bom only.
    const CliResult bom = runCli({"--simulate", profile, "download", "--bom"}, dir.path());
    QCOMPARE(bom.exitCode, 0);
    const QString guiCsv = path(QStringLiteral("gui-%1.csv").arg(name));
    dialogs.clear();
    dialogs.fileNames = QStringList{guiCsv};
    if (p.family == SimProfile::Family::Meter)
        MeterTest::button("pushButton_saveData")->click();
    else
        LoggerSupport::invoke("on_pushButton_saveData_clicked");
    QCOMPARE(dialogs.texts(), QStringList{"Save file success!"});
    const QByteArray written = fileBytes(guiCsv);
    QCOMPARE(written, "\xEF\xBB\xBF" + csv.outBytes);
    QCOMPARE(bom.outBytes, written);

    // A Logger run's EXCEL button to a .csv name: the program's CSV of that run.
    if (p.family == SimProfile::Family::Logger) {
        const QString runCsv = path(QStringLiteral("gui-%1-run2.csv").arg(name));
        dialogs.clear();
        dialogs.fileNames = QStringList{runCsv};
        LoggerSupport::invoke("on_EXCELBtn_clicked", 1);
        QCOMPARE(dialogs.texts(), QStringList());
        const CliResult run =
            runCli({"--simulate", profile, "download", "--run", "2", "--bom"}, dir.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(fileBytes(runCsv), run.outBytes);
    }
}

void CliTest::meterRecordFaults_data()
{
    // Profiles of sim/profiles whose Meter answers wrongly; their records hold
    // the energies 137, 138, ... in order.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("archive");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");    // on standard error; "" for none
    QTest::addColumn<QList<int>>("numbers"); // of the records written (and archived)
    const QString record3LeftOut = "vantrel-cli: 4 of 5 records arrived; failed and left out: 3.\n";
    QTest::newRow("stray frame: asked again, all five")
        << "meter-stray-frame.json" << false << 0 << "" << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("record 3 wrong twice: the others written, exit 4")
        << "meter-bad-check-value.json" << false << int(Cli::InstrumentError) << record3LeftOut
        << QList<int>{1, 2, 4, 5};
    // Its time limit ends the download: what came whole is written.
    QTest::newRow("record 3 never answers: the others written at the time limit, exit 4")
        << "meter-silent-record.json" << false << int(Cli::InstrumentError) << record3LeftOut
        << QList<int>{1, 2, 4, 5};
    QTest::newRow("record 3 wrong twice, archived: only the others stored")
        << "meter-bad-check-value.json" << true << int(Cli::InstrumentError) << record3LeftOut
        << QList<int>{1, 2, 4, 5};
}

void CliTest::meterRecordFaults()
{
    QFETCH(QString, profile);
    QFETCH(bool, archive);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QList<int>, numbers);
    const QString target = path(QStringLiteral("out/records.csv"));
    const QString database = path(QStringLiteral("records.sqlite"));
    QFile::remove(target);
    QFile::remove(database);
    QStringList args{"--simulate", QStringLiteral(VANTREL_SOURCE_DIR "/sim/profiles/") + profile,
                     "download", "-o", target};
    if (archive)
        args << "--archive"
             << "--database" << database;
    const CliResult r = runCli(args, dir.path());
    QVERIFY2(r.exitCode == exitCode,
             qPrintable(QStringLiteral("exit %1, stderr: %2").arg(r.exitCode).arg(r.err)));
    QCOMPARE(r.err, message);

    // The records written: their numbers, each with its own values.
    const QStringList lines =
        QString::fromUtf8(fileBytes(target)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 1);
    QList<int> written;
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = line.split(',');
        written << fields.at(0).toInt();
        QCOMPARE(fields.at(1).toDouble(), 136.0 + written.last());
    }
    QCOMPARE(written, numbers);
    if (!archive)
        return;
    const CliResult listed = runCli({"archive", "list", "--database", database}, dir.path());
    QCOMPARE(listed.exitCode, 0);
    QList<int> stored;
    for (const QString &line : listed.out.split(QStringLiteral("\r\n"))) {
        const QStringList fields = line.split(',');
        if (fields.first() != QLatin1String("record"))
            continue;
        stored << fields.at(4).toInt();
        QCOMPARE(fields.at(16).toDouble(), 136.0 + stored.last());
    }
    std::sort(stored.begin(), stored.end());
    QCOMPARE(stored, numbers);
}

QTEST_MAIN(CliTest)
#include "test_cli.moc"
