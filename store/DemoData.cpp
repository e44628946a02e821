#include "store/DemoData.h"

#include "store/fb/Error.h"
#include "store/fb/Statement.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// A small generator of our own: the same numbers on every platform and library.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<quint64>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T& pick(const QVector<T>& values) {
        return values.at(below(values.size()));
    }

private:
    quint64 m_state;
};

double money(double value) {
    return std::floor(value * 100.0 + 0.5 + 1e-7) / 100.0;
}

// A tax number: nine digits and their check digit (weights 6 5 7 2 3 4 5 6 7, modulo 11); digits
// whose remainder would be 10 have no valid number and are drawn again.
QString taxNumber(Random& random) {
    const int weights[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    for (;;) {
        QString digits;
        int sum = 0;
        for (int i = 0; i < 9; ++i) {
            const int digit = i == 0 ? random.between(1, 9) : random.below(10);
            digits += QString::number(digit);
            sum += digit * weights[i];
        }
        if (sum % 11 != 10)
            return digits + QString::number(sum % 11);
    }
}

QString barcode(int n) {
    const QString digits = QStringLiteral("590%1").arg(100000000 + n, 9, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return digits + QString::number((10 - sum % 10) % 10);
}

struct Place {
    const char* postCode;
    const char* city;
};

const QVector<Place> kPlaces = {
    {"00-950", "Warszawa"},  {"31-147", "Kraków"},  {"50-001", "Wrocław"},  {"60-101", "Poznań"},
    {"80-244", "Gdańsk"},    {"90-057", "Łódź"},    {"40-012", "Katowice"}, {"20-002", "Lublin"},
    {"15-001", "Białystok"}, {"35-959", "Rzeszów"}, {"25-004", "Kielce"},   {"10-510", "Olsztyn"}};
const QVector<QString> kStreets = {
    QStringLiteral("Długa"),       QStringLiteral("Polna"),        QStringLiteral("Leśna"),
    QStringLiteral("Słoneczna"),   QStringLiteral("Ogrodowa"),     QStringLiteral("Lipowa"),
    QStringLiteral("Mickiewicza"), QStringLiteral("Kościuszki"),   QStringLiteral("Szkolna"),
    QStringLiteral("Kwiatowa"),    QStringLiteral("Piłsudskiego"), QStringLiteral("Żeromskiego")};
const QVector<QString> kFirstNames = {
    QStringLiteral("Jan"),       QStringLiteral("Anna"),      QStringLiteral("Piotr"),
    QStringLiteral("Katarzyna"), QStringLiteral("Tomasz"),    QStringLiteral("Małgorzata"),
    QStringLiteral("Marek"),     QStringLiteral("Agnieszka"), QStringLiteral("Paweł"),
    QStringLiteral("Ewa"),       QStringLiteral("Krzysztof"), QStringLiteral("Zofia"),
    QStringLiteral("Łukasz"),    QStringLiteral("Joanna")};
const QVector<QString> kSurnames = {
    QStringLiteral("Nowak"),       QStringLiteral("Kowalski"),  QStringLiteral("Wiśniewski"),
    QStringLiteral("Wójcik"),      QStringLiteral("Kowalczyk"), QStringLiteral("Kamiński"),
    QStringLiteral("Lewandowski"), QStringLiteral("Zieliński"), QStringLiteral("Szymański"),
    QStringLiteral("Woźniak"),     QStringLiteral("Dąbrowski"), QStringLiteral("Kozłowski"),
    QStringLiteral("Mazur"),       QStringLiteral("Krawczyk")};
const QVector<QString> kFirmKinds = {QStringLiteral("Hurtownia"),
                                     QStringLiteral("Sklep"),
                                     QStringLiteral("Przedsiębiorstwo Handlowe"),
                                     QStringLiteral("Zakład Usługowy"),
                                     QStringLiteral("Biuro Rachunkowe"),
                                     QStringLiteral("Firma Budowlana"),
                                     QStringLiteral("Piekarnia"),
                                     QStringLiteral("Warsztat")};
const QVector<QString> kFirmNames = {
    QStringLiteral("Alfa"),    QStringLiteral("Polmax"), QStringLiteral("Ekotech"),
    QStringLiteral("Budmar"),  QStringLiteral("Wisła"),  QStringLiteral("Zorza"),
    QStringLiteral("Kasztan"), QStringLiteral("Orzeł"),  QStringLiteral("Sokół"),
    QStringLiteral("Jantar"),  QStringLiteral("Rubin"),  QStringLiteral("Agat")};
const QVector<QString> kFirmForms = {QStringLiteral("Sp. z o.o."), QStringLiteral("s.c."),
                                     QStringLiteral("S.A."), QString()};
const QVector<QString> kPaymentForms = {QStringLiteral("gotówka"), QStringLiteral("przelew"),
                                        QStringLiteral("karta"), QStringLiteral("za pobraniem")};

// What a stock item is, before its variants.
struct Article {
    const char* name;
    const char* unit;
    int vat;      // rate in percent
    char flag;    // ' ' taxable, 'Z' exempt, 'N' not subject, 'O' reverse charge
    double price; // net price of level 1
    bool goods;   // issued from stock
    const char* pkwiu;
};

const QVector<Article> kArticles = {
    {"Papier ksero A4 80 g", "ryz", 23, ' ', 18.50, true, "17.12.14.0"},
    {"Długopis żelowy", "szt", 23, ' ', 3.20, true, "32.99.12.0"},
    {"Segregator A4 75 mm", "szt", 23, ' ', 7.90, true, "17.23.13.0"},
    {"Toner do drukarki laserowej", "szt", 23, ' ', 189.00, true, "28.23.25.0"},
    {"Kawa ziarnista 1 kg", "szt", 23, ' ', 59.00, true, "10.83.11.0"},
    {"Herbata czarna 100 torebek", "op", 23, ' ', 14.90, true, "10.83.13.0"},
    {"Chleb żytni", "szt", 5, ' ', 6.20, true, "10.71.11.0"},
    {"Mleko 3,2% 1 l", "szt", 5, ' ', 3.90, true, "10.51.11.0"},
    {"Cukier biały", "kg", 5, ' ', 4.60, true, "10.81.12.0"},
    {"Jabłka deserowe", "kg", 5, ' ', 4.20, true, "01.24.10.0"},
    {"Woda mineralna 1,5 l", "szt", 8, ' ', 2.10, true, "11.07.11.0"},
    {"Poradnik księgowego", "szt", 5, ' ', 79.00, true, "58.11.19.0"},
    {"Farba emulsyjna biała 10 l", "szt", 23, ' ', 129.00, true, "20.30.11.0"},
    {"Wkręty do drewna 4x40", "op", 23, ' ', 12.40, true, "25.94.11.0"},
    {"Przedłużacz 5 m", "szt", 23, ' ', 34.99, true, "27.33.13.0"},
    {"Złom stalowy", "kg", 0, 'O', 1.15, true, "38.11.51.0"},
    {"Usługa transportowa", "km", 23, ' ', 3.50, false, "49.41.19.0"},
    {"Montaż urządzenia", "usł", 23, ' ', 150.00, false, "33.20.29.0"},
    {"Konsultacja techniczna", "godz", 23, ' ', 200.00, false, "71.12.19.0"},
    {"Przegląd serwisowy", "usł", 8, ' ', 120.00, false, "33.12.19.0"},
    {"Szkolenie BHP", "godz", 0, 'Z', 80.00, false, "85.59.13.0"},
    {"Usługa poza terytorium kraju", "usł", 0, 'N', 500.00, false, "74.90.20.0"}};
const QVector<QString> kVariants = {QString(), QStringLiteral(" (opak. zbiorcze)"),
                                    QStringLiteral(" premium"), QStringLiteral(" ekonomiczny"),
                                    QStringLiteral(" - wersja B")};

struct Customer {
    int id = 0;
    int priceLevel = 1;
    int paymentDays = 0;
    QString paymentForm;
    QString name;
};

struct StockItem {
    int id = 0;
    int warehouse = 1;
    bool goods = true;
    QString unit;
    double demand = 0; // quantity the demo documents issue
};

struct Line {
    int item = 0; // index into the stock items
    double quantity = 0;
    double discount = 0;
    double netPrice = -1; // entered net price, or none
};

struct Document {
    QString prefix;
    int customer = 0;
    QDate saleDate;
    QString suffix;
    QVector<Line> lines;
    int corrected = -1; // index of the corrected document
    int paid = 0;       // 0 unpaid, 1 half, 2 in full
};

// A prepared statement with its parameters set by name.
class Sql {
public:
    Sql(fb::Transaction& transaction, const QString& text)
        : m_statement(transaction.connection(), transaction) {
        m_statement.prepare(text);
    }
    Sql& set(const QString& name, const QVariant& value) {
        m_statement.setParam(name, value);
        return *this;
    }
    QVariant run() {
        m_statement.execute();
        if (m_statement.isSelect()) {
            const QVariant value = m_statement.fetch() ? m_statement.value(0) : QVariant();
            m_statement.closeCursor();
            return value;
        }
        return m_statement.columnCount() > 0 ? m_statement.value(0) : QVariant();
    }

private:
    fb::Statement m_statement;
};

class DemoBuilder {
public:
    DemoBuilder(fb::Connection& connection, const DemoOptions& options)
        : m_tr(connection), m_options(options),
          m_random(0x7A5E0D3Bu + options.customers * 131 + options.items * 17 + options.documents) {
    }

    DemoSummary build();

private:
    QDateTime at(const QDate& date) const { return date.startOfDay(); }
    void settings();
    void operatorsAndWarehouses();
    void planCustomers();
    void planItems();
    void planDocuments();
    void insertCustomers();
    void insertItems();
    void insertDocuments();
    QVariant value(const QString& sql) { return fb::queryValue(m_tr, sql); }

    fb::Transaction m_tr;
    DemoOptions m_options;
    Random m_random;
    DemoSummary m_summary;
    QHash<QString, int> m_types;     // prefix -> km_dfdo.ID
    QHash<QString, QString> m_kinds; // prefix -> kind letters
    QVector<Customer> m_customers;
    QVector<StockItem> m_items;
    QVector<QVariantHash> m_itemRows;
    QVector<QVariantHash> m_customerRows;
    QVector<Document> m_documents;
    QVector<int> m_documentIds;
    QVector<QVector<int>> m_itemIds; // km_dokp.ID of each document's lines
};

void DemoBuilder::settings() {
    const QVector<std::pair<int, QString>> texts = {
        {411, QStringLiteral("Tavo Demo")},
        {412, QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe Tavo Demo")},
        {413, QStringLiteral("6762474383")},
        {414, QStringLiteral("356291584")},
        {416, QStringLiteral("Sp. z o.o.")},
        {417, QStringLiteral("PL")},
        {432, QStringLiteral("Floriańska")},
        {433, QStringLiteral("12")},
        {434, QStringLiteral("3")},
        {435, QStringLiteral("31-019")},
        {436, QStringLiteral("Kraków")},
        {437, QStringLiteral("małopolskie")},
        {438, QStringLiteral("Kraków")},
        {439, QStringLiteral("Kraków")},
        {440, QStringLiteral("Kraków")},
        {441, QStringLiteral("12 421 00 00")},
        {442, QStringLiteral("12 421 00 01")},
        {443, QStringLiteral("biuro@tavo-demo.pl")},
        {444, QStringLiteral("61 1090 1014 0000 0712 1981 2874")},
        {500, QStringLiteral("Kraków")},
        {501, QStringLiteral("gotówka")}};
    Sql text(m_tr, QStringLiteral(
                       "update or insert into km_conf (id, vc) values (:id, :vc) matching (id)"));
    for (const auto& [id, vc] : texts)
        text.set(QStringLiteral("id"), id).set(QStringLiteral("vc"), vc).run();
    Sql flag(m_tr, QStringLiteral(
                       "update or insert into km_conf (id, vc1) values (:id, :vc1) matching (id)"));
    for (int id : {415, 502, 504, 650})
        flag.set(QStringLiteral("id"), id)
            .set(QStringLiteral("vc1"), id == 415 || id == 650 ? "T" : "N")
            .run();

    Sql word(m_tr, QStringLiteral(
                       "insert into km_slow (id, tag, typ, tekst) values (0, :tag, :typ, :tekst)"));
    for (const QString& form : kPaymentForms)
        word.set(QStringLiteral("tag"), 3)
            .set(QStringLiteral("typ"), QStringLiteral("Forma platnosci"))
            .set(QStringLiteral("tekst"), form)
            .run();
    for (const char* unit : {"szt", "kg", "op", "ryz", "km", "usł", "godz"})
        word.set(QStringLiteral("tag"), 6)
            .set(QStringLiteral("typ"), QStringLiteral("JM"))
            .set(QStringLiteral("tekst"), QString::fromUtf8(unit))
            .run();
    for (const Place& place : kPlaces) {
        word.set(QStringLiteral("tag"), 2)
            .set(QStringLiteral("typ"), QStringLiteral("Miejscowość"))
            .set(QStringLiteral("tekst"), QString::fromUtf8(place.city))
            .run();
        word.set(QStringLiteral("tag"), 4)
            .set(QStringLiteral("typ"), QStringLiteral("Kod pocztowy"))
            .set(QStringLiteral("tekst"), QString::fromUtf8(place.postCode))
            .run();
    }
}

void DemoBuilder::operatorsAndWarehouses() {
    // The operators the setup wizard creates; they log in with an empty password.
    Sql user(m_tr, QStringLiteral("insert into km_uzyt (id, uzytkownik, haslo, administrator) "
                                  "values (gen_id(gen_km_uzytid, 1), :name, '', :admin)"));
    user.set(QStringLiteral("name"), QStringLiteral("Administrator"))
        .set(QStringLiteral("admin"), "T")
        .run();
    user.set(QStringLiteral("name"), QStringLiteral("Jan Kowalski"))
        .set(QStringLiteral("admin"), "N")
        .run();
    user.set(QStringLiteral("name"), QStringLiteral("Anna Nowak"))
        .set(QStringLiteral("admin"), "N")
        .run();

    Sql warehouse(m_tr, QStringLiteral("insert into km_maga (id, logo, nazwa) values "
                                       "(gen_id(gen_km_magaid, 1), :logo, :nazwa)"));
    warehouse.set(QStringLiteral("logo"), QStringLiteral("MAG"))
        .set(QStringLiteral("nazwa"), QStringLiteral("Magazyn główny"))
        .run();
    warehouse.set(QStringLiteral("logo"), QStringLiteral("SKLEP"))
        .set(QStringLiteral("nazwa"), QStringLiteral("Sklep firmowy"))
        .run();
}

void DemoBuilder::planCustomers() {
    for (int i = 0; i < m_options.customers; ++i) {
        QVariantHash row;
        Customer customer;
        const bool person = i % 4 == 3;
        const Place& place = m_random.pick(kPlaces);
        QString name;
        QString nameContinued;
        if (person) {
            const QString first = m_random.pick(kFirstNames);
            QString surname = m_random.pick(kSurnames);
            if (first.endsWith(QLatin1Char('a')) && surname.endsWith(QLatin1String("ki")))
                surname.back() = QLatin1Char('a');
            name = first + QLatin1Char(' ') + surname;
        } else {
            name = m_random.pick(kFirmKinds) + QStringLiteral(" \"") + m_random.pick(kFirmNames) +
                   QStringLiteral("\" ") + QString::number(i + 1);
            nameContinued = m_random.pick(kFirmForms);
        }
        customer.name = name;
        customer.priceLevel = i % 7 == 5 ? 2 : (i % 11 == 7 ? 3 : 1);
        customer.paymentDays = QVector<int>{0, 7, 14, 21, 30}.at(m_random.below(5));
        customer.paymentForm =
            customer.paymentDays == 0 ? kPaymentForms.at(0) : kPaymentForms.at(1);
        row[QStringLiteral("symbol")] = QStringLiteral("K%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        row[QStringLiteral("nazwa")] = name;
        row[QStringLiteral("nazwa_cd")] = nameContinued;
        row[QStringLiteral("nip")] = person ? QString() : taxNumber(m_random);
        row[QStringLiteral("kod")] = QString::fromUtf8(place.postCode);
        row[QStringLiteral("miejscowosc")] = QString::fromUtf8(place.city);
        row[QStringLiteral("ulica")] =
            m_random.pick(kStreets) + QLatin1Char(' ') + QString::number(m_random.between(1, 120));
        row[QStringLiteral("termin")] = customer.paymentDays;
        row[QStringLiteral("formapl")] = customer.paymentForm;
        row[QStringLiteral("odbiera")] =
            person ? name
                   : m_random.pick(kFirstNames) + QLatin1Char(' ') + m_random.pick(kSurnames);
        row[QStringLiteral("platnikvat")] = person ? "N" : "T";
        row[QStringLiteral("typceny")] = customer.priceLevel;
        row[QStringLiteral("e_mail")] = QStringLiteral("kontakt%1@example.pl").arg(i + 1);
        row[QStringLiteral("rodzaj")] = person ? "O" : "F";
        // The account number without spaces: 26 digits fit the column.
        row[QStringLiteral("rachunek")] = person ? QString()
                                                 : QStringLiteral("%1102028920000%2000%3")
                                                       .arg(10 + m_random.below(89))
                                                       .arg(1000 + m_random.below(8999))
                                                       .arg(10000 + i, 5, 10, QLatin1Char('0'));
        m_customers.push_back(customer);
        m_customerRows.push_back(row);
    }
}

void DemoBuilder::planItems() {
    for (int i = 0; i < m_options.items; ++i) {
        const Article& article = kArticles.at(i % kArticles.size());
        const QString& variant = kVariants.at((i / kArticles.size()) % kVariants.size());
        const int round = i / (kArticles.size() * kVariants.size());
        QString name = QString::fromUtf8(article.name) + variant;
        if (round > 0)
            name += QStringLiteral(" %1").arg(round + 1);
        const double net = money(article.price * (1.0 + 0.07 * (i / kArticles.size())));
        const bool taxable = article.flag == ' ' && article.vat > 0;
        auto gross = [&](double value) {
            return taxable ? money(value * (1 + article.vat / 100.0)) : value;
        };
        StockItem item;
        item.goods = article.goods;
        item.unit = QString::fromUtf8(article.unit);
        item.warehouse = i % 5 == 4 ? 2 : 1;
        QVariantHash row;
        row[QStringLiteral("kmmaga_id")] = item.warehouse;
        row[QStringLiteral("symbol")] = QStringLiteral("%1%2")
                                            .arg(article.goods ? "T" : "U")
                                            .arg(i + 1, 4, 10, QLatin1Char('0'));
        row[QStringLiteral("nazwa")] = name.left(50);
        row[QStringLiteral("rodzaj")] = article.goods ? "T" : "U";
        row[QStringLiteral("jm")] = item.unit;
        row[QStringLiteral("vat")] = article.vat;
        row[QStringLiteral("vatzw")] = article.flag == 'Z' ? "T" : "N";
        row[QStringLiteral("vatnp")] = article.flag == 'N' ? "T" : "N";
        row[QStringLiteral("vatoo")] = article.flag == 'O' ? "T" : "N";
        row[QStringLiteral("cenan1")] = net;
        row[QStringLiteral("cenab1")] = gross(net);
        row[QStringLiteral("cenan2")] = money(net * 0.95);
        row[QStringLiteral("cenab2")] = gross(money(net * 0.95));
        row[QStringLiteral("cenan3")] = money(net * 0.9);
        row[QStringLiteral("cenab3")] = gross(money(net * 0.9));
        row[QStringLiteral("cenanmin")] = i % 3 == 0 ? money(net * 0.85) : 0.0;
        row[QStringLiteral("cenazak")] = money(net * 0.7);
        row[QStringLiteral("cenazakwal")] = QStringLiteral("PLN");
        row[QStringLiteral("marza")] = 30.0;
        row[QStringLiteral("barkod")] = article.goods ? barcode(i + 1) : QString();
        row[QStringLiteral("pkwiu")] = QString::fromUtf8(article.pkwiu);
        row[QStringLiteral("pes")] = QString();
        row[QStringLiteral("opis")] =
            i % 4 == 0 ? QStringLiteral("Produkt %1.\r\nGwarancja 12 miesięcy.").arg(name)
                       : QString();
        row[QStringLiteral("ukryj")] = "N";
        m_items.push_back(item);
        m_itemRows.push_back(row);
    }
}

void DemoBuilder::planDocuments() {
    // Every kind of document, with corrections after the documents they correct.
    struct Share {
        const char* prefix;
        int weight;
    };
    const QVector<Share> shares = {{"FV", 36}, {"PA", 18}, {"FB", 7}, {"WW", 6},
                                   {"RA", 5},  {"FM", 3},  {"FZ", 3}, {"KF", 8},
                                   {"KA", 4},  {"KR", 3},  {"KM", 2}, {"KZ", 2}};
    const QHash<QString, QString> correctionOf = {{QStringLiteral("KF"), QStringLiteral("FV")},
                                                  {QStringLiteral("KA"), QStringLiteral("PA")},
                                                  {QStringLiteral("KR"), QStringLiteral("RA")},
                                                  {QStringLiteral("KM"), QStringLiteral("FM")},
                                                  {QStringLiteral("KZ"), QStringLiteral("FZ")}};
    int total = 0;
    for (const Share& share : shares)
        total += share.weight;
    const int count = m_options.documents;
    for (int i = 0; i < count && !m_customers.isEmpty() && !m_items.isEmpty(); ++i) {
        Document doc;
        int roll = m_random.below(total);
        for (const Share& share : shares) {
            if (roll < share.weight) {
                doc.prefix = QString::fromLatin1(share.prefix);
                break;
            }
            roll -= share.weight;
        }
        // The first documents of each kind come first so that every kind is present.
        if (i < shares.size() && count >= shares.size())
            doc.prefix = QString::fromLatin1(shares.at(i).prefix);
        doc.saleDate =
            m_options.today.addDays(-static_cast<qint64>(count - 1 - i) * 365 / std::max(1, count));
        doc.suffix = i % 23 == 11 ? QStringLiteral("A") : QString();
        const QString corrects = correctionOf.value(doc.prefix);
        if (!corrects.isEmpty()) {
            QVector<int> candidates;
            for (int j = 0; j < m_documents.size(); ++j)
                if (m_documents[j].prefix == corrects && !m_documents[j].lines.isEmpty())
                    candidates << j;
            if (candidates.isEmpty()) {
                doc.prefix = corrects; // nothing to correct yet: issue the document itself
            } else {
                doc.corrected = m_random.pick(candidates);
                const Document& source = m_documents.at(doc.corrected);
                doc.customer = source.customer;
                // Lower the quantity of some items, return others in full.
                for (int l = 0; l < source.lines.size(); ++l) {
                    if (l > 0 && !m_random.chance(50))
                        continue;
                    Line line = source.lines.at(l);
                    line.quantity = m_random.chance(30)
                                        ? 0
                                        : std::max(0.0, line.quantity - m_random.between(1, 2));
                    doc.lines.push_back(line);
                }
                doc.paid = m_random.chance(60) ? 2 : 0;
                m_documents.push_back(doc);
                continue;
            }
        }
        doc.customer = m_random.below(m_customers.size());
        const int lines = m_random.between(1, 6);
        QVector<int> used;
        for (int l = 0; l < lines; ++l) {
            const int item = m_random.below(m_items.size());
            if (used.contains(item))
                continue;
            used << item;
            Line line;
            line.item = item;
            const QString& unit = m_items.at(item).unit;
            line.quantity = unit == QLatin1String("kg")
                                ? m_random.between(5, 250) / 10.0
                                : double(m_random.between(1, m_items.at(item).goods ? 12 : 4));
            if (m_random.chance(15))
                line.discount = QVector<int>{5, 10, 15}.at(m_random.below(3));
            else if (m_random.chance(5))
                line.netPrice = -2; // an entered price, derived when inserting
            doc.lines.push_back(line);
            if (m_items.at(item).goods)
                m_items[item].demand += line.quantity;
        }
        doc.paid = doc.prefix == QLatin1String("PA")
                       ? 2
                       : (m_random.chance(55) ? 2 : (m_random.chance(40) ? 1 : 0));
        if (doc.prefix == QLatin1String("WW"))
            doc.paid = 0;
        m_documents.push_back(doc);
    }
}

void DemoBuilder::insertCustomers() {
    Sql insert(m_tr, QStringLiteral("insert into km_firm (id, symbol, nazwa, nazwa_cd, nip, kod, "
                                    "miejscowosc, ulica, termin, rabat, "
                                    "limit, formapl, odbiera, platnikvat, typceny, e_mail, rodzaj, "
                                    "rachunek) values (0, :symbol, :nazwa, "
                                    ":nazwa_cd, :nip, :kod, :miejscowosc, :ulica, :termin, 0, 0, "
                                    ":formapl, :odbiera, :platnikvat, "
                                    ":typceny, :e_mail, :rodzaj, :rachunek) returning id"));
    for (int i = 0; i < m_customerRows.size(); ++i) {
        for (auto it = m_customerRows[i].begin(); it != m_customerRows[i].end(); ++it)
            insert.set(it.key(), it.value());
        m_customers[i].id = insert.run().toInt();
        ++m_summary.customers;
    }
}

void DemoBuilder::insertItems() {
    Sql insert(m_tr, QStringLiteral("insert into km_kart (id, kmmaga_id, symbol, nazwa, rodzaj, "
                                    "jm, vat, vatzw, vatnp, vatoo, cenan1, cenab1, "
                                    "cenan2, cenab2, cenan3, cenab3, cenanmin, cenazak, "
                                    "cenazakwal, marza, stan, barkod, pkwiu, pes, opis, "
                                    "ukryj) values (0, :kmmaga_id, :symbol, :nazwa, :rodzaj, :jm, "
                                    ":vat, :vatzw, :vatnp, :vatoo, :cenan1, "
                                    ":cenab1, :cenan2, :cenab2, :cenan3, :cenab3, :cenanmin, "
                                    ":cenazak, :cenazakwal, :marza, :stan, :barkod, "
                                    ":pkwiu, :pes, :opis, :ukryj) returning id"));
    for (int i = 0; i < m_itemRows.size(); ++i) {
        for (auto it = m_itemRows[i].begin(); it != m_itemRows[i].end(); ++it)
            insert.set(it.key(), it.value());
        // Enough stock for every sale of the demo documents, and some to spare.
        const double stock =
            m_items[i].goods ? std::ceil(m_items[i].demand) + 20 + m_random.below(80) : 0.0;
        insert.set(QStringLiteral("stan"), stock);
        m_items[i].id = insert.run().toInt();
        ++m_summary.items;
    }
}

void DemoBuilder::insertDocuments() {
    Sql header(m_tr, QStringLiteral("insert into km_dokh (id, typ, kmfirm_id, platnik_id, "
                                    "wystawca_id, data, datasp, termin, formapl, "
                                    "odbiera, uwagi, korekta, typceny, waluta, suffiks, "
                                    "uzytkownik, fisk) values (0, :typ, :kmfirm_id, 0, 0, "
                                    ":data, :datasp, :termin, :formapl, :odbiera, :uwagi, "
                                    ":korekta, :typceny, 'PLN', :suffiks, "
                                    "'Administrator', :fisk) returning id"));
    Sql item(m_tr, QStringLiteral("insert into km_dokp (id, kmdokh_id, kmkart_id, ilosc, rabat, "
                                  "korpoz_id) values (0, :kmdokh_id, "
                                  ":kmkart_id, :ilosc, :rabat, :korpoz_id) returning id"));
    Sql enteredPrice(
        m_tr, QStringLiteral("update km_dokp set cenan = cenen - 1 where id = :id and cenen > 2"));
    // A corrective item takes the prices of the item it corrects, as the items editor does.
    Sql correctedPrices(
        m_tr,
        QStringLiteral(
            "update km_dokp p set cenan = (select k.cenan from km_dokp k where k.id = "
            "p.korpoz_id), "
            "cenab = (select k.cenab from km_dokp k where k.id = p.korpoz_id), "
            "rabat = (select k.rabat from km_dokp k where k.id = p.korpoz_id) where p.id = :id"));
    Sql total(m_tr, QStringLiteral("select sumab from km_dokh where id = :id"));
    Sql number(m_tr, QStringLiteral("select dokument from km_dokh where id = :id"));
    Sql payment(m_tr, QStringLiteral("insert into km_rozl (id, kmdokh_id, data, kwota, opis) "
                                     "values (0, :kmdokh_id, :data, :kwota, :opis)"));

    for (int d = 0; d < m_documents.size(); ++d) {
        const Document& doc = m_documents.at(d);
        const Customer& customer = m_customers.at(doc.customer);
        const bool correction = doc.corrected >= 0;
        header.set(QStringLiteral("typ"), m_types.value(doc.prefix))
            .set(QStringLiteral("kmfirm_id"), customer.id)
            .set(QStringLiteral("data"), at(doc.saleDate))
            .set(QStringLiteral("datasp"), at(doc.saleDate))
            .set(QStringLiteral("termin"), at(doc.saleDate.addDays(customer.paymentDays)))
            .set(QStringLiteral("formapl"), customer.paymentForm)
            .set(QStringLiteral("odbiera"), QString())
            .set(QStringLiteral("uwagi"),
                 correction ? QStringLiteral("Zwrot części towaru") : QString())
            .set(QStringLiteral("korekta"), correction ? m_documentIds.at(doc.corrected) : 0)
            .set(QStringLiteral("typceny"), customer.priceLevel)
            .set(QStringLiteral("suffiks"), doc.suffix)
            .set(QStringLiteral("fisk"),
                 m_kinds.value(doc.prefix).contains(QLatin1Char('X')) ? "T" : "N");
        const int id = header.run().toInt();
        m_documentIds.push_back(id);
        ++m_summary.documents;

        QVector<int> ids;
        for (int l = 0; l < doc.lines.size(); ++l) {
            const Line& line = doc.lines.at(l);
            int corrected = 0;
            if (correction) {
                const Document& source = m_documents.at(doc.corrected);
                for (int s = 0; s < source.lines.size(); ++s)
                    if (source.lines.at(s).item == line.item)
                        corrected = m_itemIds.at(doc.corrected).at(s);
            }
            item.set(QStringLiteral("kmdokh_id"), id)
                .set(QStringLiteral("kmkart_id"), m_items.at(line.item).id)
                .set(QStringLiteral("ilosc"), line.quantity)
                .set(QStringLiteral("rabat"), correction ? 0.0 : line.discount)
                .set(QStringLiteral("korpoz_id"), corrected);
            const int itemId = item.run().toInt();
            ids.push_back(itemId);
            ++m_summary.documentItems;
            if (correction)
                correctedPrices.set(QStringLiteral("id"), itemId).run();
            else if (line.netPrice < -1)
                enteredPrice.set(QStringLiteral("id"), itemId).run();
        }
        m_itemIds.push_back(ids);

        if (doc.paid == 0)
            continue;
        const double gross = total.set(QStringLiteral("id"), id).run().toDouble();
        const QString docNumber = number.set(QStringLiteral("id"), id).run().toString();
        const QDate paidOn = std::min(
            m_options.today, doc.saleDate.addDays(m_random.between(0, customer.paymentDays)));
        const double amount = doc.paid == 2 ? gross : money(gross / 2);
        if (amount == 0)
            continue;
        payment.set(QStringLiteral("kmdokh_id"), id)
            .set(QStringLiteral("data"), at(paidOn))
            .set(QStringLiteral("kwota"), amount)
            .set(QStringLiteral("opis"), doc.prefix == QLatin1String("PA")
                                             ? QStringLiteral("Zapłata przy odbiorze dokumentu")
                                             : QStringLiteral("Płatność za ") + docNumber)
            .run();
        ++m_summary.payments;
    }
}

DemoSummary DemoBuilder::build() {
    m_tr.start();
    try {
        if (value(QStringLiteral("select count(*) from km_firm where id > 0")).toInt() > 0)
            throw std::runtime_error(
                "Baza zawiera już klientów; dane przykładowe wpisuje się do nowej bazy.");
        {
            fb::Statement types(m_tr.connection(), m_tr);
            types.prepare(QStringLiteral("select id, prefiks, rodzaj from km_dfdo"));
            types.execute();
            while (types.fetch()) {
                const QString prefix = types.value(1).toString().trimmed();
                if (!m_types.contains(prefix)) {
                    m_types.insert(prefix, types.value(0).toInt());
                    m_kinds.insert(prefix, types.value(2).toString().trimmed());
                }
            }
            types.closeCursor();
        }
        for (const char* prefix :
             {"FV", "KF", "RA", "KR", "PA", "KA", "WW", "FB", "FM", "KM", "FZ", "KZ"})
            if (!m_types.contains(QString::fromLatin1(prefix)))
                throw std::runtime_error(
                    QStringLiteral("Brak definicji dokumentu %1; baza wymaga aktualizacji.")
                        .arg(QString::fromLatin1(prefix))
                        .toStdString());
        settings();
        operatorsAndWarehouses();
        planCustomers();
        planItems();
        planDocuments();
        insertCustomers();
        insertItems();
        insertDocuments();
        m_tr.commit();
    } catch (...) {
        try {
            m_tr.rollback();
        } catch (const fb::Error&) {
        }
        throw;
    }
    return m_summary;
}

} // namespace

DemoSummary FillDemoData(fb::Connection& connection, const DemoOptions& options) {
    DemoBuilder builder(connection, options);
    return builder.build();
}
