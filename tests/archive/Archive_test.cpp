#include "archive/Archive.h"
#include "core/Registry.h"
#include "files/RunSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

enum class TBackend
{
    SQLite,
    PostgreSQL
};

QString ExamplePath()
{
    return QStringLiteral(VELOMYRA_SOURCE_DIR "/examples/run-8point.vdf");
}

QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A record of its own for the cases that need many runs.
TArchiveRecord Synthetic(const QDate &date, const QString &kit, const QString &number,
                         const QString &op = u"ann"_s)
{
    TArchiveRecord record;
    record.RunDate = date;
    record.KitBatch = kit;
    record.RunNumber = number;
    record.Operator = op;
    record.CurveType = 1;
    record.Valid = true;
    record.Intercept = 0.1;
    record.Slope = 0.2;
    record.Correlation = 0.99;
    record.Standards = {{u"S1"_s, 100.0, {{u"A1"_s, 1.5}, {u"A2"_s, std::nullopt}}, 1.5, 2.0, true, {}},
                        {u"S2"_s, 0.0, {{u"B1"_s, 0.05}}, 0.05, std::nullopt, true, {}}};
    record.Sha256 = Sha256Hex((date.toString(Qt::ISODate) + kit + number + op).toUtf8());
    return record;
}

// The test server's location with another database name.
QString WithDatabase(const QString &location, const QString &database)
{
    QUrl url(location);
    url.setPath(u"/"_s + database);
    return url.toString();
}

class ArchiveTest : public ::testing::TestWithParam<TBackend>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        if (GetParam() == TBackend::SQLite) {
            mLocation = mDir.filePath(u"archive.sqlite"_s);
            return;
        }
        const QString server = qEnvironmentVariable("VELOMYRA_TEST_POSTGRES");
        if (server.isEmpty())
            GTEST_SKIP() << "VELOMYRA_TEST_POSTGRES is not set: run ./test.sh, or start a server with "
                            "eval \"$(scripts/test-postgres.sh start)\" before ctest";
        // A database of its own per test, so test programs may run side by side.
        static int counter = 0;
        mPgDatabase = u"archive_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++counter);
        ASSERT_EQ(Admin(server, u"CREATE DATABASE "_s + mPgDatabase), QString());
        mLocation = WithDatabase(server, mPgDatabase);
    }

    void TearDown() override
    {
        if (!mPgDatabase.isEmpty())
            Admin(qEnvironmentVariable("VELOMYRA_TEST_POSTGRES"), u"DROP DATABASE "_s + mPgDatabase);
    }

    static QString Admin(const QString &server, const QString &statement)
    {
        TArchive admin; // the server's own test database, schema and all
        if (const QString error = admin.Open(server); !error.isEmpty())
            return error;
        QSqlQuery query(admin.Database());
        return query.exec(statement) ? QString() : query.lastError().text();
    }

    TArchiveRecord ExampleRecord(TRunSession &session, QByteArray &bytes)
    {
        bytes = ReadAll(ExamplePath());
        EXPECT_TRUE(session.LoadRun(ExamplePath()).Ok());
        EXPECT_TRUE(session.Calculate().Ok());
        return TArchiveRecord::FromRun(session, bytes, u"9.8.7"_s);
    }

    QTemporaryDir mDir;
    QString mLocation;
    QString mPgDatabase;
};

