// tavo-db: creates, upgrades and fills Tavo databases from the command line.
//   tavo-db create DATABASE [--user USER] [--password PASSWORD]
//       a new database with the base schema
//   tavo-db upgrade DATABASE [--user USER] [--password PASSWORD] [--quiet]
//       applies the upgrade packages the database has not received, without questions;
//       prints the report (with --quiet only its errors) and exits with 1 when a statement
//       failed
//   tavo-db demo DATABASE [--customers N] [--items N] [--documents N] [--date YYYY-MM-DD]
//       fills an upgraded database with demo data (the same for the same options)
//   tavo-db backup DATABASE FILE.fbk [--user U] [--password P] [--verbose]
//       writes a backup of the database through the service manager of its server (FILE is a
//       path as that server sees it)
//   tavo-db restore FILE.fbk DATABASE [--user U] [--password P] [--replace] [--verbose]
//       restores a backup into a new database; an existing one is replaced only with
//       --replace, and then as the administration window does it: the old local file is kept
//       under a dated name, a server database is restored under a new dated name
//   --verbose prints the service's output line by line.
#include "store/Archive.h"
#include "store/DemoData.h"
#include "store/Patches.h"
#include "store/SqlScripts.h"
#include "store/dm1.h"
#include "store/fb/Connection.h"
#include "store/fb/Error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <stdexcept>

