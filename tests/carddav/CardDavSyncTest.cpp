#include "carddav/CardDavSync.h"
#include "app/AddressBookSync.h"
#include "carddav/CardIdentity.h"
#include "carddav/DavClient.h"
#include "carddav/SyncState.h"
#include "cli/SyncCommand.h"
#include "config/ConfigFile.h"
#include "config/PasswordScrambler.h"
#include "config/Settings.h"
#include "platform/Windows1252.h"
#include "records/FieldCatalog.h"
#include "support/DatabaseLine.h"
#include "support/RadicaleServer.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedMailServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 30));

// One device: its records and its sync state, synced with the engine alone.
struct Device
{
    QList<AddressRecord> records;
    SyncState state;

    CardDavSync::Result sync(const QUrl& url, const QString& password = RadicaleServer::kPassword)
    {
        DavClient client({RadicaleServer::kUser, password, std::chrono::seconds(20)});
        CardDavSync sync(client, url, u'|');
        sync.setBatchSize(2); // several multigets even for a handful of cards
        CardDavSync::Result result = sync.run(records, state, kNow);
        records = result.records;
        state = result.state;
        return result;
    }
    const AddressRecord* find(const QString& last) const
    {
        const auto it = std::find_if(records.cbegin(), records.cend(),
                                     [&](const AddressRecord& r) { return r.field(Field::NachnameFirma) == last; });
        return it == records.cend() ? nullptr : &*it;
    }
    // The 30 fields of every record, sorted: what two devices must agree on.
    QList<QStringList> contents() const
    {
        QList<QStringList> all;
        for (const AddressRecord& r : records)
            all.append(r.fields());
        std::sort(all.begin(), all.end());
        return all;
    }
};

QByteArray card(const QString& uid, const QString& last, const QString& first, const QByteArray& more = {})
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid.toUtf8() + "\r\nN:" + last.toUtf8() + ";" + first.toUtf8() +
           ";;;\r\nFN:" + first.toUtf8() + " " + last.toUtf8() + "\r\n" + more + "END:VCARD\r\n";
}

// The cards of a collection by href, as another client would list them.
QMap<QString, QByteArray> cardsOn(RadicaleServer& server, const QUrl& book)
{
    const auto reply = server.request("REPORT", book,
                                      "<?xml version=\"1.0\"?><C:addressbook-query xmlns:D=\"DAV:\" "
                                      "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:prop><C:address-data/>"
                                      "</D:prop></C:addressbook-query>",
                                      "application/xml");
    QMap<QString, QByteArray> cards;
    const QString body = QString::fromUtf8(reply.body);
    qsizetype at = 0;
    while ((at = body.indexOf("<href>", at)) >= 0) {
        const qsizetype end = body.indexOf("</href>", at);
        const QString href = body.mid(at + 6, end - at - 6);
        const qsizetype data = body.indexOf("BEGIN:VCARD", end);
        const qsizetype dataEnd = body.indexOf("END:VCARD", data);
        if (data >= 0 && dataEnd >= 0)
            cards.insert(href, body.mid(data, dataEnd + 9 - data).toUtf8());
        at = end;
    }
    return cards;
}

int count(const QByteArray& text, const QByteArray& what)
{
    return int(text.count(what));
}

class CardDavSyncTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_server = new RadicaleServer; }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_server->running()) << s_server->why().toStdString();
        static int books = 0;
        m_book = s_server->createAddressBook(QStringLiteral("buch%1").arg(++books));
    }
    RadicaleServer& server() { return *s_server; }
    QUrl put(const QString& name, const QByteArray& text)
    {
        const QUrl url = m_book.resolved(QUrl(name));
        const auto reply = server().request("PUT", url, text);
        EXPECT_TRUE(reply.status == 201 || reply.status == 204) << reply.status;
        return url;
    }

    inline static RadicaleServer* s_server = nullptr;
    QUrl m_book;
};