TEST_P(ArchiveTest, ExampleRunComesBackWithEveryField)
{
    TRunSession session;
    QByteArray bytes;
    const TArchiveRecord record = ExampleRecord(session, bytes);
    ASSERT_FALSE(record.Standards.isEmpty());
    ASSERT_FALSE(record.Subjects.isEmpty());
    ASSERT_FALSE(record.Standards.first().Replicates.isEmpty());
    ASSERT_FALSE(record.RunRules.isEmpty());
    EXPECT_EQ(record.Sha256, Sha256Hex(bytes));

    TArchive archive;
    ASSERT_EQ(archive.Open(mLocation), QString());
    EXPECT_EQ(archive.Record(record).Status, TArchiveResult::Recorded);

    QString error;
    const QList<TArchiveRecord> records = archive.Records(false, &error);
    ASSERT_EQ(error, QString());
    ASSERT_EQ(records.size(), 1);
    TArchiveRecord expected = record;
    expected.RecordedAt = records.first().RecordedAt;
    expected.SystemUser = records.first().SystemUser;
    EXPECT_EQ(records.first(), expected); // the doubles exactly, not rounded
    EXPECT_LE(qAbs(records.first().RecordedAt.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_EQ(archive.VerifyFile(ExamplePath()), TArchiveVerification::Unchanged);
}

TEST_P(ArchiveTest, SummaryHasTheListedFieldsWithoutDetails)
{
    TRunSession session;
    QByteArray bytes;
    TArchive archive;
    ASSERT_EQ(archive.Open(mLocation), QString());
    ASSERT_EQ(archive.Record(ExampleRecord(session, bytes)).Status, TArchiveResult::Recorded);
    const TArchiveRecord full = archive.Records().value(0);
    QString error;
    const QList<TArchiveRecord> summaries = archive.Records(true, &error, TArchiveContent::Summary);
    ASSERT_EQ(error, QString());
    ASSERT_EQ(summaries.size(), 1);
    TArchiveRecord expected;
    expected.RunDate = full.RunDate;
    expected.KitBatch = full.KitBatch;
    expected.RunNumber = full.RunNumber;
    expected.Operator = full.Operator;
    expected.CurveType = full.CurveType;
    expected.Valid = full.Valid;
    expected.RecordedAt = full.RecordedAt;
    EXPECT_EQ(summaries.first(), expected);
}

TEST_P(ArchiveTest, RecordingAgainReplacesAndKeepsHistory)
{
    TArchive archive;
    ASSERT_EQ(archive.Open(mLocation), QString());
    const TArchiveRecord first = Synthetic(QDate(2024, 3, 1), u"K1"_s, u"7"_s, u"ann"_s);
    ASSERT_EQ(archive.Record(first).Status, TArchiveResult::Recorded);
    EXPECT_EQ(archive.Record(first).Status, TArchiveResult::Unchanged);

    TArchiveRecord second = first;
    second.Operator = u"bob"_s;
    second.Sha256 = Sha256Hex("other bytes");
    ASSERT_EQ(archive.Record(second).Status, TArchiveResult::Replaced);

    const QList<TArchiveRecord> current = archive.Records();
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current.first().Operator, u"bob"_s);
    const QList<TArchiveRecord> all = archive.Records(true);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.at(0).Operator, u"ann"_s);
    // The trend keeps the run where it was first recorded.
    const QList<TArchiveMetrics> metrics = archive.Metrics();
    ASSERT_EQ(metrics.size(), 1);
    EXPECT_EQ(metrics.first().FirstRecordedAt, all.at(0).RecordedAt);

    const QDate date(2024, 3, 1);
    EXPECT_EQ(archive.Verify(date, u"K1"_s, u"7"_s, "other bytes"), TArchiveVerification::Unchanged);
    EXPECT_EQ(archive.Verify(date, u"K1"_s, u"7"_s, "edited"), TArchiveVerification::Changed);
    EXPECT_EQ(archive.Verify(date, u"K1"_s, u"8"_s, "other bytes"), TArchiveVerification::NotRecorded);
}

TEST_P(ArchiveTest, ABatchIsRecordedWholeOrNotAtAll)
{
    TArchive archive;
    ASSERT_EQ(archive.Open(mLocation), QString());
    const TArchiveRecord first = Synthetic(QDate(2024, 4, 1), u"K"_s, u"1"_s);
    TArchiveRecord again = first;
    again.Sha256 = Sha256Hex("edited");
    TArchiveRecord undated = Synthetic(QDate(), u"K"_s, u"2"_s);

    const QList<TArchiveResult> refused = archive.Record(QList<TArchiveRecord>{first, undated});
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused.at(0).Status, TArchiveResult::Refused);
    EXPECT_TRUE(refused.at(0).Reason.contains(archive.LocationText())) << refused.at(0).Reason.toStdString();
    EXPECT_TRUE(archive.Records(true).isEmpty());

    QList<TArchiveResult::TStatus> statuses;
    for (const TArchiveResult &result : archive.Record(QList<TArchiveRecord>{first, first, again}))
        statuses.append(result.Status);
    EXPECT_EQ(statuses, (QList<TArchiveResult::TStatus>{TArchiveResult::Recorded, TArchiveResult::Unchanged,
                                                        TArchiveResult::Replaced}));
    EXPECT_EQ(archive.Records(true).size(), 2);
}

