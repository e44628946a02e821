// tavo-db: creates Tavo databases from the command line.
//   tavo-db create DATABASE [--user USER] [--password PASSWORD]
#include "store/dm1.h"
#include "store/fb/Connection.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int usage() {
    QTextStream(stderr) << "użycie: tavo-db create BAZA [--user UŻYTKOWNIK] [--password HASŁO]\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString command = args.takeFirst();
    fb::ConnectionParams params;
    params.database = args.takeFirst();
    params.user = QStringLiteral("SYSDBA");
    bool passwordGiven = false;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--user") && !args.isEmpty()) {
            params.user = args.takeFirst();
        } else if (option == QLatin1String("--password") && !args.isEmpty()) {
            params.password = args.takeFirst();
            passwordGiven = true;
        } else {
            return usage();
        }
    }
    if (!passwordGiven) {
        TDM dm;
        params.password = dm.DefaultPassword();
    }
    try {
        if (command == QLatin1String("create")) {
            fb::Connection connection;
            connection.setParams(params);
            connection.createDatabase();
            connection.close();
            return 0;
        }
    } catch (const fb::Error& error) {
        QTextStream(stderr) << "tavo-db: " << error.message() << "\n";
        return 1;
    }
    return usage();
}