TEST_F(CardDavSyncTest, FirstSyncBothWaysThenEditsOnEitherSideReachTheOther)
{
    put("zander.vcf", card("zander-1", "Zander", "Zoe",
                           "TEL;TYPE=HOME:0711 1\r\nTEL;TYPE=HOME:0711 2\r\nCATEGORIES:Familie\r\n"
                           "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\n"));
    put("berg.vcf", card("berg-1", "Berg", "Anna"));
    Device here;
    here.records = {person("Müller", "Max", {{Field::Wohnort, "Ulm"}}), AddressRecord()};

    CardDavSync::Result first = here.sync(m_book);
    ASSERT_EQ(first.outcome, CardDavSync::Result::Outcome::Synced) << first.summary().toStdString();
    EXPECT_EQ(first.uploaded, 1);
    EXPECT_EQ(first.downloaded, 2);
    EXPECT_TRUE(first.recordsChanged);
    EXPECT_EQ(first.bookName, m_book.path().section('/', -2, -2));
    ASSERT_NE(here.find("Zander"), nullptr);
    EXPECT_EQ(CardIdentity::uid(*here.find("Zander")), "zander-1");
    EXPECT_EQ(here.find("Zander")->field(Field::PTelefon), "0711 1");
    EXPECT_TRUE(here.find("Zander")->field(Field::Sonstiges).contains("0711 2"));
    const QString maxUid = CardIdentity::uid(*here.find("Müller"));
    EXPECT_FALSE(maxUid.isEmpty());
    QMap<QString, QByteArray> cards = cardsOn(server(), m_book);
    EXPECT_EQ(cards.size(), 3);
    EXPECT_TRUE(cards.value(m_book.path() + maxUid + ".vcf").contains("Müller"))
        << cards.keys().join(',').toStdString();

    // Nothing changed: nothing moves.
    CardDavSync::Result again = here.sync(m_book);
    EXPECT_EQ(again.outcome, CardDavSync::Result::Outcome::Synced);
    EXPECT_EQ(again.uploaded + again.downloaded + again.deletedHere + again.deletedThere, 0);
    EXPECT_FALSE(again.recordsChanged);

    // Changed here: the server's card keeps what the record has no field for, and says it once.
    for (AddressRecord& r : here.records) {
        if (r.field(Field::NachnameFirma) == "Zander")
            r.setField(Field::Wohnort, "Köln");
    }
    // Changed there, by another program.
    put("berg.vcf", card("berg-1", "Berg", "Anna", "ADR;TYPE=HOME:;;Hauptstr. 1;Bonn;;53111;\r\n"));
    CardDavSync::Result edits = here.sync(m_book);
    ASSERT_EQ(edits.outcome, CardDavSync::Result::Outcome::Synced) << edits.summary().toStdString();
    EXPECT_EQ(edits.uploaded, 1);
    EXPECT_EQ(edits.downloaded, 1);
    EXPECT_EQ(here.find("Berg")->field(Field::Wohnort), "Bonn");
    cards = cardsOn(server(), m_book);
    const QByteArray zander = cards.value(m_book.path() + "zander.vcf");
    EXPECT_TRUE(zander.contains("Köln")) << zander.constData();
    EXPECT_TRUE(zander.contains("PHOTO")) << zander.constData();
    EXPECT_TRUE(zander.contains("CATEGORIES:Familie")) << zander.constData();
    EXPECT_EQ(count(zander, "0711 2"), 1) << zander.constData();
    EXPECT_TRUE(zander.contains("UID:zander-1"));

    // A second round trip of the same card does not grow its note.
    for (AddressRecord& r : here.records) {
        if (r.field(Field::NachnameFirma) == "Zander")
            r.setField(Field::Wohnort, "Bonn");
    }
    here.sync(m_book);
    Device other;
    other.sync(m_book);
    EXPECT_EQ(other.find("Zander")->field(Field::Sonstiges), here.find("Zander")->field(Field::Sonstiges));
    EXPECT_EQ(count(cardsOn(server(), m_book).value(m_book.path() + "zander.vcf"), "0711 2"), 1);
}

TEST_F(CardDavSyncTest, ChangesOnBothSidesKeepBothVersions)
{
    put("berg.vcf", card("berg-1", "Berg", "Anna"));
    Device here;
    here.sync(m_book);
    ASSERT_EQ(here.records.size(), 1);
    here.records[0].setField(Field::Wohnort, "Ulm");
    put("berg.vcf", card("berg-1", "Berg", "Anna", "ADR;TYPE=HOME:;;;Bonn;;;\r\n"));

    const CardDavSync::Result result = here.sync(m_book);
    ASSERT_EQ(result.outcome, CardDavSync::Result::Outcome::ConflictsKept) << result.summary().toStdString();
    EXPECT_EQ(result.conflicts, QStringList{"Anna Berg"});
    EXPECT_TRUE(result.summary().contains("Anna Berg"));
    ASSERT_EQ(here.records.size(), 2);
    const auto server = std::find_if(here.records.cbegin(), here.records.cend(),
                                     [](const AddressRecord& r) { return CardIdentity::uid(r) == "berg-1"; });
    ASSERT_NE(server, here.records.cend());
    EXPECT_EQ(server->field(Field::Wohnort), "Bonn");
    const auto mine = std::find_if(here.records.cbegin(), here.records.cend(),
                                   [](const AddressRecord& r) { return r.field(Field::Wohnort) == "Ulm"; });
    ASSERT_NE(mine, here.records.cend());
    EXPECT_EQ(mine->field(Field::Sonstiges), "Konflikt vom 14.12.2026 10:30");
    // The kept version is a card of its own on the server too.
    EXPECT_NE(CardIdentity::uid(*mine), "berg-1");
    EXPECT_EQ(cardsOn(this->server(), m_book).size(), 2);

    // The same change on both sides is no conflict.
    for (AddressRecord& r : here.records) {
        if (CardIdentity::uid(r) == "berg-1")
            r.setField(Field::Wohnort, "Bremen");
    }
    put("berg.vcf", card("berg-1", "Berg", "Anna", "ADR;TYPE=HOME:;;;Bremen;;;\r\n"));
    EXPECT_EQ(here.sync(m_book).outcome, CardDavSync::Result::Outcome::Synced);
    EXPECT_EQ(here.records.size(), 2);
}