TEST_P(ArchiveTest, HostileTextIsJustText)
{
    TArchive archive;
    ASSERT_EQ(archive.Open(mLocation), QString());
    const QString name = u"'); DROP TABLE runs;--"_s;
    ASSERT_EQ(archive.Record(Synthetic(QDate(2024, 1, 2), u"K'1"_s, u"1"_s, name)).Status,
              TArchiveResult::Recorded);
    ASSERT_EQ(archive.Record(Synthetic(QDate(2024, 1, 3), u"K2"_s, u"2"_s)).Status, TArchiveResult::Recorded);
    TArchiveFilter filter;
    filter.Operator = name;
    const QList<TArchiveMetrics> metrics = archive.Metrics(filter);
    ASSERT_EQ(metrics.size(), 1);
    EXPECT_EQ(metrics.first().Operator, name);
    EXPECT_EQ(metrics.first().KitBatch, u"K'1"_s);
    EXPECT_EQ(archive.Records().size(), 2);
}

TEST_P(ArchiveTest, MetricsFollowTheFilterInRunDateOrder)
{
    TArchive archive;
    ASSERT_EQ(archive.Open(mLocation), QString());
    // Recorded out of date order.
    TArchiveRecord invalid = Synthetic(QDate(2024, 2, 10), u"K1"_s, u"3"_s, u"bob"_s);
    invalid.Valid = false;
    TArchiveRecord fourPoint = Synthetic(QDate(2024, 2, 5), u"K2"_s, u"2"_s);
    fourPoint.CurveType = 0;
    for (const TArchiveRecord &record : {invalid, fourPoint, Synthetic(QDate(2024, 2, 1), u"K1"_s, u"1"_s),
                                         Synthetic(QDate(2024, 2, 20), u"K1"_s, u"4"_s)})
        ASSERT_EQ(archive.Record(record).Status, TArchiveResult::Recorded);

    struct TCase
    {
        const char *Name;
        TArchiveFilter Filter;
        QStringList RunNumbers;
    };
    const auto filter = [](const std::function<void(TArchiveFilter &)> &set) {
        TArchiveFilter f;
        set(f);
        return f;
    };
    const TCase cases[] = {
        {"none", {}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {"kit batch", filter([](TArchiveFilter &f) { f.KitBatch = u"K1"_s; }), {u"1"_s, u"3"_s, u"4"_s}},
        {"operator", filter([](TArchiveFilter &f) { f.Operator = u"bob"_s; }), {u"3"_s}},
        {"date range, both ends in",
         filter([](TArchiveFilter &f) {
             f.From = QDate(2024, 2, 5);
             f.To = QDate(2024, 2, 10);
         }),
         {u"2"_s, u"3"_s}},
        {"valid only", filter([](TArchiveFilter &f) { f.ValidOnly = true; }), {u"1"_s, u"2"_s, u"4"_s}},
        {"curve type", filter([](TArchiveFilter &f) { f.CurveType = 0; }), {u"2"_s}},
        {"nothing matches", filter([](TArchiveFilter &f) { f.KitBatch = u"K9"_s; }), {}},
    };
    for (const TCase &c : cases) {
        QString error;
        QStringList numbers;
        for (const TArchiveMetrics &metric : archive.Metrics(c.Filter, &error))
            numbers.append(metric.RunNumber);
        EXPECT_EQ(error, QString()) << c.Name;
        EXPECT_EQ(numbers, c.RunNumbers) << c.Name;
    }
    const TArchiveMetrics first = archive.Metrics().first();
    EXPECT_EQ(first.TopStandardMean, 1.5);
    EXPECT_EQ(first.ZeroStandardMean, 0.05);
    EXPECT_DOUBLE_EQ(first.Correlation, 0.99);
}

TEST_P(ArchiveTest, MigratesEveryEarlierSchema)
{
    const QList<TArchiveMigration> &all = ArchiveMigrations();
    for (qsizetype version = 1; version < all.size(); ++version) {
        SCOPED_TRACE(version);
        QTemporaryDir dir;
        const QString location = GetParam() == TBackend::SQLite ? dir.filePath(u"old.sqlite"_s) : mLocation;
        if (GetParam() == TBackend::PostgreSQL) {
            TArchive wipe;
            ASSERT_EQ(wipe.Open(mLocation, {}), QString());
            QSqlQuery(wipe.Database()).exec(u"DROP TABLE IF EXISTS runs, archive_schema"_s);
        }
        const TArchiveRecord record = Synthetic(QDate(2024, 1, 1), u"K"_s, u"1"_s);
        {
            TArchive archive;
            ASSERT_EQ(archive.Open(location, all.mid(0, version)), QString());
            ASSERT_EQ(archive.SchemaVersion(), version);
            ASSERT_EQ(archive.Record(record).Status, TArchiveResult::Recorded);
        }
        TArchive archive;
        ASSERT_EQ(archive.Open(location), QString());
        EXPECT_EQ(archive.SchemaVersion(), all.last().Version);
        const QList<TArchiveRecord> records = archive.Records();
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records.first().Sha256, record.Sha256);
        EXPECT_EQ(archive.Metrics().size(), 1);
        EXPECT_EQ(archive.Record(record).Status, TArchiveResult::Unchanged);
    }
}

