#include "Workspace.h"

#include "data/Database.h"
#include "data/PostgresEngine.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The server pg_virtualenv (or the environment) names; the cases that need one skip without it.
bool haveServer()
{
    return qEnvironmentVariableIsSet("PGHOST") && qEnvironmentVariableIsSet("PGDATABASE");
}

db::Database server()
{
    return db::Database::server(QString());
}

} // namespace

class TestPostgresEngine : public QObject
{
    Q_OBJECT

    const QString m_table = u"norva_deneme_%1"_s.arg(QCoreApplication::applicationPid());

    QString sql(const char *statement) const { return QString::fromUtf8(statement).arg(m_table); }

private slots:
    void initTestCase()
    {
        if (!haveServer())
            return;
        db::Connection connection(server());
        connection.execute(sql("CREATE TABLE %1 (id serial PRIMARY KEY, v text)"));
    }
    void cleanupTestCase()
    {
        if (haveServer())
            db::Connection(server()).execute(sql("DROP TABLE IF EXISTS %1"));
    }
    void init()
    {
        if (QByteArray(QTest::currentTestFunction()).startsWith("server") && !haveServer())
            QSKIP("PGHOST and PGDATABASE name no server");
    }
    void cleanup()
    {
        if (haveServer())
            db::Connection(server()).execute(sql("DELETE FROM %1"));
    }

    void numbersQuestionMarksOutsideQuotes_data()
    {
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<QByteArray>("numbered");
        QTest::addColumn<int>("count");
        QTest::newRow("plain") << "SELECT a FROM t WHERE b = ? AND c = ?"_ba
                               << "SELECT a FROM t WHERE b = $1 AND c = $2"_ba << 2;
        QTest::newRow("literal") << "SELECT '?', ? FROM t"_ba
                                 << "SELECT '?', $1 FROM t"_ba << 1;
        QTest::newRow("doubled quote") << "SELECT 'it''s ?', ?"_ba
                                       << "SELECT 'it''s ?', $1"_ba << 1;
        QTest::newRow("quoted name") << "SELECT \"a?\" FROM t WHERE b = ?"_ba
                                     << "SELECT \"a?\" FROM t WHERE b = $1"_ba << 1;
        QTest::newRow("comments") << "SELECT ? -- ne?\n/* ? */ FROM t"_ba
                                  << "SELECT $1 -- ne?\n/* ? */ FROM t"_ba << 1;
    }
    void numbersQuestionMarksOutsideQuotes()
    {
        QFETCH(QByteArray, statement);
        QFETCH(QByteArray, numbered);
        QFETCH(int, count);
        int found = -1;
        QCOMPARE(db::postgres::numberedParameters(statement, &found), numbered);
        QCOMPARE(found, count);
    }