TEST_F(CardDavSyncTest, DeletionsReachTheOtherSideUnlessTheOtherCopyChanged)
{
    put("a.vcf", card("a", "Adler", "Alf"));
    put("b.vcf", card("b", "Bach", "Bea"));
    put("c.vcf", card("c", "Chan", "Cem"));
    put("d.vcf", card("d", "Dorn", "Dai"));
    Device here;
    here.sync(m_book);
    ASSERT_EQ(here.records.size(), 4);

    server().request("DELETE", m_book.resolved(QUrl("a.vcf"))); // deleted there
    server().request("DELETE", m_book.resolved(QUrl("c.vcf"))); // deleted there, changed here
    put("d.vcf", card("d", "Dorn", "Dai", "NOTE:neu\r\n"));     // changed there, deleted here
    QList<AddressRecord> kept;
    for (AddressRecord r : here.records) {
        if (r.field(Field::NachnameFirma) == "Chan")
            r.setField(Field::Wohnort, "Jena");
        if (r.field(Field::NachnameFirma) != "Bach" && r.field(Field::NachnameFirma) != "Dorn")
            kept.append(r); // Bach deleted here
    }
    here.records = kept;

    const CardDavSync::Result result = here.sync(m_book);
    ASSERT_EQ(result.outcome, CardDavSync::Result::Outcome::Synced) << result.summary().toStdString();
    EXPECT_EQ(result.deletedHere, 1);
    EXPECT_EQ(result.deletedThere, 1);
    EXPECT_EQ(here.find("Adler"), nullptr);
    ASSERT_NE(here.find("Chan"), nullptr);
    ASSERT_NE(here.find("Dorn"), nullptr);
    EXPECT_EQ(here.find("Dorn")->field(Field::Sonstiges), "neu");
    const QMap<QString, QByteArray> cards = cardsOn(server(), m_book);
    EXPECT_EQ(cards.size(), 2) << cards.keys().join(',').toStdString();
    EXPECT_FALSE(cards.contains(m_book.path() + "b.vcf"));
    EXPECT_TRUE(std::any_of(cards.cbegin(), cards.cend(), [](const QByteArray& c) { return c.contains("Jena"); }));

    // A second device starting now sees the same book.
    Device other;
    other.sync(m_book);
    EXPECT_EQ(other.contents(), here.contents());
}

TEST_F(CardDavSyncTest, TwoDevicesAndTheServerStayAlike)
{
    Device laptop;
    laptop.records = {person("Adler", "Alf"), person("Bach", "Bea", {{Field::GeMail, "bea@example.org"}})};
    Device desktop;
    desktop.records = {person("Chan", "Cem", {{Field::Geburtstag, "03.04.1970"}})};
    laptop.sync(m_book);
    desktop.sync(m_book);
    laptop.sync(m_book);
    EXPECT_EQ(laptop.contents(), desktop.contents());
    EXPECT_EQ(laptop.records.size(), 3);

    // Edits on all three sides, one of them the same record on two.
    for (AddressRecord& r : laptop.records) {
        if (r.field(Field::NachnameFirma) == "Adler")
            r.setField(Field::Wohnort, "Laptop");
    }
    for (AddressRecord& r : desktop.records) {
        if (r.field(Field::NachnameFirma) == "Adler")
            r.setField(Field::Wohnort, "Desktop");
        if (r.field(Field::NachnameFirma) == "Chan")
            r.setField(Field::PLZ, "07743");
    }
    desktop.records.append(person("Dorn", "Dai"));
    const QString bachHref = laptop.state.cards.value(CardIdentity::uid(*laptop.find("Bach"))).href;
    const QByteArray bach = cardsOn(server(), m_book).value(bachHref);
    ASSERT_FALSE(bach.isEmpty());
    server().request("PUT", m_book.resolved(QUrl(bachHref)),
                     QByteArray(bach).replace("bea@example.org", "bea@example.com"));

    EXPECT_EQ(desktop.sync(m_book).outcome, CardDavSync::Result::Outcome::Synced);
    const CardDavSync::Result laptopResult = laptop.sync(m_book);
    EXPECT_EQ(laptopResult.outcome, CardDavSync::Result::Outcome::ConflictsKept);
    desktop.sync(m_book);
    EXPECT_EQ(laptop.contents(), desktop.contents());
    EXPECT_EQ(laptop.records.size(), 5); // Dorn, and the laptop's Adler kept twice
    EXPECT_EQ(cardsOn(server(), m_book).size(), 5);
    EXPECT_EQ(laptop.find("Bach")->field(Field::GeMail), "bea@example.com");
    EXPECT_EQ(desktop.find("Chan")->field(Field::PLZ), "07743");
}

