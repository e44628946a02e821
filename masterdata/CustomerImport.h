#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVariant>

#include <vector>

// The import of customers from the dBASE table "adresaci.dbf" of an older program: reading the
// table, and turning one of its records into the columns of a customer.

// The four fields the import reads, as the table holds them (Mazovia bytes, blanks at both ends
// removed by the reader).
struct AdresaciRecord {
    QByteArray skrot;
    QByteArray nazwa;
    QByteArray adres;
    QByteArray nip;
};

// Reads every record of the table that is not marked deleted, in table order. False with the
// reason in `error` when the file cannot be opened or lacks one of the fields.
bool ReadAdresaci(const QString& path, std::vector<AdresaciRecord>* records, QString* error);

// The address of a record split into post code, city and street; a null value is not set.
struct SplitAddressResult {
    QVariant kod;
    QVariant miejscowosc;
    QVariant ulica;
};
// `address` is already converted and upper-cased. With a post code at the start ("00-950 ...")
// the street follows "UL" and a blank, "." or ","; without one the city is the first 30
// characters and the street starts at character 38.
SplitAddressResult SplitAddress(const QString& address);

// A record turned into a customer's columns (before the symbol is made unique).
struct ImportedCustomer {
    QString symbol;
    QString nazwa;
    QVariant nazwaCd;
    SplitAddressResult address;
    QString nip;
    QString rawSymbol; // SKROT unconverted, for the refusal message
};
ImportedCustomer ConvertAdresaciRecord(const AdresaciRecord& record);

// Symbols of one import: a symbol some listed customer already has gets the running counter
// and a blank in front ("1 ", "2 ", ...), cut to 15 characters. The counter is shared by the
// whole import.
class ImportSymbols {
public:
    explicit ImportSymbols(QSet<QString> listed) : m_listed(std::move(listed)) {}
    QString Take(const QString& symbol);
    // A symbol whose row the database refused is not listed after all (the counter stays).
    void Release(const QString& stored) { m_listed.remove(stored); }
    int Counter() const { return m_counter; }

private:
    QSet<QString> m_listed;
    int m_counter = 1;
};

// An empty text counts as not set (null), as the data-aware controls store it.
inline QVariant TextOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}
