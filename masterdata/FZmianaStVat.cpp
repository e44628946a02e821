#include "masterdata/FZmianaStVat.h"

#include <QLabel>
#include <QVBoxLayout>

TFZmianaStVat::TFZmianaStVat(QWidget* owner) : TDialogTemplateF(owner) {
    setObjectName(QStringLiteral("TFZmianaStVat"));
    setWindowTitle(QStringLiteral("Automatyczna aktualizacja cennika"));
    auto* heading =
        new QLabel(QStringLiteral("Aktualizacja cen kartoteki dla wg nowych stawek VAT"), this);
    heading->setObjectName(QStringLiteral("lblOpis"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    Body()->addWidget(heading);
    for (const char* line : {"stawka 22 % na 23 %", "stawka 3 % na 5 %", "stawka 7 % na 8 %"})
        Body()->addWidget(new QLabel(QString::fromLatin1(line), this));
    Body()->addStretch();
}