TEST_F(CardDavSyncTest, TheServerRootLeadsToTheAccountsAddressBook)
{
    DavClient client({RadicaleServer::kUser, RadicaleServer::kPassword, std::chrono::seconds(20)});
    const CardDavSync::Discovery found = CardDavSync::discover(client, server().root());
    ASSERT_TRUE(found.error.isEmpty()) << found.error.toStdString();
    EXPECT_TRUE(std::any_of(found.books.cbegin(), found.books.cend(),
                            [&](const CardDavSync::AddressBookInfo& b) { return b.url == m_book; }));

    DavClient wrong({RadicaleServer::kUser, "falsch", std::chrono::seconds(20)});
    const CardDavSync::Discovery refused = CardDavSync::discover(wrong, m_book);
    EXPECT_TRUE(refused.books.isEmpty());
    EXPECT_TRUE(refused.error.contains("Anmeldung abgelehnt")) << refused.error.toStdString();
}

// An address book emptied on the server (or made anew under its address) is filled again from here rather
// than emptying the list here.
TEST_F(CardDavSyncTest, AnEmptiedServerBookIsFilledAgainNotCopiedHere)
{
    Device here;
    here.records = {person("Adler", "Alf"), person("Bach", "Bea")};
    ASSERT_EQ(here.sync(m_book).outcome, CardDavSync::Result::Outcome::Synced);
    server().request("DELETE", m_book);
    server().createAddressBook(m_book.path().section('/', -2, -2));
    const CardDavSync::Result result = here.sync(m_book);
    EXPECT_EQ(result.outcome, CardDavSync::Result::Outcome::Synced) << result.summary().toStdString();
    EXPECT_EQ(result.deletedHere, 0);
    EXPECT_EQ(result.uploaded, 2);
    EXPECT_EQ(here.records.size(), 2);
    EXPECT_TRUE(result.summary().contains("leer")) << result.summary().toStdString();
    EXPECT_EQ(cardsOn(server(), m_book).size(), 2);
}

// "kontura sync" on two data folders sharing one book: edits in both and on the server meet, a record
// changed in two places is kept twice (exit status 1), and a refused login is an error (2).
TEST_F(CardDavSyncTest, TheTerminalCommandKeepsTwoDataFoldersAndTheServerAlike)
{
    TempDataDir first;
    TempDataDir second;
    auto configure = [&](const TempDataDir& folder, const QString& password) {
        ASSERT_TRUE(ConfigFile::createDefault(folder.file("config.ini")));
        ASSERT_TRUE(ConfigFile::writeValue(folder.file("config.ini"), "CardDAV", "Server-URL", m_book.toString()));
        ASSERT_TRUE(ConfigFile::writeValue(folder.file("config.ini"), "CardDAV", "Benutzer", RadicaleServer::kUser));
        ASSERT_TRUE(ConfigFile::writeValue(folder.file("config.ini"), "CardDAV", "Kennwort",
                                           PasswordScrambler::scrambleText(password)));
    };
    configure(first, RadicaleServer::kPassword);
    configure(second, RadicaleServer::kPassword);
    first.write("daten.kx", databaseLine("Adler", "Alf") + databaseLine("Bach", "Bea"));
    auto sync = [](const TempDataDir& folder) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int status =
            SyncCommand::run({"kontura", "--data-dir", folder.path()}, "/nonexistent/", outStream, errStream);
        outStream.flush();
        errStream.flush();
        return std::make_pair(status, out + err);
    };
    auto lines = [](const TempDataDir& folder) {
        QStringList rows = Windows1252::decode(folder.read("daten.kx")).split("\r\n", Qt::SkipEmptyParts);
        rows.removeAll(QString(29, '|')); // the empty line a new database starts with
        for (QString& row : rows)
            row = row.section('|', 0, 29); // the UID aside
        rows.sort();
        return rows;
    };

    EXPECT_EQ(sync(first).first, 0);
    const auto [status, text] = sync(second); // a new device: its database is made
    EXPECT_EQ(status, 0) << text.toStdString();
    EXPECT_EQ(lines(second), lines(first));
    EXPECT_TRUE(second.exists("carddav-abgleich.json"));

    // Edits on all three sides, one record in two places.
    first.write("daten.kx",
                Windows1252::decode(first.read("daten.kx")).replace("Adler|Alf||", "Adler|Alf|Weg 1|").toLatin1());
    second.write("daten.kx",
                 Windows1252::decode(second.read("daten.kx")).replace("Adler|Alf||", "Adler|Alf|Weg 2|").toLatin1() +
                     databaseLine("Chan", "Cem"));
    put("dorn.vcf", card("dorn", "Dorn", "Dai"));
    EXPECT_EQ(sync(first).first, 0);
    const auto [conflicted, report] = sync(second);
    EXPECT_EQ(conflicted, 1) << report.toStdString();
    EXPECT_TRUE(report.contains("Konflikt")) << report.toStdString();
    EXPECT_TRUE(second.exists("daten1.bak")); // the backups turned before the change
    EXPECT_EQ(sync(first).first, 0);
    EXPECT_EQ(lines(first), lines(second));
    EXPECT_EQ(lines(first).size(), 5); // Adler twice, Bach, Chan, Dorn
    EXPECT_EQ(cardsOn(server(), m_book).size(), 5);

    // A broken state stops the sync with a way out; without it the next sync compares every card anew.
    second.write("carddav-abgleich.json", "{kaputt");
    const auto [broken, advice] = sync(second);
    EXPECT_EQ(broken, 2);
    EXPECT_TRUE(advice.contains("löschen")) << advice.toStdString();
    QFile::remove(second.file("carddav-abgleich.json"));
    EXPECT_EQ(sync(second).first, 0);
    EXPECT_EQ(lines(second), lines(first));
    EXPECT_EQ(cardsOn(server(), m_book).size(), 5);

    TempDataDir refused;
    configure(refused, "falsch");
    const auto [error, why] = sync(refused);
    EXPECT_EQ(error, 2);
    EXPECT_TRUE(why.contains("Anmeldung abgelehnt")) << why.toStdString();
}

