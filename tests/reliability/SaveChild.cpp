// A separate process that saves the database, so tests can kill it mid-save or run it under limits that
// would otherwise hit the test runner itself.
//
//   kontura_save_child DIR RECORDS loop            save generation after generation until killed
//   kontura_save_child DIR RECORDS once [--fsize BYTES] [--as-nobody]
//                                                  one save; exit 0 when saved, 3 when refused
#include "records/DatabaseStore.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QList<AddressRecord> generation(int count, int number)
{
    QList<AddressRecord> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        AddressRecord r;
        r.setField(1, QStringLiteral("Person %1").arg(i, 6, 10, QLatin1Char('0')));
        r.setField(2, QStringLiteral("gen%1").arg(number));
        r.setField(3, QStringLiteral("Hauptstraße %1 | Hinterhaus").arg(i));
        r.setField(15, QString(40, QChar(u'a' + i % 26)));
        records.append(r);
    }
    return records;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    const QString dir = args[1] + QLatin1Char('/');
    const int count = args[2].toInt();
    const bool loop = args[3] == QStringLiteral("loop");

    if (const qsizetype at = args.indexOf(QStringLiteral("--fsize")); at > 0 && at + 1 < args.size()) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{rlim_t(args[at + 1].toLongLong()), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (args.contains(QStringLiteral("--as-nobody")) && (setgid(65534) != 0 || setuid(65534) != 0))
        return 2;

    DatabaseStore store(
        {dir + "daten.kx", dir + "daten1.bak", dir + "daten2.bak", dir + "daten3.bak", dir + "config.ini", dir, {}},
        u'|');
    if (!store.read())
        return 2;

    for (int number = 1;; ++number) {
        QString error;
        if (!store.save(generation(count, number), &error)) {
            std::fprintf(stderr, "refused: %s\n", qPrintable(error));
            return 3;
        }
        std::printf("saved %d\n", number);
        std::fflush(stdout);
        if (!loop)
            return 0;
    }
}