    // The password never reaches the error, whichever way it is written; no server there is CannotOpen.
    void aServerNotThereIsCannotOpenWithoutThePassword_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<int>("kind");
        QTest::newRow("url") << u"postgresql://norva:gizli%C5%9Fifre@127.0.0.1:1/defter"_s
                             << int(db::ErrorKind::CannotOpen);
        QTest::newRow("conninfo") << u"host=127.0.0.1 port=1 user=norva password=gizlişifre dbname=defter"_s
                                  << int(db::ErrorKind::CannotOpen);
        QTest::newRow("unreadable") << u"host=127.0.0.1 password=gizlişifre nonsense"_s << int(db::ErrorKind::Other);
    }
    void aServerNotThereIsCannotOpenWithoutThePassword()
    {
        QFETCH(QString, connection);
        QFETCH(int, kind);
        const db::Error error = errorOf([&] { db::Connection{db::Database::server(connection)}; });
        QCOMPARE(int(error.kind), kind);
        QCOMPARE(error.failure, db::Failure::NotOpened);
        for (const QString &text : {error.description, error.message, error.subject})
            QVERIFY2(!text.contains(u"gizli"_s), qPrintable(text));
    }

    // A null QString stands for NULL, inserted as such.
    void serverReadsValuesBackExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("turkish letters") << u"Çağrı Işıl Ğüşöç İı"_s;
        QTest::newRow("quotes") << u"O'Brien \"tırnak\" ; -- ?"_s;
        QTest::newRow("empty") << u""_s;
        QTest::newRow("null") << QString();
        QTest::newRow("long text") << QString(10000, u'ş');
    }
    void serverReadsValuesBackExactly()
    {
        QFETCH(QString, value);
        db::Connection connection(server());
        const int inserted = value.isNull() ? connection.execute(sql("INSERT INTO %1 (v) VALUES (NULL)"))
                                            : connection.execute(sql("INSERT INTO %1 (v) VALUES (?)"), {value});
        QCOMPARE(inserted, 1);
        db::Rows rows = connection.query(sql("SELECT V, id FROM %1"));
        QCOMPARE(rows.text("v"), value);
        QCOMPARE(rows.utf8(0).isNull(), value.isNull());
        rows.moveNext();
        QVERIFY(rows.atEnd());
    }

    void serverLeavesAQuestionMarkInALiteral()
    {
        db::Connection connection(server());
        db::Rows rows = connection.query("SELECT '?' AS literal, ? AS bound, ? AS number", {u"değer"_s, 42});
        QCOMPARE(rows.text("literal"), u"?"_s);
        QCOMPARE(rows.text("BOUND"), u"değer"_s);
        QCOMPARE(rows.text("number"), u"42"_s);
    }

    // Prepared once, run twice; the rows each run changed.
    void serverRunsAPreparedStatementAgain()
    {
        db::Connection connection(server());
        db::PreparedQuery insert = connection.prepare(sql("INSERT INTO %1 (v) VALUES (?)").toUtf8().constData());
        QCOMPARE(insert.execute({u"bir"_s}), 1);
        QCOMPARE(insert.execute({u"iki"_s}), 1);
        QCOMPARE(connection.execute(sql("UPDATE %1 SET v = v || ?"), {u"!"_s}), 2);
        QCOMPARE(connection.execute(sql("DELETE FROM %1 WHERE v = ?"), {u"yok"_s}), 0);
        db::Rows rows = connection.query(sql("SELECT count(*) AS n FROM %1 WHERE v LIKE '%!'"));
        QCOMPARE(rows.text("n"), u"2"_s);
    }

    void serverRollsBackATransactionNotCommitted()
    {
        db::Connection connection(server());
        {
            db::Transaction transaction(connection);
            connection.execute(sql("INSERT INTO %1 (v) VALUES (?)"), {u"geri"_s});
        }
        QVERIFY(connection.query(sql("SELECT v FROM %1")).atEnd());
    }

    // A lock another connection holds past the wait is Busy; a duplicate key is Constraint.
    void serverFailuresHaveTheirKind()
    {
        db::Connection holder(server());
        db::Transaction held(holder);
        holder.execute(sql("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE"));
        db::Connection waiter(server());
        const db::Error busy = errorOf([&] {
            db::Transaction transaction(waiter);
            waiter.execute(sql("INSERT INTO %1 (v) VALUES (?)"), {u"bekler"_s});
        });
        QCOMPARE(busy.kind, db::ErrorKind::Busy);
        held.commit();

        waiter.execute(sql("INSERT INTO %1 (id, v) VALUES (1, 'a')"));
        QCOMPARE(errorOf([&] { waiter.execute(sql("INSERT INTO %1 (id, v) VALUES (1, 'b')")); }).kind,
                 db::ErrorKind::Constraint);
    }

    void serverRefusesAnEmptyStatementOrTwo()
    {
        db::Connection connection(server());
        QCOMPARE(errorOf([&] { connection.execute(" ; -- boş"); }).description, u"Boş komut."_s);
        QCOMPARE(errorOf([&] { connection.execute("SELECT 1; SELECT 2"); }).description,
                 u"Tek seferde yalnızca bir komut çalıştırılabilir."_s);
        QCOMPARE(connection.execute("SELECT ';';"), 1);
    }

    void serverRefusesAWrongPasswordWithoutRepeatingIt()
    {
        const db::Error error = errorOf([] { db::Connection{db::Database::server(u"password=yanlışşifre"_s)}; });
        QCOMPARE(error.kind, db::ErrorKind::BadPassword);
        QVERIFY2(!error.description.contains(u"yanlış"_s), qPrintable(error.description));
    }
};

QTEST_GUILESS_MAIN(TestPostgresEngine)
#include "tst_postgres_engine.moc"