// Between client and server: passes every connection on, but once armed drops the cut-th one from then
// (and as many after it as asked) as soon as the server starts to answer, so the server has done what
// was asked and the client never hears of it.
class CuttingProxy : public QObject
{
public:
    explicit CuttingProxy(quint16 target) : m_target(target)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = m_server.nextPendingConnection()) {
                const int number = ++m_connections;
                auto* upstream = new QTcpSocket(client);
                upstream->connectToHost(QHostAddress::LocalHost, m_target);
                connect(client, &QTcpSocket::readyRead, upstream, [this, number, client, upstream] {
                    QByteArray& request = m_requests[client];
                    if (request.isEmpty() && !m_methods.contains(number - m_armedAt))
                        m_methods.insert(number - m_armedAt, client->peek(8).split(' ').value(0));
                    request += client->readAll();
                    for (const QByteArray& refused : std::as_const(m_refused)) {
                        if (request.contains(refused)) {
                            m_requests.remove(client);
                            upstream->disconnect(client); // its end must not close the client's first
                            upstream->abort();
                            client->write("HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\n\r\n");
                            client->disconnectFromHost();
                            return;
                        }
                    }
                    upstream->write(request);
                    request.clear();
                });
                connect(upstream, &QTcpSocket::readyRead, client, [this, number, client, upstream] {
                    const QByteArray answer = upstream->readAll();
                    if (m_cut > 0 && number >= m_cut && number < m_cut + m_drops) {
                        // A few bytes first: a connection closed before any answer would be retried by Qt.
                        client->write(answer.left(12));
                        client->disconnectFromHost();
                        upstream->abort();
                        return;
                    }
                    client->write(answer);
                });
                connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
    }
    QUrl rebase(const QUrl& url) const
    {
        QUrl through = url;
        through.setPort(m_server.serverPort());
        return through;
    }
    // drops: how many connections in a row go; Qt sends a request again twice when its connection breaks.
    void arm(int cut, int drops)
    {
        m_drops = drops;
        m_methods.clear();
        m_cut = m_connections + cut;
        m_armedAt = m_connections;
    }
    // Requests whose text holds one of these are answered "501 Not Implemented", as by a server without
    // that report.
    void refuse(const QList<QByteArray>& markers) { m_refused = markers; }
    // Whether the cut request asks for changes after the sync wrote to the server.
    bool cutAfterWrites() const
    {
        const int cut = m_cut - m_armedAt;
        bool wrote = false;
        for (int number = 1; number < cut; ++number)
            wrote = wrote || m_methods.value(number) == "PUT" || m_methods.value(number) == "DELETE";
        return wrote && m_methods.value(cut) == "REPORT";
    }
    // Since the proxy was armed.
    int connections() const { return m_connections - m_armedAt; }

private:
    QTcpServer m_server;
    quint16 m_target;
    QList<QByteArray> m_refused;
    QHash<int, QByteArray> m_methods;          // by connection since armed
    QHash<QTcpSocket*, QByteArray> m_requests; // what came of a request while looking for a refused one
    int m_cut = 0;
    int m_drops = 0;
    int m_armedAt = 0;
    int m_connections = 0;
};