TEST_P(ArchiveTest, MigratesAnOlderSchemaAndRefusesANewerOne)
{
    const int newest = ArchiveMigrations().last().Version;
    {
        TArchive archive;
        ASSERT_EQ(archive.Open(mLocation), QString());
        EXPECT_EQ(archive.SchemaVersion(), newest);
        ASSERT_EQ(archive.Record(Synthetic(QDate(2024, 1, 1), u"K"_s, u"1"_s)).Status,
                  TArchiveResult::Recorded);
    }
    QList<TArchiveMigration> withNext = ArchiveMigrations();
    withNext.append({newest + 1, [](const QString &) {
                         return QStringList{u"ALTER TABLE runs ADD COLUMN note TEXT"_s};
                     }});
    {
        TArchive archive;
        ASSERT_EQ(archive.Open(mLocation, withNext), QString());
        EXPECT_EQ(archive.SchemaVersion(), newest + 1);
        EXPECT_EQ(archive.Records().size(), 1);
        QSqlQuery query(archive.Database());
        EXPECT_TRUE(query.exec(u"SELECT note FROM runs"_s)) << query.lastError().text().toStdString();
    }
    TArchive older;
    const QString reason = older.Open(mLocation);
    EXPECT_TRUE(reason.contains(u"newer"_s)) << reason.toStdString();
    EXPECT_TRUE(reason.contains(older.LocationText())) << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ArchiveTest, ::testing::Values(TBackend::SQLite, TBackend::PostgreSQL),
                         [](const ::testing::TestParamInfo<TBackend> &info) {
                             return info.param == TBackend::SQLite ? "SQLite" : "PostgreSQL";
                         });

TEST(ArchiveLocation, BadLocationsGiveAReasonNamingThem)
{
    QTemporaryDir dir;
    const QString notThere = dir.filePath(u"no-such-folder"_s);
    const QString cases[] = {
        dir.path(),                                              // a folder
        u"postgresql://user:secret@localhost/db"_s,              // a password
        u"postgresql://user@localhost:port/db"_s,                // no port number
        u"postgresql://user@localhost/"_s,                       // no database
        u"postgresql://user@/db?host=%1&port=1"_s.arg(notThere), // no server there
    };
    for (const QString &location : cases) {
        TArchive archive;
        const QString reason = archive.Open(location);
        EXPECT_TRUE(reason.contains(location)) << location.toStdString() << ": " << reason.toStdString();
        EXPECT_FALSE(archive.IsOpen());
        EXPECT_EQ(archive.Record(Synthetic(QDate(2024, 1, 1), u"K"_s, u"1"_s)).Status,
                  TArchiveResult::Refused);
    }
}