namespace {

int usage() {
    QTextStream(stderr)
        << "użycie: tavo-db create BAZA [--user UŻYTKOWNIK] [--password HASŁO]\n"
           "        tavo-db upgrade BAZA [--user UŻYTKOWNIK] [--password HASŁO] [--quiet]\n"
           "        tavo-db demo BAZA [--customers N] [--items N] [--documents N] [--date "
           "RRRR-MM-DD]\n"
           "        tavo-db backup BAZA PLIK.fbk [--user UŻYTKOWNIK] [--password HASŁO] [--verbose]\n"
           "        tavo-db restore PLIK.fbk BAZA [--user UŻYTKOWNIK] [--password HASŁO] [--replace] "
           "[--verbose]\n";
    return 2;
}

bool takeCount(QStringList& args, int& value) {
    if (args.isEmpty())
        return false;
    bool ok = false;
    value = args.takeFirst().toInt(&ok);
    return ok && value >= 0;
}

int create(const fb::ConnectionParams& params) {
    sqlscripts::createBaseDatabase(params);
    return 0;
}

int upgrade(const fb::ConnectionParams& params, bool quiet) {
    TDM dm;
    dm.DB.setParams(params);
    dm.DB.open();
    const UpgradeResult result = RunUpgradesUnattended(dm);
    QTextStream out(stdout);
    for (const UpgradeEntry& entry : result.entries)
        if (!quiet || entry.kind == 2)
            out << (entry.kind == 2 ? "! " : "  ") << entry.text << "\n";
    out.flush();
    dm.CloseConnection();
    if (result.errors) {
        QTextStream(stderr) << "tavo-db: Wystąpiły błędy podczas aktualizacji!!!\n";
        return 1;
    }
    if (result.entries.isEmpty() && !quiet)
        out << "Baza jest aktualna.\n";
    return 0;
}

int demo(const fb::ConnectionParams& params, const DemoOptions& options) {
    fb::Connection connection;
    connection.setParams(params);
    connection.open();
    const DemoSummary summary = FillDemoData(connection, options);
    connection.close();
    QTextStream(stdout) << "Klienci: " << summary.customers << ", kartoteki: " << summary.items
                        << ", dokumenty: " << summary.documents
                        << ", pozycje: " << summary.documentItems
                        << ", płatności: " << summary.payments << "\n";
    return 0;
}

fb::LineHandler serviceOutput(bool verbose) {
    if (!verbose)
        return {};
    return [](const QString& line) { QTextStream(stdout) << line << "\n"; };
}

int failed(const QString& message) {
    QTextStream(stderr) << "tavo-db: " << message << "\n";
    return 1;
}

int backup(const fb::ConnectionParams& params, const QString& file, bool verbose) {
    if (const auto error = archive::BackupDatabase(params, file, serviceOutput(verbose)))
        return failed(*error);
    QTextStream(stdout) << "Archiwum zapisane: " << file << "\n";
    return 0;
}

int restore(const fb::ConnectionParams& params, const QString& file, bool replace, bool verbose) {
    QTextStream out(stdout);
    if (!replace) {
        // A server says itself that the database exists; a local file is looked at first.
        if (archive::IsLocal(params.database) && QFileInfo::exists(params.database))
            return failed(QStringLiteral("baza danych \"%1\" już istnieje; --replace ją zastępuje")
                              .arg(params.database));
        if (const auto error = archive::RestoreNewDatabase(params, file, serviceOutput(verbose)))
            return failed(*error);
        out << "Przywrócono bazę danych: " << params.database << "\n";
        return 0;
    }
    const archive::RestoreOutcome outcome =
        archive::RestoreDatabase(params, file, QDateTime::currentDateTime(), serviceOutput(verbose));
    if (!outcome.ok())
        return failed(*outcome.error + QStringLiteral("\nBaza danych pozostała bez zmian."));
    out << "Przywrócono bazę danych: " << outcome.database << "\n";
    if (!outcome.previousCopy.isEmpty())
        out << "Poprzednia baza zachowana jako: " << outcome.previousCopy << "\n";
    if (outcome.movedToNewName(params)) {
        out << "Serwer przechowuje dane pod nową nazwą; poprzednia baza " << params.database
            << " pozostała bez zmian.\n";
        TDM dm;
        if (archive::RepointConnectionFile(dm.ConnectionFilePath(), params.database, outcome.database))
            out << "Plik połączenia " << dm.ConnectionFilePath() << " wskazuje teraz na nową bazę.\n";
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString command = args.takeFirst();
    const bool service = command == QLatin1String("backup") || command == QLatin1String("restore");
    if (service && args.size() < 2)
        return usage();
    fb::ConnectionParams params;
    QString backupFile;
    if (command == QLatin1String("restore"))
        backupFile = args.takeFirst();
    params.database = args.takeFirst();
    if (command == QLatin1String("backup"))
        backupFile = args.takeFirst();
    params.user = QStringLiteral("SYSDBA");
    bool passwordGiven = false;
    DemoOptions demoOptions;
    bool quiet = false;
    bool verbose = false;
    bool replace = false;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--user") && !args.isEmpty()) {
            params.user = args.takeFirst();
        } else if (option == QLatin1String("--password") && !args.isEmpty()) {
            params.password = args.takeFirst();
            passwordGiven = true;
        } else if (option == QLatin1String("--quiet") && command == QLatin1String("upgrade")) {
            quiet = true;
        } else if (option == QLatin1String("--verbose") && service) {
            verbose = true;
        } else if (option == QLatin1String("--replace") && command == QLatin1String("restore")) {
            replace = true;
        } else if (option == QLatin1String("--customers") && command == QLatin1String("demo")) {
            if (!takeCount(args, demoOptions.customers))
                return usage();
        } else if (option == QLatin1String("--items") && command == QLatin1String("demo")) {
            if (!takeCount(args, demoOptions.items))
                return usage();
        } else if (option == QLatin1String("--documents") && command == QLatin1String("demo")) {
            if (!takeCount(args, demoOptions.documents))
                return usage();
        } else if (option == QLatin1String("--date") && command == QLatin1String("demo") &&
                   !args.isEmpty()) {
            demoOptions.today = QDate::fromString(args.takeFirst(), QStringLiteral("yyyy-MM-dd"));
            if (!demoOptions.today.isValid())
                return usage();
        } else {
            return usage();
        }
    }
    if (!passwordGiven) {
        TDM dm;
        params.password = dm.DefaultPassword();
    }
    try {
        if (command == QLatin1String("create"))
            return create(params);
        if (command == QLatin1String("upgrade"))
            return upgrade(params, quiet);
        if (command == QLatin1String("demo"))
            return demo(params, demoOptions);
        if (command == QLatin1String("backup"))
            return backup(params, backupFile, verbose);
        if (command == QLatin1String("restore"))
            return restore(params, backupFile, replace, verbose);
    } catch (const fb::Error& error) {
        QTextStream(stderr) << "tavo-db: " << error.message() << "\n";
        return 1;
    } catch (const std::exception& error) {
        QTextStream(stderr) << "tavo-db: " << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
    return usage();
}