// Whichever request the connection breaks in, the next sync ends where an unbroken one would have:
// every change on both sides arrives once, nothing is kept twice, and the server holds one card a record.
TEST_F(CardDavSyncTest, ASyncBrokenOffAtAnyRequestIsCompletedByTheNext)
{
    // One drop Qt's own retry gets over, a request sent twice; three it reports.
    for (const int drops : {1, 3})
        for (int cut = 1;; ++cut) {
            SCOPED_TRACE(QStringLiteral("drops %1, cut %2").arg(drops).arg(cut).toStdString());
            SetUp(); // a book of its own for each attempt
            put("a.vcf", card("a", "Adler", "Alf"));
            put("b.vcf", card("b", "Bach", "Bea"));
            put("c.vcf", card("c", "Chan", "Cem"));
            CuttingProxy proxy(quint16(m_book.port()));
            const QUrl through = proxy.rebase(m_book);
            Device here;
            here.records = {person("Dorn", "Dai")};
            ASSERT_EQ(here.sync(through).outcome, CardDavSync::Result::Outcome::Synced);

            put("a.vcf", card("a", "Adler", "Alf", "NOTE:dort geändert\r\n"));
            put("e.vcf", card("e", "Ernst", "Eva"));
            server().request("DELETE", m_book.resolved(QUrl("b.vcf")));
            QList<AddressRecord> changed;
            for (AddressRecord r : here.records) {
                if (r.field(Field::NachnameFirma) == "Chan")
                    continue; // deleted here
                if (r.field(Field::NachnameFirma) == "Dorn")
                    r.setField(Field::Wohnort, "hier geändert");
                changed.append(r);
            }
            changed.append(person("Fuchs", "Finn"));
            here.records = changed;

            proxy.arm(cut, drops);
            const CardDavSync::Result broken = here.sync(through);
            if (proxy.connections() < cut) {
                EXPECT_EQ(broken.outcome, CardDavSync::Result::Outcome::Synced);
                break; // every request has been broken once
            }
            if (drops == 1) {
                EXPECT_EQ(broken.outcome, CardDavSync::Result::Outcome::Synced) << broken.summary().toStdString();
                EXPECT_TRUE(broken.notes.isEmpty()) << broken.summary().toStdString();
            } else if (proxy.cutAfterWrites()) {
                // The last request, for the token after the writes, may fail: the older token serves as well.
                EXPECT_EQ(broken.outcome, CardDavSync::Result::Outcome::Synced) << broken.summary().toStdString();
            } else {
                EXPECT_EQ(broken.outcome, CardDavSync::Result::Outcome::Failed);
            }

            const CardDavSync::Result completed = here.sync(through);
            EXPECT_EQ(completed.outcome, CardDavSync::Result::Outcome::Synced) << completed.summary().toStdString();
            EXPECT_TRUE(completed.notes.isEmpty()) << completed.summary().toStdString();
            QStringList names;
            for (const AddressRecord& r : here.records)
                names << r.field(Field::NachnameFirma);
            names.sort();
            EXPECT_EQ(names, QStringList({"Adler", "Dorn", "Ernst", "Fuchs"}));
            EXPECT_EQ(here.find("Adler")->field(Field::Sonstiges), "dort geändert");
            EXPECT_EQ(here.find("Dorn")->field(Field::Wohnort), "hier geändert");
            EXPECT_EQ(cardsOn(server(), m_book).size(), 4);
            Device fresh;
            fresh.sync(m_book);
            EXPECT_EQ(fresh.contents(), here.contents());
            ASSERT_LT(cut, 50);
        }
}

// A server without sync-collection and addressbook-multiget (older ones, some hosted ones): the ETags of
// a PROPFIND tell what changed, and the cards come one GET at a time.
TEST_F(CardDavSyncTest, AServerWithoutSyncReportsIsSyncedByItsETags)
{
    CuttingProxy plain(quint16(m_book.port()));
    plain.refuse({"sync-collection", "addressbook-multiget"});
    const QUrl through = plain.rebase(m_book);
    put("a.vcf", card("a", "Adler", "Alf"));
    put("b.vcf", card("b", "Bach", "Bea"));
    Device here;
    here.records = {person("Chan", "Cem")};
    const CardDavSync::Result first = here.sync(through);
    ASSERT_EQ(first.outcome, CardDavSync::Result::Outcome::Synced) << first.summary().toStdString();
    EXPECT_EQ(here.records.size(), 3);
    EXPECT_TRUE(here.state.syncToken.isEmpty());

    put("a.vcf", card("a", "Adler", "Alf", "NOTE:dort\r\n"));
    server().request("DELETE", m_book.resolved(QUrl("b.vcf")));
    for (AddressRecord& r : here.records) {
        if (r.field(Field::NachnameFirma) == "Chan")
            r.setField(Field::Sonstiges, "hier");
    }
    const CardDavSync::Result result = here.sync(through);
    ASSERT_EQ(result.outcome, CardDavSync::Result::Outcome::Synced) << result.summary().toStdString();
    EXPECT_EQ(result.downloaded, 1);
    EXPECT_EQ(result.deletedHere, 1);
    EXPECT_EQ(result.uploaded, 1);
    EXPECT_EQ(here.find("Adler")->field(Field::Sonstiges), "dort");
    EXPECT_EQ(here.find("Bach"), nullptr);
    Device other;
    other.sync(m_book);
    EXPECT_EQ(other.contents(), here.contents());
}