TEST(ArchiveLocation, EmptyMeansTheDataFolderAndSocketFormIsRead)
{
    QString error;
    const TArchiveLocation local = TArchiveLocation::Parse(QString(), &error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(local.Kind, TArchiveLocation::SQLite);
    EXPECT_TRUE(local.FilePath.endsWith(u"/archive.sqlite"_s)) << local.FilePath.toStdString();

    const TArchiveLocation socket =
        TArchiveLocation::Parse(u"postgresql://lab@/runs?host=/run/pg&port=5433"_s, &error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(socket.Kind, TArchiveLocation::PostgreSQL);
    EXPECT_EQ(socket.User, u"lab"_s);
    EXPECT_EQ(socket.Host, u"/run/pg"_s);
    EXPECT_EQ(socket.Port, 5433);
    EXPECT_EQ(socket.Database, u"runs"_s);
    const TArchiveLocation tcp = TArchiveLocation::Parse(u"postgresql://lab@db.example:6000/runs"_s, &error);
    EXPECT_EQ(tcp.Host, u"db.example"_s);
    EXPECT_EQ(tcp.Port, 6000);
}

// The window and the tool name themselves differently, yet share one default archive: the
// window program's own data folder.
TEST(ArchiveLocation, DefaultIsTheWindowProgramsDataFolderForEveryProgram)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QString name = QCoreApplication::applicationName();
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QCoreApplication::setApplicationName(u"Velomyra"_s); // as the window names itself
    const QString window =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/archive.sqlite"_s;
    for (const QString &program : {u"Velomyra"_s, u"velomyra-cli"_s}) {
        QCoreApplication::setApplicationName(program);
        EXPECT_EQ(DefaultArchiveFile(), window) << program.toStdString();
        EXPECT_EQ(TArchiveLocation::Parse(QString()).FilePath, window) << program.toStdString();
    }
    EXPECT_TRUE(window.startsWith(data.path() + u'/')) << window.toStdString();
    QCoreApplication::setApplicationName(name);
    qputenv("XDG_DATA_HOME", dataHome);
}

TEST(ArchiveLocation, ConfiguredIsTheSettingElseTheDefault)
{
    const QString cases[] = {u"/srv/lab/runs.sqlite"_s, u"postgresql://lab@db:5432/runs"_s};
    for (const QString &location : cases) {
        WriteRegistryText(u"Archive/Location"_s, location);
        EXPECT_EQ(ConfiguredArchiveLocation(), location);
    }
    WriteRegistryText(u"Archive/Location"_s, QString());
    EXPECT_EQ(ConfiguredArchiveLocation(), DefaultArchiveFile());
}

// Run by the concurrency test in child processes only: adds runs to the archive it is given.
TEST(ArchiveWriter, DISABLED_AddRuns)
{
    const QStringList job = qEnvironmentVariable("VELOMYRA_ARCHIVE_WRITER").split(u'|');
    ASSERT_EQ(job.size(), 3);
    TArchive archive;
    ASSERT_EQ(archive.Open(job.at(0)), QString());
    for (int i = 0; i < job.at(2).toInt(); ++i) {
        const TArchiveResult result =
            archive.Record(Synthetic(QDate(2024, 5, 1), job.at(1), QString::number(i)));
        ASSERT_EQ(result.Status, TArchiveResult::Recorded) << result.Reason.toStdString();
    }
}

TEST(ArchiveConcurrency, TwoProcessesAddingRunsLoseNothing)
{
    QTemporaryDir dir;
    const QString location = dir.filePath(u"shared.sqlite"_s);
    const int perProcess = 60;
    QList<QProcess *> writers;
    for (const QString &kit : {u"A"_s, u"B"_s}) {
        auto *writer = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VELOMYRA_ARCHIVE_WRITER"_s, u"%1|%2|%3"_s.arg(location, kit).arg(perProcess));
        writer->setProcessEnvironment(environment);
        writer->setProcessChannelMode(QProcess::MergedChannels);
        writer->start(
            QFileInfo(u"/proc/self/exe"_s).symLinkTarget(),
            {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=ArchiveWriter.DISABLED_AddRuns"_s});
        writers.append(writer);
    }
    for (QProcess *writer : writers) {
        EXPECT_TRUE(writer->waitForFinished(100000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAll().toStdString();
        delete writer;
    }
    TArchive archive;
    ASSERT_EQ(archive.Open(location), QString());
    EXPECT_EQ(archive.Records().size(), 2 * perProcess);
}

} // namespace