// What the database cannot hold stays on the server, is named, and is offered again next time; a token
// the server no longer knows starts a full comparison instead of an error; a UID copied outside the
// program makes the copy a card of its own.
TEST_F(CardDavSyncTest, RefusedCardsLostTokensAndCopiedUidsAreHandled)
{
    put("emoji.vcf", card("emoji", "Lachend 😀", "Lea"));
    put("berg.vcf", card("berg-1", "Berg", "Anna"));
    Device here;
    CardDavSync::Result first = here.sync(m_book);
    EXPECT_EQ(first.outcome, CardDavSync::Result::Outcome::Synced);
    ASSERT_EQ(first.notes.size(), 1);
    EXPECT_TRUE(first.notes.first().contains("emoji.vcf")) << first.notes.first().toStdString();
    EXPECT_EQ(here.records.size(), 1);
    EXPECT_EQ(here.sync(m_book).notes.size(), 1); // still there, still said
    EXPECT_EQ(cardsOn(server(), m_book).size(), 2);

    here.state.syncToken = "http://radicale.org/ns/sync/unbekannt";
    here.records.append(here.records.first()); // a line copied in a text editor
    here.records.last().setField(Field::Vorname, "Anne");
    const CardDavSync::Result result = here.sync(m_book);
    EXPECT_EQ(result.outcome, CardDavSync::Result::Outcome::Synced) << result.summary().toStdString();
    EXPECT_EQ(result.uploaded, 1);
    ASSERT_EQ(here.records.size(), 2);
    EXPECT_NE(CardIdentity::uid(here.records[0]), CardIdentity::uid(here.records[1]));
    EXPECT_EQ(cardsOn(server(), m_book).size(), 3);
    EXPECT_FALSE(here.state.syncToken.endsWith("unbekannt"));
}

TEST(CardDavAddress, OnlyHttpAddressesWithoutPasswordsAreTakenAndPlainHttpElsewhereIsWarnedOf)
{
    const struct
    {
        const char* text;
        bool taken;
        bool warned;
    } cases[] = {
        {"https://cloud.example.org/remote.php/dav", true, false},
        {" http://127.0.0.1:5232/ ", true, false},
        {"http://localhost/dav/", true, false},
        {"http://[::1]:5232/", true, false},
        {"http://192.168.1.5:5232/anna/kontakte/", true, true},
        {"http://cloud.example.org/", true, true},
        {"", false, false},
        {"cloud.example.org/dav", false, false},
        {"ftp://cloud.example.org/", false, false},
        {"https://anna:geheim@cloud.example.org/", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CardDavSettings settings;
        settings.serverUrl = QString::fromUtf8(c.text);
        QString error;
        const std::optional<QUrl> url = AddressBookSync::serverUrl(settings, &error);
        EXPECT_EQ(url.has_value(), c.taken) << error.toStdString();
        EXPECT_EQ(error.isEmpty(), c.taken);
        if (url) {
            EXPECT_EQ(AddressBookSync::transportWarning(*url).isEmpty(), !c.warned);
        }
    }
}

// A server that answers every request by the bytes given and then closes, or never answers.
class BrokenServer : public QObject
{
public:
    explicit BrokenServer(QByteArray answer) : m_answer(std::move(answer))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (m_answer.isEmpty())
                        return; // silence
                    socket->write(m_answer);
                    socket->flush();
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/buch/").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
    QByteArray m_answer;
};

TEST(CardDavFaults, ABrokenOrSilentServerFailsTheSyncAndChangesNothing)
{
    const struct
    {
        const char* name;
        QByteArray answer;
        const char* error;
    } cases[] = {
        {"dropped", "HTTP/1.1 207 Multi-Status\r\nContent-Length: 5000\r\n\r\n<?xml version=\"1.0\"?><multistatus",
         "mitten in der Antwort"},
        {"silent", QByteArray(), "antwortet nicht mehr"},
        {"not dav", "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n<html>", "kein CardDAV-Server"},
        {"another server",
         "HTTP/1.1 207 Multi-Status\r\nContent-Length: 321\r\n\r\n<?xml version=\"1.0\"?><d:multistatus "
         "xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:response><d:href>/buch/</d:href><d:propstat>"
         "<d:prop><c:addressbook-home-set><d:href>http://localhost:1/b/</d:href></c:addressbook-home-set></d:prop>"
         "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>",
         "auf einem anderen Server"},
        {"redirect elsewhere", "HTTP/1.1 301 Moved\r\nLocation: http://localhost:1/buch/\r\nContent-Length: 0\r\n\r\n",
         "nur auf demselben Server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrokenServer server(c.answer);
        DavClient client({"anna", "geheim", std::chrono::milliseconds(300)});
        CardDavSync sync(client, server.url(), u'|');
        const QList<AddressRecord> records = {person("Berg", "Anna")};
        SyncState state;
        state.syncToken = "alt";
        const CardDavSync::Result result = sync.run(records, state, kNow);
        EXPECT_EQ(result.outcome, CardDavSync::Result::Outcome::Failed);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error))) << result.error.toStdString();
        EXPECT_FALSE(result.recordsChanged);
        EXPECT_EQ(result.records, records);
        EXPECT_EQ(result.state.syncToken, "alt");
    }
}

// An address book behind Digest authentication (RFC 7616, MD5 with qop=auth), as some servers still
// ask for: it answers a PROPFIND only with a correct response to its challenge.
class DigestServer : public QObject
{
public:
    DigestServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray& request = m_pending[socket];
                    request += socket->readAll();
                    const qsizetype end = request.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QRegularExpression lengthHeader("Content-Length: *([0-9]+)",
                                                          QRegularExpression::CaseInsensitiveOption);
                    const auto length = lengthHeader.match(QString::fromLatin1(request.first(end)));
                    if (length.hasMatch() && request.size() < end + 4 + length.captured(1).toInt())
                        return;
                    socket->write(answer(request.first(end)));
                    request.clear();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/buch/").arg(m_server.serverPort())); }

private:
    static QByteArray md5(const QByteArray& text)
    {
        return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
    }
    QByteArray answer(const QByteArray& head)
    {
        const QString text = QString::fromLatin1(head);
        const QString method = text.section(' ', 0, 0);
        const QString uri = text.section(' ', 1, 1);
        auto field = [&](const char* name) {
            const QRegularExpression pattern(QStringLiteral("[ ,]%1=\"?([^\",\r]*)\"?").arg(QLatin1String(name)));
            return pattern.match(text).captured(1).toLatin1();
        };
        const QByteArray ha1 = md5("anna:kontura:geheim");
        const QByteArray ha2 = md5(method.toLatin1() + ":" + uri.toLatin1());
        const QByteArray expected =
            md5(ha1 + ":" + m_nonce + ":" + field("nc") + ":" + field("cnonce") + ":auth:" + ha2);
        if (!text.contains("Authorization: Digest") || field("username") != "anna" || field("response") != expected) {
            ++m_challenges;
            return "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"kontura\", nonce=\"" + m_nonce +
                   "\", qop=\"auth\", algorithm=MD5\r\nContent-Length: 0\r\n\r\n";
        }
        const QByteArray body = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                                "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:response><d:href>/buch/</d:href>"
                                "<d:propstat><d:prop><d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"
                                "<d:displayname>Geschützt</d:displayname></d:prop>"
                                "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";
        return "HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QByteArray m_nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";
    int m_challenges = 0;
};

TEST(CardDavAuthentication, DigestIsAnsweredAndAWrongPasswordRefused)
{
    DigestServer server;
    DavClient client({"anna", "geheim", std::chrono::seconds(20)});
    const CardDavSync::Discovery found = CardDavSync::discover(client, server.url());
    ASSERT_EQ(found.books.size(), 1) << found.error.toStdString();
    EXPECT_EQ(found.books.first().name, "Geschützt");

    DavClient wrong({"anna", "falsch", std::chrono::seconds(20)});
    const CardDavSync::Discovery refused = CardDavSync::discover(wrong, server.url());
    EXPECT_TRUE(refused.books.isEmpty());
    EXPECT_TRUE(refused.error.contains("Anmeldung abgelehnt")) << refused.error.toStdString();
}

// HTTPS is checked like a browser checks it: a certificate no authority of the system vouches for ends the
// sync with a message, and there is no switch to go on regardless.
TEST(CardDavTls, AnUntrustedCertificateStopsTheSyncAndATrustedOneCarriesIt)
{
    RadicaleServer server(RadicaleServer::Transport::Https);
    ASSERT_TRUE(server.running()) << server.why().toStdString();
    const QUrl book = server.createAddressBook("sicher");
    ASSERT_EQ(book.scheme(), "https");
    Device here;
    here.records = {person("Berg", "Anna")};
    const CardDavSync::Result refused = here.sync(book);
    EXPECT_EQ(refused.outcome, CardDavSync::Result::Outcome::Failed);
    EXPECT_TRUE(refused.error.contains("Zertifikat")) << refused.error.toStdString();
    EXPECT_FALSE(refused.recordsChanged);

    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(testCa());
    QSslConfiguration::setDefaultConfiguration(trusting);
    const CardDavSync::Result synced = here.sync(book);
    QSslConfiguration::setDefaultConfiguration(before);
    EXPECT_EQ(synced.outcome, CardDavSync::Result::Outcome::Synced) << synced.summary().toStdString();
    EXPECT_EQ(synced.uploaded, 1);
}

TEST(CardDavFaults, CancellingEndsAWaitingSyncAtOnce)
{
    BrokenServer silent{QByteArray()};
    DavClient client({"anna", "geheim", std::chrono::seconds(60)});
    CardDavSync sync(client, silent.url(), u'|');
    QTimer::singleShot(100, [&client] { client.cancel(); });
    const CardDavSync::Result result = sync.run({person("Berg", "Anna")}, SyncState(), kNow);
    EXPECT_EQ(result.outcome, CardDavSync::Result::Outcome::Cancelled);
    EXPECT_TRUE(result.summary().contains("abgebrochen")) << result.summary().toStdString();
}

} // namespace
